/*
 * Checks the lesson hours of a project: setting a start derives the end, the number of hours
 * follows from the last defined slot, and a check returns the index of a faulty row or -1. The
 * last test runs the whole command with a callback in place of the dialog. The callback edits the
 * project directly, and its result decides whether the plan is reshaped to the new number of hours
 * or the old hours are restored.
 */
#include "editors/LessonHours.h"

#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanModel.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;
using test::TimeText;

TEST(LessonHoursTest, AStartSetsTheEnd45MinutesLater)
{
    ProjectData d;
    struct Case {
        const char* start;
        const char* end;
    };
    // The end wraps at midnight, 23:30 giving 00:15, and seconds are carried over.
    const Case cases[]
        = {{"08:00", "08:45:00"}, {"12:20:30", "13:05:30"}, {"23:30", "00:15:00"}, {"00:00", "00:45:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetLessonStart(d, 3, TimeText(QString::fromLatin1(c.start)));
        EXPECT_EQ(CompareTimeOfDay(d.LessonHours[3].Start, TimeText(QString::fromLatin1(c.start))), 0);
        // A stored 0.0 would read as an undefined hour, so midnight is kept as a nonzero value
        // that still compares equal to 00:00.
        EXPECT_NE(d.LessonHours[3].Start, 0.0);
        EXPECT_EQ(FormatTimeOfDay(d.LessonHours[3].End), QString::fromLatin1(c.end));
    }
    // A start of 00:00 set in the dialog is a defined hour; clearing undoes it.
    ProjectData midnight;
    SetLessonStart(midnight, 0, TimeText(QStringLiteral("00:00")));
    EXPECT_EQ(CountDefinedLessonHours(midnight), 1);
    EXPECT_EQ(LessonHourCountText(midnight), QStringLiteral("1"));
    ClearLessonHour(midnight, 0);
    EXPECT_EQ(CountDefinedLessonHours(midnight), 0);
    EXPECT_EQ(LessonHourCountText(midnight), QStringLiteral("Nie zdefiniowano"));
}

TEST(LessonHoursTest, TheReservedTimesStayAndNowyClearsEverything)
{
    ProjectData d;
    d.LessonHours[0].Reserved = {1.5, 2.5, 3.5, 4.5};
    SetLessonStart(d, 0, TimeText(QStringLiteral("08:00")));
    EXPECT_EQ(d.LessonHours[0].Reserved, (std::array<double, 4>{1.5, 2.5, 3.5, 4.5}));
    SetLessonStart(d, 29, TimeText(QStringLiteral("20:00")));
    // Only slots 0 and 29 are set, yet the count is 30: it is the position of the last defined
    // hour, gaps included.
    EXPECT_EQ(CountDefinedLessonHours(d), 30);
    ClearAllLessonHours(d);
    // Compares whole default entries, so clearing everything also resets the reserved times that
    // SetLessonStart kept.
    EXPECT_EQ(d.LessonHours, QList<Tgodzina>(LessonHourSlots));
}

TEST(LessonHoursTest, TheCheckMarksTheLastFaultyRow)
{
    struct Case {
        const char* what;
        QList<const char*> starts; // "" leaves the hour undefined
        // Zero-based row index, or -1 when the hours are in order.
        int error;
    };
    // Ends follow from the starts: 08:00 ends at 08:45, so a next start of 08:45 passes and 08:40
    // fails. In the midnight case 23:30 ends at 00:15, before its own start. With two faults, rows
    // 1 and 3 overlap their predecessors and 3 is returned.
    const Case cases[] = {
        {"sound hours", {"08:00", "08:55", "09:50"}, -1},
        {"touching hours", {"08:00", "08:45"}, -1},
        {"lesson 2 starts before lesson 1 ends", {"08:00", "08:40"}, 1},
        {"lesson 2 cleared between 1 and 3", {"08:00", "", "10:00"}, 1},
        {"a lesson that passes midnight", {"22:00", "23:30"}, 1},
        {"two faults: the last is marked", {"08:00", "08:30", "10:00", "10:10"}, 3},
        {"none defined", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectData d;
        for (int i = 0; i < c.starts.size(); ++i) {
            if (*c.starts[i])
                SetLessonStart(d, i, TimeText(QString::fromLatin1(c.starts[i])));
        }
        EXPECT_EQ(FindLessonHourError(d), c.error);
    }
    // An end typed before its start (hours read from a file) is faulty.
    ProjectData d = SchoolFixture().Hour("08:00", "08:45").Hour("09:00", "09:00").Build();
    EXPECT_EQ(FindLessonHourError(d), 1);
    EXPECT_FALSE(LessonHoursErrorText().isEmpty());
}

// The command around the dialog: the number of hours going from 6 to 8 and
// back keeps every lesson on its day and number.
TEST(LessonHoursTest, ChangingTheNumberOfHoursReshapesThePlan)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ProjectData d = SchoolFixture()
                        .FormPeriod()
                        .Subject("Matematyka")
                        .Cohort()
                        .Class("a")
                        .StandardHours(6)
                        .Lesson(test::PlanRowOf(1, 6, 6), 0, 1)
                        .Lesson(test::PlanRowOf(3, 2, 6), 0, 1)
                        .Build();
    const QString question = QStringLiteral("Zmiana godzin lekcyjnych");
    messages.AnswerYes(question);
    RunLessonHoursCommand(d, [](ProjectData& data) {
        // Slots are zero-based: 6 and 7 are the seventh and eighth hour, following the six
        // standard ones.
        SetLessonStart(data, 6, TimeText(QStringLiteral("13:30")));
        SetLessonStart(data, 7, TimeText(QStringLiteral("14:25")));
        return FindLessonHourError(data) < 0;
    });
    EXPECT_EQ(d.LessonHourCount, 8);
    // Seven days of eight hours each.
    ASSERT_EQ(d.Plan.size(), 7 * 8);
    // The row index depends on the hours per day, so it is worked out again with 8. The value 2 is
    // Matematyka, index 1, stored one higher.
    EXPECT_EQ(d.Plan[test::PlanRowOf(1, 6, 8)][0].Weeks[1].Subject, 2);
    EXPECT_EQ(d.Plan[test::PlanRowOf(3, 2, 8)][0].Weeks[1].Subject, 2);
    // The added seventh hour starts out empty.
    EXPECT_EQ(d.Plan[test::PlanRowOf(1, 7, 8)][0].Weeks[1].Subject, 0);

    // Cancelled: the hours come back exactly.
    const QList<Tgodzina> before = d.LessonHours;
    messages.AnswerYes(question);
    RunLessonHoursCommand(d, [](ProjectData& data) {
        ClearLessonHour(data, 7);
        ClearLessonHour(data, 6);
        // False stands for a cancelled dialog. Both hours are already cleared in the project by
        // then, so the command has to put them back.
        return false;
    });
    EXPECT_EQ(d.LessonHours, before);
    EXPECT_EQ(d.Plan.size(), 7 * 8);

    messages.AnswerYes(question);
    // The same edit, now accepted. The two hours removed hold no lessons, and the lessons in hours
    // 6 and 2 must survive the shrinking.
    RunLessonHoursCommand(d, [](ProjectData& data) {
        ClearLessonHour(data, 7);
        ClearLessonHour(data, 6);
        return true;
    });
    EXPECT_EQ(d.LessonHourCount, 6);
    ASSERT_EQ(d.Plan.size(), 7 * 6);
    EXPECT_EQ(d.Plan[test::PlanRowOf(1, 6, 6)][0].Weeks[1].Subject, 2);
    EXPECT_EQ(d.Plan[test::PlanRowOf(3, 2, 6)][0].Weeks[1].Subject, 2);
}

} // namespace
} // namespace quib
