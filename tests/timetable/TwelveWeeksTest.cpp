// Which lessons of one hour meet, asked by every rule that places or moves
// one, against the plan unfolded on its own over the twelve weeks in which
// the rotations 1 to 4 repeat together (TwelveWeeks.h): every pair of a
// lesson's rotation and week slot, plain and folded, at both ends of a move,
// in the sideways swaps, the block move, both pickers and the wizard. A
// three-week slot 2 meets a two-week slot 1 first in week 5, a three-week
// slot 3 a four-week slot 1 first in week 9, and a three-week slot 3 a
// four-week slot 4 in week 12 alone; four weeks see none of them. After each
// road the plan, saved and read back, books no room and no teacher twice.

#include "timetable/CellCommands.h"
#include "timetable/LessonPicker.h"
#include "timetable/PlanDrag.h"
#include "timetable/PlanRules.h"
#include "timetable/SplitWorkingCopy.h"
#include "timetable/Wizard.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "TwelveWeeks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace quib {
namespace {

using test::CommonWeeks;
using test::SavedDoubleBookings;

constexpr int None = test::NoIndex;
constexpr int Maths = 1;
constexpr int Nowak = 0, Kowalski = 1, Wisniewska = 2;
constexpr int R101 = 0, R102 = 1, R103 = 2;
constexpr int C1a = 0, C1b = 1, C2a = 2;

const QString AskMove = QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?");
const QString BlockRefused =
    QStringLiteral("Nie można przenieść bloku w to miejsce, ponieważ występuje kolizja z innymi przedmiotami.");

ProjectData School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Teacher("Anna", "Nowak", {Maths})
        .NormalHours("08:00", "15:00")
        .Teacher("Jan", "Kowalski", {Maths})
        .NormalHours("08:00", "15:00")
        .Teacher("Ewa", QStringLiteral("Wiśniewska"), {Maths})
        .NormalHours("08:00", "15:00")
        .Room("101")
        .Room("102")
        .Room("103")
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 4)
        .Class("b", 20)
        .Cohort()
        .Class("a", 20)
        .StandardHours(6)
        .ShapePlan();
    return f.Build();
}

// Where a lesson stands: its cell's rotation and the week of that rotation;
// folded, the lesson sits in slot 1 with -week in the slot of its week.
struct Place {
    int rotation;
    int week;
    bool folded = false;
    int Slot() const { return folded ? 1 : week; }
};

std::string Name(const Place& p)
{
    return std::to_string(p.rotation) + "/" + std::to_string(p.week) + (p.folded ? " folded" : "");
}

// Every week of every rotation, and every week but the first folded.
std::vector<Place> Places()
{
    std::vector<Place> places;
    for (int r = 1; r <= 4; ++r)
        for (int w = 1; w <= r; ++w) {
            places.push_back({r, w, false});
            if (w > 1)
                places.push_back({r, w, true});
        }
    return places;
}

// The places as the program stores a cell's only lesson: in slot 1, a later
// week's folded. Only such cells open in the split dialog beside its own.
std::vector<Place> StoredPlaces()
{
    std::vector<Place> places;
    for (const Place& p : Places())
        if (p.Slot() == 1)
            places.push_back(p);
    return places;
}

// A cell of the place's rotation holding one lesson of Maths.
Tkomorka Cell(const Place& p, int teacher, int room)
{
    Tkomorka cell;
    cell.Rotation = p.rotation;
    Tlekcja& l = cell.Weeks[p.Slot()];
    l.Subject = Maths + 1;
    l.Teacher = teacher == None ? 0 : teacher + 1;
    l.Room = room == None ? 0 : room + 1;
    if (p.folded)
        cell.Weeks[p.week].Subject = -p.week;
    return cell;
}

void Put(ProjectData& d, int row, int column, const Tkomorka& cell)
{
    Tkomorka& at = d.Plan[row][column];
    for (int w = 1; w <= 4; ++w) {
        const PlanPoint owner = at.Weeks[w].OwnerClass;
        at.Weeks[w] = cell.Weeks[w];
        at.Weeks[w].OwnerClass = owner;
    }
    at.Rotation = cell.Rotation;
}

