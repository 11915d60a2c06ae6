#pragma once
// The texts of the timetable page: the hint of a cell or a column header,
// the title the week selector drives and the cell-info bar with the status
// line under the grid.

#include "school/ProjectData.h"
#include "timetable/PlanEditState.h"

#include <QString>

namespace quib {

// The hint of grid cell (column, gridRow) of the timetable grid, lines joined
// by carriage returns; empty for -1 or a cell that says nothing.
QString BuildPlanCellHint(const ProjectData& d, int column, int gridRow);

// The title above the grid for week-selector item 0..3.
QString RotationTitle(int item);
// The week selector's items: "Tygodniowo", "Co dwa tygodnie", ...
QString WeekSelectorItem(int item);

// The cell-info bar under the grid and the status line for the selected cell.
struct PlanStatusTexts {
    bool InPlan = false;  // false: the labels and the status line are emptied
    QString Label25;      // what is selected
    QString Label26;      // the subject
    QString Label27;      // class, room and teacher
    QString Label30;      // day and lesson, right-aligned
    QString Status;       // the main window's status line
};
PlanStatusTexts BuildPlanStatus(const ProjectData& d, const PlanEditState& state, int column, int gridRow);

} // namespace quib
