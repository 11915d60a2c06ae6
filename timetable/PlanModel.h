#pragma once
// The timetable's shape: rows per day from the lesson hours, one column per
// class and elective group; the texts of the grid's headers and left panel;
// the row edits of the lesson-hours command and the clearing of the plan.

#include "school/ProjectData.h"

#include <QList>
#include <QString>

#include <functional>

namespace quib {

// The model half of rebuilding the timetable grid: HoursPerDay, the reshape
// of Plan keeping every cell's row and column, PlanColumns and
// ClassColumnCount.
void ReshapePlan(ProjectData& d);

// The header of plan column `column`: "1a" for class a of cohort 1, "<name>
// kl.1" for an elective group of cohort 1; empty for a column that is not
// in PlanColumns.
QString PlanColumnHeader(const ProjectData& d, int column);

// The left panel's two texts of one grid row.
struct PlanRowLabel {
    QString Day;    // day number 0..6 (Monday = 0) as decimal text
    QString Lesson; // "1. 08:00-08:45": lesson number, start and end (hh:mm)
};
// One label per plan row (entry r is grid row r + 1), lesson numbers
// running 1..HoursPerDay within each day.
QList<PlanRowLabel> PlanRowLabels(const ProjectData& d);

// Opens an empty row at index row - 1 (row counted from 1, up to one past
// the last row). Nothing happens when Plan has no rows or row is out of range.
void InsertPlanRow(ProjectData& d, int row);
// Removes the row at index row - 1 (row counted from 1). Nothing happens when
// row is out of range.
void DeletePlanRow(ProjectData& d, int row);
// Empties every lesson of every cell; the counts of rows and columns stay.
void ClearWholePlan(ProjectData& d);

// The clear-plan command: asks, and on yes clears. True when it cleared (the
// grid needs repainting).
bool ClearWholePlanCommand(ProjectData& d);

// The rows of the plan when the number of lesson hours goes from oldCount
// to newCount: new hours open after each day's last lesson, dropped hours go
// from the end of each day, every other lesson keeps its day and number. The
// plan is expected in oldCount rows a day; with oldCount 0 (12 rows a day,
// counted as none) the plan ends up empty once reshaped.
void ApplyLessonHourCountChange(ProjectData& d, int oldCount, int newCount);

// The end of the lesson-hours command once its dialog has closed: on Ok the
// plan's rows follow the new count, otherwise LessonHours is put back from
// savedHours; then the warning when no hour is defined, LessonHourCount and
// the reshape.
void FinishLessonHoursCommand(ProjectData& d, bool accepted, const QList<Tgodzina>& savedHours);

// The lesson-hours dialog: edits d.LessonHours in place, true on Ok.
using LessonHoursDialog = std::function<bool(ProjectData&)>;

// The whole lesson-hours command: the question when hours are defined, the
// dialog, then FinishLessonHoursCommand. False when the question was
// declined and nothing changed; true when the grid needs rebuilding.
bool RunLessonHoursCommand(ProjectData& d, const LessonHoursDialog& dialog);

} // namespace quib
