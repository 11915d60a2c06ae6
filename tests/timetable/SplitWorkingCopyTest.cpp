/*
 * Exercises SplitWorkingCopy, the editable copy of the columns that share one plan row, from
 * loading through links, picker, drag and delete to storing. A test lays lessons on a common
 * school, sets rotations and folded slots straight in the built ProjectData, then opens the copy,
 * which loads the columns and validates their links. Edits gather in Columns and reach the plan
 * through ApplySplitToPlan, so a test can check the copy, the plan or both. The copy keeps reading
 * the ProjectData it was opened on, which must outlive it. Where a question or refusal is
 * expected, a scripted message service is installed before the call.
 */
#include "timetable/SplitWorkingCopy.h"

#include "school/ByteStream.h"
#include "school/RecordCodec.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <array>

namespace quib {
namespace {

// These are bare indexes, as the fixture takes them. A plan slot stores the index plus one, so
// Maths is stored as 2 and Anna as 1, and 0 in a slot means no subject, teacher or room. That is
// why the checks below compare with Maths + 1 or R101 + 1.
constexpr int None = test::NoIndex;
constexpr int Maths = 1, Polish = 2, Physics = 3, Computing = 4;
constexpr int Anna = 0, Jan = 1, Ewa = 2;
constexpr int R101 = 0, R102 = 1;
// Columns: 0 1a, 1 1b, 2 1c, 3 2a, 4 the elective "inf" (1a, 1b), 5 the
// elective "ang" (1b, 1c, no subject), 6 the elective "fiz" (1b, 2a).
constexpr int C1a = 0, C1b = 1, C1c = 2, C2a = 3, CInf = 4, CAng = 5, CFiz = 6;

const int Row = test::PlanRowOf(1, 2, 6); // Monday, lesson 2
// An hour away from the split row. Together with the row after it, it holds the lessons that the
// picker has to count against the curriculum.
const int OtherRow = test::PlanRowOf(2, 3, 6);

// The order of the calls fixes the indexes above, so a new subject, teacher or room belongs at the
// end of its group. Curriculum applies to the class added just before it, so 1a alone has hours to
// place. Electives get their plan columns after the classes of both cohorts, which is why inf is 4
// although 2a is added later. The fixture is returned unbuilt so that a test can still lay
// lessons.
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
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 3)
        .Curriculum(Polish, 2)
        .Curriculum(Physics, -2)
        .Class("b", 20)
        .Class("c", 20)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Elective("ang", None, {{1, 2, 5}, {1, 3, 5}})
        .Elective("fiz", Physics, {{1, 2, 5}, {2, 1, 5}})
        .Cohort()
        .Class("a", 20)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

// The row and column must be set before LoadHourColumns, which reads them to choose the cells, and
// the links can be validated once the columns are there. The column opened on becomes working
// column 0, even when an earlier plan column has a lesson too. Tests that open on an elective rely
// on this and pass 0 afterwards.
SplitWorkingCopy Open(ProjectData& d, int column = C1a, int row = Row)
{
    SplitWorkingCopy copy(d);
    copy.PlanRow = row;
    copy.PlanColumn = column;
    copy.LoadHourColumns();
    copy.ValidateSplitLinks();
    return copy;
}

// Encodes the cells of the whole plan, not just the split row, so that a comparison of two results
// also catches a write to a wrong hour or to a field the test does not name.
QByteArray PlanBytes(const ProjectData& d)
{
    ByteWriter w;
    for (const PlanRow& row : d.Plan)
        for (const Tkomorka& cell : row)
            Encode(w, cell);
    return w.bytes();
}

// The working column of a plan column.
int Working(const SplitWorkingCopy& copy, int planColumn)
{
    // Gives -1 for a plan column that was not loaded, so a test that cannot be sure of the column
    // asserts the index before using it.
    return int(copy.SplitPlanColumns.indexOf(planColumn));
}

// ---------------------------------------------------------------------------
// loading and storing

TEST(SplitLoad, EmptyCellOpensAsWeeklyColumnZeroBesideTheColumnsWithAMainLesson)
{
    ProjectData d = School()
                        .Lesson(Row, C1b, Maths, Anna, R101)
                        .Lesson(Row, C1c, Polish, Jan, None, 2) // week 2 only: not taken
                        .Lesson(Row, CInf, Computing, Ewa, R102)
                        .Build();
    d.Plan[Row][C1a].Rotation = 3; // week 1 empty: the rotation is not taken
    d.Plan[Row][C1a].Weeks[2].Teacher = Jan + 1;
    SplitWorkingCopy copy = Open(d);
    // A column other than the one opened on is judged by its week-1 slot. 1b and inf have a lesson
    // there and are loaded, while 1c has one in week 2 alone and stays out. 1a is loaded although
    // it is empty.
    ASSERT_EQ(copy.SplitPlanColumns, (QList<qint32>{C1a, C1b, CInf}));
    EXPECT_EQ(copy.Columns[0].Rotation, 1);
    EXPECT_EQ(copy.Columns[0].Weeks[2].Teacher, Jan + 1) << "rooms and teachers come along";
    EXPECT_EQ(copy.Columns[1].Weeks[1].Subject, Maths + 1);
    // The owner is written into all four weeks, not just those with a lesson. It is a cohort and a
    // number within it: cohort 1 has three classes, so 1b is {1, 2} and its first elective, inf,
    // is {1, 4}.
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(copy.Columns[1].Weeks[w].OwnerClass, (PlanPoint{1, 2}));
        EXPECT_EQ(copy.Columns[2].Weeks[w].OwnerClass, (PlanPoint{1, 4}));
    }
    EXPECT_TRUE(copy.IsElectiveColumn(2));
    EXPECT_EQ(copy.HeaderName(2), QStringLiteral("inf kl.1"));
    EXPECT_EQ(copy.HeaderName(1), QStringLiteral("1b"));
}

TEST(SplitLoad, RotationOfALoadedColumn)
{
    // A stored rotation is taken over with two exceptions. The column opened on becomes weekly
    // when week 1 is empty, so a stored 4 turns into 1, and a stored 0 is read as 1 in whichever
    // column it stands.
    struct Case {
        const char* name;
        bool first;       // the column the dialog opens on
        qint32 rotation;  // stored
        bool mainLesson;  // week 1 holds a lesson
        qint32 expected;
    } const cases[] = {
        {"opened on, with a lesson", true, 3, true, 3},
        {"opened on, empty", true, 4, false, 1},
        {"never given a rotation, opened on", true, 0, true, 1},
        {"never given a rotation, another column", false, 0, true, 1},
        {"another column", false, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolFixture f = School();
        const int column = c.first ? C1a : C1b;
        if (c.mainLesson)
            f.Lesson(Row, column, Maths, Anna);
        ProjectData d = f.Build();
        // Set after Build because laying a lesson gives the cell a rotation of its own, which
        // would otherwise hide the stored value under test.
        d.Plan[Row][column].Rotation = c.rotation;
        SplitWorkingCopy copy = Open(d);
        const int i = Working(copy, column);
        ASSERT_GE(i, 0);
        EXPECT_EQ(copy.Columns[i].Rotation, c.expected);
    }
}

TEST(SplitLoad, ColumnWithoutARotationStoresItsWeeklyLesson)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Build();
    // Storing keeps the lessons of the weeks within the rotation. With a rotation of 0 no week
    // would lie within it, so loading has to raise it to 1 for the week-1 lesson to survive the
    // round trip.
    d.Plan[Row][C1a].Rotation = 0;
    SplitWorkingCopy copy = Open(d);
    copy.ApplySplitToPlan();
    EXPECT_EQ(d.Plan[Row][C1a].Rotation, 1);
    EXPECT_EQ(d.Plan[Row][C1a].Weeks[1].Subject, Maths + 1) << "the lesson is not erased";
}

