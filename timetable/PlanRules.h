#pragma once
// The rules of the class timetable: whether a teacher works at a plan hour,
// the errors of a cell, elective clashes, busy member classes and the
// conflicts of moving a lesson within its column. None of them changes Plan;
// the move check sets the clash marker of the editing state. They show
// nothing: the caller shows what a result refuses. The move, elective and
// member checks are written once (ClashRules.h) for the main grid and the
// split dialog alike.
//
// Every reference read from the data (room, teacher, subject, member code,
// column) is checked before it is followed; one that names nothing counts as
// none, so a damaged or half-edited data set never reads out of range.

#include "school/ProjectData.h"
#include "timetable/PlanEditState.h"

#include <QString>

namespace quib {

// True when teacher `teacher` (Teachers index, from 0) works during the whole
// lesson of grid row `row` (plan row + 1): the teacher's day begins no later
// than the lesson and ends no earlier, compared to the second. Rows are
// turned into day and lesson by LessonHourCount; with no lesson hour defined
// nobody works.
bool IsTeacherWorkingAt(const ProjectData& d, int teacher, int row);

// The weeks in which every rotation of the plan (1 to 4 weeks) repeats
// together: twelve, the least common multiple of 1, 2, 3 and 4. Two lessons
// of one hour meet exactly when they share one of these weeks; four weeks
// would miss a three-week hour meeting a two-week one in week 5.
inline constexpr int CycleWeekCount = 12;
// The weeks of the twelve-week cycle, one bit each (week w is bit w - 1).
using CycleWeeks = quint16;
inline constexpr CycleWeeks EveryWeek = 0x0FFF;

// The weeks of the twelve in which the lesson of week `week` (1..4) of a
// cell of rotation `rotation` takes place: every week w with
// ((w - 1) mod R) + 1 = week. A cell without a rotation counts as weekly;
// a week beyond the rotation is its own week of every four. None for a week
// outside 1..4.
CycleWeeks RotationWeeks(int rotation, int week);

// The weeks of the twelve in which the lesson in week slot `slot` (1..4) of
// `cell` takes place: those of the week the slot holds (SlotWeek, which
// decodes a folded cell) in the cell's rotation, so a weekly lesson fills
// slot 1 and takes place every week. None when the slot holds no lesson.
// Every rule that asks which lessons of one hour meet (moves, swaps, block
// moves, both pickers, the split dialog, the wizard) decides with this.
CycleWeeks LessonWeeks(const Tkomorka& cell, int slot);
// The weeks in which any lesson of the cell takes place.
CycleWeeks CellLessonWeeks(const Tkomorka& cell);

// Calls visit(column, lesson) for every lesson of the cells of one hour
// `cells` (a plan row, or the split dialog's working columns), in every
// column but skipColumn, that takes place in a week of `weeks`; columns in
// order, each column's week slots in order. The lessons of one hour that a
// room or teacher of a lesson taking place in `weeks` would meet.
template <typename Visit>
void ForEachLessonMeeting(const PlanRow& cells, int skipColumn, CycleWeeks weeks, Visit visit)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (i == skipColumn)
            continue;
        for (int j = 1; j <= 4; ++j)
            if ((LessonWeeks(cells[i], j) & weeks) != 0)
                visit(i, cells[i].Weeks[j]);
    }
}
// The same for plan row `planRow` (from 0); nothing for a row outside the plan.
template <typename Visit>
void ForEachLessonMeeting(const ProjectData& d, int planRow, int skipColumn, CycleWeeks weeks, Visit visit)
{
    if (planRow >= 0 && planRow < d.Plan.size())
        ForEachLessonMeeting(d.Plan[planRow], skipColumn, weeks, visit);
}

// A room that an exchange of rooms would book twice.
struct RoomSwapClash {
    qint32 Room = 0;      // Rooms index + 1; 0 when nothing would be booked twice
    int MovedColumn = -1; // the column whose lesson would take the room
    int OtherColumn = -1; // the column with a lesson in that room then
    int Week = 0;         // the first week (1..12) in which both take place
};
// The exchange of the rooms of week slot `slot` (1..4) between cells `a` and
// `b` of one hour (a plan row, or the split dialog's working columns): each
// of the two lessons, in the room it gets, against the other cells' lessons
// (the other of the two included) in every week in which it takes place.
// A slot holding no lesson brings nothing.
RoomSwapClash CheckRoomSwap(const PlanRow& cells, int a, int b, int slot);
// The refusal of such an exchange: the week, the room's symbol and the
// names of the two columns.
QString RoomSwapRefusalText(const RoomSwapClash& clash, const QString& room, const QString& moved,
                            const QString& other);

