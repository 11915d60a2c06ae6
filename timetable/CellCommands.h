#pragma once
// The commands on the selected cell of the timetable grid that need no
// window: the questions and refusals before the lesson picker opens, the
// Delete key, and the scroll position that shows a given cell.

#include "school/ProjectData.h"

namespace quib {

enum class InsertStart {
    Stopped,          // a question was declined or a refusal shown
    SwitchedToWeek1,  // ShownWeek is now 1; nothing more
    SwitchedAndRetry, // ShownWeek is now 1; run the insert command again
    OpenPicker,       // the picker may open for the cell
};

// Steps before the picker opens for plan cell (planRow, column): the
// SplitState of a cell without a week-1 lesson is reset, an alternate week
// without a lesson in week 1 or beyond the cell's rotation offers to switch
// to week 1, and the elective rules may refuse. Asks and shows through the
// message routines; a switch sets d.ShownWeek = 1 (the caller shows it).
InsertStart StartInsertCommand(ProjectData& d, int planRow, int column);

// The Delete key on plan cell (planRow, column): in week 1 every slot's
// subject goes (asking first when more than one slot holds a lesson), in an
// alternate week only the shown slot's lesson: a week that shows none (a
// folded cell's marked week among them) leaves the cell as it is. Rooms,
// teachers, the elective mark, the rotation and the split state stay.
// False when the question was declined or the cell is outside the plan.
bool DeleteCellLessons(ProjectData& d, int planRow, int column);

// The week-1 slot of the cell holds a lesson.
bool CellHasMainLesson(const ProjectData& d, int planRow, int column);

// The top row and left column that bring cell (column, gridRow) near the
// bottom right of a grid area `width` x `height` pixels.
struct GridScroll {
    int TopRow = 0;
    int LeftCol = 0;
};
GridScroll ShowPlanCellScroll(int column, int gridRow, int width, int height, int columnWidth, int rowHeight);

} // namespace quib
