/*
 * Checks how the plan table follows the lesson hours and the class list: its column order, row
 * count and row labels, the insertion and deletion of rows, and the commands that ask before they
 * change or clear the plan. Most tests start from MarkedPlan, whose cells carry their own day,
 * lesson number and column, so a misplaced cell shows up as a wrong number. Rows run day by day,
 * seven days times HoursPerDay, with twelve hours a day when none is defined. For the commands, a
 * scripted message service has to be installed and given its answers before the call; afterwards
 * it tells which messages appeared.
 */
#include "timetable/PlanModel.h"

#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanAccess.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quib {
namespace {

const QString HoursQuestion = QStringLiteral(
    "Zmiana godzin lekcyjnych może spowodować wyczyszczenie planu lekcji, zwłaszcza wtedy kiedy ich liczba będzie "
    "inna od poprzednio wprowadzonej liczby godzin.\rCzy chcesz kontynuować?");
// Expected from the hours command when it ends with no lesson hour defined, whether the dialog
// removed them or was cancelled with none there.
const QString NoHoursMessage = QStringLiteral(
    "Godziny lekcyjne nie zostały zdefiniowane. Projektowanie planu lekcji bez wcześniejszego ustalenia godzin "
    "lekcyjnych jest niewskazane, ponieważ cały plan zostanie wymazany podczas ponownego ich ustawiania.");
const QString ClearQuestion = QStringLiteral("Czy na pewno wyczyścić bezpowrotnie cały plan lekcji?");

// Sets lesson hours 1..count (45 minutes from 08:00, 10-minute breaks) and
// leaves the rest undefined.
void SetHours(ProjectData& d, int count)
{
    // Goes over the whole list, not just the first count records, so hours left from a longer
    // earlier setting are blanked too. LessonHourCount is not touched here; callers set it or
    // leave it to the command.
    for (int i = 0; i < d.LessonHours.size(); ++i) {
        d.LessonHours[i] = Tgodzina{};
        if (i < count) {
            // Lessons start 55 minutes apart: i = 1 gives 08:55 to 09:40. Times are fractions of a
            // day, so with thirty hours the sums pass 1.0 from i = 18 on, which is 00:30 of the
            // next day.
            d.LessonHours[i].Start = TimeOfDayValue(8, 0) + i * TimeOfDayValue(0, 55);
            d.LessonHours[i].End = d.LessonHours[i].Start + TimeOfDayValue(0, 45);
        }
    }
}

// Two classes, lessons in every cell: subject = day * 100 + lesson number,
// room = the column + 1, so every lesson says where it belongs.
ProjectData MarkedPlan(int hours)
{
    ProjectData d = test::SchoolFixture().Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b")).Build();
    // The order counts: the hours are set, then counted, and ReshapePlan takes its rows from that
    // count. With hours = 0 the plan still gets 7 * 12 = 84 rows, and these are marked as well.
    SetHours(d, hours);
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int c = 0; c < d.Plan[r].size(); ++c) {
            Tkomorka& cell = d.Plan[r][c];
            // With six hours a day, row 8 gives 8 / 6 + 1 = 2 and 8 % 6 + 1 = 3, so 203: the
            // second day, lesson 3. The last row, 41, gives 706.
            cell.Weeks[1].Subject = (r / d.HoursPerDay + 1) * 100 + r % d.HoursPerDay + 1;
            cell.Weeks[1].Room = c + 1;
            // A second week slot, the rotation and the split state are filled too, so a test sees
            // whether the whole cell travels and not just its first slot.
            cell.Weeks[2].Subject = 1;
            cell.Rotation = 2;
            cell.SplitState = 1;
        }
    }
    return d;
}