struct CellErrors {
    qint32 UnassignedCount = 0; // no room, no teacher
    qint32 MismatchCount = 0;   // teacher not working or not qualified, room unfit
    QString Text;               // one line per error, each after a carriage return
};
// The errors of the cell at grid row `row` (plan row + 1), plan column
// `column`, over all four week slots that hold a lesson.
CellErrors CollectCellErrors(const ProjectData& d, int row, int column);

struct CellErrorCounts {
    qint32 UnassignedCount = 0;
    qint32 MismatchCount = 0;
};
// The counts of CollectCellErrors without the text, for painting.
CellErrorCounts CountCellErrors(const ProjectData& d, int row, int column);

struct ElectiveClash {
    bool Clear = true;     // no clash
    QString Message;
    qint32 ClashColumn = -1; // the elective column in the way
    qint32 ClashRow = -1;    // the plan row as given
};
// Whether column `column` may have a lesson at plan row `planRow` (from 0)
// as far as elective groups go: an elective group must share no member with
// another elective group having a lesson then; a class must not be a member
// of an elective group having a lesson then (not tested while moving).
ElectiveClash CheckElectiveClash(const ProjectData& d, int column, int planRow, bool moving);

struct MembersBusy {
    bool Busy = false;
    qint32 BusyCohort = -1;     // the last busy member, from 1
    qint32 BusyClassIndex = -1;
};
// Whether a member class of the elective group in `column` has a lesson at
// grid row `row` (plan row + 1). `message` is read and written: a message
// already set, or a class column, gives false with the message left alone.
MembersBusy CheckElectiveMembersBusy(const ProjectData& d, int column, int row, QString& message);

struct MoveCheckResult {
    qint32 TeacherClash = 0; // Teachers index + 1 of the teacher in the way
    qint32 RoomClash = 0;    // Rooms index + 1 of the room in the way
    // Empty, or an elective refusal: beginning "!" or "?" it is shown as it
    // stands after that character; otherwise it names the elective group.
    QString Message;
    // The check ended early: an elective group's member class has no column.
    bool Unprepared = false;
};

// The refusal of a move whose check ended with Unprepared.
QString UnpreparedElectiveMoveText();

// The conflicts of moving the lesson of plan cell (sourceRow, sourceColumn)
// to (targetRow, targetColumn), rows from 0. Only a move within one column to
// another row is checked; any other call resets the clashes and the marker
// and leaves result.Message as it was given.
//
// Direct mode (sourceRow or sourceColumn negative): -sourceRow is a teacher
// (Teachers index + 1) and -sourceColumn a room (Rooms index + 1) of a new
// lesson for the target cell, which also stands for the source cell. The
// room and teacher still set in the target cell's shown week slot take part
// as they stand, even when its subject was deleted.
//
// Of the moved cells only a week slot that holds a lesson brings its room
// and teacher: what a deleted lesson left behind causes no clash. The shown
// week's room clashes when another column's lesson in it takes place in a
// week in which the moved cell has a lesson (LessonWeeks), its teacher in
// any week; every other week slot's room and teacher clash with the other
// columns' lessons of the weeks in which that slot's lesson takes place.
//
// An elective group whose member class has no column sets result.Unprepared
// and ends the check: what it did not look at cannot be let through, so the
// caller refuses the move with UnpreparedElectiveMoveText().
void CheckMoveConflicts(const ProjectData& d, PlanEditState& state, int sourceRow, int sourceColumn, int targetRow,
                        int targetColumn, MoveCheckResult& result);
MoveCheckResult CheckMoveConflicts(const ProjectData& d, PlanEditState& state, int sourceRow, int sourceColumn,
                                   int targetRow, int targetColumn);

// A folded cell's kept lesson (slot 1, the lesson of its marked week)
// becomes the lesson of week 1 once its marked week gets a lesson of its
// own: checked there as a move is, in the weeks of the twelve that come
// back to week 1 of the cell's rotation: its room and teacher against the
// other columns' lessons of the hour in those weeks, its class against the
// elective groups taking it then, an elective group against the groups
// sharing a member and the member classes with a lesson then. Nothing for a
// cell that is not folded or outside the plan. The clash marker is left
// alone.
MoveCheckResult CheckKeptLessonInWeekOne(const ProjectData& d, int planRow, int column);

// What a move check's outcome means to the drop, the block move, the split
// dialog and the wizard.
enum class MoveVerdict {
    Allow,          // nothing in the way
    Ask,            // a room or teacher clash: move without them, after asking
    RefuseWithText, // a message beginning "!" or "?": show the rest of it
    RefuseElective, // any other message: the class is taken by an elective group
    RefuseUnprepared, // the check ended early: show the text, the drag ends
};

struct MoveOutcome {
    MoveVerdict Verdict = MoveVerdict::Allow;
    // Ask: the question; a refusal: the message the drop shows.
    QString Text;
    // A refusal: the warning the drag shows while over the cell.
    QString PreviewText;
};

MoveOutcome ClassifyMoveOutcome(const MoveCheckResult& result);

} // namespace quib
