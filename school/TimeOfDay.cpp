/*
 * Derives comparison and formatting from TimeOfDayMs, so times that compare equal also print the
 * same.
 */
#include "school/TimeOfDay.h"

#include <cmath>

namespace quib {

qint64 TimeOfDayMs(double dateTime)
{
    if (!std::isfinite(dateTime))
        return 0;
    // For -1.25 trunc gives -1, leaving 0.25, which is 06:00.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    // Rounding lifts a time stored just under 08:00:00 to 28800000 ms; cutting straight to seconds
    // would give 07:59:59.
    const qint64 ms = std::llround(fraction * double(MillisecondsPerDay));
    return ms >= MillisecondsPerDay ? ms - MillisecondsPerDay : ms;
}

int TimeOfDaySeconds(double dateTime) { return int(TimeOfDayMs(dateTime) / 1000); }

int CompareTimeOfDay(double a, double b)
{
    const int sa = TimeOfDaySeconds(a);
    const int sb = TimeOfDaySeconds(b);
    return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

QString FormatTimeOfDay(double dateTime)
{
    const int s = TimeOfDaySeconds(dateTime);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

double TimeOfDayValue(int hours, int minutes, int seconds)
{
    // 08:30 gives 30600 / 86400; the parts are not range-checked.
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

} // namespace quib
