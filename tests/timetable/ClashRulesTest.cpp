// The move and elective clash rules asked along both axes: the main grid's
// checks walk the hours of one week, the split dialog's the weeks of one
// hour. Both are compared here, case for case, with the routines as they
// stood when each axis had its own copy of the rules (namespace `was`), over
// one table of hours: rotations of one to four weeks, a lesson in week 4
// alone, a folded week, electives whose members sit in other columns, a
// member without a column, rooms, teachers, the last hour and the last week.

#include "timetable/PlanRules.h"
#include "timetable/SplitWorkingCopy.h"
#include "timetable/ClashRules.h"

#include "timetable/LessonPicker.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace quib {
namespace {

// ---------------------------------------------------------------------------
// The rules as each axis had them, kept to compare with.

namespace was {

using plan::CellAt;
using plan::ClassAt;
using plan::ClassColumnLimit;
using plan::ColumnClass;
using plan::ColumnOfClass;
using plan::ColumnRange;
using plan::IsElectiveColumn;
using plan::ShownSlot;
using plan::SubjectOf;

// Reads slot 1 whichever week is shown, so a lesson in week 4 alone does not count here. A place
// without a cell counts as free.
bool HasLessonAt(const ProjectData& d, int planRow, int column)
{
    const Tkomorka* cell = CellAt(d, planRow, column);
    return cell && cell->Weeks[1].HasLesson();
}

// A code below 1 is turned away before it is decoded; any other must lead to an entry that exists.
bool NamesClass(const ProjectData& d, qint32 code)
{
    if (code < 1)
        return false;
    const MemberClass m = DecodeMemberCode(code);
    return ClassAt(d, m.Cohort, m.ClassIndex) != nullptr;
}

// An elective group keeps the codes of its member classes in Curriculum. The count is clamped so
// that a damaged one cannot run past the array, and codes that name nothing are dropped, so
// callers may decode what they get. The group's own order is kept, and it decides which class a
// message names.
QList<qint32> MemberList(const ProjectData& d, const Tklasa& group)
{
    QList<qint32> members;
    const int count = std::clamp(group.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i)
        if (NamesClass(d, group.Curriculum[i]))
            members << group.Curriculum[i];
    return members;
}

const Tprzedmiot* ElectiveSubject(const ProjectData& d, const Tklasa& group)
{
    return SubjectOf(d, group.Profiles[0]);
}

// The loop runs on after a hit, so the group furthest right wins. With inf in column 4 and fiz in
// column 6 both meeting, 1b gets 6. Callers put the result into the message and the marker, so
// stopping at the first hit would change both. No group gives -1.
int LastElectiveTaking(const ProjectData& d, int planRow, qint32 code)
{
    int found = -1;
    for (int i = ClassColumnLimit(d); i < d.PlanColumns.size(); ++i) {
        if (!HasLessonAt(d, planRow, i))
            continue;
        const Tklasa* group = ColumnClass(d, i);
        if (group && NamesClass(d, code) && MemberList(d, *group).contains(code))
            found = i;
    }
    return found;
}

// Like ValidTeacher, turns a reference that points past the list into 0, which the passes skip:
// with three rooms, 3 stays and 99 becomes 0. The argument is 64 bits wide because direct mode
// hands in the absolute value of an int, which for the smallest int does not fit an int.
qint32 ValidRoom(const ProjectData& d, qint64 room) { return room >= 1 && room <= d.Rooms.size() ? qint32(room) : 0; }
qint32 ValidTeacher(const ProjectData& d, qint64 teacher)
{
    return teacher >= 1 && teacher <= d.Teachers.size() ? qint32(teacher) : 0;
}

// Two rules, chosen by the group flag of the column's class. A group clashes with another group
// that meets at this hour and shares a member with it; a class clashes with a group it belongs to.
// For groups the first hit from the left is reported, for classes the last. A column without a
// class returns the untouched result.
ElectiveClash CheckElectiveClash(const ProjectData& d, int column, int planRow, bool moving)
{
    ElectiveClash result;
    const Tklasa* k = ColumnClass(d, column);
    if (!k)
        return result;
    if (k->IsElectiveGroup != 0) {
        const QList<qint32> own = MemberList(d, *k);
        if (own.isEmpty())
            return result;
        for (int i = ClassColumnLimit(d); i < d.PlanColumns.size(); ++i) {
            if (i == column || !HasLessonAt(d, planRow, i))
                continue;
            const Tklasa* other = ColumnClass(d, i);
            if (!other)
                continue;
            // The other group's members are walked, not the column's own, so when two groups share
            // several classes the message names the one that comes first in the other group.
            for (const qint32 code : MemberList(d, *other)) {
                if (!own.contains(code))
                    continue;
                const MemberClass m = DecodeMemberCode(code);
                result.Clear = false;
                result.ClashColumn = i;
                result.ClashRow = planRow;
                result.Message = QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje "
                                                "fakultet do którego jest przyporządkowana ta sama klasa o nazwie: ")
                    + ClassName(d, m.Cohort, m.ClassIndex);
                return result;
            }
        }
        return result;
    }
    // CheckMoveConflicts has by then looked for a group that takes this class and found none, so
    // for a move only the group rule is left to ask.
    if (moving)
        return result;
    const Tkolumna& c = d.PlanColumns[column];
    const int elective = LastElectiveTaking(d, planRow, MemberCode(c.Cohort, c.ClassIndex));
    if (elective < 0)
        return result;
    const Tprzedmiot* subject = ElectiveSubject(d, *ColumnClass(d, elective));
    result.Clear = false;
    result.ClashColumn = elective;
    result.ClashRow = planRow;
    result.Message = QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ "
                                    "niektórzy uczniowie uczęszczają na fakultet o nazwie: ")
        + PlanColumnHeader(d, elective) + QLatin1Char('\r') + QStringLiteral("nazwa prowadzonego przedmiotu: ")
        + (subject ? subject->ShortName.str() : QStringLiteral("nie ustalono."));
    return result;
}

