#pragma once
// A teacher's proposed working hours: one Monday-Friday range ("Normalnie
// godziny pracy") or a range per ticked weekday ("Inne godziny pracy"). The
// working-hours dialog edits a WorkHoursForm and writes it back on Ok; the
// teachers page shows the summary line.

#include "school/Records.h"

#include <QString>

#include <array>

namespace quib {

// Hours × 60 + minutes of a time of day; seconds and milliseconds are
// dropped after rounding the date-time to whole milliseconds, so a time
// stored as 07:59:59.9999 counts as 08:00.
int TimeToMinutes(double time);

// "8:00" for 08:00:00, "0:30" for 00:30:00, "16:00" for 16:00:00.
QString WorkHoursTimeText(double time);

// The card's summary line: "Normalne godziny pracy 8:00-16:00" in normal
// mode, "Inne godziny pracy." otherwise.
QString WorkHoursSummary(const Tnauczyciel& t);

// The state of the open working-hours dialog. Slot 1 is the Monday-Friday
// range, slots 2..8 Monday..Sunday, as in the record.
struct WorkHoursForm {
    static constexpr int NormalSlot = 1;
    static constexpr int FirstDay = 2; // Monday
    static constexpr int LastDay = 8;  // Sunday

    bool Normal = true;
    std::array<double, 9> Start{};
    std::array<double, 9> End{};
    std::array<bool, 9> Ticked{}; // [2..8]

    // The dialog as it opens on a teacher: ticks, times and mode from the
    // record, the total refreshed, and in normal mode the range applied.
    static WorkHoursForm Open(const Tnauczyciel& t);
    // Ok: mode, every range and every tick into the record.
    void WriteTo(Tnauczyciel& t) const;

    // A change of either Monday-Friday time, "Normalnie godziny pracy" or
    // "Powiel": Monday-Friday ticked with the range, the weekend unticked at
    // 00:00:00, normal mode.
    void ApplyNormalRange();
    void SetNormalTime(bool start, double time);
    // A click on a day's box that leaves it `ticked`: a newly ticked day takes
    // the Monday-Friday range; either way per-day mode.
    void ClickDay(int day, bool ticked);
    // A change of a day's time: per-day mode and the day ticked; a day that
    // was not ticked takes the Monday-Friday range in place of the typed time.
    void SetDayTime(int day, bool start, double time);
    // Unticked days to 00:00:00.
    void UpdateWeeklyTotal();

    // Sum over the ticked days of the minutes between start and end, taken
    // without sign.
    int TotalMinutes() const;
    // "40 godz. 0 min."
    QString TotalText() const;
};

} // namespace quib