TEST(SplitLoad, FoldedWeekUnfoldsAndFoldsBackTheSameWay)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna, R101).Lesson(Row, C1b, Polish, Jan, R102).Build();
    Tkomorka& cell = d.Plan[Row][C1a];
    // A folded cell: the one lesson takes place in week 2, but the plan keeps it in slot 1 and
    // marks slot 2 with subject -2. Maths is thus stored as 2 and -2, is worked on as 0 and 2, and
    // has to come back as 2 and -2.
    cell.Rotation = 2;
    cell.Weeks[2] = cell.Weeks[1];
    cell.Weeks[2].Subject = -2; // week 2's lesson kept in slot 1
    const QByteArray before = PlanBytes(d);

    SplitWorkingCopy copy = Open(d);
    const Tkomorka& work = copy.Columns[0];
    EXPECT_EQ(work.Weeks[1].Subject, 0);
    EXPECT_EQ(work.Weeks[1].Room, R101 + 1) << "slot 1 keeps its room and teacher";
    EXPECT_EQ(work.Weeks[2].Subject, Maths + 1);
    EXPECT_EQ(work.Weeks[2].Teacher, Anna + 1);
    EXPECT_EQ(work.Weeks[2].Room, R101 + 1);

    copy.ApplySplitToPlan();
    // Compares the whole plan, so it also shows that 1b, loaded beside 1a but not edited, is
    // written back unchanged.
    EXPECT_EQ(PlanBytes(d), before);
    // Storing empties the copy. Whatever a test wants to compare with later has to be taken out
    // before ApplySplitToPlan.
    EXPECT_TRUE(copy.SplitPlanColumns.isEmpty());
}

TEST(SplitStore, FoldLooksOnlyAtTheWeeksWrittenBack)
{
    ProjectData d = School().Build();
    SplitWorkingCopy copy = Open(d);
    Tkomorka& work = copy.Columns[0];
    // A lesson left beyond the rotation is not stored, so nothing folds.
    work.Rotation = 2;
    work.Weeks[3].Subject = Maths + 1;
    work.Weeks[3].Teacher = Anna + 1;
    copy.ApplySplitToPlan();
    const Tkomorka& cell = d.Plan[Row][C1a];
    EXPECT_EQ(cell.Rotation, 2);
    // Two wrong results are ruled out here: the lesson left in slot 3, and the same lesson folded
    // into slot 1, where it would turn up as a lesson within the two-week rotation.
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(cell.Weeks[w].Subject, 0) << "week " << w;
}

TEST(SplitStore, OkStoresRotationsFoldsAndLinkFlagsOfTheWorkingCopy)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, C1b, Polish, Jan, R102)
                        .Lesson(Row, C2a, Physics, Ewa)
                        .Build();
    d.Plan[Row][C1a].Rotation = 2;
    d.Plan[Row][C1b].Rotation = 2;
    SplitWorkingCopy copy = Open(d);
    // 1a: its lesson moves to week 2 (folded on store); 1b: Anna in week 1,
    // tied to 1a's week 2 by her; 2a stays as it was.
    copy.Columns[0].Weeks[2] = copy.Columns[0].Weeks[1];
    copy.Columns[0].Weeks[1].Subject = 0;
    copy.Columns[1].Weeks[1].Teacher = Anna + 1;
    // Writing into Columns by hand leaves the states, the links and OkEnabled as they were, so
    // validation has to be called before they are read.
    copy.ValidateSplitLinks();
    ASSERT_TRUE(copy.OkEnabled);
    // SplitState is 0 for a column without ties, 1 for a tied column whose rotations fit, and
    // minus a block code when they do not. Here Anna is in week 2 of 1a and week 1 of 1b, both
    // with rotation 2, so both get 1, and 2a, which shares no teacher with them, stays at 0.
    ASSERT_EQ(copy.Columns[0].SplitState, 1);
    ASSERT_EQ(copy.Columns[1].SplitState, 1);
    ASSERT_EQ(copy.Columns[2].SplitState, 0);
    // Taken before storing, because ApplySplitToPlan clears the copy and the reload at the end is
    // compared with these.
    const QList<qint32> planColumns = copy.SplitPlanColumns;
    const QList<Tkomorka> work = copy.Columns;

    copy.ApplySplitToPlan();
    const Tkomorka& a = d.Plan[Row][C1a];
    EXPECT_EQ(a.Rotation, 2);
    EXPECT_EQ(a.SplitState, 1);
    EXPECT_EQ(a.Weeks[1].Subject, Maths + 1) << "folded into slot 1";
    EXPECT_EQ(a.Weeks[1].Teacher, Anna + 1);
    EXPECT_EQ(a.Weeks[1].Room, R101 + 1);
    EXPECT_EQ(a.Weeks[2].Subject, -2);
    const Tkomorka& b = d.Plan[Row][C1b];
    EXPECT_EQ(b.Rotation, 2);
    EXPECT_EQ(b.SplitState, 1);
    EXPECT_EQ(b.Weeks[1].Teacher, Anna + 1);
    EXPECT_EQ(d.Plan[Row][C2a].SplitState, 0);
    // Loading again gives the same working copy back.
    SplitWorkingCopy again = Open(d);
    EXPECT_EQ(again.SplitPlanColumns, planColumns);
    for (int i = 0; i < work.size(); ++i)
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(again.Columns[i].Weeks[w], work[i].Weeks[w]) << "column " << i << " week " << w;
}

TEST(SplitStore, EditsWithoutOkLeaveThePlanByteForByte)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna, R101).Lesson(Row, C1b, Polish, Anna, R102, 2).Build();
    // Folds 1b by hand: its lesson of week 2 moves to slot 1 and slot 2 gets the -2 mark. Without
    // a lesson in slot 1 the column would not be loaded beside 1a.
    d.Plan[Row][C1b].Weeks[1] = d.Plan[Row][C1b].Weeks[2];
    d.Plan[Row][C1b].Weeks[2].Subject = -2;
    const QByteArray before = PlanBytes(d);
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    // Anna's week 3 of three (3, 6, 9, 12) meets her week 2 of 1b's two.
    messages.AnswerYes(QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela."));
    messages.AnswerYes(QStringLiteral("Zmiana na rokład"));

    SplitWorkingCopy copy = Open(d);
    ASSERT_TRUE(copy.ArmSplitDrag(0, 1));
    copy.MoveSplitDrag(0, 3);
    EXPECT_EQ(copy.ReleaseSplitDrag(0, 3, false), SplitRelease::Dropped);
    // The drop left 1a with rotation 3 and its one lesson in week 3. Going down to 2 would lose
    // that lesson, so this call uses up the second answer.
    EXPECT_TRUE(copy.SetSplitRotation(0, 2));
    // Week 2 is the right slot although the plan keeps the lesson in slot 1, because the copy
    // works on unfolded weeks.
    EXPECT_TRUE(copy.DeleteSplitLesson(1, 2));
    EXPECT_EQ(PlanBytes(d), before);
}

// ---------------------------------------------------------------------------
// links and block codes

TEST(SplitLinks, TeacherInWeeksOneAndTwoTiesTheColumnsUntilOneRunsWeekly)
{
    // Anna teaches 1a in week 1 and 1b in week 2. Sharing a teacher between weeks 1 and 2 ties the
    // columns, and with rotation 2 on both sides her lessons fall in odd and even weeks and do not
    // meet.
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Lesson(Row, C1b, Polish, Anna, None, 2).Build();
    d.Plan[Row][C1a].Rotation = 2;
    d.Plan[Row][C1b].Weeks[1].Subject = Polish + 1; // a main lesson, so 1b is loaded
    d.Plan[Row][C1b].Weeks[1].Teacher = Jan + 1;
    SplitWorkingCopy copy = Open(d);
    ASSERT_EQ(copy.Columns.size(), 2);
    EXPECT_EQ(copy.Columns[0].SplitState, 1);
    EXPECT_EQ(copy.Columns[1].SplitState, 1);
    EXPECT_TRUE(copy.SplitLinks[0].contains(1));
    EXPECT_TRUE(copy.SplitLinks[1].contains(0));
    EXPECT_TRUE(copy.OkEnabled);
    EXPECT_TRUE(SplitWorkingCopy::SplitBlockErrorText(copy.Columns[0].SplitState).isEmpty());

    EXPECT_TRUE(copy.SetSplitRotation(0, 1)); // "Co tydzień": week 2 of 1a is empty, no question
    // SetSplitRotation validates by itself, so the new states can be read at once. 1a now takes
    // place weekly and meets Anna's week 2 of 1b, and the code goes to both columns of the group
    // although only one was changed.
    EXPECT_EQ(copy.Columns[0].SplitState, -SplitBlockWeekly);
    EXPECT_EQ(copy.Columns[1].SplitState, -SplitBlockWeekly);
    EXPECT_FALSE(copy.OkEnabled);
    EXPECT_EQ(SplitWorkingCopy::SplitBlockErrorText(copy.Columns[1].SplitState),
              QStringLiteral("Nie można synchronizować bloku."));
}

