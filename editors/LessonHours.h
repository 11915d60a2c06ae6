#pragma once
// The lesson-hours dialog's routines: setting and clearing a start (the end
// is always 45 minutes later), the count label, and the check on Ok.

#include "school/ProjectData.h"

#include <QString>

namespace quib {

// The whole-day part a start set in the dialog carries, so that an hour set
// to 00:00 still counts as defined.
inline constexpr double LessonStartDayPart = 1.0;
// 00:45:00 as a fraction of a day.
inline constexpr double LessonLength = 45.0 / (24.0 * 60.0);

// Sets the start of entry `index` (0-based) to the time of day of `time`
// and its end 45 minutes later; the reserved times stay.
void SetLessonStart(ProjectData& d, int index, double time);
// "Wyczyść pole": entry `index` becomes undefined (start and end zero).
void ClearLessonHour(ProjectData& d, int index);
// "Nowy" after its question: all six times of all 30 entries become zero.
void ClearAllLessonHours(ProjectData& d);

// The count label: the number of the last defined hour, or "Nie zdefiniowano".
QString LessonHourCountText(const ProjectData& d);

// The check of the dialog's Ok over the first CountDefinedLessonHours
// entries: an entry whose start is not before its end is faulty, and so is
// one that starts before the previous one ends. The last faulty entry
// (0-based), or -1 when every hour is sound.
int FindLessonHourError(const ProjectData& d);

// The message shown for faulty hours.
QString LessonHoursErrorText();

} // namespace quib
