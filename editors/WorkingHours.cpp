/*
 * Holds the arithmetic, the text and the editing rules of a teacher's working hours. Open copies a
 * record into a form, the edit methods change only that copy, and WriteTo puts mode, times and
 * ticks back together. An accepted edit ends in UpdateWeeklyTotal, so an unticked day holds 0.0 at
 * both ends. Mode follows the last edit: applying the Monday-Friday range sets Normal, touching a
 * single day clears it.
 */
#include "editors/WorkingHours.h"

#include "school/TimeOfDay.h"

#include <cstdlib>

namespace quib {

int TimeToMinutes(double time)
{
    return int(TimeOfDayMs(time) / 60000);
}

QString WorkHoursTimeText(double time)
{
    QString text = FormatTimeOfDay(time);
    text.chop(3);
    // Only one zero goes, so 08:00 becomes 8:00 while 00:30 keeps a digit for its hour.
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QString WorkHoursSummary(const Tnauczyciel& t)
{
    if (t.NormalHours == 0)
        return QStringLiteral("Inne godziny pracy.");
    return QStringLiteral("Normalne godziny pracy ") + WorkHoursTimeText(t.StartTime[1]) + QLatin1Char('-')
        + WorkHoursTimeText(t.EndTime[1]);
}

WorkHoursForm WorkHoursForm::Open(const Tnauczyciel& t)
{
    WorkHoursForm form;
    for (int slot = NormalSlot; slot <= LastDay; ++slot) {
        form.Start[slot] = t.StartTime[slot];
        form.End[slot] = t.EndTime[slot];
    }
    for (int day = FirstDay; day <= LastDay; ++day)
        form.Ticked[day] = t.WorksOnDay[day] != 0;
    form.Normal = t.NormalHours != 0;
    form.UpdateWeeklyTotal();
    // In normal mode the range overrides the day ticks and times just read from the record.
    if (form.Normal)
        form.ApplyNormalRange();
    return form;
}

void WorkHoursForm::WriteTo(Tnauczyciel& t) const
{
    t.NormalHours = Normal ? 1 : 0;
    for (int slot = NormalSlot; slot <= LastDay; ++slot) {
        t.StartTime[slot] = Start[slot];
        t.EndTime[slot] = End[slot];
    }
    for (int day = FirstDay; day <= LastDay; ++day)
        t.WorksOnDay[day] = Ticked[day] ? 1 : 0;
}

void WorkHoursForm::ApplyNormalRange()
{
    Normal = true;
    for (int day = FirstDay; day <= LastDay; ++day) {
        // Slots 2 to 6 are Monday to Friday; 7 and 8 are the weekend.
        const bool weekday = day <= 6;
        Ticked[day] = weekday;
        Start[day] = weekday ? Start[NormalSlot] : 0.0;
        End[day] = weekday ? End[NormalSlot] : 0.0;
    }
    UpdateWeeklyTotal();
}

void WorkHoursForm::SetNormalTime(bool start, double time)
{
    (start ? Start : End)[NormalSlot] = time;
    ApplyNormalRange();
}

void WorkHoursForm::ClickDay(int day, bool ticked)
{
    if (day < FirstDay || day > LastDay)
        return;
    Ticked[day] = ticked;
    if (ticked) {
        Start[day] = Start[NormalSlot];
        End[day] = End[NormalSlot];
    }
    UpdateWeeklyTotal();
    Normal = false;
}

void WorkHoursForm::SetDayTime(int day, bool start, double time)
{
    if (day < FirstDay || day > LastDay)
        return;
    (start ? Start : End)[day] = time;
    Normal = false;
    // ClickDay fills both ends of the day from the normal range, replacing the time stored above.
    if (!Ticked[day])
        ClickDay(day, true);
    UpdateWeeklyTotal();
}

// Keeps no sum, as TotalMinutes works it out on demand; this only restores the zeros of unticked
// days.
void WorkHoursForm::UpdateWeeklyTotal()
{
    for (int day = FirstDay; day <= LastDay; ++day) {
        if (!Ticked[day]) {
            Start[day] = 0.0;
            End[day] = 0.0;
        }
    }
}

int WorkHoursForm::TotalMinutes() const
{
    int total = 0;
    for (int day = FirstDay; day <= LastDay; ++day) {
        if (!Ticked[day])
            continue;
        // Times of day only: a whole-day part that the time fields may carry
        // must not count. An end before the start counts the gap between them.
        const qint64 gap = std::llabs(TimeOfDayMs(End[day]) - TimeOfDayMs(Start[day]));
        // Each day is cut to whole minutes before adding: 08:00:00 to 08:01:30 adds 1, and 22:00
        // to 06:00 adds 960.
        total += int(gap / 60000);
    }
    return total;
}

QString WorkHoursForm::TotalText() const
{
    const int total = TotalMinutes();
    return QString::number(total / 60) + QStringLiteral(" godz. ") + QString::number(total % 60)
        + QStringLiteral(" min.");
}

} // namespace quib