// Checks a lesson going from one hour to another in its own column, where the target's lesson goes
// back in exchange: each is held against the other hour. With a negative source it checks a
// teacher and a room on their own at the target cell instead. Rooms and teachers are gathered
// first, then the elective rules may replace them with a message. The marker is written at each
// hit, so the last one stands, and the order of the passes is part of the result.
void CheckMoveConflicts(const ProjectData& d, PlanEditState& state, int sourceRow, int sourceColumn, int targetRow,
                        int targetColumn, MoveCheckResult& result)
{
    int sr = sourceRow, sc = sourceColumn;
    const int tr = targetRow, tc = targetColumn;
    result.TeacherClash = 0;
    result.RoomClash = 0;
    result.Unprepared = false;
    state.ClashMarkKind = ClashMarkNone;
    // A negative row carries a teacher and a negative column a room: (-2, -1) asks about teacher 2
    // and room 1, (-2, 0) about teacher 2 alone. (0, 0) is not negative and is therefore the
    // plan's first cell.
    const bool direct = sr < 0 || sc < 0;
    // This return comes after the numbers and the marker's kind are reset but before the message
    // is cleared, so a sideways move leaves the caller's message, marker column and marker row as
    // they were.
    if (!direct && !(sc == tc && sr != tr))
        return;

    const int week = ShownSlot(d);
    qint32 sourceRoom = 0, sourceTeacher = 0, targetRoom = 0, targetTeacher = 0;
    if (direct) {
        sourceRoom = ValidRoom(d, std::abs(qint64(sc)));
        sourceTeacher = ValidTeacher(d, std::abs(qint64(sr)));
        sc = tc;
        sr = tr;
    } else if (const Tkomorka* source = CellAt(d, sr, sc); source && source->Weeks[week].HasLesson()) {
        sourceRoom = ValidRoom(d, source->Weeks[week].Room);
        sourceTeacher = ValidTeacher(d, source->Weeks[week].Teacher);
    }
    // In direct mode the target's room and teacher count even if its subject is gone; in a move a
    // slot without a lesson brings neither.
    if (const Tkomorka* target = CellAt(d, tr, tc); target && (direct || target->Weeks[week].HasLesson())) {
        targetRoom = ValidRoom(d, target->Weeks[week].Room);
        targetTeacher = ValidTeacher(d, target->Weeks[week].Teacher);
    }
    static const Tkomorka emptyCell{};
    const Tkomorka* sourceCell = CellAt(d, sr, sc);
    const Tkomorka* targetCell = CellAt(d, tr, tc);
    const Tkomorka& source = sourceCell ? *sourceCell : emptyCell;
    const Tkomorka& target = targetCell ? *targetCell : emptyCell;
    auto mark = [&state](qint32 kind, int column, int planRow) {
        state.ClashMarkKind = kind;
        state.ClashMarkColumn = column;
        state.ClashMarkRow = planRow + 1;
    };
    // A null `moved` means every week of the cycle; otherwise only the weeks in which the cell's
    // lessons take place are walked. The column itself is skipped because its lesson is the one on
    // the move.
    auto pass = [&](qint32 value, qint32 Tlekcja::*field, int row, int skipColumn, const Tkomorka* moved,
                    qint32& clash) {
        if (value <= 0)
            return;
        const CycleWeeks weeks = moved ? CellLessonWeeks(*moved) : EveryWeek;
        ForEachLessonMeeting(d, row, skipColumn, weeks, [&](int column, const Tlekcja& other) {
            if (other.*field == value) {
                clash = value;
                mark(ClashMarkRoomTeacher, column, row);
            }
        });
    };
    // Each other week slot of a moved cell brings its own room and teacher,
    // in the weeks in which its lesson takes place.
    auto slotPass = [&](qint32 Tlekcja::*field, int row, int skipColumn, const Tkomorka& moved, int slot,
                        qint32& clash) {
        const Tlekcja& lesson = moved.Weeks[slot];
        const qint32 value = field == &Tlekcja::Room ? ValidRoom(d, lesson.Room) : ValidTeacher(d, lesson.Teacher);
        if (direct || slot == week || !lesson.HasLesson() || value <= 0)
            return;
        ForEachLessonMeeting(d, row, skipColumn, LessonWeeks(moved, slot), [&](int column, const Tlekcja& other) {
            if (other.*field == value) {
                clash = value;
                mark(ClashMarkRoomTeacher, column, row);
            }
        });
    };
    auto passes = [&](qint32 shownValue, qint32 Tlekcja::*field, int row, int skipColumn, const Tkomorka& moved,
                      bool everyWeek, qint32& clash) {
        // The shown slot is asked in its place among the four rather than first. Since a later hit
        // overwrites the clash and the marker, asking it out of turn could report another lesson
        // when two slots clash.
        for (int slot = 1; slot <= 4; ++slot) {
            if (slot == week)
                pass(shownValue, field, row, skipColumn, everyWeek ? nullptr : &moved, clash);
            else
                slotPass(field, row, skipColumn, moved, slot, clash);
        }
    };
    // For the shown slot, rooms are asked in the weeks of the cell's lessons and teachers in every
    // week. Each pair of lines sends the source lesson to the target hour, then the target lesson
    // to the source hour. A teacher hit marks over a room hit, yet both numbers are kept.
    passes(sourceRoom, &Tlekcja::Room, tr, tc, source, false, result.RoomClash);
    passes(targetRoom, &Tlekcja::Room, sr, sc, target, false, result.RoomClash);
    passes(sourceTeacher, &Tlekcja::Teacher, tr, tc, source, true, result.TeacherClash);
    passes(targetTeacher, &Tlekcja::Teacher, sr, sc, target, true, result.TeacherClash);

    // From here the first rule that finds something wins, as the later ones ask for an empty
    // message. The first character tells the findings apart: none for a group that takes the
    // class, `!` for two groups that share a member, `?` for a group whose member has a lesson of
    // its own.
    result.Message.clear();
    if (tc >= 0 && tc < d.PlanColumns.size()) {
        const Tkolumna& c = d.PlanColumns[tc];
        const int elective = LastElectiveTaking(d, tr, MemberCode(c.Cohort, c.ClassIndex));
        if (elective >= 0) {
            const Tprzedmiot* subject = ElectiveSubject(d, *ColumnClass(d, elective));
            mark(ClashMarkElective, elective, tr);
            result.Message = PlanColumnHeader(d, elective) + QStringLiteral(" profil:")
                + (subject ? subject->ShortName.str() : QStringLiteral(" nie ustalono."));
        }
    }
    if (result.Message.isEmpty()) {
        // The name needs its `was::`: the arguments are types of quib, so an unqualified call
        // would also find quib's own CheckElectiveClash and be ambiguous.
        const ElectiveClash clash = was::CheckElectiveClash(d, tc, tr, true);
        if (!clash.Clear) {
            result.Message = QLatin1Char('!') + clash.Message;
            mark(ClashMarkElective, clash.ClashColumn, tr);
        }
    }
    if (result.Message.isEmpty() && IsElectiveColumn(d, tc)) {
        if (const Tklasa* group = ColumnClass(d, tc)) {
            for (const qint32 code : MemberList(d, *group)) {
                const MemberClass m = DecodeMemberCode(code);
                const int classColumn = ColumnOfClass(d, m.Cohort, m.ClassIndex, ColumnRange::ClassColumns);
                if (classColumn < 0) {
                    // A member without a class column ends the check at once. Room and teacher
                    // clashes found above are then still in the result, since the clearing at the
                    // end is not reached.
                    result.Unprepared = true;
                    return;
                }
                if (!HasLessonAt(d, tr, classColumn))
                    continue;
                mark(ClashMarkElective, classColumn, tr);
                result.Message = QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym "
                                                "czasie zajęcia. Jest to klasa: ")
                    + ClassName(d, m.Cohort, m.ClassIndex);
                break;
            }
        }
    }
    // An elective finding outranks rooms and teachers: their numbers go, as their marker already
    // has.
    if (!result.Message.isEmpty()) {
        result.TeacherClash = 0;
        result.RoomClash = 0;
    }
}

// The split copy's rules, over its public working copy.
struct SplitMark {
    // The split dialog's marker as a value, so the routine kept here can move its own while the
    // working copy's stays for the current routine to change. A week takes the place of the main
    // grid's row.
    qint32 Kind = ClashMarkNone, Column = 0, Week = 0;
    friend bool operator==(const SplitMark&, const SplitMark&) = default;
};

SplitMark MarkOf(const SplitWorkingCopy& copy)
{
    return {copy.SplitClashMarkKind, copy.SplitClashMarkColumn, copy.SplitClashMarkWeek};
}

QList<qint32> Members(const SplitWorkingCopy& copy, int column)
{
    // A column that is no group has no members, so an empty list answers for it and callers can
    // search the result without a test of their own.
    const Tklasa* k = copy.ColumnClass(column);
    if (!k || k->IsElectiveGroup == 0)
        return {};
    return MemberList(copy.Data(), *k);
}

int WorkingColumnOf(const SplitWorkingCopy& copy, qint32 code)
{
    const MemberClass m = DecodeMemberCode(code);
    // Columns are told apart by the owner named in slot 1, whatever lesson that slot holds. A
    // class whose column did not join the copy gives -1, which callers take as not busy.
    int found = -1;
    for (int i = 0; i < copy.Columns.size(); ++i) {
        const PlanPoint& owner = copy.Columns[i].Weeks[1].OwnerClass;
        if (owner.X == m.Cohort && owner.Y == m.ClassIndex)
            found = i;
    }
    return found;
}

qint32 ClassCode(const SplitWorkingCopy& copy, int column)
{
    const PlanPoint& owner = copy.Columns[column].Weeks[1].OwnerClass;
    return MemberCode(owner.X, owner.Y);
}

