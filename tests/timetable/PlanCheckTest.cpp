/*
 * Checks the count of timetable problems and the report lines made from it. CountPlanErrors takes
 * a project and a range of columns, counted from 1 with both ends included, and returns a counter
 * for each kind of problem with the place of its first hit; PlanCheckTexts then turns the counters
 * into Polish lines. Kinds 1 to 6 are judged on each lesson of each week slot, kind 7 on a whole
 * column by comparing placed with required lessons. School() returns the fixture unbuilt, so that
 * a test can add lessons or change curricula before Build().
 */
#include "timetable/PlanCheck.h"

#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::NoIndex;
using test::PlanRowOf;
using test::SchoolFixture;

// Subjects 0 form period, 1 Matematyka, 2 Fizyka; teacher 0 (Matematyka,
// 08:00-16:00), teacher 1 (Fizyka, Monday 08:00-09:00 only); rooms 0 general
// of 30, 1 prepared for Fizyka, 2 general of 10. Class 1a of 28 with
// Matematyka 3 (column 0), class 1b of 20 (column 1).
SchoolFixture School()
{
    // Rooms 3 and 4 have 20 and 19 places, one exactly the size of class 1b and one a place short,
    // to pin the capacity limit. Class 1b has no curriculum, so checking its column alone raises
    // no unplanned lessons unless a test gives it one.
    SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Teacher("Anna", "Nowak", {1})
        .Teacher("Jan", "Kowalski", {2})
        .DayHours(1, "08:00", "09:00")
        .Room("101", 30)
        .Room("fiz", 30, true, 2)
        .Room("mała", 10)
        .Room("20", 20)
        .Room("19", 19)
        .Cohort()
        .Class("a", 28)
        .Curriculum(1, 3)
        .Class("b", 20)
        .StandardHours(4)
        .ShapePlan();
    return f;
}

std::array<int, CheckKindCount + 1> CountsOf(const PlanCheckCounts& c)
{
    // Position k holds the count of kind k and position 0 stays 0, which lets a test compare all
    // kinds at once and so notice a problem counted under a second kind.
    std::array<int, CheckKindCount + 1> out{};
    for (int k = 1; k <= CheckKindCount; ++k)
        out[size_t(k)] = c[k].Count;
    return out;
}

