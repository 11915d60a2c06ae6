/*
 * Holds an editable copy of one plan row: Columns keeps a cell of week slots per class, and
 * SplitPlanColumns, in the same order, says which plan column each came from. LoadHourColumns
 * unfolds the stored cells into that copy, the delete, tip, rotation and drag methods change only
 * the copy, and ApplySplitToPlan folds it back into the plan. Completed edits end in
 * ValidateSplitLinks, which recomputes the links between columns, each SplitState and OkEnabled.
 * The clash checks run through rules in the clash namespace, with SplitHourWeeks translating their
 * questions into reads of Columns. Weeks count from 1 here, except in CheckMoveConflictsInSplit
 * and SplitDragLastWeek, which count from 0.
 */
#include "timetable/SplitWorkingCopy.h"

#include "school/Messages.h"
#include "school/SchoolNames.h"
#include "timetable/ClashRules.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"

#include <algorithm>
#include <utility>

namespace quib {
namespace {

// Week slots are indexed 1 to WeekSlots, and every loop over Weeks here starts at 1.
constexpr int WeekSlots = 4;

bool ValidWeek(int week) { return week >= 1 && week <= WeekSlots; }

bool SameLesson(const Tlekcja& a, const Tlekcja& b)
{
    // IsElective and OwnerClass do not take part. Two slots without a subject still differ if a
    // leftover teacher or room differs, so callers test HasLesson first.
    return a.Subject == b.Subject && a.Teacher == b.Teacher && a.Room == b.Room;
}

using plan::RoomOf;
using plan::RoomSymbol;
using plan::SubjectOf;

} // namespace

SplitWorkingCopy::SplitWorkingCopy(ProjectData& data)
    : d_(data)
{
}

// --- the working column's class ---

const Tklasa* SplitWorkingCopy::ColumnClass(int column) const
{
    if (column < 0 || column >= Columns.size())
        return nullptr;
    // The owner is read from slot 1 even when that slot has no lesson. LoadColumn writes the same
    // owner into all four slots, so an empty first week still identifies the class.
    const PlanPoint& owner = Columns[column].Weeks[1].OwnerClass;
    return plan::ClassAt(d_, owner.X, owner.Y);
}

bool SplitWorkingCopy::IsElectiveColumn(int column) const
{
    const Tklasa* k = ColumnClass(column);
    return k && k->IsElectiveGroup != 0;
}

qint32 SplitWorkingCopy::ClassCode(int column) const
{
    // The index is not checked here, so the caller must pass an existing working column.
    // SplitHourWeeks::ClassCode does that test and gives 0 otherwise.
    const PlanPoint& owner = Columns[column].Weeks[1].OwnerClass;
    return MemberCode(owner.X, owner.Y);
}

int SplitWorkingCopy::WorkingColumnOf(qint32 memberCode) const
{
    const MemberClass m = DecodeMemberCode(memberCode);
    int found = -1;
    // The search runs to the end, so with two matching columns the last one wins. -1 means the
    // member class has no working column.
    for (int i = 0; i < Columns.size(); ++i) {
        const PlanPoint& owner = Columns[i].Weeks[1].OwnerClass;
        if (owner.X == m.Cohort && owner.Y == m.ClassIndex)
            found = i;
    }
    return found;
}

// Maps a working column to the plan column of its class, two different numberings. Callers take a
// negative result to mean that the class has no place in the plan.
int SplitWorkingCopy::PlanColumnOfClass(int column) const
{
    if (column < 0 || column >= Columns.size())
        return -1;
    const PlanPoint& owner = Columns[column].Weeks[1].OwnerClass;
    return plan::ColumnOfClass(d_, owner.X, owner.Y);
}

bool SplitWorkingCopy::SlotHasLesson(int column, int week) const
{
    // The range tests must stay ahead of the read, because the && chain is what keeps a bad column
    // or week from indexing Columns or Weeks.
    return column >= 0 && column < Columns.size() && ValidWeek(week) && Columns[column].Weeks[week].HasLesson();
}

// The split dialog's side of the clash rules: the places are the week slots
// of the dialog's hour, read slot by slot in the working copy (the block
// codes keep tied columns' rotations in step); only the working columns take
// part, a member class's column is its working column, and a member class
// without one is passed over (it has no lesson at this hour).
class SplitHourWeeks {
public:
    // With a null marker, Mark does nothing, so const checks can use the same rules.
    // CheckMoveConflictsInSplit passes its own object to have the clash position recorded.
    SplitHourWeeks(const SplitWorkingCopy& copy, SplitWorkingCopy* marker)
        : copy_(copy)
        , marker_(marker)
    {
    }
    static constexpr bool UnplacedMemberStops = false;
    const ProjectData& Data() const { return copy_.d_; }
    // The other working columns' lessons that take place in one of `weeks`,
    // whichever week slot they sit in: columns of different rotations meet
    // in other slots (a three-week slot 2 meets a two-week slot 1 in week 5).
    template <typename Visit>
    void ForEachLesson(int week, int skipColumn, CycleWeeks weeks, Visit visit) const
    {
        if (ValidWeek(week))
            ForEachLessonMeeting(copy_.Columns, skipColumn, weeks, visit);
    }
    template <typename Visit>
    void ForEachElective(int week, Visit visit) const
    {
        if (!ValidWeek(week))
            return;
        // A true result from visit ends the walk. ClassOf(i) can be dereferenced because
        // IsElectiveColumn holds only when the class was found, and it is tested first.
        for (int i = 0; i < copy_.Columns.size(); ++i)
            if (copy_.IsElectiveColumn(i) && copy_.Columns[i].Weeks[week].HasLesson() && visit(i, *ClassOf(i)))
                return;
    }
    const Tklasa* ClassOf(int column) const { return copy_.ColumnClass(column); }
    qint32 ClassCode(int column) const
    {
        return column >= 0 && column < copy_.Columns.size() ? copy_.ClassCode(column) : 0;
    }
    bool IsElective(int column) const { return copy_.IsElectiveColumn(column); }
    int MemberColumn(qint32 code) const { return copy_.WorkingColumnOf(code); }
    // The rules ask by week and then column, while SlotHasLesson takes column and then week, so
    // the arguments change places.
    bool HasLessonAt(int week, int column) const { return copy_.SlotHasLesson(column, week); }
    QString Header(int column) const { return copy_.HeaderName(column); }
    void Mark(qint32 kind, int column, int week) const
    {
        if (!marker_)
            return;
        marker_->SplitClashMarkKind = kind;
        marker_->SplitClashMarkColumn = column;
        marker_->SplitClashMarkWeek = week;
    }

private:
    const SplitWorkingCopy& copy_;
    SplitWorkingCopy* marker_;
};
// If the adapter stops meeting what the rules require, the build stops here and not deep inside a
// rule template.
static_assert(clash::ClashSite<SplitHourWeeks>);

// --- load and store ---

Tkomorka SplitWorkingCopy::LoadColumn(int planColumn, bool isFirst) const
{
    Tkomorka column;
    const Tkomorka* cell = plan::CellAt(d_, PlanRow, planColumn);
    PlanPoint owner;
    // The owner comes from the plan's column list and not from the cell, so a column without a
    // stored cell still knows its class.
    if (planColumn >= 0 && planColumn < d_.PlanColumns.size())
        owner = {d_.PlanColumns[planColumn].Cohort, d_.PlanColumns[planColumn].ClassIndex};
    for (int w = 1; w <= WeekSlots; ++w) {
        Tlekcja& slot = column.Weeks[w];
        if (cell) {
            slot.Subject = cell->Weeks[w].Subject;
            slot.Teacher = cell->Weeks[w].Teacher;
            slot.IsElective = cell->Weeks[w].IsElective;
            slot.Room = cell->Weeks[w].Room;
        }
        slot.OwnerClass = owner;
    }
    // This is read before the unfolding below empties slot 1. A folded cell still has its lesson
    // there at this point, so its rotation is kept and not reset to 1.
    const bool mainLesson = column.Weeks[1].HasLesson();
    column.Rotation = cell ? cell->Rotation : 0;
    if (isFirst && !mainLesson)
        column.Rotation = 1;
    // A cell never given a rotation but holding a lesson runs weekly; with 0
    // the store would write none of its weeks back.
    if (mainLesson && column.Rotation == 0)
        column.Rotation = 1;
    column.SplitState = 0;

    // Unfold: the lesson of a later week stored in slot 1 goes back there,
    // as the rules read the fold.
    if (const int j = FoldedWeek(column)) {
        // For example, a three-week cell with subject 12 in slot 1 and -2 in slot 2 has its lesson
        // in week 2: subject 12 moves to slot 2, overwriting the marker, and slot 1 becomes empty.
        Tlekcja& target = column.Weeks[j];
        const Tlekcja& first = column.Weeks[1];
        target.Subject = first.Subject;
        target.Room = first.Room;
        target.Teacher = first.Teacher;
        target.IsElective = first.IsElective;
        // Only the subject is cleared. The room and teacher stay in slot 1, so code that looks at
        // them has to check HasLesson as well.
        column.Weeks[1].Subject = 0;
    }
    // A marker that marks nothing (beyond the rotation, a second one) holds
    // no lesson, and none stands in the working copy.
    for (int w = 1; w <= WeekSlots; ++w)
        column.Weeks[w].Subject = std::max(column.Weeks[w].Subject, qint32(0));
    return column;
}

// PlanRow and PlanColumn must be set before this call. The column at PlanColumn goes in first,
// even without a lesson, so index 0 is always that one.
void SplitWorkingCopy::LoadHourColumns()
{
    Columns.clear();
    SplitPlanColumns.clear();
    Columns << LoadColumn(PlanColumn, true);
    SplitPlanColumns << PlanColumn;
    if (PlanRow < 0 || PlanRow >= d_.Plan.size())
        return;
    const quib::PlanRow& row = d_.Plan[PlanRow];
    for (int k = 0; k < row.size(); ++k) {
        // Looking at slot 1 is enough, because the fold puts a cycle's first lesson there even
        // when its first week is empty. The raw plan cell is tested, before LoadColumn unfolds it.
        if (k == PlanColumn || !row[k].Weeks[1].HasLesson())
            continue;
        Columns << LoadColumn(k, false);
        // Must grow together with Columns, since ApplySplitToPlan pairs the two lists by index.
        SplitPlanColumns << k;
    }
}

// Writes each working column back to the plan cell it was loaded from. Plan positions that are out
// of range are passed over.
void SplitWorkingCopy::ApplySplitToPlan()
{
    for (int i = 0; i < Columns.size() && i < SplitPlanColumns.size(); ++i) {
        if (PlanRow < 0 || PlanRow >= d_.Plan.size())
            break;
        quib::PlanRow& row = d_.Plan[PlanRow];
        const int planColumn = SplitPlanColumns[i];
        if (planColumn < 0 || planColumn >= row.size())
            continue;
        Tkomorka& cell = row[planColumn];
        const Tkomorka& work = Columns[i];
        const int r = work.Rotation;
        // Limits how many weeks are copied, so a rotation of 0 writes no lesson back and one above
        // 4 does not run past the slots.
        const int stored = std::clamp(r, 0, WeekSlots);
        cell.Rotation = r;
        // All subjects are cleared first, so lessons beyond the rotation and old fold markers
        // disappear. Slots that receive no lesson keep their former room and teacher.
        for (int w = 1; w <= WeekSlots; ++w)
            cell.Weeks[w].Subject = 0;
        for (int w = 1; w <= stored; ++w) {
            if (!work.Weeks[w].HasLesson())
                continue;
            cell.Weeks[w].Subject = work.Weeks[w].Subject;
            cell.Weeks[w].Room = work.Weeks[w].Room;
            cell.Weeks[w].Teacher = work.Weeks[w].Teacher;
            cell.Weeks[w].IsElective = work.Weeks[w].IsElective;
        }
        // Fold: a cycle whose first week is empty keeps its first lesson in
        // slot 1 with the marker in that week's slot, as FoldedWeek reads
        // it. Only the weeks written back are looked at, so no marker stands
        // for a lesson not stored.
        if (r > 1 && r <= WeekSlots && !work.Weeks[1].HasLesson()) {
            // Suppose rotation 3 has week 1 empty, subject 12 in week 2 and subject 7 in week 3.
            // Slot 1 receives 12, slot 2 becomes -2 and slot 3 keeps 7. LoadColumn reverses this.
            for (int w = 2; w <= stored; ++w) {
                if (!work.Weeks[w].HasLesson())
                    continue;
                Tlekcja& first = cell.Weeks[1];
                const Tlekcja& from = cell.Weeks[w];
                first.Subject = from.Subject;
                first.Room = from.Room;
                first.Teacher = from.Teacher;
                first.IsElective = from.IsElective;
                // `from` refers to this same slot, so the marker may be written only after the
                // subject has been copied to slot 1.
                cell.Weeks[w].Subject = -w;
                break;
            }
        }
        cell.SplitState = work.SplitState;
    }
    // Without these positions a second call writes nothing until LoadHourColumns has run again.
    SplitPlanColumns.clear();
}

// --- rotation, links and block codes ---

bool SplitWorkingCopy::SetSplitRotation(int column, int period)
{
    if (column < 0 || column >= Columns.size() || !ValidWeek(period))
        return false;
    Tkomorka& cell = Columns[column];
    // Counts the lessons in weeks the new rotation no longer has. With lessons in weeks 1 and 4
    // and period 2, one would be lost, so the user is asked; with none lost the change goes
    // through without a question.
    int lost = 0;
    for (int w = period + 1; w <= WeekSlots; ++w)
        lost += cell.Weeks[w].HasLesson() ? 1 : 0;
    if (lost > 0) {
        static const char* const names[] = {"tygodniowy", "dwu-tygodniowy", "trzy-tygodniowy", "cztero-tygodniowy"};
        const QString question = QStringLiteral("Zmiana na rokład ") + QString::fromUtf8(names[period - 1])
            + QStringLiteral(" spowoduje usunięcie niektórych przedmiotów. Czy chcesz kontynuować?");
        // Nothing has been changed yet at this point, so declining leaves the column as it was.
        if (AskYesNo(question) != AnswerFirst)
            return false;
    }
    for (int w = period + 1; w <= WeekSlots; ++w)
        cell.Weeks[w].Subject = 0;
    cell.Rotation = period;
    // The block codes depend on the rotations, so they have to be computed again after the change.
    ValidateSplitLinks();
    return true;
}

// Works in two passes. The first tries every move between two weeks inside each column and records
// the columns it clashes with; the second follows those links into groups and marks columns whose
// group mixes rotations that cannot run in step. The second pass needs the links of all columns,
// so the passes cannot be merged.
void SplitWorkingCopy::ValidateSplitLinks()
{
    const int n = int(Columns.size());
    SplitLinks = QList<QList<qint32>>(n);
    SplitVisited = QList<qint32>(n, 0);

    for (int i = 0; i < n; ++i) {
        bool linked = false;
        for (int j = 1; j <= WeekSlots; ++j) {
            for (int k = 1; k <= WeekSlots; ++k) {
                // A pair of weeks is skipped only if both are empty, as one lesson is enough to
                // make a move. Pairs with j equal to k find nothing, because the check returns at
                // once for them.
                if (!Columns[i].Weeks[j].HasLesson() && !Columns[i].Weeks[k].HasLesson())
                    continue;
                const MoveCheckResult check = CheckMoveConflictsInSplit(j - 1, i, i, k - 1);
                if (check.TeacherClash != 0 || check.RoomClash != 0 || !check.Message.isEmpty()) {
                    // The check has just set this field through SplitHourWeeks::Mark, so it must
                    // be read before the next check. The same column may be added several times;
                    // SplitVisited keeps it from being walked twice.
                    SplitLinks[i] << SplitClashMarkColumn;
                    linked = true;
                }
            }
        }
        Columns[i].SplitState = linked ? 1 : 0;
    }

    bool ok = true;
    for (int i = 0; i < n; ++i) {
        // Each column gets its own group, so both the group and the visited marks start empty.
        // Marks left from the previous column would cut the walk short.
        SplitGroup.clear();
        std::fill(SplitVisited.begin(), SplitVisited.end(), 0);
        CollectLinkedSplitColumns(i + 1);
        int count[WeekSlots + 1] = {};
        // SplitGroup holds column numbers counted from 1, hence the subtraction. Rotations outside
        // 1 to 4 are not counted.
        for (const qint32 member : SplitGroup) {
            const qint32 rotation = Columns[member - 1].Rotation;
            if (ValidWeek(rotation))
                ++count[rotation];
        }
        qint32 code = 0;
        // The order decides which code is given: rotations 1 and 3 together match both of the
        // first two tests and get the weekly code, while 2 and 3 get the three-week one. Four
        // beside two is blocked only if some four-week column does not simply repeat a two-week
        // pattern.
        if (count[1] > 0 && count[2] + count[3] + count[4] > 0) {
            code = SplitBlockWeekly;
        } else if (count[3] > 0 && count[1] + count[2] + count[4] > 0) {
            code = SplitBlockThreeWeek;
        } else if (count[4] > 0 && count[2] > 0) {
            for (int p = 1; p <= SplitGroup.size(); ++p) {
                if (IsSplitFourWeekUnlikeTwoWeek(p)) {
                    code = SplitBlockFourWeek;
                    break;
                }
            }
        }
        if (code > 0) {
            // The code is stored negated and replaces the 0 or 1 from the first pass, so a
            // negative SplitState means a blocked column. One such column is enough to turn
            // OkEnabled off.
            Columns[i].SplitState = -code;
            ok = false;
        }
    }
    SplitGroup.clear();
    OkEnabled = ok;
}

// Gathers into SplitGroup the columns reachable over SplitLinks from column n, counted from 1. A
// column with no links of its own is not added, so for an unlinked start the group stays empty and
// no block code results.
void SplitWorkingCopy::CollectLinkedSplitColumns(int n)
{
    if (n < 1 || n > SplitLinks.size() || n > SplitVisited.size())
        return;
    if (SplitVisited[n - 1] == 1 || SplitLinks[n - 1].isEmpty())
        return;
    // Marked before the recursion, so columns that link to each other do not call back and forth
    // without end.
    SplitVisited[n - 1] = 1;
    SplitGroup << n;
    const QList<qint32> links = SplitLinks[n - 1];
    for (const qint32 t : links)
        CollectLinkedSplitColumns(t + 1);
}

// The argument is a position in SplitGroup, counted from 1, and not a column number.
bool SplitWorkingCopy::IsSplitFourWeekUnlikeTwoWeek(int n) const
{
    if (n < 1 || n > SplitGroup.size())
        return false;
    const int m = SplitGroup[n - 1] - 1;
    if (m < 0 || m >= Columns.size())
        return false;
    const Tkomorka& cell = Columns[m];
    if (cell.Rotation != 4)
        return false;
    const auto& w = cell.Weeks;
    // A four-week column passes as two-week when weeks 1 and 3 match and weeks 2 and 4 match.
    // Subject 5 in weeks 1 and 3 with the same teacher and room, and nothing in 2 and 4, gives
    // false; removing it from week 3 gives true. Pairs with both weeks empty are not compared,
    // since leftover teachers or rooms could make them differ.
    if ((w[1].HasLesson() || w[3].HasLesson()) && !SameLesson(w[1], w[3]))
        return true;
    if (!w[2].HasLesson() && !w[4].HasLesson())
        return false;
    return !SameLesson(w[2], w[4]);
}

QString SplitWorkingCopy::SplitBlockErrorText(qint32 splitState)
{
    if (splitState == -SplitBlockWeekly || splitState == -SplitBlockThreeWeek || splitState == -SplitBlockFourWeek)
        return QStringLiteral("Nie można synchronizować bloku.");
    return {};
}

// --- rules ---

SplitElectiveClash SplitWorkingCopy::CheckElectiveClashInSplit(int column, int week, bool moving) const
{
    SplitElectiveClash result;
    if (!ValidWeek(week))
        return result;
    // No marker is passed, so this check leaves the SplitClashMark fields as the last move check
    // set them.
    clash::ElectiveClashAt at = clash::CheckElectiveClashAt(SplitHourWeeks(*this, nullptr), column, week, moving);
    if (!at.Clear) {
        result.Clear = false;
        result.ClashColumn = at.ClashColumn;
        result.ClashWeek = week;
        result.Message = std::move(at.Message);
    }
    return result;
}

MoveCheckResult SplitWorkingCopy::CheckMoveConflictsInSplit(int sourceWeek, int sourceColumn, int targetColumn,
                                                             int targetWeek)
{
    MoveCheckResult result;
    // Reset ahead of the early return, so a check that does not run cannot leave an older mark
    // kind behind. The marked column and week are not reset.
    SplitClashMarkKind = ClashMarkNone;
    const int n = int(Columns.size());
    // Both weeks count from 0 here. Only a move between two different weeks of one column is
    // examined; a sideways drag comes back with no clash and is handled by CheckRoomSwap on
    // release.
    if (targetColumn != sourceColumn || targetWeek == sourceWeek || sourceColumn < 0 || sourceColumn >= n
        || sourceWeek < 0 || sourceWeek >= WeekSlots || targetWeek < 0 || targetWeek >= WeekSlots)
        return result;

    // Each lesson takes place in the weeks of the slot it is moved to, with
    // the column's rotation raised to the target week as the drop raises it;
    // a slot that lost its subject still brings its teacher.
    const int from = sourceWeek + 1;
    const int to = targetWeek + 1;
    const Tlekcja& source = Columns[sourceColumn].Weeks[from];
    const Tlekcja& target = Columns[targetColumn].Weeks[to];
    // In a two-week column, a move from slot 1 to slot 3 gives max(2, 3) = 3, so both ends are
    // checked as slots of a three-week cycle.
    const int rotation = std::max(Columns[sourceColumn].Rotation, qint32(to));
    // The two lessons change places: the source is checked in the weeks of the target slot, and
    // the target lesson in the weeks of the source slot.
    const CycleWeeks atTo = RotationWeeks(rotation, to);
    const CycleWeeks atFrom = RotationWeeks(rotation, from);
    clash::MoveEnds ends;
    ends.SourceAt = from;
    ends.SourceColumn = sourceColumn;
    ends.TargetAt = to;
    ends.TargetColumn = targetColumn;
    ends.Source[0] = {source.Room, source.Teacher, source.HasLesson() ? atTo : CycleWeeks(0), atTo};
    ends.Target[0] = {target.Room, target.Teacher, target.HasLesson() ? atFrom : CycleWeeks(0), atFrom};
    // Passing this object as marker is what fills SplitClashMarkColumn, from which
    // ValidateSplitLinks builds its links.
    clash::CheckMoveAt(SplitHourWeeks(*this, this), ends, result);
    return result;
}

bool SplitWorkingCopy::CheckElectiveMembersBusyInSplit(int column, int week, QString& message) const
{
    // This case shows its own message box and still returns false, leaving `message` untouched.
    // StartSplitInsert tests the plan column beforehand, so there it becomes an ordinary refusal.
    if (PlanColumnOfClass(column) < 0) {
        ShowMessageOk(QStringLiteral("Plan dopasowania nie został przygotowany."));
        return false;
    }
    if (!IsElectiveColumn(column) || !ValidWeek(week))
        return false;
    // Without a subject the picker's list says "Nie zdefiniowano." itself.
    if (!SubjectOf(d_, ColumnClass(column)->Profiles[0]))
        return false;
    if (!clash::FindBusyMember(SplitHourWeeks(*this, nullptr), *ColumnClass(column), week).Busy)
        return false;
    message = QStringLiteral("Jedna z klas ma zajęcia.");
    return true;
}

TipSubjectList SplitWorkingCopy::FillTipSubjectListInSplit(int week, int column, qint32 presetSubject) const
{
    TipSubjectList list;
    list.Rows = {QString()};
    // Replaces the list with a single row of explanation. The profiles are emptied and the list is
    // disabled, so the text cannot be taken for a subject.
    auto message = [&list](const char* text) {
        list.Rows = {QString::fromUtf8(text)};
        list.Profiles.clear();
        list.Enabled = false;
        return list;
    };
    const int planColumn = PlanColumnOfClass(column);
    if (planColumn < 0) {
        ShowMessageOk(QStringLiteral("Plan dopasowania nie został przygotowany."));
        return list;
    }
    const Tklasa* k = ColumnClass(column);
    if (!k)
        return list;

    if (k->IsElectiveGroup != 0) {
        // An elective group is offered just its first profile. Subject numbers count from 1, so
        // subject 7 is read from index 6, and 6 is also what goes into Profiles.
        const qint32 subject = k->Profiles[0];
        if (!SubjectOf(d_, subject))
            return message("Nie zdefiniowano.");
        if (clash::FindBusyMember(SplitHourWeeks(*this, nullptr), *k, week).Busy)
            return message("Jedna z klas ma zajęcia.");
        list.Rows = {d_.Subjects[subject - 1].ShortName.str()};
        list.Profiles = {subject - 1};
        list.Enabled = true;
        return list;
    }

    // The dialog's own row and the working copy are left out, so a subject
    // stays on offer for every week of the hour until stored.
    return CurriculumSubjectList(d_, *k, planColumn, presetSubject, PlanRow);
}

// --- editing ---

bool SplitWorkingCopy::DeleteSplitLesson(int column, int week)
{
    if (!SlotHasLesson(column, week))
        return false;
    Tkomorka& cell = Columns[column];
    // Room and teacher stay in the emptied slot; removing the subject is what makes it count as
    // having no lesson.
    cell.Weeks[week].Subject = 0;
    bool any = false;
    for (int w = 1; w <= WeekSlots; ++w)
        any = any || cell.Weeks[w].HasLesson();
    // A column left with no lesson falls back to weekly, as LoadColumn does for an empty first
    // column. While a lesson remains the rotation is kept, even if its last weeks are now empty.
    if (!any)
        cell.Rotation = 1;
    // Validated at once, so "Ok" and the block codes never lag behind.
    ValidateSplitLinks();
    return true;
}

TipApplyResult SplitWorkingCopy::ApplyTipInSplit(int column, int week, const TipChoice& choice)
{
    TipApplyResult result = TipApplyResult::NothingToApply;
    // The qualifier selects the free function that edits one cell; without it the name would find
    // this method.
    if (column >= 0 && column < Columns.size())
        result = quib::ApplyTipInSplit(Columns[column], week, choice);
    ValidateSplitLinks();
    return result;
}

TipOpening SplitWorkingCopy::PrepareSplitTip(int column, int week) const
{
    TipOpening o;
    o.TutorText = TutorLine(d_, ColumnClass(column));
    if (column >= 0 && column < Columns.size() && ValidWeek(week)) {
        const Tlekcja& slot = Columns[column].Weeks[week];
        o.PresetSubject = slot.Subject;
        // Negative rooms and teachers are shown as none. PresetSubject is passed on unchanged, and
        // DeleteEnabled tests it for at least 1.
        o.PresetRoom = std::max<qint32>(0, slot.Room);
        o.PresetTeacher = std::max<qint32>(0, slot.Teacher);
        o.Elective = slot.IsElective == 1;
    }
    // The working copy is not counted, so the edited slot need not be
    // emptied while the list is built.
    o.Subjects = FillTipSubjectListInSplit(week, column, o.PresetSubject);
    // A lesson in week 3 needs at least a three-week rotation, so the picker starts from the
    // week's own number, with the choice of rotation switched off.
    o.Rotation = ValidWeek(week) ? week : 1;
    o.RadiosEnabled = false;
    // In an elective group's column the elective flag is forced on and locked, whatever the slot
    // holds.
    if (IsElectiveColumn(column)) {
        o.Elective = true;
        o.ElectiveEnabled = false;
    }
    o.ReadOnly = false;
    o.DeleteEnabled = o.PresetSubject >= 1;
    return o;
}

SplitInsertStart SplitWorkingCopy::StartSplitInsert(int column, int week) const
{
    SplitInsertStart start;
    if (column < 0 || column >= Columns.size() || !ValidWeek(week))
        return start;
    auto refuse = [&start](const QString& text) {
        start.Action = SplitInsertAction::Refuse;
        start.Message = text;
        return start;
    };
    // The refusals are tried in order and the first that applies gives the text. The plan column
    // test has to come before the busy member test, which would otherwise open a message box
    // itself and report nothing busy.
    const SplitElectiveClash clash = CheckElectiveClashInSplit(column, week, false);
    if (!clash.Clear)
        return refuse(clash.Message);
    if (PlanColumnOfClass(column) < 0)
        return refuse(QStringLiteral("Plan dopasowania nie został przygotowany."));
    QString message;
    if (CheckElectiveMembersBusyInSplit(column, week, message))
        return refuse(message);

    start.Action = SplitInsertAction::OpenPicker;
    start.Opening = PrepareSplitTip(column, week);
    start.Taken = SplitTakenSlots(column, week);
    if (const Tklasa* k = ColumnClass(0))
        start.ClassStudents = k->StudentCount;
    start.TeacherRow = PlanRow + 1;
    return start;
}

TakenSlots SplitWorkingCopy::SplitTakenSlots(int column, int week) const
{
    TakenSlots taken;
    if (!ValidWeek(week))
        return taken;
    // The lesson the picker puts into this week takes place in the weeks of
    // its column's rotation, raised to the week as the picker raises it; a
    // room or teacher of another column's lesson in any of those weeks is
    // taken, whatever slot that lesson sits in (a weekly one in slot 1).
    const int rotation = column >= 0 && column < Columns.size() ? std::max(Columns[column].Rotation, qint32(week))
                                                                : week;
    // A week 2 lesson in a weekly column is tried with rotation max(1, 2) = 2. The edited column
    // is skipped, so its own teacher and room do not count as taken.
    ForEachLessonMeeting(Columns, column, RotationWeeks(rotation, week),
                         [&taken](int, const Tlekcja& lesson) { taken << lesson; });
    if (column < 0 || column >= Columns.size())
        return taken;

    // A teacher or room that meets nothing may still tie the column to
    // another whose rotation cannot run in step with it (a four-week column
    // beside a two-week one, say): the dialog would then refuse "Ok" with
    // "Nie można synchronizować bloku.", so it is not offered either. Each
    // such teacher and room is tried on a copy, as the pick would write it.
    auto blocks = [&](qint32 teacher, qint32 room) {
        // ValidateSplitLinks rewrites links, states and OkEnabled, so each trial works on a full
        // copy and this const method leaves the real columns alone.
        SplitWorkingCopy trial(*this);
        Tkomorka& cell = trial.Columns[column];
        cell.Rotation = std::max(cell.Rotation, qint32(week));
        Tlekcja& slot = cell.Weeks[week];
        // An empty slot would be treated as having no lesson and its room would not count, so it
        // is given a subject for the trial. An existing subject is kept.
        if (!slot.HasLesson())
            slot.Subject = 1;
        slot.Teacher = teacher;
        slot.Room = room;
        trial.ValidateSplitLinks();
        return trial.Columns[column].SplitState < 0;
    };
    if (blocks(0, 0))
        return taken; // blocked whatever is picked: the refusal is not the pick's
    // Also sees the entries added below, so a teacher or room already in the list is not tried
    // again. This matters because every trial runs a full validation.
    auto listed = [&taken](qint32 Tlekcja::*field, qint32 value) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const Tlekcja& l) { return l.HasLesson() && l.*field == value; });
    };
    for (int i = 0; i < Columns.size(); ++i) {
        if (i == column)
            continue;
        for (int j = 1; j <= WeekSlots; ++j) {
            const Tlekcja& other = Columns[i].Weeks[j];
            if (!other.HasLesson())
                continue;
            // Teacher and room are tried separately, with the other set to 0, so an entry names
            // just the one that causes the block.
            if (other.Teacher > 0 && !listed(&Tlekcja::Teacher, other.Teacher) && blocks(other.Teacher, 0)) {
                Tlekcja tie;
                // The subject is copied so that the entry counts as a lesson; `listed` passes over
                // entries without one.
                tie.Subject = other.Subject;
                tie.Teacher = other.Teacher;
                taken << tie;
            }
            if (other.Room > 0 && !listed(&Tlekcja::Room, other.Room) && blocks(0, other.Room)) {
                Tlekcja tie;
                tie.Subject = other.Subject;
                tie.Room = other.Room;
                taken << tie;
            }
        }
    }
    return taken;
}