// Two columns tied by Anna: column 0 (1a) with rotation `a`, column 1 (1b)
// with rotation `b`; Anna teaches 1a in week `aWeek` and 1b in week `bWeek`.
struct TieCase {
    const char* name;
    qint32 a, aWeek, b, bWeek;
    qint32 expected; // SplitState of both
};

void ExpectTie(const TieCase& c)
{
    SCOPED_TRACE(c.name);
    // Anna ties 1a's week aWeek to 1b's week bWeek; Ewa and Jan give the
    // columns their main lessons where Anna does not.
    test::SchoolFixture f = School();
    // A week-1 lesson is needed on both sides whatever week Anna is in. Without it 1b would not be
    // loaded at all, and 1a, the column opened on, would be loaded as weekly and lose the rotation
    // of the case.
    if (c.aWeek == 1)
        f.Lesson(Row, C1a, Maths, Anna);
    else
        f.Lesson(Row, C1a, Physics, Ewa).Lesson(Row, C1a, Maths, Anna, None, c.aWeek);
    if (c.bWeek == 1)
        f.Lesson(Row, C1b, Polish, Anna);
    else
        f.Lesson(Row, C1b, Polish, Jan).Lesson(Row, C1b, Polish, Anna, None, c.bWeek);
    ProjectData d = f.Build();
    // The fixture takes a cell's rotation from the weeks laid in it, so a case such as 3 with Anna
    // in week 1 would come out as weekly. Both rotations are therefore written after Build.
    d.Plan[Row][C1a].Rotation = c.a;
    d.Plan[Row][C1b].Rotation = c.b;
    SplitWorkingCopy copy = Open(d);
    ASSERT_EQ(copy.Columns.size(), 2);
    EXPECT_EQ(copy.Columns[0].SplitState, c.expected);
    EXPECT_EQ(copy.Columns[1].SplitState, c.expected);
    // One tied pair with a block code is enough to switch Ok off, while a plain tie, state 1,
    // leaves it on.
    EXPECT_EQ(copy.OkEnabled, c.expected >= 0);
}

TEST(SplitLinks, RotationsOfTiedColumnsMustRunInStep)
{
    // Week 1 of three falls on 1, 4, 7, 10. It meets week 2 of two (2, 4, 6) in week 4 and week 2
    // of four (2, 6, 10) in week 10, but not week 2 of three (2, 5, 8). So three fits only three
    // here. Three with weekly breaks both rules, and the weekly code is the one reported.
    const TieCase cases[] = {
        {"two and two", 2, 1, 2, 2, 1},
        {"three and two", 3, 1, 2, 2, -SplitBlockThreeWeek},
        {"three and four", 3, 1, 4, 2, -SplitBlockThreeWeek},
        {"three and three", 3, 1, 3, 2, 1},
        {"three and weekly: the weekly code first", 3, 2, 1, 1, -SplitBlockWeekly},
        {"four and weekly", 4, 2, 1, 1, -SplitBlockWeekly},
    };
    for (const TieCase& c : cases)
        ExpectTie(c);
}

TEST(SplitLinks, FourWeekColumnTiedToTwoWeekOneMustRepeatItsTwoWeekPattern)
{
    // 1a has Maths in weeks 1 and 3 and Polish in weeks 2 and 4. To run in step with a two-week
    // partner, week 3 has to equal week 1 and week 4 equal week 2. The cases change one thing at a
    // time: the teacher alone, the room alone, or the lesson itself, and each is enough for the
    // four-week code.
    struct Case {
        const char* name;
        qint32 week3Teacher; // Anna repeats week 1
        qint32 week4Room;    // room 101 repeats week 2
        qint32 expected;
        bool week3Empty = false;
    } const cases[] = {
        {"weeks 1 = 3 and 2 = 4", Anna, R101, 1},
        {"week 3 differs from week 1", Jan, R101, -SplitBlockFourWeek},
        {"week 4 differs from week 2", Anna, R102, -SplitBlockFourWeek},
        {"week 3 empty, week 1 not", Anna, R101, -SplitBlockFourWeek, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolFixture f = School();
        f.Lesson(Row, C1a, Maths, Anna, None, 1).Lesson(Row, C1a, Polish, Jan, R101, 2);
        if (!c.week3Empty)
            f.Lesson(Row, C1a, Maths, c.week3Teacher, None, 3);
        f.Lesson(Row, C1a, Polish, Jan, c.week4Room, 4)
            .Lesson(Row, C1b, Physics, Ewa, None, 1)
            .Lesson(Row, C1b, Physics, Anna, None, 2); // tied to 1a's weeks 1 and 3
        ProjectData d = f.Build();
        SplitWorkingCopy copy = Open(d);
        // The rotations come from the highest week laid, 4 for 1a and 2 for 1b. That also holds in
        // the case that leaves week 3 empty. The case means nothing with other rotations, hence
        // the asserts before the states are checked.
        ASSERT_EQ(copy.Columns[0].Rotation, 4);
        ASSERT_EQ(copy.Columns[1].Rotation, 2);
        EXPECT_EQ(copy.Columns[0].SplitState, c.expected);
        EXPECT_EQ(copy.Columns[1].SplitState, c.expected);
        EXPECT_EQ(copy.OkEnabled, c.expected >= 0) << "\"Ok\" only without a block code";
    }
}

TEST(SplitLinks, PartnerMovedOutOfTheClashKeepsItsFlagOnlyUntilTheNextValidation)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Lesson(Row, C1b, Polish, Jan).Build();
    d.Plan[Row][C1a].Rotation = 2;
    d.Plan[Row][C1b].Weeks[2] = {PlanPoint{}, 0, Polish + 1, Anna + 1, 0};
    d.Plan[Row][C1b].Rotation = 2;
    SplitWorkingCopy copy = Open(d);
    ASSERT_EQ(copy.Columns[1].SplitState, 1);
    copy.Columns[1].Weeks[2].Teacher = Ewa + 1;
    EXPECT_EQ(copy.Columns[0].SplitState, 1) << "nothing recomputes on its own";
    // Validation works out the states and links of the whole copy anew. 1a loses its flag and its
    // link although the edit was made in 1b, and nothing of the earlier result is left behind.
    copy.ValidateSplitLinks();
    EXPECT_EQ(copy.Columns[0].SplitState, 0);
    EXPECT_EQ(copy.Columns[1].SplitState, 0);
    EXPECT_TRUE(copy.SplitLinks[0].isEmpty());
}

TEST(SplitLinks, ColumnWithoutLinksOfItsOwnIsInNoGroup)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Build();
    SplitWorkingCopy copy = Open(d);
    // Only 1a is loaded and nothing ties it, so the group has to come out empty, and the four-week
    // test, which needs a group to compare with, has to answer false.
    copy.CollectLinkedSplitColumns(1);
    EXPECT_TRUE(copy.SplitGroup.isEmpty());
    EXPECT_FALSE(copy.IsSplitFourWeekUnlikeTwoWeek(1));
}

// ---------------------------------------------------------------------------
// the rotation command