// The two rules of CheckElectiveClash with the axes swapped: the hour is fixed by the copy and
// `week`, 1 to 4, picks the slot. Classes and groups share one list of columns here, so each
// column is tested for being a group instead of starting at a limit. Again the first hit counts
// for a group and the last for a class.
SplitElectiveClash CheckElectiveClashInSplit(const SplitWorkingCopy& copy, int column, int week, bool moving)
{
    const ProjectData& d = copy.Data();
    SplitElectiveClash result;
    const Tklasa* k = copy.ColumnClass(column);
    if (!k || week < 1 || week > 4)
        return result;
    if (k->IsElectiveGroup != 0) {
        const QList<qint32> own = Members(copy, column);
        for (int i = 0; i < copy.Columns.size(); ++i) {
            if (i == column || !copy.IsElectiveColumn(i) || !copy.Columns[i].Weeks[week].HasLesson())
                continue;
            for (const qint32 code : Members(copy, i)) {
                if (!own.contains(code))
                    continue;
                const MemberClass m = DecodeMemberCode(code);
                result.Clear = false;
                result.ClashColumn = i;
                result.ClashWeek = week;
                result.Message = QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje "
                                                "fakultet do którego jest przyporządkowana ta sama klasa o nazwie: ")
                    + ClassName(d, m.Cohort, m.ClassIndex);
                return result;
            }
        }
        return result;
    }
    if (moving)
        return result;
    const qint32 code = ClassCode(copy, column);
    int found = -1;
    for (int i = 0; i < copy.Columns.size(); ++i)
        if (copy.IsElectiveColumn(i) && copy.Columns[i].Weeks[week].HasLesson() && Members(copy, i).contains(code))
            found = i;
    if (found < 0)
        return result;
    const Tprzedmiot* subject = SubjectOf(d, copy.ColumnClass(found)->Profiles[0]);
    result.Clear = false;
    result.ClashColumn = found;
    result.ClashWeek = week;
    result.Message = QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ "
                                    "niektórzy uczniowie uczęszczają na fakultet o nazwie: ")
        + copy.HeaderName(found) + QLatin1Char('\r') + QStringLiteral("nazwa prowadzonego przedmiotu: ")
        + (subject ? subject->ShortName.str() : QStringLiteral("nie ustalono."));
    return result;
}

// The weeks of the twelve in which the rotations repeat together in which
// slot `slot` of an unfolded cell of rotation `rotation` takes place: those
// that come back to it; a slot beyond the rotation, its own of every four.
QList<int> WeeksOfSlot(int rotation, int slot)
{
    // A rotation outside 1 to 4 counts as weekly. Rotation 2, slot 1 gives the odd weeks; rotation
    // 3, slot 3 gives 3, 6, 9 and 12; rotation 2, slot 3 lies beyond the rotation and falls back
    // to every fourth week: 3, 7 and 11.
    int r = rotation >= 1 && rotation <= 4 ? rotation : 1;
    if (slot > r)
        r = 4;
    QList<int> weeks;
    for (int w = 1; w <= 12; ++w)
        if ((w - 1) % r + 1 == slot)
            weeks << w;
    return weeks;
}

bool Meet(const QList<int>& a, const QList<int>& b)
{
    // Different slots of one rotation never meet, as weeks 1 and 2 of rotation 2 are odd and even.
    // Across rotations they can: slot 2 of two weeks and slot 3 of three share weeks 6 and 12.
    return std::any_of(a.begin(), a.end(), [&b](int w) { return b.contains(w); });
}

// The move goes between two weeks of one column, with the weeks counted from 0, unlike the
// elective checks, which count from 1; hence the `+ 1` at each slot. Both lessons are taken as
// changing places. The marker is handed in separately so that the working copy stays unchanged for
// the routine it is compared with.
MoveCheckResult CheckMoveConflictsInSplit(const SplitWorkingCopy& copy, SplitMark& marker, int sourceWeek,
                                          int sourceColumn, int targetColumn, int targetWeek)
{
    const ProjectData& d = copy.Data();
    const QList<Tkomorka>& columns = copy.Columns;
    MoveCheckResult result;
    // Only the kind is reset before the ranges are tested, so a move that is not checked keeps the
    // caller's marker column and week.
    marker.Kind = ClashMarkNone;
    const int n = int(columns.size());
    if (targetColumn != sourceColumn || targetWeek == sourceWeek || sourceColumn < 0 || sourceColumn >= n
        || sourceWeek < 0 || sourceWeek >= 4 || targetWeek < 0 || targetWeek >= 4)
        return result;
    const Tlekcja& source = columns[sourceColumn].Weeks[sourceWeek + 1];
    const Tlekcja& target = columns[targetColumn].Weeks[targetWeek + 1];
    auto mark = [&marker](qint32 kind, int column, int week) { marker = {kind, column, week}; };
    // Each lesson takes place in the weeks of the slot it goes to, the
    // column's rotation raised to the target week; it meets every other
    // column's lesson of a week it shares, whatever slot that one sits in.
    const int rotation = std::max<int>(columns[sourceColumn].Rotation, targetWeek + 1);
    // A weekly column with a move from week 1 to week 3 gets rotation 3: the lesson then takes
    // weeks 3, 6, 9 and 12, and the one it changes places with gets 1, 4, 7 and 10. With the old
    // rotation 1 the source slot would stand for every week.
    const QList<int> atTarget = WeeksOfSlot(rotation, targetWeek + 1);
    const QList<int> atSource = WeeksOfSlot(rotation, sourceWeek + 1);
    auto pass = [&](qint32 value, qint32 Tlekcja::*field, bool counts, const QList<int>& weeks, int skip, int week,
                    qint32& clash) {
        if (value <= 0 || !counts)
            return;
        for (int i = 0; i < n; ++i)
            for (int j = 1; j <= 4; ++j)
                if (i != skip && columns[i].Weeks[j].HasLesson() && columns[i].Weeks[j].*field == value
                    && Meet(weeks, WeeksOfSlot(columns[i].Rotation, j))) {
                    clash = value;
                    mark(ClashMarkRoomTeacher, i, week);
                }
    };
    // The third argument says whether the value counts: a room whose lesson was deleted is let go,
    // a teacher is asked about even then. The marker gets the week the lesson moves to, not the
    // slot in which the other lesson sits.
    pass(source.Room, &Tlekcja::Room, source.HasLesson(), atTarget, targetColumn, targetWeek + 1, result.RoomClash);
    pass(target.Room, &Tlekcja::Room, target.HasLesson(), atSource, sourceColumn, sourceWeek + 1, result.RoomClash);
    pass(source.Teacher, &Tlekcja::Teacher, true, atTarget, targetColumn, targetWeek + 1, result.TeacherClash);
    pass(target.Teacher, &Tlekcja::Teacher, true, atSource, sourceColumn, sourceWeek + 1, result.TeacherClash);
    const qint32 code = ClassCode(copy, targetColumn);
    int elective = -1;
    for (int i = 0; i < n; ++i)
        if (copy.IsElectiveColumn(i) && columns[i].Weeks[targetWeek + 1].HasLesson()
            && Members(copy, i).contains(code))
            elective = i;
    if (elective >= 0) {
        const Tprzedmiot* subject = SubjectOf(d, copy.ColumnClass(elective)->Profiles[0]);
        mark(ClashMarkElective, elective, targetWeek + 1);
        result.Message = copy.HeaderName(elective) + QStringLiteral(" profil:")
            + (subject ? subject->ShortName.str() : QStringLiteral(" nie ustalono."));
    } else {
        const SplitElectiveClash clash = CheckElectiveClashInSplit(copy, targetColumn, targetWeek + 1, true);
        if (!clash.Clear) {
            result.Message = QLatin1Char('!') + clash.Message;
            mark(ClashMarkElective, clash.ClashColumn, clash.ClashWeek);
        }
        if (result.Message.isEmpty() && copy.IsElectiveColumn(targetColumn)) {
            for (const qint32 member : Members(copy, targetColumn)) {
                const int mc = WorkingColumnOf(copy, member);
                // Unlike on the main grid, a member whose column is not in the copy is passed
                // over, and Unprepared is left alone.
                if (mc < 0 || !columns[mc].Weeks[targetWeek + 1].HasLesson())
                    continue;
                const MemberClass m = DecodeMemberCode(member);
                mark(ClashMarkElective, mc, targetWeek + 1);
                result.Message = QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym "
                                                "czasie zajęcia. Jest to klasa: ")
                    + ClassName(d, m.Cohort, m.ClassIndex);
                break;
            }
        }
    }
    if (!result.Message.isEmpty()) {
        result.RoomClash = 0;
        result.TeacherClash = 0;
    }
    return result;
}