// A week slot holding no lesson in either cell: the shown week, so that each
// lesson of a moved cell counts only in the weeks in which it takes place
// (the shown week's lesson moves with its teacher in every week).
int FreeSlot(const Tkomorka& a, const Tkomorka& b)
{
    for (int w = 1; w <= 4; ++w)
        if (a.Weeks[w].Subject == 0 && b.Weeks[w].Subject == 0)
            return w;
    return 4;
}

// A partner for a sideways swap: a lesson in week slot `slot`
// (or, for the split dialog, of week `week`) that meets `q` in none of the
// twelve weeks, so that it may share q's room; none when every one meets.
std::optional<Place> Partner(const Place& q, int slot, int week = 0)
{
    const Tkomorka other = Cell(q, Nowak, R101);
    for (const Place& p : week ? StoredPlaces() : Places())
        if ((week ? p.week == week : p.Slot() == slot) && CommonWeeks(Cell(p, Nowak, R101), other).isEmpty())
            return p;
    return std::nullopt;
}

// --- the routine ---------------------------------------------------------

TEST(TwelveWeeks, TheWeeksOfALessonAreThoseOfTheUnfoldedPlan)
{
    for (const Place& p : Places()) {
        SCOPED_TRACE(Name(p));
        const Tkomorka cell = Cell(p, Nowak, R101);
        CycleWeeks expected = 0;
        for (int w = 1; w <= 12; ++w)
            if (!test::LessonsInWeek(cell, w).empty())
                expected |= CycleWeeks(1u << (w - 1));
        EXPECT_EQ(LessonWeeks(cell, p.Slot()), expected);
        EXPECT_EQ(CellLessonWeeks(cell), expected);
        EXPECT_EQ(SlotWeek(cell, p.Slot()), p.week);
    }
}

TEST(TwelveWeeks, TheCasesThatFourWeeksMiss)
{
    struct Case {
        Place a, b;
        QList<int> weeks;
    } const cases[] = {
        {{3, 2}, {2, 1}, {5, 11}},
        {{3, 3}, {4, 1}, {9}},
        {{3, 3}, {4, 4}, {12}},
        {{3, 3, true}, {4, 4, true}, {12}},
        {{2, 2, true}, {4, 3}, {}},
        {{4, 4, true}, {2, 2}, {4, 8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.a) + " beside " + Name(c.b));
        const Tkomorka a = Cell(c.a, Nowak, R101), b = Cell(c.b, Nowak, R101);
        EXPECT_EQ(CommonWeeks(a, b), c.weeks);
        const CycleWeeks common = LessonWeeks(a, c.a.Slot()) & LessonWeeks(b, c.b.Slot());
        CycleWeeks expected = 0;
        for (const int w : c.weeks)
            expected |= CycleWeeks(1u << (w - 1));
        EXPECT_EQ(common, expected);
    }
}

// --- the move check at both ends ------------------------------------------

// 1a's lesson P moves from lesson 1 to lesson 2, where 1b has Q; or 1a's
// lesson P at lesson 2 comes up to lesson 1, where 1b has Q. A teacher
// clashes with the same teacher, a room with the same room, exactly when the
// two lessons meet in one of the twelve weeks.
TEST(TwelveWeeks, TheMoveCheckAtBothEnds)
{
    PlanEditState state;
    for (const Place& p : Places()) {
        for (const Place& q : Places()) {
            for (const bool sourceEnd : {true, false}) {
                for (const bool byTeacher : {true, false}) {
                    SCOPED_TRACE(Name(p) + " beside " + Name(q) + (sourceEnd ? " at the target" : " at the source")
                                 + (byTeacher ? ", teacher" : ", room"));
                    ProjectData d = School();
                    const Tkomorka moved = Cell(p, Nowak, R101);
                    const Tkomorka other = byTeacher ? Cell(q, Nowak, R102) : Cell(q, Kowalski, R101);
                    Put(d, sourceEnd ? 0 : 1, C1a, moved);
                    Put(d, sourceEnd ? 1 : 0, C1b, other);
                    d.ShownWeek = FreeSlot(moved, other);
                    const bool meet = !CommonWeeks(moved, other).isEmpty();
                    const MoveCheckResult r = CheckMoveConflicts(d, state, 0, C1a, 1, C1a);
                    EXPECT_EQ(r.TeacherClash, byTeacher && meet ? Nowak + 1 : 0);
                    EXPECT_EQ(r.RoomClash, !byTeacher && meet ? R101 + 1 : 0);
                }
            }
        }
    }
}