TEST(SplitRotation, LoweringAsksOnlyWhenALessonWouldGo)
{
    const QString question = QStringLiteral("Zmiana na rokład dwu-tygodniowy spowoduje usunięcie niektórych "
                                            "przedmiotów. Czy chcesz kontynuować?");
    // The rotation goes from 4 to 2 in these cases, so weeks 3 and 4 are what can be lost. A
    // lesson in week 2 stays without a question, one in week 3 goes after a yes, and a no for week
    // 4 leaves the rotation at 4 and the lesson in place.
    struct Case {
        const char* name;
        int lessonWeek; // besides week 1
        const char* answer; // nullptr: no question
        bool yes;
        qint32 rotation;  // afterwards
        bool kept;        // the lesson of lessonWeek is still there
    } const cases[] = {
        {"week 2 holds the lesson", 2, nullptr, false, 2, true},
        {"week 3, yes", 3, "yes", true, 2, false},
        {"week 4, no", 4, "no", false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d
            = School().Lesson(Row, C1a, Maths, Anna).Lesson(Row, C1a, Polish, Jan, R101, c.lessonWeek).Build();
        d.Plan[Row][C1a].Rotation = 4;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        if (c.answer && c.yes)
            messages.AnswerYes(question);
        else if (c.answer)
            messages.AnswerNo(question);
        SplitWorkingCopy copy = Open(d);
        // The return value tells whether the new rotation was set. It is true without a question
        // as well as after a yes, and false after a no.
        EXPECT_EQ(copy.SetSplitRotation(0, 2), !(c.answer && !c.yes));
        EXPECT_EQ(copy.Columns[0].Rotation, c.rotation);
        EXPECT_EQ(copy.Columns[0].Weeks[c.lessonWeek].HasLesson(), c.kept);
        // Lowering the rotation takes away the subject alone. The room stays in the slot, which
        // HasLesson nevertheless reports as empty.
        EXPECT_EQ(copy.Columns[0].Weeks[c.lessonWeek].Room, R101 + 1) << "the room stays";
        EXPECT_EQ(copy.Columns[0].Weeks[1].Subject, Maths + 1);
    }
}

// ---------------------------------------------------------------------------
// the move check

TEST(SplitMoveCheck, RoomsClashOnlyWithAMovedLessonTeachersAlsoFromAnEmptySlot)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, C1b, Polish, Jan, R102)
                        .Lesson(Row, C1b, Polish, Jan, R101, 2)
                        .Lesson(Row, C1c, Physics, Ewa)
                        .Lesson(Row, C1c, Physics, Anna, None, 3)
                        .Build();
    SplitWorkingCopy copy = Open(d);
    const int b = Working(copy, C1b);
    const int c = Working(copy, C1c);

    // Moved to week 2, the weekly lesson runs every two weeks: 1b's room in
    // weeks 2, 4, ... and Anna's third week of 1c's three in week 6.
    MoveCheckResult room = copy.CheckMoveConflictsInSplit(0, 0, 0, 1);
    EXPECT_EQ(room.RoomClash, R101 + 1);
    EXPECT_EQ(room.TeacherClash, Anna + 1);
    EXPECT_EQ(copy.SplitClashMarkKind, ClashMarkRoomTeacher);
    // There is a single mark for two clashing columns: 1b has the room and 1c the teacher. It
    // stands on 1c, and goes to 1b once 1c no longer clashes.
    EXPECT_EQ(copy.SplitClashMarkColumn, c);
    EXPECT_EQ(copy.SplitClashMarkWeek, 2);
    copy.Columns[c].Weeks[3].Teacher = Jan + 1;
    room = copy.CheckMoveConflictsInSplit(0, 0, 0, 1);
    EXPECT_EQ(room.TeacherClash, 0);
    EXPECT_EQ(copy.SplitClashMarkColumn, b);
    copy.Columns[c].Weeks[3].Teacher = Anna + 1;

    MoveCheckResult teacher = copy.CheckMoveConflictsInSplit(0, 0, 0, 2);
    EXPECT_EQ(teacher.TeacherClash, Anna + 1);
    EXPECT_EQ(copy.SplitClashMarkColumn, c);
    EXPECT_EQ(copy.SplitClashMarkWeek, 3);

    // The lesson deleted: the slot still names room 101 and Anna.
    copy.Columns[0].Weeks[1].Subject = 0;
    room = copy.CheckMoveConflictsInSplit(0, 0, 0, 1);
    EXPECT_EQ(room.RoomClash, 0);
    teacher = copy.CheckMoveConflictsInSplit(0, 0, 0, 2);
    EXPECT_EQ(teacher.TeacherClash, Anna + 1);

    // Another column, or the same week: nothing is checked.
    EXPECT_EQ(copy.CheckMoveConflictsInSplit(0, 0, b, 1).TeacherClash, 0);
    // A call that checks nothing still clears the mark, so the one set on 1c by the call before it
    // does not linger.
    EXPECT_EQ(copy.SplitClashMarkKind, ClashMarkNone);
    EXPECT_EQ(copy.CheckMoveConflictsInSplit(1, 0, 0, 1).RoomClash, 0);
}

TEST(SplitMoveCheck, ElectiveRules)
{
    struct Case {
        const char* name;
        int column;       // the plan column whose lesson moves
        int from, to;     // weeks from 0
        // The first character tells the callers how to use the text. An elective that shares a
        // class starts with "!", an elective whose member has a lesson starts with "?", and a bare
        // elective name is put into a longer sentence by the caller. The sign itself is not shown
        // to the user.
        QString message;  // the move check's message
        int markColumn;   // plan column of the marker
    } const cases[] = {
        {"class taken by the elective in week 2", C1a, 0, 1, QStringLiteral("inf kl.1 profil:Informatyka"), CInf},
        {"elective sharing 1b with another elective", CFiz, 0, 1,
         QStringLiteral("!Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje fakultet do którego jest "
                        "przyporządkowana ta sama klasa o nazwie: 1b"),
         CInf},
        {"elective whose member has a lesson then", CInf, 1, 2,
         QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym czasie zajęcia. Jest to "
                        "klasa: 1a"),
         C1a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three situations share these lessons: 1a and its elective inf meet in week 2, fiz and
        // inf share 1b in week 2, and 1a's lesson in week 3 stands in the way of inf. The weeks of
        // the cases count from 0, so 1 to 2 moves inf from week 2 to week 3.
        ProjectData d = School()
                            .Lesson(Row, C1a, Maths, Anna, R101)
                            .Lesson(Row, C1a, Maths, Anna, R101, 3)
                            .Lesson(Row, CInf, Computing, Ewa, R102)
                            .Lesson(Row, CInf, Computing, Ewa, R102, 2)
                            .Lesson(Row, CFiz, Physics, Jan)
                            .Build();
        d.Plan[Row][CInf].Weeks[1].Subject = 0;
        // Folds inf, so that after loading its only lesson is in week 2 and slot 1 is empty. The
        // third case moves that lesson, and the first two run into it.
        d.Plan[Row][CInf].Weeks[1] = d.Plan[Row][CInf].Weeks[2];
        d.Plan[Row][CInf].Weeks[2].Subject = -2; // the elective's lesson is in week 2
        SplitWorkingCopy copy = Open(d);
        const MoveCheckResult r = copy.CheckMoveConflictsInSplit(c.from, Working(copy, c.column),
                                                                 Working(copy, c.column), c.to);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.RoomClash, 0);
        EXPECT_EQ(r.TeacherClash, 0);
        EXPECT_EQ(copy.SplitClashMarkKind, ClashMarkElective);
        EXPECT_EQ(copy.SplitClashMarkColumn, Working(copy, c.markColumn));
        EXPECT_EQ(copy.SplitClashMarkWeek, c.to + 1);
    }
}

// 1b has Maths, inf (1a, 1b) Computing in week 1 and ang (1b, 1c) Polish in
// weeks 1 and 2 at the split row.
ProjectData ElectivesAtTheRow()
{
    return School()
        .Lesson(Row, C1b, Maths, Anna)
        .Lesson(Row, CInf, Computing, Ewa, R102, 1)
        .Lesson(Row, CAng, Polish, Jan, None, 1)
        .Lesson(Row, CAng, Polish, Jan, None, 2)
        .Build();
}

TEST(SplitElectives, PickerRefusalsAndTheGreyTextOfATakenSlot)
{
    ProjectData d = ElectivesAtTheRow();
    SplitWorkingCopy copy = Open(d, C1a);
    const int inf = Working(copy, CInf);
    const int ang = Working(copy, CAng);

    // Takes the working column, the week from 1 and whether a lesson is being moved. While moving,
    // the test is skipped, since the move check has elective rules of its own.
    SplitElectiveClash a = copy.CheckElectiveClashInSplit(0, 1, false);
    EXPECT_FALSE(a.Clear);
    EXPECT_EQ(a.ClashColumn, inf);
    EXPECT_EQ(a.Message, QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, "
                                        "ponieważ niektórzy uczniowie uczęszczają na fakultet o nazwie: inf kl.1\r"
                                        "nazwa prowadzonego przedmiotu: Informatyka"));
    EXPECT_TRUE(copy.CheckElectiveClashInSplit(0, 1, true).Clear) << "not tested while moving";
    // The check looks at the slot of the week asked for. inf has its lesson in slot 1, so week 2
    // is clear for 1a although inf runs weekly. SplitTakenSlots works differently and lists a
    // weekly lesson in week 2 too.
    EXPECT_TRUE(copy.CheckElectiveClashInSplit(0, 2, false).Clear);
    EXPECT_EQ(copy.ElectiveClashText(0, 1), QStringLiteral("Informatyka"));
    // In week 2 the elective in the way is ang. It has no subject to name, so a fixed text stands
    // in for it.
    EXPECT_EQ(copy.ElectiveClashText(Working(copy, C1b), 2), QStringLiteral("bez profilu"));

    // Two electives sharing 1b: the picker on week 2 of inf.
    SplitElectiveClash shared = copy.CheckElectiveClashInSplit(inf, 2, false);
    EXPECT_FALSE(shared.Clear);
    EXPECT_EQ(shared.ClashColumn, ang);
    EXPECT_EQ(shared.Message, QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje "
                                             "fakultet do którego jest przyporządkowana ta sama klasa o nazwie: 1b"));
    EXPECT_EQ(copy.ElectiveClashText(inf, 2), QStringLiteral("Inna klasa"));

    // inf's member 1b has a lesson in week 1.
    QString message;
    // True means busy and fills the message. The check applies to electives, so a class column
    // answers false whatever its own slots hold.
    EXPECT_TRUE(copy.CheckElectiveMembersBusyInSplit(inf, 1, message));
    EXPECT_EQ(message, QStringLiteral("Jedna z klas ma zajęcia."));
    message.clear();
    EXPECT_FALSE(copy.CheckElectiveMembersBusyInSplit(inf, 2, message));
    EXPECT_FALSE(copy.CheckElectiveMembersBusyInSplit(0, 1, message)) << "a class";
}