// Answers for elective columns only, and only while no message is set, so an earlier note is not
// replaced. `row` is one more than the plan row. The search does not stop at the first busy
// member, so the last one is named; for fiz with both members busy that is 2a, cohort 2 and class
// 1.
MembersBusy CheckElectiveMembersBusy(const ProjectData& d, int column, int row, QString& message)
{
    MembersBusy result;
    if (column < ClassColumnLimit(d) || !message.isEmpty())
        return result;
    const Tklasa* group = ColumnClass(d, column);
    if (!group)
        return result;
    if (!ElectiveSubject(d, *group)) {
        message = QStringLiteral("Uwaga profil fakultetu nie został zdefiniowany.");
        return result;
    }
    bool busy = false;
    for (const qint32 code : MemberList(d, *group)) {
        const MemberClass m = DecodeMemberCode(code);
        const int classColumn = ColumnOfClass(d, m.Cohort, m.ClassIndex, ColumnRange::ClassColumns);
        // A member without a column ends the check with Busy false and no message, even if an
        // earlier member was found busy and is already named in the result.
        if (classColumn < 0)
            return result;
        if (HasLessonAt(d, row - 1, classColumn)) {
            busy = true;
            result.BusyCohort = m.Cohort;
            result.BusyClassIndex = m.ClassIndex;
        }
    }
    if (busy) {
        message = QStringLiteral("Jedna z klas ma zajęcia.");
        result.Busy = true;
    }
    return result;
}

// Leads from a column of the copy back to the plan by the owner in slot 1; -1 for an index outside
// the copy or a class without a column.
int PlanColumnOfClass(const SplitWorkingCopy& copy, int column)
{
    if (column < 0 || column >= copy.Columns.size())
        return -1;
    const PlanPoint& owner = copy.Columns[column].Weeks[1].OwnerClass;
    return ColumnOfClass(copy.Data(), owner.X, owner.Y);
}

bool CheckElectiveMembersBusyInSplit(const SplitWorkingCopy& copy, int column, int week, QString& message)
{
    // Asked before the kind of column and the week, so the message appears for a class column or
    // week 0 too. The comparison of shown texts rests on this order.
    if (PlanColumnOfClass(copy, column) < 0) {
        ShowMessageOk(QStringLiteral("Plan dopasowania nie został przygotowany."));
        return false;
    }
    if (!copy.IsElectiveColumn(column) || week < 1 || week > 4)
        return false;
    if (!SubjectOf(copy.Data(), copy.ColumnClass(column)->Profiles[0]))
        return false;
    for (const qint32 member : Members(copy, column)) {
        const int mc = WorkingColumnOf(copy, member);
        if (mc >= 0 && copy.Columns[mc].Weeks[week].HasLesson()) {
            message = QStringLiteral("Jedna z klas ma zajęcia.");
            return true;
        }
    }
    return false;
}

TipSubjectList FillTipSubjectListInSplit(const SplitWorkingCopy& copy, int week, int column, qint32 presetSubject)
{
    const ProjectData& d = copy.Data();
    TipSubjectList list;
    list.Rows = {QString()};
    // Replaces the rows by one note, empties the profiles and disables the list, then returns a
    // copy, so that a rule can give its note and leave in one statement.
    auto message = [&list](const char* text) {
        list.Rows = {QString::fromUtf8(text)};
        list.Profiles.clear();
        list.Enabled = false;
        return list;
    };
    const int planColumn = PlanColumnOfClass(copy, column);
    if (planColumn < 0) {
        ShowMessageOk(QStringLiteral("Plan dopasowania nie został przygotowany."));
        return list;
    }
    const Tklasa* k = copy.ColumnClass(column);
    if (!k)
        return list;
    if (k->IsElectiveGroup != 0) {
        const qint32 subject = k->Profiles[0];
        if (!SubjectOf(d, subject))
            return message("Nie zdefiniowano.");
        for (const qint32 member : Members(copy, column)) {
            const int mc = WorkingColumnOf(copy, member);
            // The week is tested before it indexes the slots, as the tests also ask for weeks 0
            // and 5.
            if (mc >= 0 && week >= 1 && week <= 4 && copy.Columns[mc].Weeks[week].HasLesson())
                return message("Jedna z klas ma zajęcia.");
        }
        list.Rows = {d.Subjects[subject - 1].ShortName.str()};
        list.Profiles = {subject - 1};
        list.Enabled = true;
        return list;
    }
    // The remaining hours of a class are counted by CurriculumSubjectList, which has no
    // counterpart in `was`. What this routine settles for class columns is the way to that call:
    // the plan column, the row and the messages before it.
    return CurriculumSubjectList(d, *k, planColumn, presetSubject, copy.PlanRow);
}


// A lesson put into `week` of `column` (its rotation raised to the week)
// meets every other column's lesson in a week they share.
TakenSlots SplitTakenSlots(const SplitWorkingCopy& copy, int column, int week)
{
    // Holds one entry per slot met, in order of columns and then weeks, so a column with lessons
    // in two slots can come twice. The test compares this order, not just the contents. For a
    // column outside the copy the week itself serves as the rotation.
    TakenSlots taken;
    if (week < 1 || week > 4)
        return taken;
    const int rotation = column >= 0 && column < copy.Columns.size() ? std::max<int>(copy.Columns[column].Rotation, week)
                                                                   : week;
    const QList<int> placed = WeeksOfSlot(rotation, week);
    for (int k = 0; k < copy.Columns.size(); ++k) {
        if (k == column)
            continue;
        for (int j = 1; j <= 4; ++j) {
            if (!copy.Columns[k].Weeks[j].HasLesson())
                continue;
            if (Meet(placed, WeeksOfSlot(copy.Columns[k].Rotation, j)))
                taken << copy.Columns[k].Weeks[j];
        }
    }
    return taken;
}

} // namespace was

// ---------------------------------------------------------------------------
// The hours

constexpr int None = test::NoIndex;
constexpr int Maths = 1, Polish = 2, Physics = 3, Computing = 4;
// Counted from 0, in the order School() adds them, like the subjects and rooms; a plan slot stores
// each one higher. So Jan is 1 here and 2 in a lesson, and 0 in a lesson means no teacher.
constexpr int Anna = 0, Jan = 1, Ewa = 2;
constexpr int R101 = 0, R102 = 1, R103 = 2;
// Columns: 0 1a, 1 1b, 2 1c, 3 2a, 4 the elective "inf" (1a, 1b), 5 the
// elective "ang" (1b, 1c, no subject), 6 the elective "fiz" (1b, 2a).
constexpr int C1a = 0, C1b = 1, C1c = 2, C2a = 3, CInf = 4, CAng = 5, CFiz = 6;
constexpr int Columns = 7;
constexpr int HoursPerDay = 6;

const int Row = test::PlanRowOf(1, 2, HoursPerDay);  // Monday, lesson 2
const int Other = test::PlanRowOf(1, 3, HoursPerDay); // Monday, lesson 3
const int Last = test::PlanRowOf(7, HoursPerDay, HoursPerDay);
// Row 0 gets no lessons from Hours(), so moves to and from an empty hour are tried as well.
const int Rows[] = {0, Row, Other, Last};

// 1b belongs to all three groups, so each pair of them shares a member and the choice between
// first and last hit shows. ang has no subject, which leads to the texts for an undefined one, and
// fiz reaches into the second cohort, so a member code must carry its cohort. The groups are added
// before 2a, yet their columns come after the class columns.
test::SchoolFixture School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Język polski")
        .Subject("Fizyka")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths})
        .Teacher("Jan", "Kowalski", {Polish})
        .Teacher("Ewa", "Wiśniewska", {Physics})
        .Room("101")
        .Room("102")
        .Room("103")
        .Cohort()
        .Class("a", 20)
        .Class("b", 20)
        .Class("c", 20)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Elective("ang", None, {{1, 2, 5}, {1, 3, 5}})
        .Elective("fiz", Physics, {{1, 2, 5}, {2, 1, 5}})
        .Cohort()
        .Class("a", 20)
        .StandardHours(HoursPerDay)
        .ShapePlan();
    return f;
}

struct Hour {
    // The name appears in a failure's trace and is also the key by which the two-axis tests pick
    // an hour, so renaming one can mean changing it there.
    const char* name;
    std::function<void(test::SchoolFixture&)> lessons;
    std::function<void(ProjectData&)> change; // after Build: rotations, folds, damage
};

void Nothing(ProjectData&) {}

