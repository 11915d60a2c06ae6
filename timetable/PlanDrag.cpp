/*
 * Turns presses, moves and releases into changes of the plan for two gestures: dragging one lesson
 * and moving a block of rows. Both keep their progress in the shared editing state, and Move and
 * Release handle a held block before they look at a lesson drag. A press goes through Press first
 * and may then start a lesson drag with BeginLessonDrag. Previews and drops consult the same
 * conflict check, and each handler returns what the view has to update. Grid rows count from 1,
 * while block rows and plan indexes count from 0.
 */
#include "timetable/PlanDrag.h"

#include "school/Messages.h"
#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"

#include <algorithm>
#include <utility>

namespace quib {
namespace {

using plan::RoomSymbol;
using plan::ShownSlot;

// A set warning with Shown false tells the view to hide the panel; leaving the field unset would
// keep it as it is.
DragWarning HiddenWarning() { return DragWarning{}; }

DragWarning WarningAt(int column, int gridRow)
{
    DragWarning w;
    w.Shown = true;
    w.Column = column;
    w.GridRow = gridRow;
    return w;
}

} // namespace

// Flags add up, while a later status or warning replaces the earlier one only when set. A set but
// empty status also replaces, which is how the line gets cleared.
void DragFeedback::Merge(const DragFeedback& later)
{
    Repaint = Repaint || later.Repaint;
    if (later.Status)
        Status = later.Status;
    if (later.Warning)
        Warning = later.Warning;
    Interrupted = Interrupted || later.Interrupted;
    Consumed = Consumed || later.Consumed;
}

void SwapPlanCells(Tkomorka& source, Tkomorka& drop, bool roomClash, bool teacherClash)
{
    // Without this exit, a clash flag would wipe the room or teacher of a cell dropped on itself.
    if (&source == &drop)
        return;
    // All four weeks move together. A clash flag also applies to all four, so rooms or teachers
    // are cleared even in weeks that had no clash.
    for (int w = 1; w <= 4; ++w) {
        Tlekcja& a = source.Weeks[w];
        Tlekcja& b = drop.Weeks[w];
        std::swap(a.Subject, b.Subject);
        std::swap(a.IsElective, b.IsElective);
        if (roomClash) {
            a.Room = 0;
            b.Room = 0;
        } else {
            std::swap(a.Room, b.Room);
        }
        if (teacherClash) {
            a.Teacher = 0;
            b.Teacher = 0;
        } else {
            std::swap(a.Teacher, b.Teacher);
        }
        std::swap(a.OwnerClass, b.OwnerClass);
    }
    std::swap(source.Rotation, drop.Rotation);
    // The split state is not exchanged but reset in both cells.
    source.SplitState = 0;
    drop.SplitState = 0;
}

PlanDragController::PlanDragController(ProjectData& data, PlanEditState& state)
    : d_(data)
    , s_(state)
{
}

QString PlanDragController::PreviewText(const MoveCheckResult& result) const
{
    // A message from the check takes precedence over room and teacher clashes.
    if (!result.Message.isEmpty())
        return ClassifyMoveOutcome(result).PreviewText;
    const QString teacher = TeacherDisplayName(d_, result.TeacherClash);
    const QString room = RoomSymbol(d_, result.RoomClash);
    if (result.RoomClash != 0 && result.TeacherClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania sal nr.") + room
            + QStringLiteral(" i nauczyciela: ") + teacher;
    if (result.RoomClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania sali nr.") + room;
    if (result.TeacherClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania nauczyciela prowadzącego: ") + teacher;
    return {};
}

// A selection may still run upwards while it is being made, hence the absolute value: rows 5 to 2
// make 4.
int PlanDragController::BlockLength() const { return std::abs(s_.BlockLastRow - s_.BlockFirstRow) + 1; }

DragFeedback PlanDragController::ResetAfterMessage()
{
    s_.DraggingLesson = 0;
    s_.DragMoved = 0;
    s_.BlockMouseDown = 0;
    s_.BlockState = BlockNone;
    dragPreviewText_.clear();
    DragFeedback fb;
    fb.Repaint = true;
    // The status is set to an empty text, not left unset, so that the old drag text disappears.
    fb.Status = QString();
    fb.Warning = HiddenWarning();
    fb.Interrupted = true;
    return fb;
}

DragFeedback PlanDragController::Press(const GridPress& press)
{
    DragFeedback fb;
    const int c = press.Column;
    const int r = press.GridRow;
    // A plain press inside the selected block grabs it. Ctrl is excluded because it begins a new
    // selection even there.
    if (!press.Ctrl && s_.BlockState == BlockSelected && c == s_.BlockColumn && r - 1 >= s_.BlockFirstRow
        && r - 1 <= s_.BlockLastRow) {
        s_.BlockState = BlockMoving;
        s_.BlockMouseDown = 1;
        s_.BlockGrabRow = r - 1;
        // The target starts at the block's present place, so a release without any movement aims
        // at where it already is.
        s_.BlockTargetRow = s_.BlockFirstRow;
        fb.Repaint = true;
        fb.Consumed = true;
        return fb;
    }
    if (s_.BlockState != BlockNone) {
        s_.BlockState = BlockNone;
        fb.Repaint = true;
    }
    // A block held by a button that never came up (a press elsewhere) ends too.
    s_.BlockMouseDown = 0;
    // The state stays BlockNone with the button marked as held; the first Move turns it into
    // BlockSelecting. A Ctrl click that never moves therefore leaves no block.
    if (press.Ctrl && r >= 1 && c >= 0) {
        s_.BlockMouseDown = 1;
        s_.BlockState = BlockNone;
        s_.BlockColumn = c;
        s_.BlockFirstRow = r - 1;
        s_.BlockLastRow = r - 1;
        fb.Consumed = true;
    }
    return fb;
}

DragFeedback PlanDragController::BeginLessonDrag(int column, int gridRow, const QString& lessonText)
{
    DragFeedback fb;
    // Cleared before the tests, so a press that starts nothing can't leave an earlier drag active.
    s_.DraggingLesson = 0;
    const Tkomorka* cell = plan::CellAt(d_, gridRow - 1, column);
    if (!cell || !cell->Weeks[ShownSlot(d_)].HasLesson())
        return fb;
    if (ShownSlot(d_) != 1) {
        fb.Status = QStringLiteral("Przedmioty zamienne można przenosić tylko razem z innymi przedmiotami, na "
                                      "głównym planie lekcji.");
        return fb;
    }
    s_.DraggingLesson = 1;
    s_.DragMoved = 0;
    s_.DragSourceColumn = column;
    s_.DragSourceRow = gridRow;
    // Holds a plan index, one less than the grid row kept in DragSourceRow.
    s_.DragLastRow = gridRow - 1;
    s_.DragText = lessonText;
    dragPreviewText_.clear();
    fb.Status = QStringLiteral("Przenieś ") + lessonText;
    fb.Repaint = true;
    return fb;
}

DragFeedback PlanDragController::Move(int mouseGridRow, int selectedColumn, int selectedGridRow)
{
    DragFeedback fb;
    if (s_.BlockMouseDown == 1) {
        // Outside the plan's rows the last selection or target stays in force.
        if (mouseGridRow < 1 || mouseGridRow > d_.Plan.size())
            return fb;
        // The comparison has to cover BlockNone as well, the state in which Press leaves a fresh
        // Ctrl selection.
        if (s_.BlockState <= BlockSelecting) {
            s_.BlockState = BlockSelecting;
            s_.BlockLastRow = mouseGridRow - 1;
            fb.Repaint = true;
        } else if (s_.BlockState == BlockMoving) {
            // The block must fit whole: with 10 rows and a block of 3, the highest first row is 7.
            const int highest = std::max(0, int(d_.Plan.size()) - BlockLength());
            // The grabbed row stays under the mouse. For block rows 2 to 4 grabbed at 3, grid row
            // 7 gives 6 - 3 + 2 = 5, so the block would fill rows 5 to 7.
            s_.BlockTargetRow = std::clamp((mouseGridRow - 1) - s_.BlockGrabRow + s_.BlockFirstRow, 0, highest);
            DragFeedback trial;
            // The trial puts the column back, so only its feedback matters here.
            MoveBlock(true, &trial);
            if (trial.Interrupted)
                return ResetAfterMessage();
            fb.Merge(trial);
            fb.Repaint = true;
        }
        return fb;
    }
    if (s_.DraggingLesson != 1 || selectedGridRow < 1)
        return fb;

    const bool atSource = selectedColumn == s_.DragSourceColumn && selectedGridRow == s_.DragSourceRow;
    bool preview = false;
    // Nothing happens until the selection leaves the source cell. That first step always runs the
    // check; later events run it only when the row differs from the last one checked.
    if (s_.DragMoved == 0) {
        if (atSource)
            return fb;
        s_.DragMoved = 1;
        fb.Repaint = true;
        preview = true;
    } else {
        preview = selectedGridRow - 1 != s_.DragLastRow;
    }
    if (!preview)
        return fb;

    MoveCheckResult result;
    CheckMoveConflicts(d_, s_, s_.DragSourceRow - 1, s_.DragSourceColumn, selectedGridRow - 1, selectedColumn,
                       result);
    if (result.Unprepared) {
        // A box that comes up while the button is held takes the release.
        ShowMessageOk(UnpreparedElectiveMoveText());
        return ResetAfterMessage();
    }
    dragPreviewText_ = PreviewText(result);
    // Back over the source cell there is nothing to warn about, whatever the check returned.
    if (dragPreviewText_.isEmpty() || atSource) {
        fb.Warning = HiddenWarning();
    } else {
        // The panel stands one row above the cell.
        fb.Warning = WarningAt(selectedColumn, selectedGridRow - 1);
        fb.Status = dragPreviewText_;
    }
    fb.Repaint = true;
    s_.DragLastRow = selectedGridRow - 1;
    return fb;
}

DragFeedback PlanDragController::Release(int selectedColumn, int selectedGridRow)
{
    DragFeedback fb;
    fb.Warning = HiddenWarning();
    if (s_.BlockMouseDown == 1 && s_.BlockState <= BlockSelecting) {
        s_.BlockMouseDown = 0;
        // Rows are put in order after an upward selection, because the range test in Press expects
        // the first row to be the smaller. A single row doesn't count as a block.
        if (s_.BlockFirstRow > s_.BlockLastRow)
            std::swap(s_.BlockFirstRow, s_.BlockLastRow);
        s_.BlockState = s_.BlockFirstRow == s_.BlockLastRow ? BlockNone : BlockSelected;
        fb.Repaint = true;
        return fb;
    }
    if (s_.BlockMouseDown == 1 && s_.BlockState == BlockMoving) {
        s_.BlockMouseDown = 0;
        s_.BlockState = BlockSelected;
        // Taken before the rows are rewritten, since BlockLength is computed from them. After a
        // refused move the block stays selected at its old rows.
        const int length = BlockLength();
        if (MoveBlock(false, &fb)) {
            s_.BlockFirstRow = s_.BlockTargetRow;
            s_.BlockLastRow = s_.BlockTargetRow + length - 1;
        }
        fb.Repaint = true;
        return fb;
    }
    s_.DragMoved = 0;
    if (s_.DraggingLesson != 1)
        return fb;
    fb.Merge(DropLesson(selectedColumn, selectedGridRow));
    s_.DraggingLesson = 0;
    fb.Repaint = true;
    fb.Status = QString();
    return fb;
}

// The drop cell's position decides the action: the same column swaps the two cells, the same row
// in another column swaps rooms, and a cell differing in both changes nothing.
DragFeedback PlanDragController::DropLesson(int column, int gridRow)
{
    DragFeedback fb;
    const int slot = ShownSlot(d_);
    if (column == s_.DragSourceColumn) {
        MoveCheckResult result;
        // The check is run again for the actual drop cell; the preview result is not reused.
        CheckMoveConflicts(d_, s_, s_.DragSourceRow - 1, s_.DragSourceColumn, gridRow - 1, column, result);
        const MoveOutcome outcome = ClassifyMoveOutcome(result);
        dragPreviewText_.clear();
        switch (outcome.Verdict) {
        case MoveVerdict::RefuseWithText:
        case MoveVerdict::RefuseElective:
        case MoveVerdict::RefuseUnprepared: // what the check did not look at cannot be let through
            ShowMessageOk(outcome.Text);
            return fb;
        case MoveVerdict::Ask:
            // Any answer but the first leaves the plan unchanged. MoveWithoutAsking skips only
            // this question, not the refusals above.
            if (!MoveWithoutAsking && AskYesNo(outcome.Text) != AnswerFirst)
                return fb;
            break;
        case MoveVerdict::Allow:
            break;
        }
        Tkomorka* source = plan::CellAt(d_, s_.DragSourceRow - 1, column);
        Tkomorka* drop = plan::CellAt(d_, gridRow - 1, column);
        if (source && drop)
            SwapPlanCells(*source, *drop, result.RoomClash != 0, result.TeacherClash != 0);
        return fb;
    }
    if (gridRow == s_.DragSourceRow) {
        Tkomorka* source = plan::CellAt(d_, gridRow - 1, s_.DragSourceColumn);
        Tkomorka* drop = plan::CellAt(d_, gridRow - 1, column);
        // An empty drop cell has no lesson to exchange a room with, so nothing happens.
        if (source && drop && drop->Weeks[slot].HasLesson()) {
            // The rooms meet the other lessons of the hour in every week in
            // which their lessons take place, not only in the shown one.
            const RoomSwapClash clash = CheckRoomSwap(d_.Plan[gridRow - 1], s_.DragSourceColumn, column, slot);
            if (clash.Room != 0) {
                ShowMessageOk(RoomSwapRefusalText(clash, RoomSymbol(d_, clash.Room),
                                                  PlanColumnHeader(d_, clash.MovedColumn),
                                                  PlanColumnHeader(d_, clash.OtherColumn)));
                return fb;
            }
            // Only the rooms of the shown slot change places; subjects and teachers stay in their
            // columns.
            std::swap(source->Weeks[slot].Room, drop->Weeks[slot].Room);
        }
    }
    return fb;
}

// The plan needs no restoring, because trial moves have already put their column back.
DragFeedback PlanDragController::Cancel()
{
    s_.BlockMouseDown = 0;
    s_.BlockState = BlockNone;
    s_.DraggingLesson = 0;
    s_.DragMoved = 0;
    dragPreviewText_.clear();
    DragFeedback fb;
    fb.Repaint = true;
    fb.Warning = HiddenWarning();
    return fb;
}

bool PlanDragController::MoveBlock(bool trial, DragFeedback* feedback)
{
    DragFeedback fb;
    const int column = s_.BlockColumn;
    const int rows = int(d_.Plan.size());
    const int first = std::min(s_.BlockFirstRow, s_.BlockLastRow);
    // This is the last offset within the block, one less than its length.
    const int n = BlockLength() - 1;
    const int target = s_.BlockTargetRow;

    // The whole column is saved because the swaps also displace cells outside the block. A missing
    // cell gets a default entry, which keeps the list index equal to the row.
    QList<Tkomorka> saved;
    saved.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const Tkomorka* cell = plan::CellAt(d_, r, column);
        saved.append(cell ? *cell : Tkomorka{});
    }

    bool clash = false;
    bool messageShown = false;
    for (int k = 0; k <= n; ++k) {
        // The leading row goes first. Moving rows 2 to 4 to target 3 swaps 4 with 5, 3 with 4 and
        // 2 with 3, so the block keeps its order and the old row 5 ends up in row 2. The opposite
        // order would carry row 2 down to row 5 and break the block up.
        const int offset = target < first ? k : n - k;
        const int from = first + offset;
        const int to = target + offset;
        Tkomorka* a = plan::CellAt(d_, from, column);
        Tkomorka* b = plan::CellAt(d_, to, column);
        if (!a || !b) {
            clash = true;
            break;
        }
        MoveCheckResult result;
        // Earlier rows have already been swapped, so each check sees the column as it stands at
        // that step. That is why a trial makes real swaps too.
        CheckMoveConflicts(d_, s_, from, column, to, column, result);
        if (result.Unprepared) {
            ShowMessageOk(UnpreparedElectiveMoveText());
            messageShown = true;
        }
        // Unlike a single lesson, a block can't give up rooms or teachers: one clash in any row
        // refuses the whole move.
        if (messageShown || result.RoomClash != 0 || result.TeacherClash != 0 || !result.Message.isEmpty()) {
            clash = true;
            break;
        }
        std::swap(*a, *b);
    }

    // A refused move may have swapped some rows already, so it is undone just like a trial.
    if (trial || clash) {
        for (int r = 0; r < rows; ++r)
            if (Tkomorka* cell = plan::CellAt(d_, r, column))
                *cell = saved[r];
    }
    if (clash && !trial) {
        fb.Repaint = true;
        fb.Warning = HiddenWarning();
        // When the check has already brought up its own box, a second one is not shown.
        if (!messageShown)
            ShowMessageOk(QStringLiteral("Nie można przenieść bloku w to miejsce, ponieważ występuje kolizja z "
                                            "innymi przedmiotami."));
    } else if (clash) {
        // The target counts from 0, so used as a grid row it lies one above the block's first
        // target cell.
        fb.Warning = WarningAt(column, target);
        fb.Status = QStringLiteral("Nie można przenieść bloku w to miejsce.");
    } else {
        fb.Warning = HiddenWarning();
    }
    // A box shown while the block is dragged takes the button's release.
    fb.Interrupted = trial && messageShown;
    if (feedback)
        feedback->Merge(fb);
    return !clash;
}

} // namespace quib
