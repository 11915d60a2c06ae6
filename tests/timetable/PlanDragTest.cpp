/*
 * Drives the mouse actions of the timetable grid through PlanDragController and checks the plan,
 * the edit state and the message boxes afterwards. A lesson drag runs Press, BeginLessonDrag, Move
 * and Release; a block is first selected with Ctrl, then pressed again and dragged, or moved at
 * once through MoveBlock. A drop in the same column swaps two cells, a drop in the same row of
 * another column exchanges rooms, and clashes lead to a question, a refusal or a swap that leaves
 * rooms or teachers behind. Controller and tests share one ProjectData and one PlanEditState, and
 * a scripted message service answers the boxes.
 */
#include "timetable/PlanDrag.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanCellHint.h"
#include "TwelveWeeks.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
constexpr int Maths = 1, Polish = 2, Computing = 3;
constexpr int Nowak = 0, Kowalski = 1;
constexpr int R101 = 0, R102 = 1;
// Columns: 0 1a, 1 1b, 2 2a, 3 the elective group "inf" of 1a and 1b.
constexpr int C1a = 0, C1b = 1, C2a = 2, CInf = 3;

const QString AskMove = QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?");
const QString BlockRefused =
    QStringLiteral("Nie można przenieść bloku w to miejsce, ponieważ występuje kolizja z innymi przedmiotami.");

test::SchoolFixture School()
{
    // The group belongs to the first cohort, yet its column 3 comes after 2a: elective groups
    // stand behind the classes of all cohorts in the plan.
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject(QStringLiteral("Język polski"))
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Teacher("Jan", "Kowalski", {Polish}, 5)
        .NormalHours("08:00", "15:00")
        .Room("101")
        .Room("102")
        .Cohort()
        .Class("a", 20)
        .Class("b", 20)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Cohort()
        .Class("a", 20)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

class PlanDragTest : public ::testing::Test {
protected:
    // Assigns into the member instead of replacing it: drag was built on this object and has to
    // work on the same data that the test looks at.
    void Use(const ProjectData& data) { d = data; }

    // A left press on the cell (which the grid selects), the drag over
    // `path` (grid rows of the drop column) and the release on the last.
    DragFeedback DragLesson(int column, int gridRow, int dropColumn, std::initializer_list<int> path)
    {
        drag.Press(GridPress{column, gridRow, GridButton::Left, false});
        const PlanStatusTexts t = BuildPlanStatus(d, state, column, gridRow);
        drag.BeginLessonDrag(column, gridRow, t.Label26 + QLatin1Char(' ') + t.Label27);
        int last = gridRow;
        for (int row : path) {
            drag.Move(row, dropColumn, row);
            last = row;
        }
        return drag.Release(dropColumn, last);
    }

    // A Ctrl selection from one grid row to another of a column.
    void SelectBlock(int column, int fromGridRow, int toGridRow)
    {
        // The Ctrl press opens the selection, the move stretches it and the release closes it; a
        // second press without Ctrl then grabs it. The two rows may come in either order.
        drag.Press(GridPress{column, fromGridRow, GridButton::Left, true});
        drag.Move(toGridRow, column, toGridRow);
        drag.Release(column, toGridRow);
    }

    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d;
    PlanEditState state;
    // The order of these members matters: the message service must exist before it is installed,
    // and the plan and the state before the controller that is built on them. Destruction runs in
    // reverse, so the installer goes before the service it refers to.
    PlanDragController drag{d, state};
};

// Grid rows of Monday's lessons 1..6.
constexpr int G1 = 1, G2 = 2, G3 = 3, G4 = 4, G5 = 5;

// 1a at lesson 1 has a full four-week cell, 1a at lesson 3 a two-week one;
// 1b uses room 101 at lesson 3, so the swap clashes on the room only.
ProjectData SwapSchool()
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak, R101, 1)
        .Lesson(0, C1a, Polish, Kowalski, R102, 2)
        .Lesson(0, C1a, Maths, Nowak, None, 3)
        .Lesson(0, C1a, Polish, None, R102, 4)
        .Lesson(2, C1a, Polish, Kowalski, R102, 1)
        .Lesson(2, C1a, Maths, None, R101, 2)
        .Lesson(2, C1b, Polish, None, R101, 1);
    ProjectData d = f.Build();
    Tkomorka& s = d.Plan[0][C1a];
    Tkomorka& t = d.Plan[2][C1a];
    // Rotations 4 and 2 tell the two cells apart, and the owner pairs {1, w} and {2, w} differ by
    // cell and by week, so a comparison after the swap shows a field that was left behind or
    // landed in another week.
    s.Rotation = 4;
    t.Rotation = 2;
    s.SplitState = 1;
    t.SplitState = 1;
    s.Weeks[3].IsElective = 1;
    for (int w = 1; w <= 4; ++w) {
        s.Weeks[w].OwnerClass = {1, w};
        t.Weeks[w].OwnerClass = {2, w};
    }
    return d;
}