// The drag of the grid (week 1 shown, so the lesson dragged sits in slot 1:
// a weekly, a first week or a folded one) and the block move of one hour,
// rooms at both ends; a clash asked about and answered yes moves without it.
TEST(TwelveWeeks, TheDropAndTheBlockMoveBookNoRoomTwice)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (const Place& p : Places()) {
        for (const Place& q : Places()) {
            for (const bool sourceEnd : {true, false}) {
                for (const bool block : {false, true}) {
                    SCOPED_TRACE(Name(p) + " beside " + Name(q) + (sourceEnd ? " at the target" : " at the source")
                                 + (block ? ", block" : ", drop"));
                    ProjectData d = School();
                    PlanEditState state;
                    const Tkomorka moved = Cell(p, Nowak, R101);
                    const Tkomorka other = Cell(q, Kowalski, R101);
                    if (sourceEnd && p.Slot() != 1)
                        continue; // only a lesson of the week shown is dragged
                    Put(d, sourceEnd ? 0 : 1, C1a, moved);
                    if (!sourceEnd) // the cell dragged down to it: a weekly lesson elsewhere
                        Put(d, 0, C1a, Cell({1, 1}, Wisniewska, R103));
                    Put(d, sourceEnd ? 1 : 0, C1b, other);
                    ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
                    const bool meet = !CommonWeeks(moved, other).isEmpty();
                    const ProjectData before = d;
                    PlanDragController drag{d, state};
                    if (block) {
                        state.BlockColumn = C1a;
                        state.BlockFirstRow = 0;
                        state.BlockLastRow = 0;
                        state.BlockTargetRow = 1;
                        EXPECT_EQ(drag.MoveBlock(false), !meet);
                        EXPECT_EQ(messages.Messages(), meet ? QStringList{BlockRefused} : QStringList{});
                        if (meet) {
                            EXPECT_EQ(d.Plan, before.Plan);
                        }
                    } else {
                        if (meet)
                            messages.AnswerYes(AskMove);
                        drag.Press(GridPress{C1a, 1, GridButton::Left, false});
                        const PlanStatusTexts t = BuildPlanStatus(d, state, C1a, 1);
                        drag.BeginLessonDrag(C1a, 1, t.Label26 + QLatin1Char(' ') + t.Label27);
                        drag.Move(2, C1a, 2);
                        drag.Release(C1a, 2);
                        EXPECT_EQ(messages.Texts(), meet ? QStringList{AskMove} : QStringList{});
                        EXPECT_EQ(d.Plan[1][C1a].Rotation, before.Plan[0][C1a].Rotation) << "the cells swapped";
                    }
                    EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
                    messages.ClearCalls();
                }
            }
        }
    }
}

// --- the sideways swaps ---------------------------------------------------

// 1a (P, room 101) and 1b (a four-week lesson of the same week slot, room
// 102) exchange their rooms of that slot beside 2a's lesson Q in room 102:
// refused exactly when P meets Q, naming the first week of the twelve.
TEST(TwelveWeeks, TheSidewaysSwapNamesTheFirstWeekOfTheClash)
{
    for (const Place& p : Places()) {
        for (const Place& q : Places()) {
            SCOPED_TRACE(Name(p) + " beside " + Name(q));
            const std::optional<Place> b = Partner(q, p.Slot());
            if (!b)
                continue; // nothing beside q may hold its room
            ProjectData d = School();
            const Tkomorka a = Cell(p, Nowak, R101);
            const Tkomorka other = Cell(q, Wisniewska, R102);
            Put(d, 0, C1a, a);
            Put(d, 0, C1b, Cell(*b, Kowalski, R102));
            Put(d, 0, C2a, other);
            ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
            const QList<int> weeks = CommonWeeks(a, other);
            const RoomSwapClash clash = CheckRoomSwap(d.Plan[0], C1a, C1b, p.Slot());
            if (weeks.isEmpty()) {
                EXPECT_EQ(clash.Room, 0);
                continue;
            }
            EXPECT_EQ(clash.Room, R102 + 1);
            EXPECT_EQ(clash.MovedColumn, C1a);
            EXPECT_EQ(clash.OtherColumn, C2a);
            EXPECT_EQ(clash.Week, weeks.front());
        }
    }
}