// Each hour is laid at Row, Other and Last alike, so a move goes between
// two hours of one kind and the last hour takes part.
std::vector<Hour> Hours()
{
    // `lay` is captured by value, as the function returned lives on in the Hour after this call
    // has ended; the same holds for the arguments of `rotate`.
    auto at = [](std::function<void(test::SchoolFixture&, int)> lay) {
        return [lay](test::SchoolFixture& f) {
            for (const int r : {Row, Other, Last})
                lay(f, r);
        };
    };
    auto rotate = [](int column, int rotation) {
        return [column, rotation](ProjectData& d) {
            for (const int r : {Row, Other, Last})
                d.Plan[r][column].Rotation = rotation;
        };
    };
    return {
        {"weekly lessons sharing rooms and teachers between the hours",
         at([](auto& f, int r) {
             // Anna and Jan change places between Row and the other hours. 1a's lesson moved from
             // Row to Other finds 1b there with both Anna and room 101, so one move clashes in
             // teacher and room at once.
             f.Lesson(r, C1a, Maths, r == Row ? Anna : Jan, R101);
             f.Lesson(r, C1b, Polish, r == Row ? Jan : Anna, r == Other ? R101 : R102);
             f.Lesson(r, C1c, Physics, Ewa, r == Last ? R101 : R103);
         }),
         Nothing},
        {"two weeks: weeks 1 and 2 of 1a against a weekly 1b",
         at([](auto& f, int r) {
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1a, Physics, Ewa, R102, 2);
             f.Lesson(r, C1b, Polish, r == Row ? Ewa : Jan, r == Row ? R101 : R102);
         }),
         rotate(C1a, 2)},
        {"three weeks with a lesson in week 3",
         at([](auto& f, int r) {
             // Week 2 of 1a is left empty between two lessons. Its week-3 room 102 is also 1c's in
             // week 2, but with both on rotation 3 the two never share a week.
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1a, Maths, Jan, R102, 3);
             f.Lesson(r, C1b, Polish, Jan, R103, 1);
             f.Lesson(r, C1c, Physics, r == Other ? Jan : Ewa, R102, 2);
         }),
         [](ProjectData& d) {
             for (const int r : {Row, Other, Last}) {
                 d.Plan[r][C1a].Rotation = 3;
                 d.Plan[r][C1c].Rotation = 3;
             }
         }},
        {"four weeks, a lesson in week 4 alone",
         at([](auto& f, int r) {
             // 1b and 1c have nothing in slot 1, so HasLessonAt sees them as free, while the room
             // and teacher passes, which go by weeks, still find their lessons.
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1b, Polish, Jan, R102, 4);
             f.Lesson(r, C1c, Physics, r == Row ? Jan : Ewa, R102, 4);
             f.Lesson(r, C2a, Physics, Ewa, R103, 1);
         }),
         rotate(C1b, 4)},
        {"a week-4 lesson folded into slot 1",
         at([](auto& f, int r) {
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1b, Polish, Anna, R101, 1);
             f.Lesson(r, C1c, Physics, Ewa, R102, 4);
         }),
         [](ProjectData& d) {
             for (const int r : {Row, Other, Last}) {
                 d.Plan[r][C1b].Rotation = 4;
                 // Slot 1 now holds the lesson of week 4, and slot 4 only the mark that says so.
                 // 1a has the same teacher and room every week, so the two still meet.
                 d.Plan[r][C1b].Weeks[4].Subject = -4;
             }
         }},
        {"a deleted lesson still naming its room and teacher",
         at([](auto& f, int r) {
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1a, Maths, Jan, R102, 2);
             f.Lesson(r, C1b, Polish, Jan, R102, 1);
             f.Lesson(r, C1b, Polish, Anna, R101, 2);
         }),
         [](ProjectData& d) {
             d.Plan[Row][C1a].Weeks[1].Subject = 0;
             d.Plan[Other][C1b].Weeks[2].Subject = 0;
             for (const int r : {Row, Other, Last}) {
                 d.Plan[r][C1a].Rotation = 2;
                 d.Plan[r][C1b].Rotation = 2;
             }
         }},
        {"electives beside their members, in weeks 1 and 2",
         at([](auto& f, int r) {
             // All three groups hold slot 1 at each of these hours, so 1b, a member of each, tells
             // which hit is taken: the class rule answers column 6. inf has a week-2 lesson
             // besides at Other and Last, and ang one in week 3 at Row and Other.
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, CInf, Computing, Ewa, R102, r == Row ? 1 : 2);
             f.Lesson(r, CFiz, Physics, Jan, R103, 1);
             if (r != Row)
                 f.Lesson(r, CInf, Computing, Ewa, R102, 1);
             f.Lesson(r, CAng, Polish, Jan, None, r == Last ? 1 : 3);
             if (r != Last)
                 f.Lesson(r, CAng, Polish, Jan, None, 1);
         }),
         [](ProjectData& d) {
             for (const int r : {Row, Other, Last}) {
                 d.Plan[r][CInf].Rotation = 2;
                 d.Plan[r][CAng].Rotation = 3;
             }
         }},
        {"a member class with a lesson while its electives have none",
         at([](auto& f, int r) {
             // fiz meets only at Other. Moved to Row it finds no other group, then its member 1b
             // with a lesson there, which gives the `?` message.
             f.Lesson(r, C1b, Polish, Jan, R101, 1);
             f.Lesson(r, C2a, Maths, Anna, R102, 1);
             if (r == Other) {
                 f.Lesson(r, CFiz, Physics, Ewa, R103, 1);
                 f.Lesson(r, CInf, Computing, Ewa, R103, 2);
             }
         }),
         [](ProjectData& d) { d.Plan[Other][CInf].Rotation = 2; }},
        {"an elective whose member has no class column",
         at([](auto& f, int r) {
             // At row 0 no group meets, so a move of fiz there gets as far as the members: 1b is
             // free, the second member has no class column, and Unprepared is set. At the other
             // rows inf is found first, as it shares 1b.
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, CInf, Computing, Ewa, R102, 1);
             f.Lesson(r, CFiz, Physics, Jan, R103, 1);
         }),
         [](ProjectData& d) {
             // fiz takes the elective inf itself, which has no class column.
             d.Cohorts[0][5].Curriculum[1] = MemberCode(1, 4);
         }},
        {"a class that lost its column",
         at([](auto& f, int r) {
             f.Lesson(r, C1b, Polish, Jan, R101, 1);
             f.Lesson(r, CInf, Computing, Ewa, R102, 1);
         }),
         [](ProjectData& d) { d.PlanColumns[C1a].ClassIndex = 9; }},
        {"an elective flag on a class column and a class in an elective column",
         at([](auto& f, int r) {
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1b, Polish, Jan, R102, 1);
             f.Lesson(r, CInf, Computing, Ewa, R103, 1);
             f.Lesson(r, CFiz, Physics, Ewa, R101, 2);
         }),
         [](ProjectData& d) {
             // Puts the flag and the column's place at odds. CheckElectiveClash chooses its rule
             // by the flag, so 1b is now taken for a group with the one member 1a, and fiz, though
             // it sits among the electives, for a class.
             d.Cohorts[0][1].IsElectiveGroup = 1; // 1b
             d.Cohorts[0][1].Curriculum[0] = MemberCode(1, 1);
             d.Cohorts[0][1].CurriculumCount = 1;
             d.Cohorts[0][5].IsElectiveGroup = 0; // fiz
             for (const int r : {Row, Other, Last})
                 d.Plan[r][CFiz].Rotation = 2;
         }},
        {"references that name nothing",
         at([](auto& f, int r) {
             f.Lesson(r, C1a, Maths, Anna, R101, 1);
             f.Lesson(r, C1b, Polish, Jan, R102, 1);
         }),
         [](ProjectData& d) {
             // Room and teacher 99 lie past the three of each and become 0 in ValidRoom and
             // ValidTeacher, so in a main grid move they clash with nothing; rotation 7 is read as
             // weekly by WeeksOfSlot.
             d.Plan[Row][C1a].Weeks[1].Room = 99;
             d.Plan[Other][C1b].Weeks[1].Teacher = 99;
             d.Plan[Last][C1a].Rotation = 7;
         }},
    };
}

// Lessons go in before Build() and changes after it, since a change addresses rows and columns of
// the finished plan.
ProjectData Build(const Hour& hour)
{
    test::SchoolFixture f = School();
    hour.lessons(f);
    ProjectData d = f.Build();
    hour.change(d);
    return d;
}

bool Same(const MoveCheckResult& a, const MoveCheckResult& b)
{
    return a.TeacherClash == b.TeacherClash && a.RoomClash == b.RoomClash && a.Message == b.Message
        && a.Unprepared == b.Unprepared;
}

