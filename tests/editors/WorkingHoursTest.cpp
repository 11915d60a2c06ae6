/*
 * Checks the working-hours arithmetic and mode rules without a window: times held as fractions of
 * a day, the one-line summary, and the form that is opened from a teacher, changed and written
 * back. The form is a plain value with public fields, so a case can open a fresh one, apply one
 * act and read the result. Days use slots 2 to 8, while slot 1 of a teacher's time arrays holds
 * the Monday-Friday range. The summary prints that range, and a day that gets ticked takes its
 * times from it.
 */
#include "editors/WorkingHours.h"

#include "editors/Teachers.h"
#include "school/TimeOfDay.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// The result is a fraction of a day: 12:00 is 0.5 and a millisecond is 1 / 86400000. Whole days
// can be added in front without changing the clock time, which some cases below do.
double T(int h, int m, int s = 0) { return TimeOfDayValue(h, m, s); }

// Days of the form: 2 Monday .. 8 Sunday.
constexpr int Mon = 2, Tue = 3, Wed = 4, Fri = 6, Sat = 7, Sun = 8;

// Saturday and Sunday must be unticked and back at 0.0, so times left over from a day that was
// ticked earlier fail here.
void ExpectNormalWeek(const WorkHoursForm& form, double start, double end)
{
    EXPECT_TRUE(form.Normal);
    for (int day = Mon; day <= Sun; ++day) {
        SCOPED_TRACE(day);
        const bool weekday = day <= Fri;
        EXPECT_EQ(form.Ticked[day], weekday);
        EXPECT_EQ(TimeOfDaySeconds(form.Start[day]), TimeOfDaySeconds(weekday ? start : 0.0));
        EXPECT_EQ(TimeOfDaySeconds(form.End[day]), TimeOfDaySeconds(weekday ? end : 0.0));
    }
}

// A teacher in per-day mode working Monday and Wednesday 09:00-12:00.
Tnauczyciel PerDayTeacher()
{
    // NewTeacher has put 8:00-16:00 into slot 1. The loop below starts at 2, so that range
    // survives in per-day mode, and ticking a day or copying the range later relies on it.
    Tnauczyciel t = NewTeacher(2, QStringLiteral("Jan"), QStringLiteral("Kos"));
    t.NormalHours = 0;
    for (int day = Mon; day <= Sun; ++day) {
        const bool works = day == Mon || day == Wed;
        t.WorksOnDay[day] = works ? 1 : 0;
        t.StartTime[day] = works ? T(9, 0) : 0.0;
        t.EndTime[day] = works ? T(12, 0) : 0.0;
    }
    return t;
}

} // namespace

// T(8, 0) less 0.4 ms is 07:59:59.9996. Rounding to a millisecond first gives 08:00 and 480, where
// cutting at once would give 479. Seconds are cut afterwards, so 23:59:59 gives 23 * 60 + 59 =
// 1439.
TEST(TimeToMinutes, RoundsToMillisecondsThenDropsSecondsAndTheDay)
{
    const struct {
        const char* what;
        double time;
        int minutes;
    } cases[] = {
        {"08:00", T(8, 0), 480},
        {"seconds dropped", T(8, 0, 59), 480},
        {"a hair below 08:00 rounds to it first", T(8, 0) - 0.4 / 86400000.0, 480},
        {"the whole-day part is ignored", 37000.0 + T(12, 30), 750},
        {"midnight", 0.0, 0},
        {"23:59:59", T(23, 59, 59), 1439},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeToMinutes(c.time), c.minutes) << c.what;
}

TEST(WorkHoursSummary, NormalRangeWithoutLeadingZeroOrOtherHours)
{
    Tnauczyciel t = NewTeacher(0, QStringLiteral("Jan"), QStringLiteral("Kos"));
    EXPECT_EQ(WorkHoursSummary(t), QStringLiteral("Normalne godziny pracy 8:00-16:00"));
    t.StartTime[1] = T(0, 30);
    // Two whole days and 40 seconds are added, and neither may show: the text still ends in 9:15.
    t.EndTime[1] = 2.0 + T(9, 15, 40);
    EXPECT_EQ(WorkHoursSummary(t), QStringLiteral("Normalne godziny pracy 0:30-9:15"));
    // The flag alone switches the text; the range in slot 1 is still there.
    t.NormalHours = 0;
    EXPECT_EQ(WorkHoursSummary(t), QStringLiteral("Inne godziny pracy."));
}

TEST(WorkHoursForm, NewTeacherConfirmedGivesMondayToFridayEightToFour)
{
    const Tnauczyciel fresh = NewTeacher(0, QStringLiteral("Jan"), QStringLiteral("Kos"));
    const WorkHoursForm form = WorkHoursForm::Open(fresh);
    ExpectNormalWeek(form, T(8, 0), T(16, 0));
    EXPECT_EQ(form.TotalMinutes(), 40 * 60);
    EXPECT_EQ(form.TotalText(), QStringLiteral("40 godz. 0 min."));

    Tnauczyciel t = fresh;
    form.WriteTo(t);
    EXPECT_EQ(t.NormalHours, 1);
    for (int day = Mon; day <= Sun; ++day) {
        EXPECT_EQ(t.WorksOnDay[day], day <= Fri ? 1 : 0) << day;
        // The doubles are compared exactly, so the written time must equal what T computes to the
        // last bit.
        EXPECT_EQ(t.StartTime[day], day <= Fri ? T(8, 0) : 0.0) << day;
    }
    EXPECT_EQ(t.WorksOnDay[1], 0) << "slot 1 has no tick";
    EXPECT_EQ(WorkHoursSummary(t), QStringLiteral("Normalne godziny pracy 8:00-16:00"));
}