TEST(TwelveWeeks, TheSidewaysDropOfTheGridRefusesWithTheWeekOfTheTwelve)
{
    struct Case {
        Place a, other;
        const char* refusal;
    } const cases[] = {
        {{2, 1}, {3, 3}, "w tygodniu 3"},
        {{3, 1}, {2, 2}, "w tygodniu 4"},
        {{3, 2, true}, {2, 1}, "w tygodniu 5"},
        {{3, 3, true}, {4, 1}, "w tygodniu 9"},
        {{3, 3, true}, {4, 4, true}, "w tygodniu 12"},
        {{2, 2, true}, {4, 3}, nullptr},
    };
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.a) + " beside " + Name(c.other));
        ProjectData d = School();
        PlanEditState state;
        Put(d, 0, C1a, Cell(c.a, Nowak, R101));
        Put(d, 0, C1b, Cell(Partner(c.other, 1).value(), Kowalski, R102));
        Put(d, 0, C2a, Cell(c.other, Wisniewska, R102));
        ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
        const ProjectData before = d;
        PlanDragController drag{d, state};
        drag.Press(GridPress{C1a, 1, GridButton::Left, false});
        const PlanStatusTexts t = BuildPlanStatus(d, state, C1a, 1);
        drag.BeginLessonDrag(C1a, 1, t.Label26 + QLatin1Char(' ') + t.Label27);
        drag.Move(1, C1b, 1);
        drag.Release(C1b, 1);
        if (c.refusal) {
            EXPECT_EQ(messages.Messages(),
                      QStringList{QStringLiteral("Nie można zamienić sal lekcyjnych, ponieważ ") + c.refusal
                                  + QStringLiteral(" sala nr 102 byłaby zajęta jednocześnie przez 1a i 2a.")});
            EXPECT_EQ(d.Plan, before.Plan);
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{});
            EXPECT_EQ(d.Plan[0][C1a].Weeks[1].Room, R102 + 1);
        }
        EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
        messages.ClearCalls();
    }
}

// --- the split dialog -----------------------------------------------------

SplitWorkingCopy OpenSplit(ProjectData& d, int column = C1a, int row = 0)
{
    SplitWorkingCopy copy(d);
    copy.PlanRow = row;
    copy.PlanColumn = column;
    copy.LoadHourColumns();
    copy.ValidateSplitLinks();
    return copy;
}

int WorkingColumn(const SplitWorkingCopy& copy, int planColumn)
{
    return int(copy.SplitPlanColumns.indexOf(planColumn));
}

// The sideways drop of the split grid: 1a's lesson P and 1b's four-week
// lesson of the same week exchange rooms beside 2a's lesson Q (plain or
// folded in the plan, unfolded in the dialog).
TEST(TwelveWeeks, TheSplitDialogsSidewaysDropNamesTheFirstWeekOfTheClash)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (const Place& p : StoredPlaces()) {
        for (const Place& q : StoredPlaces()) {
            SCOPED_TRACE(Name(p) + " beside " + Name(q));
            const std::optional<Place> partner = Partner(q, 0, p.week);
            if (!partner)
                continue; // nothing beside q may hold its room
            ProjectData d = School();
            const Tkomorka a = Cell(p, Nowak, R101);
            const Tkomorka other = Cell(q, Wisniewska, R102);
            Put(d, 0, C1a, a);
            Put(d, 0, C1b, Cell(*partner, Kowalski, R102));
            Put(d, 0, C2a, other);
            ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
            SplitWorkingCopy copy = OpenSplit(d);
            const int b = WorkingColumn(copy, C1b);
            ASSERT_GE(b, 0);
            ASSERT_GE(WorkingColumn(copy, C2a), 0) << "2a's lesson belongs to the hour";
            const QList<int> weeks = CommonWeeks(a, other);
            ASSERT_TRUE(copy.ArmSplitDrag(0, p.week));
            const SplitRelease result = copy.ReleaseSplitDrag(b, p.week, false);
            if (weeks.isEmpty()) {
                EXPECT_EQ(result, SplitRelease::Dropped);
                EXPECT_EQ(messages.Texts(), QStringList{});
            } else {
                EXPECT_EQ(result, SplitRelease::Refused);
                EXPECT_EQ(messages.Messages(),
                          QStringList{QStringLiteral("Nie można zamienić sal lekcyjnych, ponieważ w tygodniu %1 sala "
                                                     "nr 102 byłaby zajęta jednocześnie przez 1a i 2a.")
                                          .arg(weeks.front())});
            }
            if (copy.OkEnabled)
                copy.ApplySplitToPlan();
            EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
            messages.ClearCalls();
        }
    }
}