QString Show(const MoveCheckResult& r)
{
    return QStringLiteral("teacher %1 room %2 unprepared %3 message '%4'")
        .arg(r.TeacherClash)
        .arg(r.RoomClash)
        .arg(r.Unprepared)
        .arg(r.Message);
}

class ClashRules : public ::testing::Test {
protected:
    // A message shown and not cleared fails the test. A test whose routine does show one has to
    // compare the texts and call ClearCalls() itself.
    void TearDown() override { EXPECT_TRUE(messages.Calls().isEmpty()) << "the rules show nothing"; }
    test::ScriptedMessageService messages;
    test::ScopedMessageService install{messages};
};

// ---------------------------------------------------------------------------
// The main grid's checks

TEST_F(ClashRules, TheMainGridsMoveCheckGivesWhatItGaveForEveryMove)
{
    int checks = 0, clashes = 0;
    for (const Hour& hour : Hours()) {
        SCOPED_TRACE(hour.name);
        ProjectData d = Build(hour);
        for (const int shown : {0, 1, 2, 3, 4}) {
            d.ShownWeek = shown;
            auto compare = [&](int sr, int sc, int tr, int tc) {
                // These locals hide the namespace name only for plain use; before `::` the
                // compiler looks for namespaces and types alone, so `was::` keeps working. The
                // same holds for the `was` variables further down.
                PlanEditState was, now;
                // Column 77 does not exist and the message is not one the rules write. Where one
                // routine leaves such a field alone and the other writes it, the difference shows.
                was.ClashMarkColumn = now.ClashMarkColumn = 77;
                MoveCheckResult before, after;
                before.Message = after.Message = QStringLiteral("left as given");
                was::CheckMoveConflicts(d, was, sr, sc, tr, tc, before);
                CheckMoveConflicts(d, now, sr, sc, tr, tc, after);
                ++checks;
                clashes += before.Message != QStringLiteral("left as given") || before.RoomClash != 0
                    || before.TeacherClash != 0 || before.Unprepared;
                EXPECT_TRUE(Same(before, after)) << "week " << shown << " move (" << sr << "," << sc << ")->(" << tr
                                                 << "," << tc << "): was " << qPrintable(Show(before)) << ", is "
                                                 << qPrintable(Show(after));
                EXPECT_EQ(was.ClashMarkKind, now.ClashMarkKind) << sr << "," << sc << "->" << tr << "," << tc;
                EXPECT_EQ(was.ClashMarkColumn, now.ClashMarkColumn) << sr << "," << sc << "->" << tr << "," << tc;
                EXPECT_EQ(was.ClashMarkRow, now.ClashMarkRow) << sr << "," << sc << "->" << tr << "," << tc;
            };
            for (int column = 0; column < Columns; ++column)
                for (const int sr : Rows)
                    for (const int tr : Rows)
                        compare(sr, column, tr, column);
            // Sideways, and columns past the plan: nothing is checked.
            compare(Row, C1a, Row, C1b);
            compare(Row, C1a, Other, C1b);
            compare(Row, Columns, Other, Columns);
            // Direct mode: a teacher and a room (or none, or past the lists)
            // for every cell of the hours.
            for (const int teacher : {0, Anna + 1, Jan + 1, Ewa + 1, 9})
                for (const int room : {0, R101 + 1, R102 + 1, R103 + 1, 9})
                    for (const int tr : Rows)
                        for (int tc = 0; tc < Columns; ++tc)
                            compare(-teacher, -room, tr, tc);
        }
    }
    EXPECT_GT(clashes, checks / 20) << "the hours clash often enough to tell the routines apart";
}

TEST_F(ClashRules, TheMainGridsElectiveClashGivesWhatItGaveForEveryCell)
{
    for (const Hour& hour : Hours()) {
        SCOPED_TRACE(hour.name);
        const ProjectData d = Build(hour);
        for (int column = -1; column <= Columns; ++column)
            for (const int row : {-1, 0, Row, Other, Last, Last + 1})
                for (const bool moving : {false, true}) {
                    const ElectiveClash before = was::CheckElectiveClash(d, column, row, moving);
                    const ElectiveClash after = CheckElectiveClash(d, column, row, moving);
                    SCOPED_TRACE(testing::Message() << "column " << column << " row " << row << " moving " << moving);
                    EXPECT_EQ(before.Clear, after.Clear);
                    EXPECT_EQ(before.Message, after.Message);
                    EXPECT_EQ(before.ClashColumn, after.ClashColumn);
                    EXPECT_EQ(before.ClashRow, after.ClashRow);
                }
    }
}

// ---------------------------------------------------------------------------
// The split dialog's checks

// The working copy of every hour opened on every column, with a second look
// after each column's week 1 lost its subject but kept its room and teacher.
template <typename Visit>
void ForEachCopy(Visit visit)
{
    for (const Hour& hour : Hours()) {
        SCOPED_TRACE(hour.name);
        ProjectData d = Build(hour);
        for (const int row : {Row, Other, Last})
            for (int column = 0; column < Columns; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << " opened on column " << column);
                // A new copy for each column, so the wiping below does not reach the next one.
                // PlanRow and PlanColumn have to be set before LoadHourColumns(), which takes no
                // arguments and finds the hour through them.
                SplitWorkingCopy copy(d);
                copy.PlanRow = row;
                copy.PlanColumn = column;
                copy.LoadHourColumns();
                visit(copy);
                for (Tkomorka& cell : copy.Columns)
                    cell.Weeks[1].Subject = 0;
                visit(copy);
            }
    }
}

TEST_F(ClashRules, TheSplitCopysMoveCheckGivesWhatItGaveForEveryMove)
{
    ForEachCopy([](SplitWorkingCopy& copy) {
        const int n = int(copy.Columns.size());
        for (int c = -1; c <= n; ++c)
            for (int d = -1; d <= n; ++d) {
                if (d != c && d != 0)
                    continue; // sideways: one target column is enough
                for (int b = -1; b <= 4; ++b)
                    for (int e = -1; e <= 4; ++e) {
                        // Taken before either routine runs: the kept routine then starts from the
                        // same marker as the current one, and what an early return leaves behind
                        // is compared as well. The kept routine goes first because it only reads
                        // the copy, while the current one writes its marker into it.
                        was::SplitMark mark = was::MarkOf(copy);
                        const MoveCheckResult before = was::CheckMoveConflictsInSplit(copy, mark, b, c, d, e);
                        const MoveCheckResult after = copy.CheckMoveConflictsInSplit(b, c, d, e);
                        EXPECT_TRUE(Same(before, after))
                            << "column " << c << " week " << b << " -> column " << d << " week " << e << ": was "
                            << qPrintable(Show(before)) << ", is " << qPrintable(Show(after));
                        EXPECT_TRUE(mark == was::MarkOf(copy))
                            << "marker after column " << c << " week " << b << " -> column " << d << " week " << e;
                    }
            }
    });
}

TEST_F(ClashRules, TheSplitCopysElectiveClashGivesWhatItGaveForEverySlot)
{
    ForEachCopy([](SplitWorkingCopy& copy) {
        for (int column = -1; column <= copy.Columns.size(); ++column)
            for (int week = 0; week <= 5; ++week)
                for (const bool moving : {false, true}) {
                    const SplitElectiveClash before = was::CheckElectiveClashInSplit(copy, column, week, moving);
                    const SplitElectiveClash after = copy.CheckElectiveClashInSplit(column, week, moving);
                    SCOPED_TRACE(testing::Message() << "column " << column << " week " << week << " moving " << moving);
                    EXPECT_EQ(before.Clear, after.Clear);
                    EXPECT_EQ(before.Message, after.Message);
                    EXPECT_EQ(before.ClashColumn, after.ClashColumn);
                    EXPECT_EQ(before.ClashWeek, after.ClashWeek);
                }
    });
}