// ---------------------------------------------------------------------------
// the picker's lists

TEST(SplitPicker, SubjectListCountsOtherHoursOnly)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna)        // the dialog's own row: not counted
                        .Lesson(Row, C1a, Maths, Anna, None, 2)
                        .Lesson(OtherRow, C1a, Maths, Anna, None, 1)
                        .Lesson(OtherRow + 1, C1a, Maths, Anna, None, 3)
                        .Lesson(OtherRow + 1, C1a, Polish, Jan, None, 1)
                        .Build();
    SplitWorkingCopy copy = Open(d);
    copy.Columns[0].Weeks[3].Subject = Maths + 1; // the working copy is not counted either
    // The week comes first and the column second, the other way round from PrepareSplitTip and
    // StartSplitInsert. The last argument is a stored subject, index plus one, and decides the
    // selected row.
    const TipSubjectList list = copy.FillTipSubjectListInSplit(2, 0, Polish + 1);
    // 1a has 3 hours of Maths and 2 of Polish. The other rows hold two Maths lessons and one
    // Polish, which leaves 1 of each. Had the dialog's own row been counted, Maths would be used
    // up and missing from the list.
    EXPECT_EQ(list.Rows, (QStringList{QStringLiteral("Matematyka x1"), QStringLiteral("Język polski x1")}));
    EXPECT_EQ(list.Profiles, (QList<qint32>{Maths, Polish})) << "the -2 subject is never on offer";
    EXPECT_EQ(list.SelectedRow, 1);
    EXPECT_TRUE(list.Enabled);
}

TEST(SplitPicker, SubjectListMessages)
{
    struct Case {
        const char* name;
        int column;  // plan column opened on
        int week;
        QString row; // the one message row
    } const cases[] = {
        {"elective without a subject", CAng, 1, QStringLiteral("Nie zdefiniowano.")},
        {"elective whose member has a lesson", CInf, 1, QStringLiteral("Jedna z klas ma zajęcia.")},
        {"class with every hour placed", C1b, 1, QStringLiteral("Przedmioty zostały ustalone.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Build();
        // Opening on the column of the case makes it working column 0, which is what the next call
        // asks about. 1b has no curriculum in the common school, so it has no hours left to place.
        SplitWorkingCopy copy = Open(d, c.column);
        const TipSubjectList list = copy.FillTipSubjectListInSplit(c.week, 0, 0);
        EXPECT_EQ(list.Rows, QStringList{c.row});
        EXPECT_TRUE(list.Profiles.isEmpty());
        EXPECT_FALSE(list.Enabled);
    }
    ProjectData d = School().Build();
    SplitWorkingCopy copy = Open(d, CInf);
    const TipSubjectList list = copy.FillTipSubjectListInSplit(2, 0, 0);
    // A free elective offers its own subject and nothing else, without the count of remaining
    // hours that a class gets.
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Informatyka")});
    EXPECT_EQ(list.Profiles, QList<qint32>{Computing});
}

TEST(SplitPicker, ClassWithoutAPlanColumnIsRefused)
{
    ProjectData d = School().Build();
    SplitWorkingCopy copy = Open(d, C1a);
    // Done after loading, so the working columns still exist but their classes can no longer be
    // found in the plan. This works because the copy reads the ProjectData it was opened on.
    d.PlanColumns.clear(); // the plan changed underneath
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    QString message;
    EXPECT_FALSE(copy.CheckElectiveMembersBusyInSplit(0, 1, message));
    const TipSubjectList list = copy.FillTipSubjectListInSplit(1, 0, 0);
    EXPECT_TRUE(list.Profiles.isEmpty());
    // One message from each of the two calls, shown by the methods themselves. False from
    // CheckElectiveMembersBusyInSplit can therefore also mean that the question could not be
    // answered.
    EXPECT_EQ(messages.Messages(), (QStringList{QStringLiteral("Plan dopasowania nie został przygotowany."),
                                               QStringLiteral("Plan dopasowania nie został przygotowany.")}));
}

TEST(SplitPicker, OpeningAndApplyingInAWeekOfTheCopy)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, C1b, Polish, Jan, R102, 1)
                        .Lesson(Row, C1b, Polish, Ewa, R101, 3)
                        .Build();
    SplitWorkingCopy copy = Open(d);
    // In the split dialog the week of the cell stands for the rotation, so week 3 opens the picker
    // with 3 and the rotation buttons locked.
    const TipOpening o = copy.PrepareSplitTip(0, 3);
    EXPECT_EQ(o.Rotation, 3);
    EXPECT_FALSE(o.RadiosEnabled);
    EXPECT_FALSE(o.DeleteEnabled);
    EXPECT_TRUE(o.ElectiveEnabled);
    // Rooms and teachers of the other columns in week 3 only.
    const TipRoomList rooms = FillTipRoomList(d, copy.SplitTakenSlots(0, 3), 0);
    // In week 3 1b has Ewa in room 101, so that room and that teacher are missing from the lists.
    // Jan and room 102 belong to 1b's week 1 and are free. Anna is offered although 1a's own
    // lesson has her, because the slots of the edited column are not counted as taken.
    ASSERT_EQ(rooms.Rows.size(), 2);
    EXPECT_EQ(rooms.Rows[1].Room, R102 + 1);
    const TipTeacherList teachers = FillTipTeacherList(d, copy.SplitTakenSlots(0, 3), 0);
    EXPECT_EQ(teachers.RowTeachers, (QList<qint32>{0, Anna + 1, Jan + 1}));

    // Emptied so that the size check below can succeed only if ApplyTipInSplit validated the copy
    // itself.
    copy.SplitLinks.clear();
    TipChoice choice;
    // The subject is a bare index, while teacher and room are stored values, index plus one.
    // Writing the choice adds the one to the subject, so Polish ends up as Polish + 1 in the slot.
    choice.SubjectIndex = Polish;
    choice.Teacher = Jan + 1;
    choice.Room = R102 + 1;
    EXPECT_EQ(copy.ApplyTipInSplit(0, 3, choice), TipApplyResult::Written);
    // The lesson went into week 3 of a weekly column, so the rotation rises from 1 to 3. Otherwise
    // the new lesson would lie beyond the rotation and not be stored.
    EXPECT_EQ(copy.Columns[0].Rotation, 3);
    EXPECT_EQ(copy.Columns[0].Weeks[3].Subject, Polish + 1);
    EXPECT_EQ(copy.Columns[0].Weeks[1].Subject, Maths + 1) << "weeks 1 and 2 stay";
    EXPECT_EQ(copy.SplitLinks.size(), copy.Columns.size()) << "validated";

    const TipOpening elective = Open(d, CInf).PrepareSplitTip(0, 1);
    EXPECT_TRUE(elective.Elective);
    EXPECT_FALSE(elective.ElectiveEnabled);
}