// A drag within 1a's working column from week `from` to week `to` (the
// rotation raised to it) beside 1b's lesson Q: asked about exactly when the
// lesson in its new week meets Q.
TEST(TwelveWeeks, TheSplitDialogsMoveBetweenWeeks)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (int rotation = 1; rotation <= 4; ++rotation) {
        for (int from = 1; from <= rotation; ++from) {
            for (int to = 1; to <= 4; ++to) {
                if (to == from)
                    continue;
                for (const Place& q : StoredPlaces()) {
                    for (const bool byTeacher : {true, false}) {
                        SCOPED_TRACE(std::to_string(rotation) + "/" + std::to_string(from) + " to week "
                                     + std::to_string(to) + " beside " + Name(q) + (byTeacher ? ", teacher" : ", room"));
                        ProjectData d = School();
                        const Tkomorka other = byTeacher ? Cell(q, Nowak, R102) : Cell(q, Kowalski, R101);
                        Put(d, 0, C1b, other);
                        SplitWorkingCopy copy = OpenSplit(d);
                        Tkomorka& column = copy.Columns[0];
                        column.Rotation = rotation;
                        column.Weeks[from].Subject = Maths + 1;
                        column.Weeks[from].Teacher = Nowak + 1;
                        column.Weeks[from].Room = R101 + 1;
                        const bool meet =
                            !CommonWeeks(Cell({std::max(rotation, to), to}, Nowak, R101), other).isEmpty();
                        if (meet)
                            messages.AnswerYes(AskMove);
                        ASSERT_TRUE(copy.ArmSplitDrag(0, from));
                        EXPECT_EQ(copy.ReleaseSplitDrag(0, to, false), SplitRelease::Dropped);
                        EXPECT_EQ(messages.Texts(), meet ? QStringList{AskMove} : QStringList{});
                        if (copy.OkEnabled)
                            copy.ApplySplitToPlan();
                        EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
                        messages.ClearCalls();
                    }
                }
            }
        }
    }
}

// --- the pickers ----------------------------------------------------------

bool Offers(const TakenSlots& taken, qint32 Tlekcja::*field, qint32 value)
{
    return std::none_of(taken.begin(), taken.end(),
                        [&](const Tlekcja& l) { return l.HasLesson() && l.*field == value; });
}

// The main grid's picker takes no room and no teacher of the hour, whatever
// week and whichever way it is stored.
TEST(TwelveWeeks, TheMainPickerOffersNothingTheHourUses)
{
    for (const Place& q : Places()) {
        SCOPED_TRACE(Name(q));
        ProjectData d = School();
        Put(d, 0, C1b, Cell(q, Kowalski, R102));
        const TakenSlots taken = PlanTakenSlots(d, 0, C1a);
        EXPECT_FALSE(Offers(taken, &Tlekcja::Room, R102 + 1));
        EXPECT_FALSE(Offers(taken, &Tlekcja::Teacher, Kowalski + 1));
        EXPECT_TRUE(Offers(taken, &Tlekcja::Room, R101 + 1));
    }
}

// The split dialog's picker for week `week` of 1a's column of rotation
// `rotation`, beside 1b's lesson Q: it offers 1b's teacher and room exactly
// when the lesson picked with them can be stored: it meets Q in none of the
// twelve weeks and leaves "Ok" enabled.
TEST(TwelveWeeks, TheSplitPickerOffersOnlyWhatCanBeStored)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (int rotation = 1; rotation <= 4; ++rotation) {
        for (int week = 1; week <= rotation; ++week) {
            for (const Place& q : StoredPlaces()) {
                SCOPED_TRACE(std::to_string(rotation) + "/" + std::to_string(week) + " beside " + Name(q));
                ProjectData d = School();
                const Tkomorka other = Cell(q, Kowalski, R102);
                Put(d, 0, C1b, other);
                SplitWorkingCopy copy = OpenSplit(d);
                ASSERT_TRUE(copy.SetSplitRotation(0, rotation));
                ASSERT_TRUE(copy.OkEnabled);
                const SplitInsertStart start = copy.StartSplitInsert(0, week);
                ASSERT_EQ(start.Action, SplitInsertAction::OpenPicker);
                const bool meet = !CommonWeeks(Cell({rotation, week}, Kowalski, R102), other).isEmpty();
                for (const bool byTeacher : {true, false}) {
                    SplitWorkingCopy trial = copy;
                    TipChoice choice;
                    choice.SubjectIndex = Maths;
                    choice.Teacher = byTeacher ? Kowalski + 1 : 0;
                    choice.Room = byTeacher ? 0 : R102 + 1;
                    choice.Rotation = week;
                    trial.ApplyTipInSplit(0, week, choice);
                    const bool storable = !meet && trial.OkEnabled;
                    EXPECT_EQ(Offers(start.Taken, byTeacher ? &Tlekcja::Teacher : &Tlekcja::Room,
                                     byTeacher ? Kowalski + 1 : R102 + 1),
                              storable)
                        << (byTeacher ? "teacher" : "room");
                    if (storable) {
                        trial.ApplySplitToPlan();
                        EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
                    }
                }
                EXPECT_TRUE(Offers(start.Taken, &Tlekcja::Teacher, Nowak + 1));
                EXPECT_TRUE(Offers(start.Taken, &Tlekcja::Room, R101 + 1));
            }
        }
    }
}