TEST(WorkHoursForm, PerDayTeacherOpensWithItsOwnDays)
{
    const WorkHoursForm form = WorkHoursForm::Open(PerDayTeacher());
    EXPECT_FALSE(form.Normal);
    EXPECT_TRUE(form.Ticked[Mon]);
    EXPECT_FALSE(form.Ticked[Tue]);
    EXPECT_EQ(form.Start[Wed], T(9, 0));
    EXPECT_EQ(form.TotalText(), QStringLiteral("6 godz. 0 min."));
}

TEST(WorkHoursForm, ModeSwitches)
{
    // Each case starts from PerDayTeacher, with a total of 2 * 3 h = 360 minutes and the range
    // 8:00-16:00. The lambdas must capture nothing, or they would not convert to these function
    // pointers.
    struct Case {
        const char* what;
        void (*act)(WorkHoursForm&);
        void (*check)(const WorkHoursForm&);
    };
    const Case cases[] = {
        {"a new Monday-Friday start in per-day mode returns to normal mode",
         [](WorkHoursForm& f) { f.SetNormalTime(true, T(7, 30)); },
         [](const WorkHoursForm& f) {
             // The end stays at 16:00, so a day has 8 h 30 min and five of them 42 h 30 min.
             ExpectNormalWeek(f, T(7, 30), T(16, 0));
             EXPECT_EQ(f.TotalText(), QStringLiteral("42 godz. 30 min."));
         }},
        {"\"Powiel\" copies the range to Monday-Friday",
         [](WorkHoursForm& f) { f.ApplyNormalRange(); },
         [](const WorkHoursForm& f) { ExpectNormalWeek(f, T(8, 0), T(16, 0)); }},
        {"ticking Saturday fills it with the range and adds it",
         [](WorkHoursForm& f) { f.ClickDay(Sat, true); },
         [](const WorkHoursForm& f) {
             EXPECT_FALSE(f.Normal);
             EXPECT_EQ(f.Start[Sat], T(8, 0));
             EXPECT_EQ(f.End[Sat], T(16, 0));
             EXPECT_EQ(f.TotalMinutes(), 6 * 60 + 8 * 60);
         }},
        {"unticking Wednesday sets it to midnight and drops it from the total",
         [](WorkHoursForm& f) { f.ClickDay(Wed, false); },
         [](const WorkHoursForm& f) {
             EXPECT_FALSE(f.Ticked[Wed]);
             EXPECT_EQ(f.Start[Wed], 0.0);
             EXPECT_EQ(f.End[Wed], 0.0);
             EXPECT_EQ(f.TotalMinutes(), 3 * 60);
         }},
        {"changing unticked Tuesday's end ticks it with the range, not the typed time",
         [](WorkHoursForm& f) { f.SetDayTime(Tue, false, T(11, 0)); },
         [](const WorkHoursForm& f) {
             EXPECT_FALSE(f.Normal);
             EXPECT_TRUE(f.Ticked[Tue]);
             EXPECT_EQ(f.Start[Tue], T(8, 0));
             EXPECT_EQ(f.End[Tue], T(16, 0));
         }},
        {"changing ticked Monday's end keeps the typed time",
         [](WorkHoursForm& f) { f.SetDayTime(Mon, false, T(13, 15)); },
         [](const WorkHoursForm& f) {
             EXPECT_EQ(f.End[Mon], T(13, 15));
             // Monday is now 9:00-13:15, or 4 h 15 min, and Wednesday adds its 3 h.
             EXPECT_EQ(f.TotalText(), QStringLiteral("7 godz. 15 min."));
         }},
        {"16:00 to 08:00 counts the eight hours between them",
         [](WorkHoursForm& f) {
             // After this call Monday runs from 16:00 to 12:00. The form must let that stand,
             // because moving the start back would spoil the 480 minutes expected after the next
             // call.
             f.SetDayTime(Mon, true, T(16, 0));
             f.SetDayTime(Mon, false, T(8, 0));
             // With Wednesday off, the total is Monday's time alone.
             f.ClickDay(Wed, false);
         },
         [](const WorkHoursForm& f) { EXPECT_EQ(f.TotalMinutes(), 480); }},
        {"08:00:00 to 08:00:59 counts no minute",
         [](WorkHoursForm& f) {
             f.SetDayTime(Mon, true, T(8, 0));
             f.SetDayTime(Mon, false, T(8, 0, 59));
             f.ClickDay(Wed, false);
         },
         [](const WorkHoursForm& f) { EXPECT_EQ(f.TotalMinutes(), 0); }},
        {"a whole-day part on one time does not count",
         [](WorkHoursForm& f) {
             // Monday starts at 9:00, so three days plus 10:00 must count as one hour.
             f.SetDayTime(Mon, false, 3.0 + T(10, 0));
             f.ClickDay(Wed, false);
         },
         [](const WorkHoursForm& f) { EXPECT_EQ(f.TotalMinutes(), 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkHoursForm form = WorkHoursForm::Open(PerDayTeacher());
        c.act(form);
        c.check(form);
    }
}
