/*
 * Sets, clears and checks the project's lesson hours, held as fractions of a day. The count label
 * and the check both rely on CountDefinedLessonHours, so entries past that count are not examined.
 */
#include "editors/LessonHours.h"

#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"

namespace quib {

namespace {
bool ValidIndex(const ProjectData& d, int index)
{
    return index >= 0 && index < d.LessonHours.size();
}
} // namespace

void SetLessonStart(ProjectData& d, int index, double time)
{
    if (!ValidIndex(d, index))
        return;
    // Only the time of day is taken from the argument, so 06:00 is stored as 1.25 and its end as
    // 1.28125.
    const double start = LessonStartDayPart + double(TimeOfDayMs(time)) / double(MillisecondsPerDay);
    Tgodzina& h = d.LessonHours[index];
    h.Start = start;
    h.End = start + LessonLength;
}

void ClearLessonHour(ProjectData& d, int index)
{
    if (!ValidIndex(d, index))
        return;
    d.LessonHours[index].Start = 0;
    d.LessonHours[index].End = 0;
}

void ClearAllLessonHours(ProjectData& d)
{
    d.LessonHours = QList<Tgodzina>(LessonHourSlots);
}

QString LessonHourCountText(const ProjectData& d)
{
    const int n = CountDefinedLessonHours(d);
    return n == 0 ? QStringLiteral("Nie zdefiniowano") : QString::number(n);
}

int FindLessonHourError(const ProjectData& d)
{
    const int n = CountDefinedLessonHours(d);
    // A later finding overwrites an earlier one.
    int error = -1;
    for (int i = 0; i < n; ++i) {
        const Tgodzina& h = d.LessonHours[i];
        if (CompareTimeOfDay(h.Start, h.End) >= 0)
            error = i;
        // An hour may start exactly when the previous one ends: after 08:00-08:45, a start at
        // 08:45 passes and one at 08:40 marks the second entry.
        if (i + 1 < n && CompareTimeOfDay(d.LessonHours[i + 1].Start, h.End) < 0)
            error = i + 1;
    }
    return error;
}

QString LessonHoursErrorText()
{
    return QStringLiteral("Godziny lekcyjne zostały błędnie zdefiniowane. Przyczyną może być: Pokrywanie się zajęć, "
                          "pominięcie jednej lub kilku lekcji. Wprowadź poprawnie godziny lekcyjne.");
}

} // namespace quib
