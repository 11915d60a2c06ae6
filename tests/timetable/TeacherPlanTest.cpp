#include "timetable/TeacherPlan.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::PlanRowOf;
using test::SchoolFixture;

const QString BadPlan = QStringLiteral("Plan został źle przygotowany.");

// Two cohorts with classes 1a, 1b and 2a; subjects 1..2; teachers Nowak (0) and Kowalski (1).
SchoolFixture School()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
    f.Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"), {1});
    f.Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b"));
    f.Cohort().Class(QStringLiteral("a"));
    f.StandardHours(6).ShapePlan();
    return f;
}

TEST(BuildTeacherPlan, SlotsFillInTheOrderMetWithWeekOneFirst)
{
    // At Monday 1 the teacher has week 2 of a two-week cell in 1a and week 1
    // of another two-week cell in 1b: week 1 is met first whatever the column.
    const int row = PlanRowOf(1, 1, 6);
    SchoolFixture f = School();
    f.Lesson(row, 0, 2, 0, test::NoIndex, 2);
    f.Lesson(row, 1, 1, 0, test::NoIndex, 1);
    f.data().Plan[row][1].Rotation = 2;
    ProjectData d = f.Build();
    d.Rooms.append(Tsala{});
    d.Plan[row][0].Weeks[2].Room = 1;

    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    TeacherPlanTable plan;
    const TeacherPlanResult result = BuildTeacherPlan(d, plan, true);

    ASSERT_TRUE(result.Complete);
    ASSERT_EQ(plan.size(), d.Plan.size());
    ASSERT_EQ(plan[row].size(), 2);
    const Tkomorkanauczyciela& cell = plan[row][0];
    EXPECT_EQ(cell.Weeks[1], (Tlekcjanauczyciela{2, 0, 2, 0})) << "1b's week-1 lesson in slot 1";
    EXPECT_EQ(cell.Weeks[2], (Tlekcjanauczyciela{1, 1, 3, 0})) << "1a's week-2 lesson in slot 2, room copied";
    EXPECT_EQ(cell.Rotation, 2);
    EXPECT_EQ(plan[row][1], Tkomorkanauczyciela{}) << "Kowalski teaches nothing then";
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(BuildTeacherPlan, ALessonInSlotTwoGivesRotationTwoWhateverTheClassCellsRotation)
{
    // Anna teaches week 1 of a four-week cell in 1a and week 2 of another in
    // 1b at one hour: her cell holds two slots and has rotation 2, not 4.
    const int row = PlanRowOf(3, 2, 6);
    SchoolFixture f = School();
    f.Lesson(row, 0, 1, 0, test::NoIndex, 1).Lesson(row, 1, 2, 0, test::NoIndex, 2);
    ProjectData d = f.Build();
    d.Plan[row][0].Rotation = 4;
    d.Plan[row][1].Rotation = 4;
    TeacherPlanTable plan;
    ASSERT_TRUE(BuildTeacherPlan(d, plan, false).Complete);
    const Tkomorkanauczyciela& cell = plan[row][0];
    EXPECT_EQ(cell.Weeks[1].Column, 1);
    EXPECT_EQ(cell.Weeks[2].Column, 2);
    EXPECT_EQ(cell.Rotation, 2);
}

TEST(BuildTeacherPlan, AnOnlyWeekTwoLessonTakesSlotOneWithTheCellsRotation)
{
    const int row = PlanRowOf(2, 3, 6);
    ProjectData d = School().Lesson(row, 2, 1, 1, test::NoIndex, 2).Build();
    d.Plan[row][2].Rotation = 4;
    TeacherPlanTable plan;
    BuildTeacherPlan(d, plan, false);
    EXPECT_EQ(plan[row][1].Weeks[1].Column, 3);
    EXPECT_EQ(plan[row][1].Rotation, 4);
}

TEST(BuildTeacherPlan, MoreThanFourLessonsAtOneHourStopTheBuild)
{
    struct Case {
        int lessons;
        bool complete;
    };
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.lessons);
        const int row = PlanRowOf(1, 2, 6);
        SchoolFixture f = School();
        // Four week slots of 1a, and the fifth lesson in week 1 of 1b; a
        // week-4 lesson of a later row shows whether the build went on.
        for (int i = 0; i < c.lessons; ++i)
            f.Lesson(row, i < 4 ? 0 : 1, 1, 0, test::NoIndex, i < 4 ? i + 1 : 1);
        f.Lesson(PlanRowOf(3, 1, 6), 2, 1, 1, test::NoIndex, 4);
        const ProjectData d = f.Build();

        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        TeacherPlanTable plan;
        const TeacherPlanResult result = BuildTeacherPlan(d, plan, true);
        EXPECT_EQ(result.Complete, c.complete);
        EXPECT_EQ(messages.Messages(), c.complete ? QStringList{} : QStringList{BadPlan});
        // 1b's week-1 lesson is met before 1a's weeks 2-4; 1a's week 4 is the fifth.
        EXPECT_EQ(plan[row][0].Weeks[2].Column, c.complete ? 1 : 2);
        EXPECT_EQ(plan[PlanRowOf(3, 1, 6)][1].Weeks[1].Subject, c.complete ? 2 : 0)
            << "nothing after the stop is placed";
    }
}