// --- the wizard -----------------------------------------------------------

// 1a's Monday lesson 1 was deleted and kept its rotation; 1b has rooms 101
// and 102 in weeks 1 and 2 of a rotation of at least two, its own or 1a's.
// The wizard writes a weekly lesson, the single pick one of the cell's
// rotation: neither may take a room 1b uses in a week the new lesson takes
// place in. Where the rotations differ, 1b's week 2 meets 1a's week 1
// beyond the four weeks (a three-week week 1 meets a two-week week 2 in
// week 4, a two-week one a three-week week 2 in week 5, a four-week one a
// three-week week 2 in week 5, a three-week one a four-week week 2 in week
// 10): a room marked busy in 1b's own week slot alone would be taken.
TEST(TwelveWeeks, TheWizardOnAnEmptiedCellOfEachRotation)
{
    struct Row {
        int rotation;      // 1a's
        int otherRotation; // 1b's
    } const rows[] = {
        {1, 2}, {2, 2}, {3, 3}, {4, 4}, {3, 2}, {2, 3}, {4, 3}, {3, 4},
    };
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (const Row& row : rows) {
        const int rotation = row.rotation;
        for (const bool sweep : {true, false}) {
            SCOPED_TRACE(std::to_string(rotation) + " beside " + std::to_string(row.otherRotation)
                         + (sweep ? " sweep" : " single pick"));
            ProjectData d = School();
            const Tkomorka kept = Cell({rotation, 1}, Wisniewska, R103);
            Put(d, 0, C1a, kept);
            d.ShownWeek = 1;
            ASSERT_TRUE(DeleteCellLessons(d, 0, C1a));
            ASSERT_EQ(d.Plan[0][C1a].Rotation, rotation);
            Tkomorka other;
            other.Rotation = row.otherRotation;
            other.Weeks[1] = Cell({1, 1}, Kowalski, R101).Weeks[1];
            other.Weeks[2] = Cell({1, 1}, Kowalski, R102).Weeks[1];
            Put(d, 0, C1b, other);
            if (sweep) {
                WizardOptions o;
                o.ClearFirst = false;
                o.MaxPerDay = 1;
                o.Days = {true, false, false, false, false, false, false};
                RunTimetableWizard(d, o, {});
            } else {
                ASSERT_TRUE(AutoPickLessonForCell(d, C1a, 0));
            }
            const Tkomorka& placed = d.Plan[0][C1a];
            ASSERT_TRUE(placed.Weeks[1].HasLesson());
            EXPECT_EQ(placed.Rotation, sweep ? 1 : rotation);
            EXPECT_NE(placed.Weeks[1].Teacher, Kowalski + 1);
            const bool meetsWeek2 = !CommonWeeks(Cell({placed.Rotation, 1}, Nowak, R101),
                                                 Cell({row.otherRotation, 2}, Nowak, R101))
                                         .isEmpty();
            if (!sweep && rotation != row.otherRotation) {
                EXPECT_TRUE(meetsWeek2) << "the row's two weeks meet";
            }
            EXPECT_EQ(placed.Weeks[1].Room, meetsWeek2 ? R103 + 1 : R102 + 1);
            EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
        }
    }
}

} // namespace
} // namespace quib