TEST(SplitInsert, RefusalsInTheirOrderAndThePickerSettings)
{
    // Opened on 1a: working columns 1a, 1b, inf (1a, 1b) and ang (1b, 1c,
    // no subject), the last one.
    ProjectData d = ElectivesAtTheRow();
    const QString otherElective
        = QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje "
                         "fakultet do którego jest przyporządkowana ta sama klasa o nazwie: 1b");
    struct Case {
        const char* name;
        int column; // working column
        int week;
        SplitInsertAction action;
        QString message = {};
        bool unprepared = false; // the plan lost its columns underneath
    };
    const int inf = 2, ang = 3;
    // Working columns run from 0 to 3 and weeks from 1 to 4. Outside these nothing happens and no
    // text is given. Inside, the elective clash is tested before a member's lesson and before a
    // missing plan column. inf in week 1 shows the order: it shares 1b with ang and 1b also has
    // Maths, and the shared class is what gets reported.
    const Case cases[] = {
        {"no working column before the first", -1, 1, SplitInsertAction::Nothing},
        {"no working column after the last", 4, 1, SplitInsertAction::Nothing},
        {"the header row", 0, 0, SplitInsertAction::Nothing},
        {"the rotation row", 0, 5, SplitInsertAction::Nothing},
        {"a class in the week an elective of it takes", 0, 1, SplitInsertAction::Refuse,
         QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ niektórzy "
                        "uczniowie uczęszczają na fakultet o nazwie: inf kl.1\rnazwa prowadzonego przedmiotu: "
                        "Informatyka")},
        {"an elective sharing a class with another that week", inf, 2, SplitInsertAction::Refuse, otherElective},
        {"the shared class comes before the member's lesson", inf, 1, SplitInsertAction::Refuse, otherElective},
        {"a member class with a lesson that week", inf, 3, SplitInsertAction::Refuse,
         QStringLiteral("Jedna z klas ma zajęcia.")},
        {"a class whose plan column is gone", 0, 2, SplitInsertAction::Refuse,
         QStringLiteral("Plan dopasowania nie został przygotowany."), true},
        {"the elective clash still comes first", 0, 1, SplitInsertAction::Refuse,
         QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ niektórzy "
                        "uczniowie uczęszczają na fakultet o nazwie: inf kl.1\rnazwa prowadzonego przedmiotu: "
                        "Informatyka"),
         true},
        {"a free week of the class", 0, 2, SplitInsertAction::OpenPicker},
        {"week 4 of the last column, an elective without a subject", ang, 4, SplitInsertAction::OpenPicker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, since one of them clears the plan columns and the next must start
        // from a full plan.
        ProjectData data = d;
        SplitWorkingCopy copy = Open(data, C1a);
        ASSERT_EQ(Working(copy, CAng), ang);
        ASSERT_EQ(copy.Columns.size(), 4);
        // Gives 1b a lesson in week 3 for the case of the busy member. ang has lessons in weeks 1
        // and 2 only, so no shared class comes first there. 1b's rotation is left alone, and the
        // slot counts even though it lies beyond it.
        copy.Columns[1].Weeks[3].Subject = Maths + 1; // 1b in week 3
        if (c.unprepared)
            data.PlanColumns.clear();
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        const SplitInsertStart start = copy.StartSplitInsert(c.column, c.week);
        EXPECT_EQ(start.Action, c.action);
        EXPECT_EQ(start.Message, c.message);
        EXPECT_TRUE(messages.Calls().isEmpty()) << "the caller shows the refusal";
        if (c.action != SplitInsertAction::OpenPicker)
            continue;
        // The start of an insert bundles what PrepareSplitTip and SplitTakenSlots give for the
        // same cell, so the fields are compared with direct calls instead of being spelled out
        // again.
        const TipOpening expected = copy.PrepareSplitTip(c.column, c.week);
        EXPECT_EQ(start.Opening.Rotation, c.week);
        EXPECT_EQ(start.Opening.Subjects.Rows, expected.Subjects.Rows);
        EXPECT_EQ(start.Opening.TutorText, expected.TutorText);
        EXPECT_EQ(start.Opening.Elective, expected.Elective);
        EXPECT_EQ(start.Opening.ElectiveEnabled, expected.ElectiveEnabled);
        EXPECT_FALSE(start.Opening.RadiosEnabled);
        EXPECT_EQ(start.Taken, copy.SplitTakenSlots(c.column, c.week));
        EXPECT_EQ(start.ClassStudents, 20) << "1a's, whichever column";
        // The row is handed to the picker counted from 1, while the plan row here counts from 0.
        EXPECT_EQ(start.TeacherRow, Row + 1);
    }

    // What the two open cases show: in week 2 ang's week-2 lesson is taken,
    // and so are the weekly lessons of 1b and inf, which take place in week 2
    // too; ang's list says it has no subject.
    SplitWorkingCopy copy = Open(d, C1a);
    // The taken slots come in the order of the working columns, 1b, inf and ang, with the asking
    // column 1a left out.
    const TakenSlots taken = copy.StartSplitInsert(0, 2).Taken;
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(taken[0].Teacher, Anna + 1);
    EXPECT_EQ(taken[1].Room, R102 + 1);
    EXPECT_EQ(taken[2].Subject, Polish + 1);
    EXPECT_EQ(copy.StartSplitInsert(ang, 4).Opening.Subjects.Rows, QStringList{QStringLiteral("Nie zdefiniowano.")});
    EXPECT_TRUE(copy.StartSplitInsert(ang, 4).Opening.Elective);
}

// ---------------------------------------------------------------------------
// the drag and the Delete key