// The cell as it arrives in the other place of the swap: everything but the
// rooms travels, the split marks go.
Tkomorka Swapped(Tkomorka cell)
{
    // Weeks is used from 1 to 4, and 0 in Room means no room. All four weeks lose theirs, not just
    // the one that clashed.
    for (int w = 1; w <= 4; ++w)
        cell.Weeks[w].Room = 0;
    cell.SplitState = 0;
    return cell;
}

TEST_F(PlanDragTest, AVerticalDropWithARoomClashAsksAndSwapsWithoutRooms)
{
    struct Case {
        const char* name;
        bool withoutAsking;
        int answer; // 0 no question
        bool swapped;
    };
    const Case cases[] = {
        {"Nie", false, AnswerSecond, false},
        {"Tak", false, AnswerFirst, true},
        {"checkbox5", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(SwapSchool());
        const ProjectData before = d;
        // The scripted answer is queued before the drag and names the expected question. With
        // MoveWithoutAsking the plan changes as after "Tak", but no box may appear.
        if (c.answer != 0)
            messages.AnswerButton(c.answer, AskMove);
        drag.MoveWithoutAsking = c.withoutAsking;
        DragLesson(C1a, G1, C1a, {G2, G3});
        EXPECT_EQ(messages.Texts(), c.answer != 0 ? QStringList{AskMove} : QStringList{});
        if (c.swapped) {
            EXPECT_EQ(d.Plan[0][C1a], Swapped(before.Plan[2][C1a]));
            EXPECT_EQ(d.Plan[2][C1a], Swapped(before.Plan[0][C1a]));
            // Putting the two cells back as they were must give the whole old plan, which catches
            // a stray write to another row or column.
            ProjectData rest = d;
            rest.Plan[0][C1a] = before.Plan[0][C1a];
            rest.Plan[2][C1a] = before.Plan[2][C1a];
            EXPECT_EQ(rest.Plan, before.Plan) << "no other cell changed";
        } else {
            EXPECT_EQ(d.Plan, before.Plan);
        }
        EXPECT_EQ(state.DraggingLesson, 0);
        EXPECT_EQ(state.DragMoved, 0);
        messages.ClearCalls();
    }
}

// 1a at lesson 1: Matematyka in 101 every second week, week 2 in room 102;
// 1b at lesson 2: Język polski in 102 every week. Moving 1b's lesson to
// lesson 1 would put it into 102 in week 2, beside 1a.
ProjectData TwoWeekRoomSchool()
{
    ProjectData d = School()
                        .Lesson(0, C1a, Maths, Nowak, R101, 1)
                        .Lesson(0, C1a, Computing, None, R102, 2)
                        .Lesson(1, C1b, Polish, Kowalski, R102, 1)
                        .Build();
    d.Plan[0][C1a].Rotation = 2;
    d.Plan[1][C1b].Rotation = 1;
    return d;
}

TEST_F(PlanDragTest, AWeeklyLessonDroppedBesideASecondWeekInItsRoomAsks)
{
    // 1b's lesson fills one slot but takes place in each week, so it meets 1a's slot 2 in room
    // 102. Comparing slot 1 with slot 1 would see 102 against 101 and miss the clash.
    Use(TwoWeekRoomSchool());
    const ProjectData before = d;
    messages.AnswerButton(AnswerSecond, AskMove);
    DragLesson(C1b, G2, C1b, {G1});
    EXPECT_EQ(messages.Texts(), QStringList{AskMove});
    EXPECT_EQ(d.Plan, before.Plan);
}

TEST_F(PlanDragTest, ABlockLandingBesideASecondWeekInItsRoomIsRefused)
{
    Use(TwoWeekRoomSchool());
    const ProjectData before = d;
    // Block rows are plan rows from 0, not grid rows: lesson 2 is row 1 and goes to row 0.
    // MoveBlock(false) moves for real and MoveBlock(true) just tries. Where a single lesson gets a
    // question, a block is refused outright.
    state.BlockColumn = C1b;
    state.BlockFirstRow = 1;
    state.BlockLastRow = 1;
    state.BlockTargetRow = 0;
    EXPECT_FALSE(drag.MoveBlock(false));
    EXPECT_EQ(messages.Messages(), QStringList{BlockRefused});
    EXPECT_EQ(d.Plan, before.Plan);
}

// ---------------------------------------------------------------------------
// Rotation weeks on every road: each week slot of a moved cell brings its
// own room and teacher to the other columns' lessons of the weeks in which
// it takes place.

constexpr int Wisniewska = 2;
constexpr int R103 = 2, R104 = 3;

// A week slot's lesson: subject Maths, its teacher and room.
struct WeekLesson {
    // Slot runs from 1 to 4 as in Weeks; teacher and room are indices from 0 or None, and Lay
    // turns them into stored numbers.
    int slot;
    int teacher;
    int room;
};

// A cell of rotation `rotation` holding `lessons`.
struct CellLayout {
    int rotation = 0;
    QList<WeekLesson> lessons;
};

void Lay(ProjectData& d, int row, int column, const CellLayout& layout)
{
    Tkomorka& cell = d.Plan[row][column];
    for (const WeekLesson& l : layout.lessons) {
        Tlekcja& slot = cell.Weeks[l.slot];
        // Stored numbers are one above the index because 0 means none: Maths, index 1, is stored
        // as 2 and room 101, index 0, as 1.
        slot.Subject = Maths + 1;
        slot.Teacher = l.teacher == None ? 0 : l.teacher + 1;
        slot.Room = l.room == None ? 0 : l.room + 1;
    }
    // An empty layout leaves the cell as the fixture made it, rotation included.
    if (!layout.lessons.isEmpty())
        cell.Rotation = layout.rotation;
}

// Every room and teacher booked twice in one of the twelve weeks of one
// hour, found on their own.
using test::DoubleBookings;

ProjectData RotationSchool()
{
    return School().Teacher("Ewa", QStringLiteral("Wiśniewska"), {Maths}).Room("103").Room("104").ShapePlan().Build();
}

// 1a's lesson 1 (the dragged cell) goes to lesson 2; 1b meets it at lesson
// 2, 2a meets 1a's lesson 2 coming up to lesson 1.
struct RotationMoveCase {
    const char* name;
    CellLayout moved;       // 1a, lesson 1
    CellLayout atTarget;    // 1b, lesson 2
    CellLayout target;      // 1a, lesson 2
    CellLayout atSource;    // 2a, lesson 1
    bool clash;
};

// Slot s of rotation r takes place in weeks s, s + r, s + 2r and so on. Slot 4 of four (4, 8, 12)
// thus meets slot 2 of two (2, 4, 6 and on), while slot 3 of three (3, 6, 9, 12) never meets slot
// 2 of three (2, 5, 8, 11). The cases that fill target and atSource test the way back: the cell
// displaced from lesson 2 must fit lesson 1 as well.
const RotationMoveCase RotationMoves[] = {
    {"weekly room against week 3 of three", {1, {{1, Nowak, R101}}}, {3, {{3, Kowalski, R101}}}, {}, {}, true},
    {"week 2's room against a weekly lesson", {2, {{1, Nowak, R101}, {2, Kowalski, R103}}},
     {1, {{1, Wisniewska, R103}}}, {}, {}, true},
    {"week 2's teacher against a weekly lesson", {2, {{1, Nowak, R101}, {2, Kowalski, R103}}},
     {1, {{1, Kowalski, R104}}}, {}, {}, true},
    {"week 2's room against week 1 of two", {2, {{1, Nowak, R101}, {2, Kowalski, R103}}},
     {2, {{1, Wisniewska, R103}}}, {}, {}, false},
    {"week 3's room against week 3 of three", {3, {{1, Nowak, R101}, {3, Kowalski, R103}}},
     {3, {{3, Wisniewska, R103}}}, {}, {}, true},
    {"week 3's room against week 2 of three", {3, {{1, Nowak, R101}, {3, Kowalski, R103}}},
     {3, {{2, Wisniewska, R103}}}, {}, {}, false},
    {"week 4's room against week 4 of four", {4, {{1, Nowak, R101}, {4, Wisniewska, R104}}},
     {4, {{4, Kowalski, R104}}}, {}, {}, true},
    {"week 4's room against week 2 of two", {4, {{1, Nowak, R101}, {4, Wisniewska, R104}}},
     {2, {{2, Kowalski, R104}}}, {}, {}, true},
    {"week 4's teacher against week 1 of two", {4, {{1, Nowak, R101}, {4, Wisniewska, R104}}},
     {2, {{1, Wisniewska, R102}}}, {}, {}, false},
    {"the target's lesson in week 4 alone against a weekly lesson", {1, {{1, Nowak, R101}}}, {},
     {4, {{4, Wisniewska, R104}}}, {1, {{1, Kowalski, R104}}}, true},
    {"the target's week-2 teacher against a weekly lesson", {1, {{1, Nowak, R101}}}, {},
     {2, {{1, Kowalski, R102}, {2, Wisniewska, R103}}}, {1, {{1, Wisniewska, R104}}}, true},
    {"the target's week 2 against week 1 of two", {1, {{1, Nowak, R101}}}, {},
     {2, {{1, Kowalski, R102}, {2, Wisniewska, R103}}}, {2, {{1, Wisniewska, R103}}}, false},
};

ProjectData LayRotationMove(const RotationMoveCase& c)
{
    ProjectData d = RotationSchool();
    Lay(d, 0, C1a, c.moved);
    Lay(d, 1, C1b, c.atTarget);
    Lay(d, 1, C1a, c.target);
    Lay(d, 0, C2a, c.atSource);
    return d;
}

TEST_F(PlanDragTest, AVerticalDropChecksEveryWeekOfBothCells)
{
    for (const RotationMoveCase& c : RotationMoves) {
        SCOPED_TRACE(c.name);
        Use(LayRotationMove(c));
        // The layout has to start without double bookings, or the check after the drop could not
        // tell what the drop caused.
        ASSERT_TRUE(DoubleBookings(d).isEmpty()) << DoubleBookings(d).join(u',').toStdString();
        const ProjectData before = d;
        // A question is expected just where the weeks meet. It is answered with yes, so the cells
        // swap in each case and the clashing room or teacher must be gone afterwards, which
        // DoubleBookings confirms by its own count.
        if (c.clash)
            messages.AnswerYes(AskMove);
        DragLesson(C1a, G1, C1a, {G2});
        EXPECT_EQ(messages.Texts(), c.clash ? QStringList{AskMove} : QStringList{});
        EXPECT_EQ(d.Plan[1][C1a].Rotation, before.Plan[0][C1a].Rotation) << "the cells swapped";
        EXPECT_EQ(DoubleBookings(d), QStringList{});
        messages.ClearCalls();
    }
}

TEST_F(PlanDragTest, ABlockMoveChecksEveryWeekOfBothCells)
{
    for (const RotationMoveCase& c : RotationMoves) {
        SCOPED_TRACE(c.name);
        Use(LayRotationMove(c));
        const ProjectData before = d;
        // The same layouts as a block of one row, row 0 to row 1. The block trades places with
        // what it lands on, so 1a's displaced cell is checked against 2a here too.
        state.BlockColumn = C1a;
        state.BlockFirstRow = 0;
        state.BlockLastRow = 0;
        state.BlockTargetRow = 1;
        EXPECT_EQ(drag.MoveBlock(false), !c.clash);
        EXPECT_EQ(messages.Messages(), c.clash ? QStringList{BlockRefused} : QStringList{});
        if (c.clash) {
            EXPECT_EQ(d.Plan, before.Plan);
        }
        EXPECT_EQ(DoubleBookings(d), QStringList{});
        messages.ClearCalls();
    }
}

// A sideways drop from 1a onto 1b at lesson 1 exchanges their week-1 rooms;
// each lesson takes its new room into every week in which it takes place.
TEST_F(PlanDragTest, ASidewaysDropThatWouldDoubleBookAnotherWeekIsRefused)
{
    struct Case {
        const char* name;
        CellLayout a, b, other; // 1a, 1b, 2a at lesson 1
        const char* refusal;    // nullptr: the rooms are exchanged
    } const cases[] = {
        {"weekly 1a beside 1b's own week 2", {1, {{1, Nowak, R101}}},
         {2, {{1, Kowalski, R102}, {2, Wisniewska, R102}}}, {},
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 2 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 1b."},
        {"weekly 1a beside week 2 of 2a", {1, {{1, Nowak, R101}}}, {2, {{1, Kowalski, R102}}},
         {2, {{2, Wisniewska, R102}}},
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 2 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 2a."},
        {"weekly 1a beside 2a's lesson in week 4 alone", {1, {{1, Nowak, R101}}}, {4, {{1, Kowalski, R102}}},
         {4, {{4, Wisniewska, R102}}},
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 4 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 2a."},
        {"weekly 1b taking 1a's room beside week 2 of 2a", {2, {{1, Nowak, R101}, {2, Nowak, R103}}},
         {1, {{1, Kowalski, R102}}}, {2, {{2, Wisniewska, R101}}},
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 2 sala nr 101 byłaby zajęta jednocześnie przez 1b "
         "i 2a."},
        {"weeks that never meet", {2, {{1, Nowak, R101}}}, {2, {{1, Kowalski, R102}}},
         {2, {{2, Wisniewska, R102}}}, nullptr},
        {"rotations of three and four meet in week 10", {3, {{1, Nowak, R101}, {3, Nowak, R104}}},
         {4, {{1, Kowalski, R102}}}, {4, {{3, Wisniewska, R103}, {2, Wisniewska, R102}}},
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 10 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 2a."},
        {"rotations of two and four that never meet", {2, {{1, Nowak, R101}, {2, Nowak, R104}}},
         {4, {{1, Kowalski, R102}}}, {4, {{3, Wisniewska, R103}, {2, Wisniewska, R102}}}, nullptr},
    };
    // Week 1's rooms change hands, but a lesson's new room applies in all its weeks. In the case
    // of three and four, 1a takes 102 in weeks 1, 4, 7 and 10, and 2a holds 102 in weeks 2, 6 and
    // 10, so week 10 is the first meeting and the one named. With a rotation of two, 1a has the
    // odd weeks and never meets 2a.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(RotationSchool());
        Lay(d, 0, C1a, c.a);
        Lay(d, 0, C1b, c.b);
        Lay(d, 0, C2a, c.other);
        ASSERT_TRUE(DoubleBookings(d).isEmpty()) << DoubleBookings(d).join(u',').toStdString();
        const ProjectData before = d;
        DragLesson(C1a, G1, C1b, {G1});
        // A refusal here is final: the message names the week, the room and both classes, no
        // question is asked, and neither cell changes.
        if (c.refusal) {
            EXPECT_EQ(messages.Messages(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(d.Plan, before.Plan);
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{});
            EXPECT_EQ(d.Plan[0][C1a].Weeks[1].Room, before.Plan[0][C1b].Weeks[1].Room);
            EXPECT_EQ(d.Plan[0][C1b].Weeks[1].Room, before.Plan[0][C1a].Weeks[1].Room);
        }
        EXPECT_EQ(DoubleBookings(d), QStringList{});
        EXPECT_EQ(state.DraggingLesson, 0);
        messages.ClearCalls();
    }
}

TEST_F(PlanDragTest, ACleanVerticalDropExchangesRoomsAndTeachersToo)
{
    Use(School().Lesson(0, C1a, Maths, Nowak, R101).Lesson(4, C1a, Polish, Kowalski, R102).Build());
    const ProjectData before = d;
    DragLesson(C1a, G1, C1a, {G2, G3, G4, G5});
    EXPECT_TRUE(messages.Calls().isEmpty());
    // Nobody else needs the rooms or teachers at either hour, so the whole cells trade places,
    // rooms included, without the question.
    EXPECT_EQ(d.Plan[0][C1a], before.Plan[4][C1a]);
    EXPECT_EQ(d.Plan[4][C1a], before.Plan[0][C1a]);
}

TEST_F(PlanDragTest, ElectiveClashesRefuseTheDropWithTheirMessage)
{
    struct Case {
        const char* name;
        int column;
        QString message;
    };
    // The group's lesson to lesson 2, where its member 1a has a lesson; a
    // lesson of 1a to lesson 3, where the group (of which 1a is a member)
    // has its lesson.
    const Case cases[] = {
        {"group onto a busy member", CInf,
         QStringLiteral("Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym czasie zajęcia. Jest to "
                           "klasa: 1a")},
        {"class onto its group's hour", C1a,
         QStringLiteral("Nie można przenieść w to miejsce przedmiotu, ponieważ dla tej klasy o tej godzinie jest "
                           "prowadzony fakultet o nazwie: inf kl.1 profil:Informatyka")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolFixture f = School();
        // Both layouts put the dragged lesson in plan row 0 and the obstacle in row 1, so the one
        // drag from G1 to G2 serves both. The member list ties the two together: a group and its
        // classes share pupils and cannot have lessons at the same hour.
        if (c.column == CInf)
            f.Lesson(0, CInf, Computing, Nowak, None, 1, true).Lesson(1, C1a, Polish, Kowalski);
        else
            f.Lesson(0, C1a, Maths, Nowak).Lesson(1, CInf, Computing, Nowak, None, 1, true);
        Use(f.Build());
        const ProjectData before = d;
        DragLesson(c.column, G1, c.column, {G2});
        EXPECT_EQ(messages.Messages(), QStringList{c.message});
        EXPECT_EQ(d.Plan, before.Plan);
        EXPECT_EQ(state.DraggingLesson, 0);
        messages.ClearCalls();
    }
}

TEST_F(PlanDragTest, ThePreviewNamesWhatTheMoveWouldLose)
{
    // Nowak's lesson of 1a at lesson 1, dragged over lessons 2..5 of 1a.
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak, R101)
        .Lesson(1, C1b, Polish, Kowalski, R101) // lesson 2: the room is taken
        .Lesson(2, C2a, Maths, Nowak, R102)     // lesson 3: Nowak teaches 2a
        .Lesson(3, C1b, Polish, Kowalski, R101) // lesson 4: both
        .Lesson(3, C2a, Maths, Nowak, R102);
    Use(f.Build());
    drag.Press(GridPress{C1a, G1, GridButton::Left, false});
    DragFeedback fb = drag.BeginLessonDrag(C1a, G1, QStringLiteral("Matematyka dla klasy 1a"));
    EXPECT_EQ(fb.Status, QStringLiteral("Przenieś Matematyka dla klasy 1a"));

    struct Step {
        int gridRow;
        QString preview;
    };
    const Step steps[] = {
        {G2, QStringLiteral("Przeniesienie bez zapamiętania sali nr.101")},
        {G3, QStringLiteral("Przeniesienie bez zapamiętania nauczyciela prowadzącego: mgr Anna Nowak")},
        {G4, QStringLiteral("Przeniesienie bez zapamiętania sal nr.101 i nauczyciela: mgr Anna Nowak")},
        {G5, QString()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.gridRow);
        fb = drag.Move(s.gridRow, C1a, s.gridRow);
        EXPECT_EQ(drag.DragPreviewText(), s.preview);
        // Warning has three cases: no value leaves the display as it is, a value with Shown false
        // hides the warning, and Shown true places it. Over lesson 5 it is therefore present but
        // hidden.
        ASSERT_TRUE(fb.Warning.has_value());
        EXPECT_EQ(fb.Warning->Shown, !s.preview.isEmpty());
        if (!s.preview.isEmpty()) {
            EXPECT_EQ(fb.Status, s.preview);
            EXPECT_EQ(fb.Warning->Column, C1a);
            EXPECT_EQ(fb.Warning->GridRow, s.gridRow - 1) << "one row above the cell";
        }
    }
    // Sideways within the row: no new check, nothing shown anew.
    fb = drag.Move(G5, C1b, G5);
    EXPECT_FALSE(fb.Warning.has_value());
    // Back on the source cell the warning goes.
    drag.Move(G4, C1a, G4);
    fb = drag.Move(G1, C1a, G1);
    ASSERT_TRUE(fb.Warning.has_value());
    EXPECT_FALSE(fb.Warning->Shown);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(PlanDragTest, ASidewaysDropExchangesOnlyTheShownWeeksRooms)
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak, R101)
        .Lesson(0, C1a, Polish, Kowalski, R102, 2)
        .Lesson(0, C1b, Polish, Kowalski, R102)
        .Lesson(0, C1b, Maths, None, R101, 2);
    Use(f.Build());
    ProjectData expected = d;
    // Week 1 trades: 1a gets 102 and 1b gets 101. Week 2 keeps its 102 and 101, and teachers and
    // subjects stay with their classes. The stored room is the index plus 1.
    expected.Plan[0][C1a].Weeks[1].Room = R102 + 1;
    expected.Plan[0][C1b].Weeks[1].Room = R101 + 1;

    DragLesson(C1a, G1, C1b, {G1});
    EXPECT_EQ(d.Plan, expected.Plan);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // Onto an empty cell of the same hour, or another column at another hour: nothing.
    const ProjectData before = d;
    DragLesson(C1a, G1, C2a, {G1});
    DragLesson(C1a, G1, C1b, {G2});
    EXPECT_EQ(d.Plan, before.Plan);
}

TEST_F(PlanDragTest, ADropOnTheSourceCellChangesNothing)
{
    Use(SwapSchool());
    const ProjectData before = d;
    // The path crosses lesson 3, where a drop would raise the room question, and then returns.
    // Passing over a cell asks nothing; the place of the release decides. The split mark would go
    // in a swap, so its presence shows that none ran.
    DragLesson(C1a, G1, C1a, {G2, G3, G1});
    EXPECT_EQ(d.Plan, before.Plan) << "the split mark stays too";
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(state.DraggingLesson, 0);
}

TEST_F(PlanDragTest, OnlyWeekOneLessonsCanBeDragged)
{
    Use(School().Lesson(0, C1a, Maths, Nowak, R101, 2).Build());
    // The lesson sits in slot 2 alone. With week 2 on screen the drag is turned down with a text
    // that sends the user to the main plan; with week 1 on screen the cell is empty, and trying to
    // drag it starts nothing and says nothing.
    d.ShownWeek = 2;
    const DragFeedback fb = drag.BeginLessonDrag(C1a, G1, QStringLiteral("Matematyka"));
    EXPECT_EQ(state.DraggingLesson, 0);
    EXPECT_EQ(fb.Status, QStringLiteral("Przedmioty zamienne można przenosić tylko razem z innymi przedmiotami, "
                                           "na głównym planie lekcji."));
    d.ShownWeek = 1;
    EXPECT_FALSE(drag.BeginLessonDrag(C1a, G1, QStringLiteral("x")).Status.has_value()) << "an empty week 1";
    EXPECT_EQ(state.DraggingLesson, 0);
}

TEST_F(PlanDragTest, AMessageDuringThePreviewDropsTheDrag)
{
    // The group names a class of cohort 1 that has no column yet.
    test::SchoolFixture f = School();
    f.Lesson(0, CInf, Computing, Nowak, None, 1, true);
    Use(f.Build());
    Tklasa late = d.Cohorts[0][0];
    d.Cohorts[0].append(late);
    // Taken after the append, because growing the list may move its elements and leave an earlier
    // reference dangling.
    Tklasa& group = d.Cohorts[0][2];
    // A member is coded as cohort times 50 plus class number. The copy is the fourth entry of
    // cohort 1, after 1a, 1b and the group, hence 1 * 50 + 4 = 54. The plan was built before it
    // was added, so it has no column.
    group.Curriculum[group.CurriculumCount++] = 1 * 50 + 4;
    const ProjectData before = d;

    drag.Press(GridPress{CInf, G1, GridButton::Left, false});
    drag.BeginLessonDrag(CInf, G1, QStringLiteral("Informatyka"));
    // The box opens inside Move, while the button is held, and takes the release with it.
    // Interrupted reports this, and the drag marks are cleared at once; otherwise the later
    // Release could still drop the lesson.
    const DragFeedback fb = drag.Move(G2, CInf, G2);
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Plan nie został przygotowany dla przeniesienia "
                                                                 "fakultetu.")});
    EXPECT_TRUE(fb.Interrupted);
    EXPECT_EQ(state.DraggingLesson, 0);
    EXPECT_EQ(state.DragMoved, 0);
    drag.Release(CInf, G2);
    EXPECT_EQ(d.Plan, before.Plan) << "the release after the box drops nothing";
}

// An elective group naming a class of cohort 1 that has no column yet: the
// move check cannot look at every member, so every road refuses the move
// with one box.
ProjectData UnpreparedElectiveSchool()
{
    test::SchoolFixture f = School();
    f.Lesson(0, CInf, Computing, Nowak, None, 1, true).Lesson(1, CInf, Computing, Nowak, None, 1, true);
    ProjectData d = f.Build();
    Tklasa late = d.Cohorts[0][0];
    d.Cohorts[0].append(late);
    Tklasa& group = d.Cohorts[0][2];
    group.Curriculum[group.CurriculumCount++] = 1 * 50 + 4;
    return d;
}

const QString UnpreparedText = QStringLiteral("Plan nie został przygotowany dla przeniesienia fakultetu.");

TEST_F(PlanDragTest, AnUnpreparedElectiveDropShowsOneBoxAndMovesNothing)
{
    Use(UnpreparedElectiveSchool());
    const ProjectData before = d;
    drag.Press(GridPress{CInf, G1, GridButton::Left, false});
    drag.BeginLessonDrag(CInf, G1, QStringLiteral("Informatyka"));
    drag.Release(CInf, G3); // no preview before: the drop checks on its own
    EXPECT_EQ(messages.Messages(), QStringList{UnpreparedText});
    EXPECT_EQ(d.Plan, before.Plan);
}

TEST_F(PlanDragTest, AnUnpreparedElectiveBlockShowsOneBoxOnEveryRoad)
{
    Use(UnpreparedElectiveSchool());
    const ProjectData before = d;

    // Dragged: the trial's box takes the release, the block is dropped.
    SelectBlock(CInf, G1, G2);
    drag.Press(GridPress{CInf, G1, GridButton::Left, false});
    // The trial made during the drag meets the unprepared member, shows the box and gives up the
    // block, so BlockState falls from 3 to 0.
    const DragFeedback fb = drag.Move(G3, CInf, G3);
    EXPECT_TRUE(fb.Interrupted);
    EXPECT_EQ(state.BlockState, 0);
    EXPECT_EQ(messages.Messages(), QStringList{UnpreparedText});
    EXPECT_EQ(d.Plan, before.Plan);

    // Moved for real: its own box only, not the block's clash message too.
    messages.ClearCalls();
    state.BlockColumn = CInf;
    state.BlockFirstRow = 0;
    state.BlockLastRow = 1;
    state.BlockTargetRow = 2;
    DragFeedback real;
    EXPECT_FALSE(drag.MoveBlock(false, &real));
    EXPECT_FALSE(real.Interrupted) << "the button is no longer held";
    EXPECT_EQ(messages.Messages(), QStringList{UnpreparedText});
    EXPECT_EQ(d.Plan, before.Plan);
}

// --- blocks ---

TEST_F(PlanDragTest, ACtrlClickOnOneCellLeavesNoBlock)
{
    Use(School().Build());
    const DragFeedback fb = drag.Press(GridPress{C1a, G2, GridButton::Left, true});
    EXPECT_TRUE(fb.Consumed);
    // The press opens a possible block; the release on the same cell leaves a span of one row,
    // which does not count as a selection, so neither mark stays set.
    EXPECT_EQ(state.BlockMouseDown, 1);
    drag.Release(C1a, G2);
    EXPECT_EQ(state.BlockState, 0);
    EXPECT_EQ(state.BlockMouseDown, 0);
}

TEST_F(PlanDragTest, ABlockDraggedPastTheEndStopsAtTheLastRow)
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak).Lesson(1, C1a, Polish, Kowalski).Lesson(2, C1a, Maths, Nowak, R101);
    Use(f.Build());
    const int rows = int(d.Plan.size());
    const ProjectData before = d;

    SelectBlock(C1a, G3, G1); // selected upwards: put in order
    EXPECT_EQ(state.BlockState, 2);
    EXPECT_EQ(state.BlockFirstRow, 0);
    EXPECT_EQ(state.BlockLastRow, 2);

    DragFeedback fb = drag.Press(GridPress{C1a, G2, GridButton::Left, false});
    EXPECT_TRUE(fb.Consumed);
    EXPECT_EQ(state.BlockState, 3);
    // With seven days of six lessons the plan has 42 rows. The grab is the second row of the
    // block, so pulling it to plan row 41 would put the block on rows 40 to 42, one past the end;
    // the target is cut to 39, that is rows - 3.
    fb = drag.Move(rows, C1a, rows); // the grab row (lesson 2) to the last row
    EXPECT_EQ(state.BlockTargetRow, rows - 3);
    EXPECT_EQ(d.Plan, before.Plan) << "the trial puts the column back";
    drag.Release(C1a, rows);

    EXPECT_EQ(state.BlockState, 2);
    EXPECT_EQ(state.BlockFirstRow, rows - 3);
    EXPECT_EQ(state.BlockLastRow, rows - 1);
    // The block landed on empty cells, which came back to rows 0 to 2 in exchange.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.Plan[rows - 3 + k][C1a], before.Plan[k][C1a]);
        EXPECT_EQ(d.Plan[k][C1a], Tkomorka{});
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(PlanDragTest, ABlockThatWouldClashIsRefusedAndTheColumnStays)
{
    // 1a's lessons 1..3 down to lessons 3..5: the second row (Kowalski)
    // lands on lesson 4, where Kowalski teaches 1b.
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak).Lesson(1, C1a, Polish, Kowalski).Lesson(2, C1a, Maths, Nowak);
    f.Lesson(3, C1b, Polish, Kowalski).Lesson(5, C1a, Polish, None, R102);
    Use(f.Build());
    const ProjectData before = d;

    SelectBlock(C1a, G1, G3);
    // Grabbed at its first row and pulled to G3, the block aims at plan row 2. Its rows 0, 1 and 2
    // would go to 2, 3 and 4, and one clash in the middle refuses all three. The warning shows one
    // row above the pointer, at grid row 2.
    drag.Press(GridPress{C1a, G1, GridButton::Left, false});
    DragFeedback fb = drag.Move(G3, C1a, G3);
    EXPECT_EQ(state.BlockTargetRow, 2);
    ASSERT_TRUE(fb.Warning.has_value());
    EXPECT_TRUE(fb.Warning->Shown);
    EXPECT_EQ(fb.Warning->GridRow, 2);
    EXPECT_EQ(fb.Status, QStringLiteral("Nie można przenieść bloku w to miejsce."));
    EXPECT_EQ(d.Plan, before.Plan);

    fb = drag.Release(C1a, G3);
    EXPECT_EQ(messages.Messages(), QStringList{BlockRefused});
    EXPECT_EQ(d.Plan, before.Plan);
    EXPECT_EQ(state.BlockFirstRow, 0) << "the selection stays where it was";
    EXPECT_EQ(state.BlockState, 2);

    // A press outside the block ends it.
    drag.Press(GridPress{C1b, G1, GridButton::Left, false});
    EXPECT_EQ(state.BlockState, 0);
}

