#pragma once
// The timetable's shared editing state. One instance lives next to the
// ProjectData it edits (the main window owns both); the rules, the grid and
// the editing commands receive it by reference.

#include <QString>
#include <QtGlobal>

namespace quib {

// What the clash marker shows.
inline constexpr qint32 ClashMarkNone = 0;
inline constexpr qint32 ClashMarkElective = 1;     // red dotted frame
inline constexpr qint32 ClashMarkRoomTeacher = 2;  // blue dotted frame

// The steps of a block (PlanEditState::BlockState), in the order they come.
inline constexpr qint32 BlockNone = 0;
inline constexpr qint32 BlockSelecting = 1; // Ctrl held, the mouse marks rows
inline constexpr qint32 BlockSelected = 2;
inline constexpr qint32 BlockMoving = 3; // grabbed, follows the mouse

struct PlanEditState {
    // The cell a move check last found in the way; the grid paints it while
    // a lesson or a block is dragged. It keeps its value until the next check.
    qint32 ClashMarkKind = ClashMarkNone;
    qint32 ClashMarkColumn = 0; // plan column
    qint32 ClashMarkRow = 0;    // grid row (plan row + 1)

    // The drag of one lesson with the mouse: the grid paints its source row
    // and column and the places a drop may go.
    qint32 DraggingLesson = 0;   // 1 while a lesson is dragged
    quint8 DragMoved = 0;        // the selection has left the source cell
    qint32 DragSourceColumn = 0; // plan column
    qint32 DragSourceRow = 0;    // grid row (plan row + 1)
    qint32 DragLastRow = 0;
    QString DragText;

    // A vertical run of cells of one column (Ctrl + drag) and its move.
    qint32 BlockMouseDown = 0;
    qint32 BlockState = BlockNone; // one of the Block… steps below
    qint32 BlockColumn = 0;
    qint32 BlockFirstRow = 0; // plan rows
    qint32 BlockLastRow = 0;
    qint32 BlockTargetRow = 0;
    qint32 BlockGrabRow = 0;

    // The cell whose hint text was last built; -1, -1 when none.
    qint32 HintColumn = -1;
    qint32 HintRow = -1;

    // The plan row the open split dialog works on, -1 while it is closed.
    qint32 SplitDialogRow = -1;
};

} // namespace quib