TEST(SplitDrag, DropsWithinTheHour)
{
    // The cases cover the three kinds of drop. Within a column the lesson moves to the other week,
    // sideways in the same week the rooms change places, and a drop in another column and another
    // week changes nothing but still counts as dropped.
    struct Case {
        const char* name;
        int fromColumn, fromWeek, toColumn, toWeek; // working columns: 0 1a, 1 1b
        // The ticked box drops without the question about the room or teacher. The outcome is the
        // same as after a yes: the lesson moves and its old slot is left with room 0, as the two
        // cases of a room clash show.
        bool noConfirm;
        const char* answer; // the room question: nullptr none
        SplitRelease result;
        // Afterwards: 1a's rotation, subjects of 1a weeks 1..4, rooms of 1a
        // week 1 and 1b week 1.
        qint32 rotation;
        std::array<qint32, 4> subjects;
        qint32 room1a, room1b;
    } const cases[] = {
        // Every fourth week meets room 101 of 1b's week 2 of two in week 4.
        {"week 1 to week 4 raises the rotation", 0, 1, 0, 4, false, "yes", SplitRelease::Dropped, 4,
         {0, 0, 0, Maths + 1}, 0, R102 + 1},
        {"week 1 to week 4, box ticked", 0, 1, 0, 4, true, nullptr, SplitRelease::Dropped, 4, {0, 0, 0, Maths + 1},
         0, R102 + 1},
        {"onto its own cell", 0, 1, 0, 1, false, nullptr, SplitRelease::Dropped, 2, {Maths + 1, 0, 0, 0}, R101 + 1,
         R102 + 1},
        {"room clash, box ticked", 0, 1, 0, 2, true, nullptr, SplitRelease::Dropped, 2, {0, Maths + 1, 0, 0}, 0,
         R102 + 1},
        {"room clash, asked, no", 0, 1, 0, 2, false, "no", SplitRelease::Declined, 2, {Maths + 1, 0, 0, 0}, R101 + 1,
         R102 + 1},
        {"room clash, asked, yes", 0, 1, 0, 2, false, "yes", SplitRelease::Dropped, 2, {0, Maths + 1, 0, 0}, 0,
         R102 + 1},
        {"sideways onto a lesson of the same week", 0, 1, 1, 1, false, nullptr, SplitRelease::Dropped, 2,
         {Maths + 1, 0, 0, 0}, R102 + 1, R101 + 1},
        {"sideways onto an empty slot", 1, 2, 0, 2, false, nullptr, SplitRelease::Dropped, 2, {Maths + 1, 0, 0, 0},
         R101 + 1, R102 + 1},
        {"another column in another week", 1, 1, 0, 3, false, nullptr, SplitRelease::Dropped, 2,
         {Maths + 1, 0, 0, 0}, R101 + 1, R102 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = School()
                            .Lesson(Row, C1a, Maths, Anna, R101)
                            .Lesson(Row, C1b, Polish, Jan, R102)
                            .Lesson(Row, C1b, Polish, Jan, R101, 2)
                            .Build();
        // Both columns run every two weeks, with 1b in room 102 in week 1 and in room 101 in week
        // 2. 1a's lesson in room 101 therefore clashes as soon as it is moved to week 2, or to
        // week 4, where 1b's second week falls again.
        d.Plan[Row][C1a].Rotation = 2;
        d.Plan[Row][C1a].Weeks[4].Room = R102 + 1; // an empty slot's room
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        if (c.answer && QLatin1String(c.answer) == QLatin1String("yes"))
            messages.AnswerYes(
                QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?"));
        else if (c.answer)
            messages.AnswerNo(QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela."));
        SplitWorkingCopy copy = Open(d);
        // Cleared so that links found after the release can only come from a validation. A
        // declined drop must leave them empty, and a finished one, even onto its own cell, must
        // fill them.
        copy.SplitLinks.clear();
        ASSERT_TRUE(copy.ArmSplitDrag(c.fromColumn, c.fromWeek));
        copy.MoveSplitDrag(c.toColumn, c.toWeek);
        EXPECT_EQ(copy.ReleaseSplitDrag(c.toColumn, c.toWeek, c.noConfirm), c.result);
        // The drag ends with the release whatever came of it, so a declined drop cannot be
        // released a second time.
        EXPECT_EQ(copy.SplitDragArmed, 0);
        const Tkomorka& a = copy.Columns[0];
        EXPECT_EQ(a.Rotation, c.rotation);
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(a.Weeks[w].Subject, c.subjects[w - 1]) << "week " << w;
        if (c.fromColumn == 0 && c.toColumn == 0 && c.fromWeek != c.toWeek && c.result == SplitRelease::Dropped
            && c.toWeek == 4 && !c.answer && !c.noConfirm) {
            EXPECT_EQ(a.Weeks[4].Room, R101 + 1) << "rooms exchanged";
            EXPECT_EQ(a.Weeks[1].Room, R102 + 1);
            EXPECT_EQ(a.Weeks[4].Teacher, Anna + 1);
        } else {
            EXPECT_EQ(a.Weeks[1].Room, c.room1a);
        }
        EXPECT_EQ(copy.Columns[1].Weeks[1].Room, c.room1b);
        EXPECT_EQ(copy.Columns[1].Weeks[1].Subject, Polish + 1);
        EXPECT_EQ(copy.SplitLinks.isEmpty(), c.result != SplitRelease::Dropped) << "validated after a drop";
    }
}

// A sideways drop exchanges the two rooms of one week; each lesson takes its
// new room into every week in which it takes place, so a weekly lesson meets
// the other weeks of a two-week column.
TEST(SplitDrag, ASidewaysDropThatWouldDoubleBookAnotherWeekIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(test::SchoolFixture&)> lay; // 1a weekly in 101 is laid first
        // Run after Build, because the fixture would set the rotations from the weeks laid. In the
        // second case 1b would otherwise stay weekly and not run every four weeks.
        std::function<void(ProjectData&)> rotations;
        const char* refusal; // nullptr: the rooms are exchanged
    } const cases[] = {
        {"1b's own week 2 in the room 1a takes",
         [](auto& f) { f.Lesson(Row, C1b, Polish, Jan, R102).Lesson(Row, C1b, Polish, Ewa, R102, 2); },
         [](ProjectData& d) { d.Plan[Row][C1b].Rotation = 2; },
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 2 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 1b."},
        {"2a's lesson in week 4 alone in the room 1a takes",
         [](auto& f) {
             // 2a's week-1 lesson without a room brings the column into the dialog.
             f.Lesson(Row, C1b, Polish, Jan, R102).Lesson(Row, C2a, Physics, Ewa).Lesson(Row, C2a, Physics, Ewa,
                                                                                          R102, 4);
         },
         [](ProjectData& d) {
             d.Plan[Row][C1b].Rotation = 4;
             d.Plan[Row][C2a].Rotation = 4;
         },
         "Nie można zamienić sal lekcyjnych, ponieważ w tygodniu 4 sala nr 102 byłaby zajęta jednocześnie przez 1a "
         "i 2a."},
        {"weeks that never meet",
         [](auto& f) { f.Lesson(Row, C1b, Polish, Jan, R102).Lesson(Row, C1b, Polish, Ewa, R101, 2); },
         [](ProjectData& d) { d.Plan[Row][C1b].Rotation = 2; }, nullptr},
    };
    // In the first case 1a would take 102 in every week, and 1b already has it in week 2. In the
    // last one 1b is in 101 in both of its weeks after the exchange, and 1a alone has 102, so
    // nothing meets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolFixture f = School();
        f.Lesson(Row, C1a, Maths, Anna, R101);
        c.lay(f);
        ProjectData d = f.Build();
        d.Plan[Row][C1a].Rotation = 1;
        c.rotations(d);
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        SplitWorkingCopy copy = Open(d);
        const QList<Tkomorka> before = copy.Columns;
        const int b = Working(copy, C1b);
        ASSERT_TRUE(copy.ArmSplitDrag(0, 1));
        copy.MoveSplitDrag(b, 1);
        const SplitRelease result = copy.ReleaseSplitDrag(b, 1, false);
        if (c.refusal) {
            EXPECT_EQ(result, SplitRelease::Refused);
            EXPECT_EQ(messages.Messages(), QStringList{QString::fromUtf8(c.refusal)});
            // A refusal must not leave half an exchange behind, so the columns are compared as a
            // whole and not just the two rooms.
            EXPECT_EQ(copy.Columns, before);
        } else {
            EXPECT_EQ(result, SplitRelease::Dropped);
            EXPECT_EQ(messages.Texts(), QStringList{});
            EXPECT_EQ(copy.Columns[0].Weeks[1].Room, R102 + 1);
            EXPECT_EQ(copy.Columns[b].Weeks[1].Room, R101 + 1);
        }
        EXPECT_EQ(copy.SplitDragArmed, 0);
    }
}

TEST(SplitDrag, ElectiveRefusalShowsItsMessageAndChangesNothing)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, CInf, Computing, Ewa, R102)
                        .Lesson(Row, CInf, Computing, Ewa, R102, 2)
                        .Lesson(Row, C1b, Polish, Jan)
                        .Build();
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    SplitWorkingCopy copy = Open(d);
    const QList<Tkomorka> before = copy.Columns;
    ASSERT_TRUE(copy.ArmSplitDrag(0, 1));
    // The preview and the release say the same thing in different words. Both build a sentence
    // around the bare elective text of the move check, a short one for the hint and a longer one
    // for the message.
    const SplitDragPreview preview = copy.MoveSplitDrag(0, 2);
    EXPECT_TRUE(preview.Ran);
    EXPECT_TRUE(preview.Blink);
    EXPECT_EQ(preview.Hint, QStringLiteral("Nie można przenieść, ponieważ o tej godzinie jest prowadzony fakultet: "
                                           "inf kl.1 profil:Informatyka"));
    // Released with the box ticked. The box skips the question about a lost room or teacher, but
    // it does not get a lesson past an elective.
    EXPECT_EQ(copy.ReleaseSplitDrag(0, 2, true), SplitRelease::Refused);
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Nie można przenieść w to miejsce przedmiotu, ponieważ dla tej klasy o tej "
                                         "godzinie jest prowadzony fakultet o nazwie: inf kl.1 profil:Informatyka")});
    EXPECT_EQ(copy.Columns, before);

    // The elective itself into a week where its member 1b has a lesson.
    const int inf = Working(copy, CInf);
    const int b = Working(copy, C1b);
    copy.Columns[b].Weeks[3] = copy.Columns[b].Weeks[1];
    copy.Columns[b].Rotation = 3;
    // Drops the first refusal from the record, so that the list compared below holds the second
    // one alone.
    messages.ClearCalls();
    ASSERT_TRUE(copy.ArmSplitDrag(inf, 1));
    // Released without a MoveSplitDrag before it. The release makes its own check and does not
    // depend on what a preview found.
    EXPECT_EQ(copy.ReleaseSplitDrag(inf, 3, false), SplitRelease::Refused);
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można przenieść fakultetu, ponieważ jedna z klas "
                                                              "ma w tym czasie zajęcia. Jest to klasa: 1b")});
}

