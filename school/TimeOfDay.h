#pragma once
// Times of day held in date-time doubles (days since 30 December 1899, the
// fraction being the time of day). Every comparison of lesson and working
// hours goes through these, so they agree everywhere: the fraction is first
// rounded to whole milliseconds, then compared to the second.

#include <QString>

#include <cstdint>

namespace quib {

inline constexpr qint64 MillisecondsPerDay = 86400000;

// The time of day in whole milliseconds, 0 .. MillisecondsPerDay - 1. The
// whole-day part is ignored; for a negative date-time the fraction's absolute
// value is the time (a date before 1899 still carries its time after the
// point). A fraction that rounds up to a whole day is midnight. A value that
// is not a finite number reads as midnight.
qint64 TimeOfDayMs(double dateTime);

// The time of day in whole seconds (milliseconds dropped).
int TimeOfDaySeconds(double dateTime);

// -1, 0 or 1 as the time of day of a is earlier than, equal to or later than
// that of b, to the second.
int CompareTimeOfDay(double a, double b);

// "hh:mm:ss", two digits each.
QString FormatTimeOfDay(double dateTime);

// A time of day as a date-time double: the fraction of a day.
double TimeOfDayValue(int hours, int minutes, int seconds = 0);

} // namespace quib
