/*
 * Checks times of day held as a double whose fraction is the part of the day gone by, so 0.5 is
 * noon. The same value is read as milliseconds, compared by whole seconds and formatted as text,
 * and whole days in front of the fraction must not matter. Many inputs are an exact time shifted
 * by a few milliseconds or less, to pin down the rounding.
 */
#include "school/TimeOfDay.h"

#include <gtest/gtest.h>

#include <limits>

namespace quib {
namespace {

// The divisor is 24 * 60 * 60 * 1000.
constexpr double Ms = 1.0 / 86400000.0; // one millisecond as a fraction of a day

struct MsCase {
    const char* name;
    double dateTime;
    qint64 ms;
};

TEST(TimeOfDay, MillisecondsOfTheDay)
{
    // For -1.25 the fraction 0.25 gives 0.25 * 86400000 = 21600000, which is 06:00 and not 18:00.
    // 13:55 is 835 minutes, or 50100000 ms. A value that rounds up to the full 86400000 wraps to
    // 0.
    const MsCase cases[] = {
        {"midnight", 0.0, 0},
        {"noon", 0.5, 43200000},
        {"whole-day part ignored", 45291.5, 43200000},
        {"negative: the fraction's absolute value", -1.25, 21600000},
        {"rounded to the nearest millisecond, up", TimeOfDayValue(13, 55) - 0.4 * Ms, 50100000},
        {"rounded to the nearest millisecond, down", TimeOfDayValue(13, 55) + 0.4 * Ms, 50100000},
        {"just short of a whole day is midnight", 1.0 - 0.2 * Ms, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinite", std::numeric_limits<double>::infinity(), 0},
    };
    for (const MsCase& c : cases)
        EXPECT_EQ(TimeOfDayMs(c.dateTime), c.ms) << c.name;
}

TEST(TimeOfDay, ComparesToTheSecondAfterRounding)
{
    const double ten = TimeOfDayValue(10, 0);
    EXPECT_EQ(CompareTimeOfDay(ten + 400 * Ms, ten), 0);
    EXPECT_EQ(CompareTimeOfDay(ten + 999 * Ms, ten), 0);     // fractions of a second do not count
    EXPECT_EQ(CompareTimeOfDay(ten - 0.3 * Ms, ten), 0);     // rounded to 10:00:00.000 first
    EXPECT_EQ(CompareTimeOfDay(ten - 600 * Ms, ten), -1);    // 09:59:59.400
    EXPECT_EQ(CompareTimeOfDay(TimeOfDayValue(10, 0, 1), ten), 1);
    EXPECT_EQ(CompareTimeOfDay(2.0 + ten, ten), 0);          // a dialog's whole-day part
    // Ten hours are 36000 seconds; cutting off the fraction without rounding to milliseconds first
    // would give 35999.
    EXPECT_EQ(TimeOfDaySeconds(ten - 0.3 * Ms), 36000);
}

TEST(TimeOfDay, FormatsHoursMinutesSeconds)
{
    EXPECT_EQ(FormatTimeOfDay(0.0), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatTimeOfDay(TimeOfDayValue(8, 5, 3)), QStringLiteral("08:05:03"));
    EXPECT_EQ(FormatTimeOfDay(TimeOfDayValue(23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_EQ(FormatTimeOfDay(45000.0 + TimeOfDayValue(13, 10)), QStringLiteral("13:10:00"));
    // Without the rounding this would read 13:59:59.
    EXPECT_EQ(FormatTimeOfDay(TimeOfDayValue(14, 0) - 0.3 * Ms), QStringLiteral("14:00:00"));
}

} // namespace
} // namespace quib
