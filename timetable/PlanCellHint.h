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

// A lesson being dragged, as the status of another slot reads it: the main
// grid drags within a column over the hours, the split dialog over the weeks.
struct SlotStatusDrag {
    bool Active = false;
    bool SourceColumn = false; // the slot is in the dragged lesson's column
    bool SourceRow = false;    // ... or at its hour (its week in the split)
    QString Text;              // what is dragged
};
// Label25, Label26, Label27 and Status for one slot of a class (cohort and
// symbol) or of an elective group; the main grid and the split dialog alike.
void FillSlotStatus(const ProjectData& d, const Tlekcja& slot, int cohort, const QString& symbol, bool elective,
                    const SlotStatusDrag& drag, PlanStatusTexts& t);

} // namespace quib