TEST(SplitDrag, PreviewRunsOnAWeekChangeAndNamesWhatIsLost)
{
    ProjectData d = School()
                        .Lesson(Row, C1a, Maths, Anna, R101)
                        .Lesson(Row, C1b, Polish, Jan, R101, 2)
                        .Lesson(Row, C1c, Physics, Anna, None, 2)
                        .Build();
    // Week-1 lessons so that both columns are loaded. 1b's has no room and 1c's has Ewa, so
    // neither adds a clash to those of week 2.
    d.Plan[Row][C1b].Weeks[1] = {PlanPoint{}, 0, Polish + 1, Jan + 1, 0};
    d.Plan[Row][C1c].Weeks[1] = {PlanPoint{}, 0, Physics + 1, Ewa + 1, 0};
    // 1a's lesson moved to week w runs every w weeks: room 101 in 1b's week
    // 2 of three (2, 5, 8, 11) meets weeks 2 and 4 of it, Anna in 1c's week
    // 2 of four (2, 6, 10) weeks 2 and 3.
    d.Plan[Row][C1b].Rotation = 3;
    d.Plan[Row][C1c].Rotation = 4;
    SplitWorkingCopy copy = Open(d);
    ASSERT_TRUE(copy.ArmSplitDrag(0, 1));
    EXPECT_EQ(copy.DragText, QStringLiteral("Matematyka dla klasy 1a w sali 101 nauczyciel mgr Anna Nowak"));
    EXPECT_FALSE(copy.MoveSplitDrag(0, 1).Ran) << "still on the source cell";
    struct Step {
        int column, week;
        bool ran;
        QString hint;
    } const steps[] = {
        {0, 2, true, QStringLiteral("Przeniesienie bez zapamiętania sal nr.101 i nauczyciela: mgr Anna Nowak")},
        {1, 2, false, {}}, // a change of column alone
        {0, 3, true, QStringLiteral("Przeniesienie bez zapamiętania nauczyciela prowadzącego: mgr Anna Nowak")},
        {0, 4, true, QStringLiteral("Przeniesienie bez zapamiętania sali nr.101")},
        {0, 1, true, {}},
    };
    // The steps share one drag and depend on their order, since the preview runs when the week
    // differs from that of the step before. The last one returns to week 1: the week changed, so
    // it runs, but at the source there is nothing to lose and the hint is empty.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.week);
        const SplitDragPreview p = copy.MoveSplitDrag(s.column, s.week);
        EXPECT_EQ(p.Ran, s.ran);
        EXPECT_EQ(p.Hint, s.hint);
        EXPECT_EQ(p.Blink, !s.hint.isEmpty());
    }
}

TEST(SplitDelete, OnlyLessonGoneMakesTheColumnWeeklyAndValidatesAtOnce)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna).Lesson(Row, C1b, Polish, Jan).Build();
    d.Plan[Row][C1a].Rotation = 3;
    d.Plan[Row][C1a].Weeks[2] = d.Plan[Row][C1a].Weeks[1];
    d.Plan[Row][C1a].Weeks[1].Subject = 0; // unfolded by hand: only week 2
    d.Plan[Row][C1a].Weeks[1].Teacher = 0;
    d.Plan[Row][C1b].Weeks[1].Teacher = Anna + 1;
    d.Plan[Row][C1b].Rotation = 1;
    SplitWorkingCopy copy = Open(d);
    // The column opened on has its lesson in week 2 only, so loading makes it weekly. The rotation
    // of 3 that the test needs is therefore set again on the copy.
    ASSERT_EQ(copy.Columns[0].Rotation, 1) << "opened on a cell without a week-1 lesson";
    copy.Columns[0].Rotation = 3;
    copy.ValidateSplitLinks();
    // Anna is in week 2 of 1a and in week 1 of 1b, which ties them, and 1b runs weekly. That
    // blocks Ok until the lesson is gone.
    ASSERT_EQ(copy.Columns[0].SplitState, -SplitBlockWeekly);
    ASSERT_FALSE(copy.OkEnabled);

    EXPECT_FALSE(copy.DeleteSplitLesson(0, 1)) << "an empty slot";
    EXPECT_TRUE(copy.DeleteSplitLesson(0, 2));
    EXPECT_EQ(copy.Columns[0].Rotation, 1);
    EXPECT_EQ(copy.Columns[0].Weeks[2].Teacher, Anna + 1) << "the teacher stays";
    // The tie is gone although Anna's name still stands in week 2 of 1a. The deletion validated
    // the copy, so both columns are back to 0 and Ok is on again without a further call.
    EXPECT_EQ(copy.Columns[0].SplitState, 0);
    EXPECT_EQ(copy.Columns[1].SplitState, 0);
    EXPECT_TRUE(copy.OkEnabled);
}

// ---------------------------------------------------------------------------
// what the dialog shows

TEST(SplitStatus, LabelsOfASlotAndDuringADrag)
{
    ProjectData d = School().Lesson(Row, C1a, Maths, Anna, R101).Lesson(Row, CInf, Computing, Ewa).Build();
    SplitWorkingCopy copy = Open(d);
    PlanStatusTexts t = copy.BuildSplitStatus(0, 1);
    EXPECT_EQ(t.Label30, QStringLiteral("Poniedziałek  lekcja 2. 08:55-09:40"));
    EXPECT_EQ(t.Label25, QStringLiteral("Zaznaczono"));
    EXPECT_EQ(t.Label26, QStringLiteral("Matematyka"));
    EXPECT_EQ(t.Label27, QStringLiteral("dla klasy 1a w sali 101 nauczyciel mgr Anna Nowak"));
    EXPECT_TRUE(t.Status.isEmpty());
    t = copy.BuildSplitStatus(1, 1);
    EXPECT_EQ(t.Label27, QStringLiteral(" - fakultet inf kl.1 nauczyciel mgr Ewa Wiśniewska"));

    ASSERT_TRUE(copy.ArmSplitDrag(0, 1));
    // With a drag armed, the status depends on where the pointer is: the same column in another
    // week is a move, another column in the same week an exchange of rooms, and anything diagonal
    // gets the text that explains the two directions.
    EXPECT_EQ(copy.BuildSplitStatus(0, 3).Status, QStringLiteral("Przenieś ") + copy.DragText);
    EXPECT_EQ(copy.BuildSplitStatus(1, 1).Status, QStringLiteral("Zamiena sal dla Informatyka z ") + copy.DragText);
    EXPECT_EQ(copy.BuildSplitStatus(1, 2).Label25, QStringLiteral("Klasa 1inf"));
    EXPECT_EQ(copy.BuildSplitStatus(1, 2).Status,
              QStringLiteral("Wymianę przedmiotów/sal można wykonywać odpowiednio w pionie dla przedmiotów lub w "
                                "poziomie dla sal."));
    EXPECT_FALSE(copy.BuildSplitStatus(0, 0).InPlan);
}

TEST(SplitHint, LongHintWrapsBetweenWords)
{
    // Counts 6 units for each character, so the limit of 20 * 6 below means 20 characters and the
    // result does not depend on an installed font.
    const auto measure = [](const QString& s) { return int(s.size()) * 6; };
    const QString text = QStringLiteral("Przeniesienie bez zapamiętania sal nr.101 i nauczyciela: mgr Anna Nowak");
    const QString wrapped = WrapSplitHintText(text, 20 * 6, measure);
    const QStringList lines = wrapped.split(QLatin1Char('\r'));
    EXPECT_GT(lines.size(), 2);
    // The breaks are added and no space is removed for them. As a line may not begin with a space,
    // the one between two words stays at the end of the upper line.
    EXPECT_EQ(QString(wrapped).remove(QLatin1Char('\r')), text) << "no word cut, nothing lost";
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QLatin1Char(' ')));
        // A line may be wider than the limit only if it is a single word, since words are not cut.
        EXPECT_TRUE(measure(line) <= 20 * 6 || !line.trimmed().contains(QLatin1Char(' '))) << line.toStdString();
    }
    EXPECT_EQ(WrapSplitHintText(QStringLiteral("krótki"), 200, measure), QStringLiteral("krótki"));
}

TEST(SplitLayout, WideHoursScrollByWholeColumns)
{
    // Three columns of 80 make 240, which fits into 1280, so the grid is as wide as its columns
    // and does not scroll.
    const SplitGridLayout narrow = LayoutSplitGrid(3, 80, 1280, 110, 30, 20);
    EXPECT_FALSE(narrow.Scrolls);
    EXPECT_EQ(narrow.GridWidth, 240);
    EXPECT_EQ(narrow.WindowWidth, 240 + 110 + 35);
    EXPECT_EQ(narrow.GridHeight, 130);
    const SplitGridLayout wide = LayoutSplitGrid(20, 80, 1280, 110, 30, 20);
    EXPECT_TRUE(wide.Scrolls);
    // Twenty columns would need 1600. The integer division gives 1000 / 80 = 12 whole columns, so
    // the grid is 960 wide and no column is shown cut off. The window is then 960 + 110 + 20 =
    // 1090, and the grid is 17 higher than the one that does not scroll.
    EXPECT_EQ(wide.GridWidth, 80 * ((1280 - 110 - 170) / 80));
    EXPECT_EQ(wide.WindowWidth, wide.GridWidth + 110 + 20);
    EXPECT_EQ(wide.GridHeight, 147);
}

} // namespace
} // namespace quib