TEST_F(PlanDragTest, AnOverlappingBlockMovedOneRowKeepsItsOrder)
{
    // Three lessons moved one row down (the lowest goes first) and one row up
    // (the highest goes first): every lesson keeps its place in the block.
    struct Case {
        const char* name;
        int first, target;
    } const cases[] = {{"down by one", 0, 1}, {"up by one", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolFixture f = School();
        f.Lesson(c.first, C1a, Maths, Nowak, R101)
            .Lesson(c.first + 1, C1a, Polish, Kowalski)
            .Lesson(c.first + 2, C1a, Computing, Nowak, R102);
        Use(f.Build());
        const ProjectData before = d;
        state.BlockColumn = C1a;
        state.BlockFirstRow = c.first;
        state.BlockLastRow = c.first + 2;
        state.BlockTargetRow = c.target;
        // Each step exchanges two cells. Moving rows 0 to 2 down by one must run 2 to 3, 1 to 2, 0
        // to 1; starting at the top would keep pushing the next lesson up and carry the first one
        // down past the others.
        EXPECT_TRUE(drag.MoveBlock(false));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.Plan[c.target + k][C1a], before.Plan[c.first + k][C1a]) << "block row " << k;
        // Down by one frees the top row 0, up by one frees the bottom row 1 + 2 = 3.
        const int freed = c.target > c.first ? c.first : c.first + 2;
        EXPECT_EQ(d.Plan[freed][C1a], Tkomorka{}) << "the row the block left";
        EXPECT_TRUE(messages.Calls().isEmpty());
    }
}