TEST(PlanCheck, EachKindOfProblemCountsItsSlots)
{
    struct Case {
        const char* name;
        int subject, teacher, room, lesson; // lesson of Monday in column 1 (1b, no curriculum)
        std::array<int, CheckKindCount + 1> expected;
        int week = 1; // the week slot that holds the lesson
    };
    // A missing room or teacher raises its own kind and nothing else: the case without both gives
    // kinds 1 and 4, not size, hours or qualification. Room and teacher are judged apart, so a
    // lesson can raise one of each. Teacher 1 stops at 09:00 on Monday, hence lesson 1 from 08:00
    // fits and lesson 2 does not.
    const Case cases[] = {
        {"a sound lesson", 1, 0, 0, 1, {}},
        {"no room", 1, 0, NoIndex, 1, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"room prepared for another subject", 1, 0, 1, 1, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"room prepared for the subject", 2, 1, 1, 1, {}},
        {"room too small for the class", 1, 0, 2, 1, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"no teacher", 1, NoIndex, 0, 1, {0, 0, 0, 0, 1, 0, 0, 0}},
        {"teacher not working then", 2, 1, 1, 2, {0, 0, 0, 0, 0, 1, 0, 0}},
        {"teacher not qualified", 2, 0, 1, 1, {0, 0, 0, 0, 0, 0, 1, 0}},
        {"nothing at all but the subject", 1, NoIndex, NoIndex, 1, {0, 1, 0, 0, 1, 0, 0, 0}},
        {"a small room and an unqualified teacher", 2, 0, 2, 3, {0, 0, 0, 1, 0, 0, 1, 0}},
        {"a room exactly the class's size", 1, 0, 3, 1, {}},
        {"a room one place short", 1, 0, 4, 1, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"the day's last lesson, no room", 1, 0, NoIndex, 4, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"no room in week slot 4 alone", 1, 0, NoIndex, 1, {0, 1, 0, 0, 0, 0, 0, 0}, 4},
        {"a sound lesson in week slot 4 alone", 1, 0, 0, 1, {}, 4},
        {"not working then, in week slot 4 alone", 2, 1, 1, 2, {0, 0, 0, 0, 0, 1, 0, 0}, 4},
        {"unqualified in week slot 4 alone", 2, 0, 1, 1, {0, 0, 0, 0, 0, 0, 1, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d
            = School().Lesson(PlanRowOf(1, c.lesson, 4), 1, c.subject, c.teacher, c.room, c.week).Build();
        const PlanCheckCounts counts = CountPlanErrors(d, 2, 2);
        EXPECT_EQ(CountsOf(counts), c.expected);
        for (int kind = 1; kind < CheckUnplannedLessons; ++kind) {
            if (counts[kind].Count > 0) {
                EXPECT_EQ(counts[kind].Week, c.week) << kind;
            }
        }
    }

    // The plan's last row: Sunday's last lesson, in the last column.
    const int last = PlanRowOf(7, 4, 4);
    ProjectData lastRow = School().Lesson(last, 1, 1, 0, NoIndex).Build();
    ASSERT_EQ(lastRow.Plan.size(), last + 1);
    EXPECT_EQ(CountPlanErrors(lastRow, 1, 2)[CheckNoRoom].Count, 1);
    // Hits are counted from 1. Seven days of four lessons give rows 0 to 27, so the last one is
    // reported as 28.
    EXPECT_EQ(CountPlanErrors(lastRow, 1, 2)[CheckNoRoom].Row, last + 1);

    // A dangling room or teacher counts as none.
    ProjectData d = School().Lesson(0, 1, 1, 0, 0).Build();
    // Stored numbers start at 1 and 0 means none. The project has five rooms and two teachers, so
    // 9 and 7 point at nothing; the kinds for size, hours and qualification must stay at 0.
    d.Plan[0][1].Weeks[1].Room = 9;
    d.Plan[0][1].Weeks[1].Teacher = 7;
    EXPECT_EQ(CountsOf(CountPlanErrors(d, 2, 2)), (std::array<int, 8>{0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(PlanCheck, ALessonInFourWeeksWithoutARoomCountsFour)
{
    SchoolFixture f = School();
    for (int week = 1; week <= 4; ++week)
        f.Lesson(PlanRowOf(2, 3, 4), 1, 1, 0, NoIndex, week);
    const PlanCheckCounts counts = CountPlanErrors(f.Build(), 1, 2);

    EXPECT_EQ(counts[CheckNoRoom].Count, 4);
    EXPECT_EQ(counts[CheckNoRoom].Column, 2);
    EXPECT_EQ(counts[CheckNoRoom].Row, PlanRowOf(2, 3, 4) + 1);
    EXPECT_EQ(counts[CheckNoRoom].Week, 1);
    // Class 1a's unplaced Matematyka adds a second line to this report; the missing rooms come
    // first since lines follow the order of the kinds.
    EXPECT_EQ(PlanCheckTexts(counts, false).Lines.front().Text,
              QStringLiteral("Ilość przedmiotów bez przypisanych sal: 4"));
}

TEST(PlanCheck, FirstHitIsTheEarliestRowThenColumnThenWeek)
{
    // Rows are the outer loop: row 1 of column 1 comes before row 2 of column 0.
    ProjectData d = School()
                        .Lesson(2, 0, 1, 0, NoIndex)
                        .Lesson(1, 1, 1, 0, NoIndex, 3)
                        .Lesson(1, 1, 1, 0, NoIndex, 2)
                        .Lesson(2, 1, 1, 0, NoIndex)
                        .Build();
    // Four slots lack a room. Plan row 1 has two of them, in column 1 at weeks 2 and 3, and the
    // lower week wins although it was added later: counted from 1 that is column 2, row 2, week 2.
    const PlanCheckCounter hit = CountPlanErrors(d, 1, 2)[CheckNoRoom];
    EXPECT_EQ(hit.Count, 4);
    EXPECT_EQ(hit.Column, 2);
    EXPECT_EQ(hit.Row, 2);
    EXPECT_EQ(hit.Week, 2);

    // Checking column 1 alone sees only its own.
    const PlanCheckCounter first = CountPlanErrors(d, 1, 1)[CheckNoRoom];
    EXPECT_EQ(first.Count, 1);
    EXPECT_EQ(first.Column, 1);
    EXPECT_EQ(first.Row, 3);
    EXPECT_EQ(first.Week, 1);
}

TEST(PlanCheck, UnplannedLessonsOfOneColumnAndOfAll)
{
    SchoolFixture f = School();
    f.data().Cohorts[0][1].Curriculum[0] = 2;
    f.data().Cohorts[0][1].Hours[0] = 5;
    f.data().Cohorts[0][1].CurriculumCount = 1;
    f.data().Cohorts[0][0].Hours[0] = 5;
    f.Lesson(0, 1, 2, 1, 1); // 1b: one of five placed
    const ProjectData d = f.Build();

    PlanCheckCounts one = CountPlanErrors(d, 1, 1);
    EXPECT_EQ(one[CheckUnplannedLessons].Count, 1);
    EXPECT_EQ(one.Shortfall, 5);
    EXPECT_EQ(one[CheckUnplannedLessons].Column, 1);
    EXPECT_EQ(one[CheckUnplannedLessons].Row, 1);
    EXPECT_EQ(one[CheckUnplannedLessons].Week, 1);
    const PlanCheckReport oneText = PlanCheckTexts(one, true);
    ASSERT_EQ(oneText.Lines.size(), 1);
    EXPECT_EQ(oneText.Lines[0].Kind, CheckUnplannedLessons);
    EXPECT_EQ(oneText.Lines[0].Text, QStringLiteral("Ilość przedmiotów, które należy przyporządkować klasie: 5"));
    EXPECT_TRUE(oneText.NoErrorText.isEmpty());

    // Shortfall is not a sum: 1a lacks 5 and 1b lacks 5 - 1 = 4, and the later column overwrites
    // the earlier. The first hit stays with column 1. The text for all columns gives the number of
    // short classes, while the text for one column gives the shortfall.
    const PlanCheckCounts all = CountPlanErrors(d, 1, 2);
    EXPECT_EQ(all[CheckUnplannedLessons].Count, 2);
    EXPECT_EQ(all.Shortfall, 4) << "the last short column";
    EXPECT_EQ(all[CheckUnplannedLessons].Column, 1);
    const PlanCheckReport allText = PlanCheckTexts(all, false);
    ASSERT_EQ(allText.Lines.size(), 1);
    EXPECT_EQ(allText.Lines[0].Text, QStringLiteral("Ilość klas, którym nie rozplanowano wszystkich przedmiotów: 2"));

    // A range past the plan is cut to it.
    EXPECT_EQ(CountPlanErrors(d, 0, 40)[CheckUnplannedLessons].Count, 2);

    // A lesson in week slot 4 alone is placed too.
    const ProjectData withWeek4 = f.Lesson(1, 1, 2, 1, 1, 4).Build();
    EXPECT_EQ(CountPlanErrors(withWeek4, 2, 2).Shortfall, 3);
}

TEST(PlanCheck, RequiredLessonsOfElectivesAndNegativeCodes)
{
    // 1a: Matematyka 2, Fizyka -1, the form period -3: each code below zero
    // needs one lesson, so four in all. Column 1 is an elective group.
    SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Teacher("Anna", "Nowak", {1, 2})
        .Room("101")
        .Cohort()
        .Class("a", 20)
        .Curriculum(1, 2)
        .Curriculum(2, -1)
        .Curriculum(0, -3)
        .Elective("inf", 2, {{1, 1, 10}})
        .StandardHours(4)
        .Lesson(0, 0, 1, 0, 0)
        .Lesson(1, 0, 1, 0, 0)
        .Lesson(2, 0, 2, 0, 0);
    ProjectData d = f.Build();
    ASSERT_EQ(d.PlanColumns.size(), 2);

    const PlanCheckCounts classOnly = CountPlanErrors(d, 1, 1);
    EXPECT_EQ(classOnly[CheckUnplannedLessons].Count, 1);
    EXPECT_EQ(classOnly.Shortfall, 1) << "three placed of four";

    const PlanCheckCounts elective = CountPlanErrors(d, 2, 2);
    EXPECT_EQ(elective[CheckUnplannedLessons].Count, 1) << "an elective group without a lesson";
    EXPECT_EQ(elective.Shortfall, 1);
    EXPECT_EQ(elective[CheckUnplannedLessons].Column, 2);

    // The added class lesson is another Matematyka, not the form period, and still closes the gap,
    // because the check compares totals: four placed against 2 + 1 + 1 required. One lesson is
    // enough for the group.
    d = f.Lesson(3, 0, 1, 0, 0).Lesson(4, 1, 2, 0, 0, 1, true).Build();
    EXPECT_EQ(CountPlanErrors(d, 1, 2)[CheckUnplannedLessons].Count, 0);
}

TEST(PlanCheck, NoProblemGivesOnlyTheNoErrorLine)
{
    SchoolFixture f = School();
    // Without this, 1a would still ask for three lessons of Matematyka with one placed, and kind 7
    // would be raised.
    f.data().Cohorts[0][0].CurriculumCount = 0;
    const ProjectData d = f.Lesson(0, 0, 1, 0, 0).Build();
    for (const bool one : {true, false}) {
        const PlanCheckCounts counts = CountPlanErrors(d, 1, one ? 1 : 2);
        EXPECT_EQ(CountsOf(counts), (std::array<int, 8>{}));
        const PlanCheckReport report = PlanCheckTexts(counts, one);
        EXPECT_TRUE(report.Lines.isEmpty());
        EXPECT_EQ(report.NoErrorText, one ? QStringLiteral("Kolumna nie zawiera błędów.")
                                          : QStringLiteral("Plan lekcji nie zawiera błędów."));
    }
    // An empty project with the range 1 to 0 has no column to visit and must give no lines.
    EXPECT_TRUE(PlanCheckTexts(CountPlanErrors(ProjectData{}, 1, 0), false).Lines.isEmpty());
}

TEST(PlanCheck, ReportLinesInKindOrderWithTheirTexts)
{
    PlanCheckCounts counts;
    // Distinct numbers show up a line that reads the counter of another kind. The shortfall of 9
    // must not appear, since a report on all columns prints kind 7's count.
    const int found[] = {3, 1, 2, 4, 5, 6, 7};
    for (int k = 1; k <= CheckKindCount; ++k)
        counts.Counters[size_t(k)].Count = found[k - 1];
    counts.Shortfall = 9;
    const PlanCheckReport report = PlanCheckTexts(counts, false);
    const char* expected[] = {
        "Ilość przedmiotów bez przypisanych sal: 3",
        "Ilość nieprzystosowanych sal w których mają odbywać się zajęcia: 1",
        "Ilość sal, których pojemność nie pozwala prowadzić zajęć danej klasy: 2",
        "Ilość przedmiotów bez przypisanego nauczyciela: 4",
        "Ilość przypisanych nauczycieli, którzy nie pracują w czasie, kiedy mają prowadzić zajęcia: 5",
        "Ilość nauczycieli nie posiadających odpowiednich kwalifikacji do prowadzenia zajęć z daną klasą: 6",
        "Ilość klas, którym nie rozplanowano wszystkich przedmiotów: 7",
    };
    ASSERT_EQ(report.Lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(report.Lines[i].Kind, i + 1);
        EXPECT_EQ(report.Lines[i].Text, QString::fromUtf8(expected[i]));
    }
}

} // namespace
} // namespace quib