TEST(PlanShape, ColumnsListEveryClassBeforeEveryElectiveGroup)
{
    ProjectData d = test::SchoolFixture()
                        .FormPeriod()
                        .Cohort()
                        .Class(QStringLiteral("a"))
                        .Elective(QStringLiteral("Chór"), test::NoIndex, {{1, 1, 5}})
                        .Class(QStringLiteral("b"))
                        .Cohort()
                        .Elective(QStringLiteral("Szachy"), 0, {})
                        .Class(QStringLiteral("a"))
                        .Build();
    d.PlanColumns = {Tkolumna{9, 9, 7, 1}}; // stale, with an error count
    ReshapePlan(d);

    // The first two numbers are cohort and place within the cohort, counted from one, and the last
    // is 1 for an elective group. Chór stands second in its cohort, so class b keeps place 3
    // although it becomes the second column. The stale column must vanish together with its error
    // count.
    const QList<Tkolumna> expected = {{1, 1, 0, 0}, {1, 3, 0, 0}, {2, 2, 0, 0}, {1, 2, 0, 1}, {2, 1, 0, 1}};
    EXPECT_EQ(d.PlanColumns, expected);
    EXPECT_EQ(d.ClassColumnCount, 3);
    QStringList headers;
    for (int c = 0; c < d.PlanColumns.size(); ++c)
        headers << PlanColumnHeader(d, c);
    EXPECT_EQ(headers, (QStringList{"1a", "1b", "2a", QStringLiteral("Chór kl.1"), "Szachy kl.2"}));
    // Five columns have the indexes 0 to 4, so 5 is the first one past the end. Out of range gives
    // an empty header.
    EXPECT_EQ(PlanColumnHeader(d, 5), QString());
    EXPECT_EQ(PlanColumnHeader(d, -1), QString());
}