TEST(BuildTeacherPlan, LessonsWithoutTeacherAreCountedAndTheirClassesListedOnce)
{
    SchoolFixture f = School();
    f.Lesson(PlanRowOf(1, 1, 6), 0, 1);     // 1a, no teacher
    f.Lesson(PlanRowOf(1, 2, 6), 2, 1);     // 2a
    f.Lesson(PlanRowOf(2, 4, 6), 0, 2);     // 1a again
    f.Lesson(PlanRowOf(1, 3, 6), 1, 1, 1);  // 1b with a teacher
    const ProjectData d = f.Build();

    struct Case {
        bool printPage;
        QStringList messages;
    };
    const Case cases[] = {
        {false, {}},
        {true, {LessonsWithoutTeacherWarning(QStringLiteral("1a, 2a"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printPage);
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        TeacherPlanTable plan;
        const TeacherPlanResult result = BuildTeacherPlan(d, plan, c.printPage);
        EXPECT_EQ(result.LessonsWithoutTeacherCount, 3);
        EXPECT_EQ(result.ClassesWithoutTeacher, QStringLiteral("1a, 2a"));
        EXPECT_EQ(messages.Messages(), c.messages);
    }
    const QString warning = LessonsWithoutTeacherWarning(QStringLiteral("1a"));
    EXPECT_TRUE(warning.contains(QStringLiteral("znajdują.  Oto wykaz klas")));
    EXPECT_TRUE(warning.endsWith(QStringLiteral("nauczycieli: 1a\rJeśli chcesz uzyskać dodatkowe informacje "
                                                   "naciśnij Sprawdź na zakładce Planu lekcji.")));
}

TEST(BuildTeacherPlan, ATeacherTheListNoLongerHoldsIsPassedOver)
{
    const int row = PlanRowOf(1, 1, 6);
    ProjectData d = School().Lesson(row, 0, 1, 0).Build();
    d.Plan[row][0].Weeks[1].Teacher = 7;
    TeacherPlanTable plan;
    const TeacherPlanResult result = BuildTeacherPlan(d, plan, false);
    EXPECT_TRUE(result.Complete);
    EXPECT_EQ(plan[row][0], Tkomorkanauczyciela{});
}

TEST(BuildTeacherPlan, TheWithoutTeacherListComparesWholeClassNames)
{
    // Eleven cohorts of one class each: 11a is met first, then 1a, then 11a again.
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka"));
    for (int i = 0; i < 11; ++i)
        f.Cohort().Class(QStringLiteral("a"));
    f.StandardHours(6).ShapePlan();
    f.Lesson(PlanRowOf(1, 1, 6), 10, 1).Lesson(PlanRowOf(1, 2, 6), 0, 1).Lesson(PlanRowOf(1, 3, 6), 10, 1);
    const ProjectData d = f.Build();
    TeacherPlanTable plan;
    const TeacherPlanResult result = BuildTeacherPlan(d, plan, false);
    EXPECT_EQ(result.LessonsWithoutTeacherCount, 3);
    EXPECT_EQ(result.ClassesWithoutTeacher, QStringLiteral("11a, 1a"));
}

TEST(FitTextWithEllipsis, CutsFromTheEndUntilTheSuffixFits)
{
    // Every character is 10 pixels wide.
    const auto measure = [](const QString& t) { return int(t.size()) * 10; };
    struct Case {
        const char* text;
        const char* suffix;
        int width;
        const char* result;
    };
    const Case cases[] = {
        {"abcd", "...", 51, "abcd"},    // "abcd " is 50 wide: fits
        {"abcd", "...", 50, "a..."},    // "abcd..." 70, "abc..." 60, "ab..." 50, "a..." 40
        {"abcdef", "", 35, "abc"},      // no suffix for narrow cells
        {"abcd", "...", 20, "..."},     // nothing of the text is left
        {"", "...", 5, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FitTextWithEllipsis(QString::fromUtf8(c.text), QString::fromUtf8(c.suffix), c.width, measure),
                  QString::fromUtf8(c.result));
    }
}

TEST(TeacherGrid, HintsAndPaintOfTheShownWeekOnly)
{
    // Nowak: 1a's Matematyka in room 101 at Monday 1 (week 1), an elective
    // group's Fizyka at Monday 2 (week 2 of its cell).
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
    f.Room(QStringLiteral("101"));
    f.Cohort().Class(QStringLiteral("a")).Elective(QStringLiteral("fiz"), 2, {{1, 1, 5}});
    f.StandardHours(6).ShapePlan();
    f.Lesson(PlanRowOf(1, 1, 6), 0, 1, 0, 0).Lesson(PlanRowOf(1, 2, 6), 1, 2, 0, test::NoIndex, 2, true);
    ProjectData d = f.Build();
    TeacherPlanTable plan;
    BuildTeacherPlan(d, plan, false);

    QString hint = QStringLiteral("kept");
    BuildTeacherCellHint(d, plan, -1, 3, hint);
    EXPECT_EQ(hint, QStringLiteral("kept"));
    BuildTeacherCellHint(d, plan, 0, 0, hint);
    EXPECT_EQ(hint, QStringLiteral("mgr Anna Nowak"));
    BuildTeacherCellHint(d, plan, 0, 1, hint);
    EXPECT_EQ(hint, QStringLiteral("Klasa 1a\rMatematyka\rsala 101"));
    // Nowak's only lesson at Monday 2 is the group's week 2: it takes slot 1,
    // so the week-1 view shows it and the week-2 view does not.
    BuildTeacherCellHint(d, plan, 0, 2, hint);
    EXPECT_EQ(hint, QStringLiteral("Fakultet fiz kl.1\rFizyka"));
    EXPECT_EQ(plan[PlanRowOf(1, 2, 6)][0].Rotation, 2);
    d.ShownWeek = 2;
    BuildTeacherCellHint(d, plan, 0, 2, hint);
    EXPECT_EQ(hint, QString());
    d.ShownWeek = 1;

    TeacherCellPaint p = BuildTeacherCellPaint(d, plan, 0, 1, false, true);
    EXPECT_TRUE(p.HasLesson);
    EXPECT_EQ(p.ClassText, QStringLiteral("1a"));
    EXPECT_EQ(p.SubjectText, QStringLiteral("Matematyka"));
    EXPECT_EQ(p.RoomText, QStringLiteral("s.101"));
    EXPECT_EQ(p.Box, QColor(214, 214, 214));
    EXPECT_EQ(BuildTeacherCellPaint(d, plan, 0, 1, true, false).Box, QColor(197, 255, 196));
    EXPECT_TRUE(BuildTeacherCellPaint(d, plan, 0, 1, true, false).RoomText.isEmpty()) << "rooms hidden";
    EXPECT_EQ(BuildTeacherCellPaint(d, plan, 0, 7, false, true).Fill, QColor(243, 243, 243)) << "Tuesday";
    EXPECT_FALSE(BuildTeacherCellPaint(d, plan, 0, 3, true, true).HasLesson) << "an empty cell: frame only";

    // A grid larger than the table built last paints and hints nothing there.
    d.Teachers.append(d.Teachers[0]);
    EXPECT_TRUE(BuildTeacherCellPaint(d, plan, 1, 0, false, true).HeaderText.isEmpty());
    BuildTeacherCellHint(d, plan, 1, 0, hint);
    EXPECT_TRUE(hint.isEmpty());
    BuildTeacherCellHint(d, plan, 0, int(plan.size()) + 5, hint);
    EXPECT_TRUE(hint.isEmpty());
}

TEST(TeacherGrid, AnElectiveLessonNamesTheGroup)
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    f.Cohort().Class(QStringLiteral("a")).Elective(QStringLiteral("fiz"), 1, {{1, 1, 5}});
    f.StandardHours(6).ShapePlan();
    f.Lesson(PlanRowOf(1, 1, 6), 1, 1, 0, test::NoIndex, 1, true);
    const ProjectData d = f.Build();
    TeacherPlanTable plan;
    BuildTeacherPlan(d, plan, false);
    QString hint;
    BuildTeacherCellHint(d, plan, 0, 1, hint);
    EXPECT_EQ(hint, QStringLiteral("Fakultet fiz kl.1\rFizyka"));
    const TeacherCellPaint p = BuildTeacherCellPaint(d, plan, 0, 1, false, true);
    EXPECT_EQ(p.ClassText, QStringLiteral("fiz kl.1"));
    EXPECT_EQ(p.Box, QColor(223, 223, 204));
}

} // namespace
} // namespace quib