TEST_F(ClashRules, TheMainGridsMemberCheckGivesWhatItGaveForEveryCell)
{
    for (const Hour& hour : Hours()) {
        SCOPED_TRACE(hour.name);
        const ProjectData d = Build(hour);
        // Rows count one more than the plan's here, so 0 and Last + 2 are outside. The given text
        // must come through unchanged, as a message already set stops the check.
        for (int column = -1; column <= Columns; ++column)
            for (const int row : {0, 1, Row + 1, Other + 1, Last + 1, Last + 2})
                for (const QString& given : {QString(), QStringLiteral("given")}) {
                    SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                    QString was = given, now = given;
                    const MembersBusy before = was::CheckElectiveMembersBusy(d, column, row, was);
                    const MembersBusy after = CheckElectiveMembersBusy(d, column, row, now);
                    EXPECT_EQ(before.Busy, after.Busy);
                    EXPECT_EQ(before.BusyCohort, after.BusyCohort);
                    EXPECT_EQ(before.BusyClassIndex, after.BusyClassIndex);
                    EXPECT_EQ(was, now);
                }
    }
}

TEST_F(ClashRules, TheSplitCopysMemberCheckGivesWhatItGaveForEverySlot)
{
    ForEachCopy([this](SplitWorkingCopy& copy) {
        for (int column = -1; column <= copy.Columns.size(); ++column)
            for (int week = 0; week <= 5; ++week) {
                SCOPED_TRACE(testing::Message() << "column " << column << " week " << week);
                QString was, now;
                const bool before = was::CheckElectiveMembersBusyInSplit(copy, column, week, was);
                // Both routines write to one service, so its texts are saved and cleared between
                // the two calls; the last ClearCalls() leaves nothing for TearDown to object to.
                const QStringList shownBefore = messages.Texts();
                messages.ClearCalls();
                const bool after = copy.CheckElectiveMembersBusyInSplit(column, week, now);
                EXPECT_EQ(before, after);
                EXPECT_EQ(was, now);
                EXPECT_EQ(shownBefore, messages.Texts());
                messages.ClearCalls();
            }
    });
}

TEST_F(ClashRules, TheSplitCopysSubjectListAndTakenSlotsAreWhatTheyWereForEverySlot)
{
    ForEachCopy([this](SplitWorkingCopy& copy) {
        for (int column = -1; column <= copy.Columns.size(); ++column)
            for (int week = 0; week <= 5; ++week) {
                SCOPED_TRACE(testing::Message() << "column " << column << " week " << week);
                const TipSubjectList before = was::FillTipSubjectListInSplit(copy, week, column, Maths + 1);
                const QStringList shownBefore = messages.Texts();
                messages.ClearCalls();
                const TipSubjectList after = copy.FillTipSubjectListInSplit(week, column, Maths + 1);
                EXPECT_EQ(before.Rows, after.Rows);
                EXPECT_EQ(before.Profiles, after.Profiles);
                EXPECT_EQ(before.SelectedRow, after.SelectedRow);
                EXPECT_EQ(before.TopRow, after.TopRow);
                EXPECT_EQ(before.Enabled, after.Enabled);
                EXPECT_EQ(shownBefore, messages.Texts());
                messages.ClearCalls();
                // The lessons met first; then at most a teacher or a room
                // alone that would tie the column into a block.
                const TakenSlots was = was::SplitTakenSlots(copy, column, week);
                const TakenSlots is = copy.SplitTakenSlots(column, week);
                // `mid(0, n)` takes the first n entries, so an addition at the end is accepted and
                // a change of order is not. Below, the two tests for 0 must differ, which holds
                // when exactly one of teacher and room is named.
                EXPECT_EQ(was, is.mid(0, was.size()));
                for (const Tlekcja& tie : is.mid(was.size()))
                    EXPECT_TRUE(tie.HasLesson() && (tie.Teacher == 0) != (tie.Room == 0));
            }
    });
}

// ---------------------------------------------------------------------------
// The two axes side by side

// The elective rules of a weekly hour: the main grid at that hour and the
// split dialog in week 1 of it find the same group in the way.
TEST_F(ClashRules, AWeeklyHourHasTheSameElectiveClashesOnBothAxes)
{
    for (const char* name : {"electives beside their members, in weeks 1 and 2",
                             "a member class with a lesson while its electives have none"}) {
        SCOPED_TRACE(name);
        // Kept in a variable because `hour` refers into it. The names above must be spelled
        // exactly as in Hours(), since the search result is used without a test for the end.
        const std::vector<Hour> hours = Hours();
        const Hour& hour = *std::find_if(hours.begin(), hours.end(),
                                         [name](const Hour& h) { return QLatin1String(h.name) == QLatin1String(name); });
        ProjectData d = Build(hour);
        int found = 0;
        for (const int row : {Row, Other, Last})
            for (int column = 0; column < Columns; ++column) {
                SplitWorkingCopy copy(d);
                copy.PlanRow = row;
                copy.PlanColumn = column;
                copy.LoadHourColumns();
                for (const bool moving : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "row " << row << " column " << column << " moving " << moving);
                    // Both sides are the kept routines, which the tests above tie to the current
                    // ones; what is compared here is main grid against dialog.
                    const ElectiveClash main = was::CheckElectiveClash(d, column, row, moving);
                    // Week 1 of the hour holds what the main grid sees in
                    // slot 1 once the folded weeks are unfolded: compare
                    // only where the copy kept every week-1 lesson.
                    bool unfolded = false;
                    for (int k = 0; k < copy.Columns.size(); ++k)
                        unfolded = unfolded
                            || copy.Columns[k].Weeks[1].HasLesson()
                                != d.Plan[row][copy.SplitPlanColumns[k]].Weeks[1].HasLesson();
                    if (unfolded)
                        continue;
                    // The opened column is index 0 of the copy, whatever its place in the plan. So
                    // the two number their columns differently, and a clash column has to go
                    // through SplitPlanColumns before it is compared.
                    const SplitElectiveClash split = was::CheckElectiveClashInSplit(copy, 0, 1, moving);
                    EXPECT_EQ(main.Clear, split.Clear);
                    EXPECT_EQ(main.Message, split.Message);
                    if (!main.Clear) {
                        ++found;
                        EXPECT_EQ(main.ClashColumn, copy.SplitPlanColumns[split.ClashColumn]);
                    }
                }
            }
        // Counted for each named hour, so an hour in which nothing clashes cannot pass as
        // agreement.
        EXPECT_GT(found, 0);
    }
}

Tlekcja PolishIn(int room)
{
    // Written into the plan by hand after Build(), so the owner must be set here too: {1, 2} is
    // 1b, the column the cases lay it in. The split copy's columns are matched to classes through
    // this field. The room comes in counted from 0 and is stored from 1.
    Tlekcja lesson;
    lesson.Subject = Polish + 1;
    lesson.Teacher = Jan + 1;
    lesson.Room = room + 1;
    lesson.OwnerClass = {1, 2};
    return lesson;
}
Tlekcja Polish102() { return PolishIn(R102); }
Tlekcja Polish103() { return PolishIn(R103); }

// The member check of a weekly hour: an elective group with a subject finds
// the same member busy at that hour of the main grid and in week 1 of the
// split dialog. (Without a subject the main grid says so in the message,
// the dialog's picker in its list.)
TEST_F(ClashRules, AWeeklyHourHasTheSameBusyMembersOnBothAxes)
{
    int busy = 0;
    for (const char* name : {"electives beside their members, in weeks 1 and 2",
                             "a member class with a lesson while its electives have none",
                             "weekly lessons sharing rooms and teachers between the hours"}) {
        SCOPED_TRACE(name);
        const std::vector<Hour> hours = Hours();
        const Hour& hour = *std::find_if(hours.begin(), hours.end(),
                                         [name](const Hour& h) { return QLatin1String(h.name) == QLatin1String(name); });
        ProjectData d = Build(hour);
        for (const int row : {Row, Other, Last})
            for (const int column : {CInf, CFiz}) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                SplitWorkingCopy copy(d);
                copy.PlanRow = row;
                copy.PlanColumn = column;
                copy.LoadHourColumns();
                QString main, split;
                // The main grid's check takes a row counted from 1, hence `row + 1`; the dialog's
                // takes the copy's first column and week 1. ang is not asked, as it has no
                // subject.
                const bool mainBusy = was::CheckElectiveMembersBusy(d, column, row + 1, main).Busy;
                EXPECT_EQ(mainBusy, was::CheckElectiveMembersBusyInSplit(copy, 0, 1, split));
                EXPECT_EQ(main, split);
                busy += mainBusy;
            }
    }
    EXPECT_GT(busy, 0);
}

