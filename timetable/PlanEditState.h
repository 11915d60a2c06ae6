#pragma once
// The timetable's shared editing state. One instance lives next to the
// ProjectData it edits (the main window owns both); the rules, the grid and
// the editing commands receive it by reference.

#include <QtGlobal>

namespace quib {

// What the clash marker shows.
inline constexpr qint32 ClashMarkNone = 0;
inline constexpr qint32 ClashMarkElective = 1;     // red dotted frame
inline constexpr qint32 ClashMarkRoomTeacher = 2;  // blue dotted frame

struct PlanEditState {
    // The cell a move check last found in the way; the grid paints it while
    // a lesson or a block is dragged. It keeps its value until the next check.
    qint32 ClashMarkKind = ClashMarkNone;
    qint32 ClashMarkColumn = 0; // plan column
    qint32 ClashMarkRow = 0;    // grid row (plan row + 1)

    // The lesson drag, the block selection and the hint cell join this state
    // as the commands that use them are built.
};

} // namespace quib
