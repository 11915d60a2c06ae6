#pragma once
// Moving lessons in the timetable grid with the mouse: a lesson dragged to
// another hour of its column (the two cells swap), dragged sideways to
// another column at the same hour (the two lessons swap rooms), and a
// vertical run of cells picked with Ctrl and moved up or down as a block,
// with the preview of what the move would clash with.
//
// The controller knows no widget: the grid feeds it the cell events (the
// cell under the mouse, the selected cell, the button, Ctrl) and shows what
// each event's DragFeedback asks for. Every change goes to Plan and to the
// shared editing state; questions and refusals go through the message seam.

#include "school/ProjectData.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanRules.h"

#include <QString>

#include <optional>

namespace quib {

// The blinking warning over the grid and the icon beside the status line.
struct DragWarning {
    bool Shown = false;
    qint32 Column = 0;  // plan column of the cell the panel stands at
    qint32 GridRow = 0; // the grid row the panel stands in
};

// What the view must show after one event; an unset field stays as it is.
struct DragFeedback {
    bool Repaint = false;
    std::optional<QString> Status;       // the status line's new text
    std::optional<DragWarning> Warning;  // show (blinking) or hide the warning
    // A message box came up while the button was held: the drag and the
    // block were dropped, and the view must stop following the mouse.
    bool Interrupted = false;
    // The press was taken by the block (grabbed or a Ctrl selection begun):
    // it selects nothing else and opens no menu.
    bool Consumed = false;

    void Merge(const DragFeedback& later);
};

enum class GridButton { Left, Right, Middle };

// A press on the grid: the cell under the mouse (-1 outside every cell).
struct GridPress {
    int Column = -1;
    int GridRow = -1;
    GridButton Button = GridButton::Left;
    bool Ctrl = false;
};

class PlanDragController {
public:
    PlanDragController(ProjectData& data, PlanEditState& state);

    // "Przenoś" (checkbox5) down: a move without rooms or teachers goes
    // ahead without asking.
    bool MoveWithoutAsking = false;

    // The warning text of the current drag preview.
    const QString& DragPreviewText() const { return dragPreviewText_; }

    // The block part of a press: grabbing a selected block, ending it, or a
    // Ctrl press starting a selection (then Consumed is set).
    DragFeedback Press(const GridPress& press);
    // The rest of a left (or middle) press, on the selected cell: a lesson
    // of week 1 starts a drag described by `lessonText` (the subject, a
    // blank and the class with room and teacher).
    DragFeedback BeginLessonDrag(int column, int gridRow, const QString& lessonText);

    // The mouse moved: `mouseGridRow` is the row under it (-1 outside) and
    // (selectedColumn, selectedGridRow) the selection, which follows the
    // mouse while the button is held.
    DragFeedback Move(int mouseGridRow, int selectedColumn, int selectedGridRow);

    // The button came up with the selection at the drop cell.
    DragFeedback Release(int selectedColumn, int selectedGridRow);

    // Esc: the drag and the block end.
    DragFeedback Cancel();

    // Moves the block to BlockTargetRow, or with `trial` only tests the move
    // and puts the column back. A refused real move puts the column back and
    // says why. True when every row could move.
    bool MoveBlock(bool trial, DragFeedback* feedback = nullptr);

    // The preview's warning for a move check's result; empty when the move
    // is clean.
    QString PreviewText(const MoveCheckResult& result) const;

private:
    DragFeedback ResetAfterMessage();
    DragFeedback DropLesson(int column, int gridRow);
    int BlockLength() const;

    ProjectData& d_;
    PlanEditState& s_;
    QString dragPreviewText_;
};

// The two vertical drop cells exchange their lessons in every week slot,
// with their rotation; rooms (teachers) are exchanged, or cleared in both
// cells when `roomClash` (`teacherClash`). A cell swapped with itself stays.
void SwapPlanCells(Tkomorka& source, Tkomorka& drop, bool roomClash, bool teacherClash);

} // namespace quib