// Which lessons of an hour a room or teacher of a lesson in week w meets:
// the main grid reads a rotation's weeks (a two-week lesson in slot 1 takes
// place in week 3 too; a folded week-4 lesson sits in slot 1), and so does
// the split dialog's picker in its unfolded working copy, for a lesson put
// into week w of 1a's weekly column.
TEST_F(ClashRules, TheLessonsOfAnHourAndWeekAsEachAxisReadsThem)
{
    struct Case {
        const char* name;
        std::function<void(ProjectData&)> lay;
        int week;
        QList<qint32> mainRooms, splitRooms; // the rooms of the other columns' lessons met, in column order
    } const cases[] = {
        {"weekly lessons in week 1",
         [](ProjectData& d) { d.Plan[Row][C1b].Weeks[1] = Polish102(); }, 1,
         {R102 + 1}, {R102 + 1}},
        {"weekly lessons in week 3",
         [](ProjectData& d) { d.Plan[Row][C1b].Weeks[1] = Polish102(); }, 3,
         {R102 + 1}, {R102 + 1}},
        {"a two-week lesson in slot 1, week 3",
         [](ProjectData& d) {
             d.Plan[Row][C1b].Weeks[1] = Polish102();
             d.Plan[Row][C1b].Weeks[2] = Polish103();
             d.Plan[Row][C1b].Rotation = 2;
         },
         // Put into week 3, 1a's weekly column runs every three weeks: weeks
         // 3, 6, 9 and 12 meet both weeks of the two-week lesson.
         3, {R102 + 1}, {R102 + 1, R103 + 1}},
        // Only a column with a lesson in slot 1 joins the dialog's copy.
        {"a four-week lesson in week 4 alone, week 4",
         [](ProjectData& d) {
             d.Plan[Row][C1b].Weeks[4] = Polish102();
             d.Plan[Row][C1b].Rotation = 4;
         },
         4, {R102 + 1}, {}},
        {"a folded week-4 lesson, week 4",
         [](ProjectData& d) {
             d.Plan[Row][C1b].Weeks[1] = Polish102();
             d.Plan[Row][C1b].Weeks[4].Subject = -4;
             d.Plan[Row][C1b].Rotation = 4;
         },
         4, {R102 + 1}, {R102 + 1}},
        {"a folded week-4 lesson, week 1",
         [](ProjectData& d) {
             d.Plan[Row][C1b].Weeks[1] = Polish102();
             d.Plan[Row][C1b].Weeks[4].Subject = -4;
             d.Plan[Row][C1b].Rotation = 4;
         },
         // In the dialog 1a's column is weekly, so week 1 meets every week.
         1, {}, {R102 + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = School().Lesson(Row, C1a, Maths, Anna, R101).Build();
        c.lay(d);
        QList<qint32> main;
        // One bit per week of the cycle: week 1 is 1, week 3 is 1 << 2 = 4. The main grid is asked
        // about that single week, while SplitTakenSlots widens its week to those in which the
        // placed lesson would repeat, which is why the two lists may differ.
        ForEachLessonMeeting(d, Row, C1a, CycleWeeks(1u << (c.week - 1)),
                             [&main](int, const Tlekcja& lesson) { main << lesson.Room; });
        SplitWorkingCopy copy(d);
        copy.PlanRow = Row;
        copy.PlanColumn = C1a;
        copy.LoadHourColumns();
        QList<qint32> split;
        for (const Tlekcja& lesson : copy.SplitTakenSlots(0, c.week))
            split << lesson.Room;
        EXPECT_EQ(main, c.mainRooms);
        EXPECT_EQ(split, c.splitRooms);
    }
}

} // namespace
} // namespace quib

namespace quib {
namespace {

// What a site must offer, one member at a time: a site made of every piece
// is one, a site lacking any piece or holding it in the wrong form is none.
namespace site {

// Each piece needs a number of its own; None comes last, matches no piece and so leaves nothing
// out. Inside `site` it hides the None that means no teacher or room.
enum Piece { Data, ForEachLesson, ForEachElective, ClassOf, ClassCode, IsElective, MemberColumn, HasLessonAt,
             Header, Mark, UnplacedMemberStops, None };

// An empty base in place of the piece left out. The index makes each a type of its own, since a
// class cannot name the same direct base twice.
template <int Index>
struct Lacking {};

// Like the pieces after it, declared without a body: the concept only asks whether the calls would
// compile, so none of them is run or linked.
struct HasData { const ProjectData& Data() const; };
struct HasForEachLesson { template <typename Visit> void ForEachLesson(int, int, CycleWeeks, Visit) const; };
struct HasForEachElective { template <typename Visit> void ForEachElective(int, Visit) const; };
struct HasClassOf { const Tklasa* ClassOf(int) const; };
struct HasClassCode { qint32 ClassCode(int) const; };
struct HasIsElective { bool IsElective(int) const; };
struct HasMemberColumn { int MemberColumn(qint32) const; };
struct HasHasLessonAt { bool HasLessonAt(int, int) const; };
struct HasHeader { QString Header(int) const; };
struct HasMark { void Mark(qint32, int, int) const; };
struct HasUnplacedMemberStops { static constexpr bool UnplacedMemberStops = true; };

// Gives either the piece or the empty base: Unless<3, 3, HasClassOf> is Lacking<3>, while
// Unless<3, 9, HasClassOf> is HasClassOf.
template <int Index, int Skip, typename Has>
using Unless = std::conditional_t<Index == Skip, Lacking<Index>, Has>;

template <int Skip>
struct SiteLacking : Unless<Data, Skip, HasData>,
                     Unless<ForEachLesson, Skip, HasForEachLesson>,
                     Unless<ForEachElective, Skip, HasForEachElective>,
                     Unless<ClassOf, Skip, HasClassOf>,
                     Unless<ClassCode, Skip, HasClassCode>,
                     Unless<IsElective, Skip, HasIsElective>,
                     Unless<MemberColumn, Skip, HasMemberColumn>,
                     Unless<HasLessonAt, Skip, HasHasLessonAt>,
                     Unless<Header, Skip, HasHeader>,
                     Unless<Mark, Skip, HasMark>,
                     Unless<UnplacedMemberStops, Skip, HasUnplacedMemberStops> {};

// The full site must pass, or the refusals below would prove nothing: a concept that turns
// everything away would satisfy them all. These are checked while compiling, so dropping a
// requirement from the concept stops the build.
static_assert(clash::ClashSite<SiteLacking<None>>);
static_assert(!clash::ClashSite<SiteLacking<Data>>);
static_assert(!clash::ClashSite<SiteLacking<ForEachLesson>>);
static_assert(!clash::ClashSite<SiteLacking<ForEachElective>>);
static_assert(!clash::ClashSite<SiteLacking<ClassOf>>);
static_assert(!clash::ClashSite<SiteLacking<ClassCode>>);
static_assert(!clash::ClashSite<SiteLacking<IsElective>>);
static_assert(!clash::ClashSite<SiteLacking<MemberColumn>>);
static_assert(!clash::ClashSite<SiteLacking<HasLessonAt>>);
static_assert(!clash::ClashSite<SiteLacking<Header>>);
static_assert(!clash::ClashSite<SiteLacking<Mark>>);
static_assert(!clash::ClashSite<SiteLacking<UnplacedMemberStops>>);

// The right names in the wrong form: a marker that needs a site it may
// change, a stop rule known only when running, a data copy, a header that
// is no QString, a lesson walk that takes no visitor.
struct MarksOnlyWhenMutable : SiteLacking<Mark> { void Mark(qint32, int, int); };
struct StopsOnlyWhenRunning : SiteLacking<UnplacedMemberStops> { static const bool UnplacedMemberStops; };
struct CopiesTheData : SiteLacking<Data> { ProjectData Data() const; };
// Qt can build a QString from such a pointer, so the concept must ask for the type itself, not for
// something that converts.
struct HeaderIsNoText : SiteLacking<Header> { const char* Header(int) const; };
struct WalksWithoutVisitor : SiteLacking<ForEachLesson> { void ForEachLesson(int, int, CycleWeeks) const; };
static_assert(!clash::ClashSite<MarksOnlyWhenMutable>);
static_assert(!clash::ClashSite<StopsOnlyWhenRunning>);
static_assert(!clash::ClashSite<CopiesTheData>);
static_assert(!clash::ClashSite<HeaderIsNoText>);
static_assert(!clash::ClashSite<WalksWithoutVisitor>);

} // namespace site
} // namespace
} // namespace quib