TEST_F(PlanDragTest, ABlockTrialChangesNothing)
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, Maths, Nowak).Lesson(1, C1a, Polish, Kowalski).Lesson(4, C1a, Maths, Nowak, R101);
    Use(f.Build());
    const ProjectData before = d;
    state.BlockColumn = C1a;
    state.BlockFirstRow = 0;
    state.BlockLastRow = 1;
    // Target 0 is the block's own place. Targets 3 and 4 both reach row 4, where 1a has a lesson
    // that would come up to row 1 or row 0; the trial has to put that one back as well.
    for (int target : {0, 3, 4}) {
        SCOPED_TRACE(target);
        state.BlockTargetRow = target;
        DragFeedback fb;
        EXPECT_TRUE(drag.MoveBlock(true, &fb));
        EXPECT_EQ(d.Plan, before.Plan);
        ASSERT_TRUE(fb.Warning.has_value());
        EXPECT_FALSE(fb.Warning->Shown);
    }
    // The real move to the same place moves nothing either.
    state.BlockTargetRow = 0;
    EXPECT_TRUE(drag.MoveBlock(false));
    EXPECT_EQ(d.Plan, before.Plan);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(PlanDragTest, EscEndsTheDragAndTheBlock)
{
    Use(School().Lesson(0, C1a, Maths, Nowak).Build());
    // Both states are set at once, a selected block and a running lesson drag, to show that one
    // Cancel ends the two and hides the warning.
    SelectBlock(C1a, G1, G3);
    drag.BeginLessonDrag(C1a, G1, QStringLiteral("x"));
    const DragFeedback fb = drag.Cancel();
    EXPECT_EQ(state.BlockState, 0);
    EXPECT_EQ(state.DraggingLesson, 0);
    ASSERT_TRUE(fb.Warning.has_value());
    EXPECT_FALSE(fb.Warning->Shown);
}

} // namespace
} // namespace quib