// --- the drag ---

bool SplitWorkingCopy::ArmSplitDrag(int column, int week)
{
    if (!SlotHasLesson(column, week))
        return false;
    // Read before the drag is armed, because BuildSplitStatus looks at SplitDragArmed and would
    // otherwise describe the slot as part of a running drag.
    const PlanStatusTexts t = BuildSplitStatus(column, week);
    SplitDragArmed = 1;
    SplitDragMoved = 0;
    SplitDragColumn = column;
    SplitDragWeek = week;
    // Counted from 0, and starting at the source week, so MoveSplitDrag can tell whether the
    // pointer has reached another week.
    SplitDragLastWeek = week - 1;
    DragText = t.Label26 + QLatin1Char(' ') + t.Label27;
    return true;
}

QString SplitWorkingCopy::ClashHint(const MoveCheckResult& check) const
{
    // A message from the rules outranks the room and teacher hints. Those announce a move that
    // goes ahead but drops the clashing room or teacher, as ReleaseSplitDrag does.
    if (!check.Message.isEmpty())
        return ClassifyMoveOutcome(check).PreviewText;
    const QString room = RoomSymbol(d_, check.RoomClash);
    const QString teacher = TeacherDisplayName(d_, check.TeacherClash);
    if (check.RoomClash != 0 && check.TeacherClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania sal nr.") + room + QStringLiteral(" i nauczyciela: ")
            + teacher;
    if (check.RoomClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania sali nr.") + room;
    if (check.TeacherClash != 0)
        return QStringLiteral("Przeniesienie bez zapamiętania nauczyciela prowadzącego: ") + teacher;
    return {};
}

SplitDragPreview SplitWorkingCopy::MoveSplitDrag(int column, int week)
{
    SplitDragPreview preview;
    if (SplitDragArmed != 1 || !ValidWeek(week) || column < 0 || column >= Columns.size())
        return preview;
    const bool atSource = column == SplitDragColumn && week == SplitDragWeek;
    // Armed on week 2, the first move to week 3 sets SplitDragMoved and runs the check. Further
    // moves within week 3 return with Ran unset. Going back to week 2 runs the check again, which
    // finds nothing there and so gives an empty hint without blinking.
    if (SplitDragMoved == 0) {
        if (atSource)
            return preview;
        SplitDragMoved = 1;
    } else if (week - 1 == SplitDragLastWeek) {
        return preview;
    }
    const MoveCheckResult check = CheckMoveConflictsInSplit(SplitDragWeek - 1, SplitDragColumn, column, week - 1);
    preview.Ran = true;
    preview.Hint = ClashHint(check);
    preview.Blink = !preview.Hint.isEmpty() && !atSource;
    SplitDragLastWeek = week - 1;
    return preview;
}

void SplitWorkingCopy::DisarmSplitDrag()
{
    SplitDragArmed = 0;
    SplitDragMoved = 0;
}

// Ends the drag in every case. Refused and Declined leave the columns unchanged, Plain means that
// no drag was armed, and Dropped also covers a release outside the grid, where nothing is moved.
SplitRelease SplitWorkingCopy::ReleaseSplitDrag(int column, int week, bool noConfirm)
{
    SplitDragMoved = 0;
    if (SplitDragArmed != 1) {
        ValidateSplitLinks();
        return SplitRelease::Plain;
    }
    const int sourceColumn = SplitDragColumn;
    const int sourceWeek = SplitDragWeek;
    if (column < 0 || column >= Columns.size() || !ValidWeek(week) || sourceColumn < 0
        || sourceColumn >= Columns.size() || !ValidWeek(sourceWeek)) {
        DisarmSplitDrag();
        ValidateSplitLinks();
        return SplitRelease::Dropped;
    }

    if (column == sourceColumn) {
        // Checked afresh at the drop, since MoveSplitDrag keeps no result from its preview.
        const MoveCheckResult check = CheckMoveConflictsInSplit(sourceWeek - 1, sourceColumn, column, week - 1);
        const MoveOutcome outcome = ClassifyMoveOutcome(check);
        switch (outcome.Verdict) {
        case MoveVerdict::RefuseWithText:
        case MoveVerdict::RefuseElective:
        case MoveVerdict::RefuseUnprepared: // the week check never ends early
            ShowMessageOk(outcome.Text);
            DisarmSplitDrag();
            return SplitRelease::Refused;
        case MoveVerdict::Ask:
            // With noConfirm the question is skipped and taken as accepted; refusals above are
            // shown regardless.
            if (!noConfirm && AskYesNo(outcome.Text) != AnswerFirst) {
                DisarmSplitDrag();
                return SplitRelease::Declined;
            }
            break;
        case MoveVerdict::Allow:
            break;
        }
        Tkomorka& cell = Columns[column];
        Tlekcja& a = cell.Weeks[sourceWeek];
        Tlekcja& b = cell.Weeks[week];
        std::swap(a.Subject, b.Subject);
        std::swap(a.IsElective, b.IsElective);
        // A two-week column whose lesson lands in week 4 becomes a four-week one. Left at 2,
        // ApplySplitToPlan would store weeks 1 and 2 only and the lesson would be lost.
        if (cell.Rotation < week)
            cell.Rotation = week;
        if (sourceWeek != week) {
            // A clashing room is removed from both slots, not just from the moved lesson; the
            // teacher is treated the same way below. Without a clash they travel with their
            // lessons.
            if (check.RoomClash != 0)
                a.Room = b.Room = 0;
            else
                std::swap(a.Room, b.Room);
            if (check.TeacherClash != 0)
                a.Teacher = b.Teacher = 0;
            else
                std::swap(a.Teacher, b.Teacher);
            std::swap(a.OwnerClass, b.OwnerClass);
        }
    }
    // Sideways in the same week: the two rooms are exchanged unless one of
    // them would meet another lesson in a week in which its new lesson
    // takes place (a weekly lesson beside a rotation's other weeks).
    if (week == sourceWeek && Columns[column].Weeks[week].HasLesson() && column != sourceColumn) {
        const RoomSwapClash clash = CheckRoomSwap(Columns, sourceColumn, column, week);
        if (clash.Room != 0) {
            ShowMessageOk(RoomSwapRefusalText(clash, RoomSymbol(d_, clash.Room), HeaderName(clash.MovedColumn),
                                              HeaderName(clash.OtherColumn)));
            DisarmSplitDrag();
            return SplitRelease::Refused;
        }
        // Only the rooms change places; subjects and teachers stay in their columns. A drop that
        // changes both column and week reaches neither branch and moves nothing.
        std::swap(Columns[sourceColumn].Weeks[sourceWeek].Room, Columns[column].Weeks[week].Room);
    }

    DisarmSplitDrag();
    ValidateSplitLinks();
    return SplitRelease::Dropped;
}

// --- what the dialog shows ---

PlanStatusTexts SplitWorkingCopy::BuildSplitStatus(int column, int week) const
{
    PlanStatusTexts t;
    if (!ValidWeek(week) || column < 0 || column >= Columns.size())
        return t;
    t.InPlan = true;
    const QList<PlanRowLabel> labels = PlanRowLabels(d_);
    if (PlanRow >= 0 && PlanRow < labels.size())
        t.Label30 = DayName(labels[PlanRow].Day.toInt()) + QStringLiteral("  lekcja ") + labels[PlanRow].Lesson;

    const PlanPoint& owner = Columns[column].Weeks[1].OwnerClass;
    const Tklasa* k = ColumnClass(column);
    const QString symbol = k ? k->Symbol.str() : QString();
    SlotStatusDrag drag;
    drag.Active = SplitDragArmed == 1;
    // The grid's rows are weeks, so SourceRow compares the week and SourceColumn the class column.
    // Together they tell whether the slot shown is the one being dragged.
    drag.SourceColumn = column == SplitDragColumn;
    drag.SourceRow = week == SplitDragWeek;
    drag.Text = DragText;
    FillSlotStatus(d_, Columns[column].Weeks[week], owner.X, symbol, k && k->IsElectiveGroup != 0, drag, t);
    return t;
}

QString SplitWorkingCopy::HeaderKind(int column) const
{
    return IsElectiveColumn(column) ? QStringLiteral("fakultet") : QStringLiteral("klasa");
}

QString SplitWorkingCopy::HeaderName(int column) const
{
    const Tklasa* k = ColumnClass(column);
    if (!k)
        return {};
    const qint32 cohort = Columns[column].Weeks[1].OwnerClass.X;
    // With cohort 2, a class with symbol "b" reads "2b", while an elective group with symbol "F1"
    // reads "F1 kl.2".
    if (k->IsElectiveGroup != 0)
        return k->Symbol.str() + QStringLiteral(" kl.") + QString::number(cohort);
    return QString::number(cohort) + k->Symbol.str();
}

QString SplitWorkingCopy::RotationText(qint32 rotation)
{
    switch (rotation) {
    case 1: return QStringLiteral("tydzień");
    case 2: return QStringLiteral("dwa tygodnie");
    case 3: return QStringLiteral("trzy tygodnie");
    case 4: return QStringLiteral("cztery tygodnie");
    default: return {};
    }
}

QString SplitWorkingCopy::ElectiveClashText(int column, int week) const
{
    const SplitElectiveClash clash = CheckElectiveClashInSplit(column, week, false);
    if (clash.Clear)
        return {};
    // For an elective column the clash is reported with a fixed text. An ordinary class is instead
    // shown the subject of the clashing group, or "bez profilu" if that group or its subject is
    // not found.
    if (IsElectiveColumn(column))
        return QStringLiteral("Inna klasa");
    const Tklasa* group = ColumnClass(clash.ClashColumn);
    const Tprzedmiot* subject = group ? SubjectOf(d_, group->Profiles[0]) : nullptr;
    return subject ? subject->ShortName.str() : QStringLiteral("bez profilu");
}

// --- free helpers ---

QString WrapSplitHintText(const QString& text, int maxWidth, const std::function<int(const QString&)>& measure)
{
    // Each word keeps its trailing space, so joining the words gives the text back unchanged, and
    // that space counts towards the measured width.
    QStringList words;
    QString word;
    for (const QChar ch : text) {
        word += ch;
        if (ch == QLatin1Char(' ')) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;

    QString result;
    QString line;
    for (const QString& w : words) {
        // An empty line accepts any word, so one wider than maxWidth stands alone unbroken and no
        // blank line is put before it. With one unit per character and a width of 8, "ab cde fgh"
        // becomes "ab cde " and "fgh", as adding the last word would make 10.
        if (line.isEmpty() || measure(line + w) <= maxWidth) {
            line += w;
            continue;
        }
        result += line + QLatin1Char('\r');
        line = w;
    }
    return result + line;
}

SplitGridLayout LayoutSplitGrid(int n, int columnWidth, int screenWidth, int gridLeft, int headerHeight,
                                int rowHeight)
{
    SplitGridLayout l;
    // Kept at 1 or more because the width is used as a divisor below.
    const int w = std::max(1, columnWidth);
    if (n * w > screenWidth - 150) {
        l.Scrolls = true;
        // The integer division leaves only whole columns in view, and at least one on a narrow
        // screen. With 10 columns of 100, a screen of 1024 and gridLeft 50, 1000 exceeds 874, so
        // the grid scrolls; 804 / 100 gives 8 columns, a grid of 800 and a window of 870.
        l.GridWidth = w * std::max(1, (screenWidth - gridLeft - 170) / w);
        l.WindowWidth = l.GridWidth + gridLeft + 20;
        l.GridHeight = headerHeight + 5 * rowHeight + 17;
    } else {
        l.GridWidth = n * w;
        l.WindowWidth = l.GridWidth + gridLeft + 35;
        l.GridHeight = headerHeight + 5 * rowHeight;
    }
    return l;
}

} // namespace quib