TEST(PlanShape, TheColumnOfAClassIsFoundInItsRange)
{
    ProjectData d = test::SchoolFixture()
                        .Cohort()
                        .Class(QStringLiteral("a"))
                        .Elective(QStringLiteral("Chór"), test::NoIndex, {{1, 1, 5}})
                        .Class(QStringLiteral("b"))
                        .Build();
    ReshapePlan(d); // columns 1a, 1b | Chór
    using plan::ColumnRange;
    // Cohort and class index count from one, the resulting column from zero, and -1 means not
    // found. A restricted range still answers with the column's place in the full list: Chór is 2
    // in ElectiveColumns, not 0.
    const struct {
        int cohort, classIndex;
        ColumnRange range;
        int column;
    } cases[] = {
        {1, 1, ColumnRange::All, 0},
        {1, 3, ColumnRange::All, 1},
        {1, 2, ColumnRange::All, 2}, // the last column
        {1, 2, ColumnRange::ClassColumns, -1},
        {1, 2, ColumnRange::ElectiveColumns, 2},
        {1, 3, ColumnRange::ClassColumns, 1}, // the last class column
        {1, 3, ColumnRange::ElectiveColumns, -1},
        {1, 4, ColumnRange::All, -1},
        {2, 1, ColumnRange::All, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plan::ColumnOfClass(d, c.cohort, c.classIndex, c.range), c.column)
            << c.cohort << "/" << c.classIndex << " range " << int(c.range);

    d.PlanColumns.append(d.PlanColumns[0]); // a damaged file's second 1a
    EXPECT_EQ(plan::ColumnOfClass(d, 1, 1), 0) << "the first column counts";
}

TEST(PlanShape, ReshapeKeepsEveryCellAtItsRowAndColumn)
{
    ProjectData d = MarkedPlan(6);
    ASSERT_EQ(d.Plan.size(), 42);
    // A copy, because reshaping changes the table it is read from.
    const Tkomorka kept = d.Plan[5][1];

    // A third class: one more cell per row, the old ones where they were.
    d.Cohorts[0].append(d.Cohorts[0][0]);
    ReshapePlan(d);
    ASSERT_EQ(d.Plan.size(), 42);
    for (const PlanRow& row : d.Plan)
        ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(d.Plan[5][1], kept);
    EXPECT_EQ(d.Plan[5][2], Tkomorka{});

    // Fewer hours with nothing done about the rows: the end is cut off.
    d.LessonHourCount = 2;
    ReshapePlan(d);
    EXPECT_EQ(d.HoursPerDay, 2);
    ASSERT_EQ(d.Plan.size(), 14);
    // ReshapePlan keeps row numbers, not days: row 5 was lesson 6 of the first day, and with two
    // hours a day it is lesson 2 of the third. Keeping lessons on their day is left to
    // RunLessonHoursCommand.
    EXPECT_EQ(d.Plan[5][1], kept);

    // No hours at all: twelve rows a day.
    d.LessonHourCount = 0;
    ReshapePlan(d);
    EXPECT_EQ(d.HoursPerDay, 12);
    EXPECT_EQ(d.Plan.size(), 84);
}

TEST(PlanShape, LeftPanelTextsPerRow)
{
    ProjectData d = test::SchoolFixture().Cohort().Class(QStringLiteral("a")).Build();
    // The whole-day part 45000 must not show in the label, and neither must the 30 seconds of the
    // next record: 08:55:30 is printed as 08:55.
    d.LessonHours[0] = {45000.0 + TimeOfDayValue(8, 0), TimeOfDayValue(8, 45), {}};
    d.LessonHours[1] = {TimeOfDayValue(8, 55, 30), TimeOfDayValue(9, 40), {}};
    d.LessonHourCount = 2;
    ReshapePlan(d);

    const QList<PlanRowLabel> labels = PlanRowLabels(d);
    ASSERT_EQ(labels.size(), 14);
    EXPECT_EQ(labels[0].Day, "0");
    EXPECT_EQ(labels[0].Lesson, "1. 08:00-08:45");
    // Row 3 with two hours a day: 3 / 2 = 1 is the day, counted from zero, and 3 % 2 + 1 = 2 is
    // the lesson, counted from one.
    EXPECT_EQ(labels[3].Day, "1");
    EXPECT_EQ(labels[3].Lesson, "2. 08:55-09:40");
    EXPECT_EQ(labels[13].Day, "6");

    // No hour defined: twelve lessons a day showing the empty hour records.
    d.LessonHourCount = 0;
    SetHours(d, 0);
    ReshapePlan(d);
    const QList<PlanRowLabel> empty = PlanRowLabels(d);
    ASSERT_EQ(empty.size(), 84);
    EXPECT_EQ(empty[11].Lesson, "12. 00:00-00:00");
    EXPECT_EQ(empty[12].Lesson, "1. 00:00-00:00");
    EXPECT_EQ(empty[83].Day, "6");
}

TEST(PlanRows, InsertAndDeleteCountFromOneAndIgnoreRowsOutOfRange)
{
    ProjectData d = MarkedPlan(1); // 7 rows, row r holds subject (r + 1) * 100 + 1
    // Reads the first column of each row. A row without cells gives -1, which keeps it apart from
    // a new blank row, whose subject is 0.
    auto subjects = [&d] {
        QList<int> s;
        for (const PlanRow& row : d.Plan)
            s << (row.isEmpty() ? -1 : row[0].Weeks[1].Subject);
        return s;
    };

    // Position 1 puts the new row before the first one, and the new row gets a cell for each
    // column.
    InsertPlanRow(d, 1);
    EXPECT_EQ(subjects(), (QList<int>{0, 101, 201, 301, 401, 501, 601, 701}));
    EXPECT_EQ(d.Plan[0].size(), 2);
    // The plan has eight rows here, so 9 appends. With nine rows then, 11 leaves a gap and 0 lies
    // before the first position, so both are ignored.
    InsertPlanRow(d, 9); // one past the end: appended
    InsertPlanRow(d, 11);
    InsertPlanRow(d, 0);
    EXPECT_EQ(subjects(), (QList<int>{0, 101, 201, 301, 401, 501, 601, 701, 0}));

    // Position 3 holds 201. Eight rows remain after it, which puts the following 9 and 0 out of
    // range, while 8 further down is the last row.
    DeletePlanRow(d, 3);
    DeletePlanRow(d, 9);
    DeletePlanRow(d, 0);
    EXPECT_EQ(subjects(), (QList<int>{0, 101, 301, 401, 501, 601, 701, 0}));
    DeletePlanRow(d, 8);
    EXPECT_EQ(subjects(), (QList<int>{0, 101, 301, 401, 501, 601, 701}));

    ProjectData none;
    InsertPlanRow(none, 1);
    DeletePlanRow(none, 1);
    EXPECT_TRUE(none.Plan.isEmpty());
}

// A count of 0 stands for a school without lesson hours, whose plan has twelve rows a day.
struct HoursCase {
    const char* name;
    int oldCount;
    int newCount;
};

// GoogleTest shows a case by this, not by its bytes (which hold an address).
void PrintTo(const HoursCase& c, std::ostream* out)
{
    *out << '"' << c.name << "\" (" << c.oldCount << " to " << c.newCount << " hours)";
}

class LessonHoursChange : public ::testing::TestWithParam<HoursCase> {};

TEST_P(LessonHoursChange, KeepsEveryLessonOnItsDayAndNumber)
{
    const HoursCase c = GetParam();
    ProjectData d = MarkedPlan(c.oldCount);
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    // The question is expected only when there were hours before. Starting from none, no answer is
    // prepared.
    if (c.oldCount > 0)
        messages.AnswerYes(HoursQuestion);

    // The callback plays the dialog: it edits the hours in place and returns true for OK. The
    // command itself has to recount the hours and move the lessons.
    const bool ran = RunLessonHoursCommand(d, [&c](ProjectData& data) {
        SetHours(data, c.newCount);
        return true;
    });
    EXPECT_TRUE(ran);

    EXPECT_EQ(d.LessonHourCount, c.newCount);
    const int perDay = c.newCount > 0 ? c.newCount : 12;
    EXPECT_EQ(d.HoursPerDay, perDay);
    ASSERT_EQ(d.Plan.size(), 7 * perDay);
    for (int day = 1; day <= 7; ++day) {
        for (int lesson = 1; lesson <= perDay; ++lesson) {
            const int r = (day - 1) * perDay + lesson - 1;
            ASSERT_EQ(d.Plan[r].size(), 2);
            for (int col = 0; col < 2; ++col) {
                const Tkomorka& cell = d.Plan[r][col];
                // A lesson survives if its number existed in the old day and hours remain. From
                // six to eight, lessons 7 and 8 are blank; from eight to six, they have no row any
                // more; from zero, no lesson passes, so the marked plan must come out empty.
                if (lesson <= c.oldCount && c.newCount > 0) {
                    EXPECT_EQ(cell.Weeks[1].Subject, day * 100 + lesson) << c.name << " day " << day << " lesson " << lesson;
                    EXPECT_EQ(cell.Weeks[1].Room, col + 1);
                    EXPECT_EQ(cell.Rotation, 2);
                    EXPECT_EQ(cell.Weeks[2].Subject, 1);
                } else {
                    EXPECT_EQ(cell, Tkomorka{}) << c.name << " day " << day << " lesson " << lesson;
                }
            }
        }
    }
    EXPECT_EQ(messages.Messages(), c.newCount == 0 ? QStringList{NoHoursMessage} : QStringList{});
}

// The first definition starts with 84 marked rows and must end with 35 blank ones; removing every
// hour turns 42 marked rows into 84 blank ones.
INSTANTIATE_TEST_SUITE_P(Table, LessonHoursChange,
                         ::testing::Values(HoursCase{"six to eight", 6, 8}, HoursCase{"eight to six", 8, 6},
                                           HoursCase{"same count", 5, 5}, HoursCase{"one to thirty", 1, 30},
                                           HoursCase{"first definition empties the plan", 0, 5},
                                           HoursCase{"removing every hour", 6, 0}),
                         [](const auto& info) {
                             // GoogleTest allows no blanks in a test name, so "six to eight"
                             // becomes six_to_eight.
                             QString n = QString::fromUtf8(info.param.name);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

TEST(LessonHoursCommand, CancelRestoresTheHoursExactly)
{
    ProjectData d = MarkedPlan(6);
    d.LessonHours[2].Start += 3.0;      // a whole-day part the dialog once wrote
    d.LessonHours[29].Reserved[1] = 0.5; // even the reserved fields
    const ProjectData before = d;

    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    messages.AnswerYes(HoursQuestion);
    // The result is true although the dialog was cancelled: it tells that the command went past
    // its question, not that the hours changed.
    EXPECT_TRUE(RunLessonHoursCommand(d, [](ProjectData& data) {
        SetHours(data, 8);
        // Shortening the list as well means that copying back single records is not enough; the
        // whole list must be restored.
        data.LessonHours.resize(12);
        return false;
    }));
    EXPECT_EQ(d.LessonHours, before.LessonHours);
    EXPECT_EQ(d.LessonHourCount, 6);
    EXPECT_EQ(d.Plan, before.Plan);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(LessonHoursCommand, DecliningTheQuestionChangesNothing)
{
    ProjectData d = MarkedPlan(6);
    const ProjectData before = d;
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    messages.AnswerNo(HoursQuestion);
    // Tells a dialog that was never opened from one that was opened and then ignored.
    bool dialogShown = false;
    EXPECT_FALSE(RunLessonHoursCommand(d, [&dialogShown](ProjectData&) {
        dialogShown = true;
        return true;
    }));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(d.LessonHours, before.LessonHours);
    EXPECT_EQ(d.Plan, before.Plan);
}

TEST(LessonHoursCommand, CancelWithNoHoursWarnsAndKeepsTwelveRowsADay)
{
    ProjectData d = MarkedPlan(0);
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    EXPECT_TRUE(RunLessonHoursCommand(d, [](ProjectData& data) {
        SetHours(data, 4);
        return false;
    }));
    EXPECT_EQ(messages.Texts(), QStringList{NoHoursMessage}); // no question first
    EXPECT_EQ(d.LessonHourCount, 0);
    EXPECT_EQ(d.Plan.size(), 84);
    // Row 83 is the seventh day's twelfth lesson: 83 / 12 + 1 = 7 and 83 % 12 + 1 = 12, so 712.
    // The cancelled dialog's four hours have moved nothing.
    EXPECT_EQ(d.Plan[83][1].Weeks[1].Subject, 712);
}

TEST(ClearPlan, EmptiesEveryLessonAndKeepsTheShape)
{
    ProjectData d = MarkedPlan(3);
    // An owner class in one slot and lesson data without an owner in another: clearing must keep
    // the first and drop the second.
    d.Plan[4][1].Weeks[3].OwnerClass = {1, 2};
    d.Plan[4][1].Weeks[4] = {{}, 3, 4, 5, 1};

    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    // Two answers for the same question, used in turn: the first call is declined and must leave
    // the plan alone, the second goes through.
    messages.AnswerNo(ClearQuestion).AnswerYes(ClearQuestion);
    const PlanTable before = d.Plan;
    EXPECT_FALSE(ClearWholePlanCommand(d));
    EXPECT_EQ(d.Plan, before);

    EXPECT_TRUE(ClearWholePlanCommand(d));
    ASSERT_EQ(d.Plan.size(), 21);
    for (int r = 0; r < d.Plan.size(); ++r) {
        ASSERT_EQ(d.Plan[r].size(), 2);
        for (int c = 0; c < 2; ++c) {
            // A default cell, so rotation and split state have to be reset together with the
            // lessons.
            Tkomorka expected;
            if (r == 4 && c == 1)
                expected.Weeks[3].OwnerClass = {1, 2}; // the owner is not the lesson's
            EXPECT_EQ(d.Plan[r][c], expected) << r << "," << c;
        }
    }
}

} // namespace
} // namespace quib
