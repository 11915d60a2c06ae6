/*
 * Derives the timetable grid from the school data and edits its rows when the number of lesson
 * hours changes. Plan rows run day after day, HoursPerDay to a day, so a row's index alone tells
 * its day and lesson. The lesson-hours command edits rows first and reshapes last: the edits put
 * every kept lesson at its new index, and the reshape then only trims or pads the end. Row numbers
 * passed to the row edits count from 1, while indexes into Plan count from 0.
 */
#include "timetable/PlanModel.h"

#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanAccess.h"

namespace quib {

void ReshapePlan(ProjectData& d)
{
    // With no lesson hours the grid still gets 12 rows a day, while LessonHourCount itself stays
    // 0.
    d.HoursPerDay = d.LessonHourCount > 0 ? d.LessonHourCount : 12;

    qsizetype columns = 0;
    for (const auto& cohort : d.Cohorts)
        columns += cohort.size();

    // Cells keep their row and column; what lies beyond the new size goes.
    d.Plan.resize(qsizetype(PlanDayCount) * d.HoursPerDay);
    for (PlanRow& row : d.Plan)
        row.resize(columns);

    d.PlanColumns.clear();
    d.PlanColumns.reserve(columns);
    // Two passes put all class columns before all elective ones. Cohort 1 with class a and an
    // elective group, then cohort 2 with class a, gives 1a, 2a, elective, and ClassColumnCount 2.
    for (int electives = 0; electives <= 1; ++electives) {
        for (qsizetype n = 0; n < d.Cohorts.size(); ++n) {
            const auto& cohort = d.Cohorts[n];
            for (qsizetype k = 0; k < cohort.size(); ++k) {
                if ((cohort[k].IsElectiveGroup != 0) != (electives != 0))
                    continue;
                Tkolumna column;
                column.Cohort = qint32(n + 1);
                column.ClassIndex = qint32(k + 1);
                column.IsElective = quint8(electives);
                d.PlanColumns.append(column);
            }
        }
        if (electives == 0)
            d.ClassColumnCount = qint32(d.PlanColumns.size());
    }
}

QString PlanColumnHeader(const ProjectData& d, int column)
{
    const Tklasa* k = plan::ColumnClass(d, column);
    if (!k)
        return {};
    const qint32 cohort = d.PlanColumns[column].Cohort;
    if (k->IsElectiveGroup != 0)
        return k->Symbol.str() + QStringLiteral(" kl.") + QString::number(cohort);
    return QString::number(cohort) + k->Symbol.str();
}

QList<PlanRowLabel> PlanRowLabels(const ProjectData& d)
{
    QList<PlanRowLabel> labels;
    labels.reserve(d.Plan.size());
    // Keeps the division and remainder below from dividing by zero.
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 1;
    for (qsizetype r = 0; r < d.Plan.size(); ++r) {
        // With 8 hours a day, r = 9 gives lesson 2 of day 1.
        const int lesson = int(r % perDay) + 1;
        const int day = int(r / perDay);
        // Rows may outnumber the hours, as with the 12-row fallback; those get a default Tgodzina.
        const Tgodzina hour = lesson <= d.LessonHours.size() ? d.LessonHours[lesson - 1] : Tgodzina{};
        PlanRowLabel label;
        label.Day = QString::number(day);
        label.Lesson = QString::number(lesson) + QStringLiteral(". ") + FormatTimeOfDay(hour.Start).left(5)
            + QLatin1Char('-') + FormatTimeOfDay(hour.End).left(5);
        labels.append(label);
    }
    return labels;
}

void InsertPlanRow(ProjectData& d, int row)
{
    if (d.Plan.isEmpty() || row < 1 || row > d.Plan.size() + 1)
        return;
    // The new row copies the first row's width, so the plan stays rectangular.
    d.Plan.insert(row - 1, PlanRow(d.Plan.first().size()));
}

void DeletePlanRow(ProjectData& d, int row)
{
    if (row < 1 || row > d.Plan.size())
        return;
    d.Plan.removeAt(row - 1);
}

void ClearWholePlan(ProjectData& d)
{
    for (PlanRow& row : d.Plan) {
        for (Tkomorka& cell : row) {
            for (int w = 1; w <= 4; ++w) {
                Tlekcja& slot = cell.Weeks[w];
                slot.Room = 0;
                slot.Subject = 0;
                slot.Teacher = 0;
                slot.IsElective = 0;
            }
            cell.Rotation = 0;
            cell.SplitState = 0;
        }
    }
}

bool ClearWholePlanCommand(ProjectData& d)
{
    if (AskYesNo(QStringLiteral("Czy na pewno wyczyścić bezpowrotnie cały plan lekcji?")) != AnswerFirst)
        return false;
    ClearWholePlan(d);
    return true;
}

void ApplyLessonHourCountChange(ProjectData& d, int oldCount, int newCount)
{
    // Days are handled in ascending order, so earlier ones already have newCount rows. Going from
    // 2 to 4 opens rows 3 and 4, then 7 and 8; going from 4 to 2 deletes row 3 twice, then row 5
    // twice. Equal counts change nothing.
    if (oldCount < newCount) {
        for (int day = 0; day < PlanDayCount; ++day)
            for (int i = 0; i < newCount - oldCount; ++i)
                InsertPlanRow(d, day * newCount + oldCount + 1);
    } else {
        for (int day = 0; day < PlanDayCount; ++day)
            for (int i = 0; i < oldCount - newCount; ++i)
                DeletePlanRow(d, (day + 1) * newCount + 1);
    }
}

void FinishLessonHoursCommand(ProjectData& d, bool accepted, const QList<Tgodzina>& savedHours)
{
    // LessonHourCount still holds the old count here, so it must not be updated before this call.
    if (accepted)
        ApplyLessonHourCountChange(d, d.LessonHourCount, CountDefinedLessonHours(d));
    else
        d.LessonHours = savedHours;

    // Counted after the branch, since a cancelled dialog has just had its hours put back.
    const int defined = CountDefinedLessonHours(d);
    if (defined == 0)
        ShowMessageOk(QStringLiteral(
            "Godziny lekcyjne nie zostały zdefiniowane. Projektowanie planu lekcji bez wcześniejszego ustalenia "
            "godzin lekcyjnych jest niewskazane, ponieważ cały plan zostanie wymazany podczas ponownego ich "
            "ustawiania."));
    d.LessonHourCount = defined;
    ReshapePlan(d);
}

bool RunLessonHoursCommand(ProjectData& d, const LessonHoursDialog& dialog)
{
    if (CountDefinedLessonHours(d) != 0
        && AskYesNo(QStringLiteral("Zmiana godzin lekcyjnych może spowodować wyczyszczenie planu lekcji, zwłaszcza "
                                   "wtedy kiedy ich liczba będzie inna od poprzednio wprowadzonej liczby godzin.")
                    + QLatin1Char('\r') + QStringLiteral("Czy chcesz kontynuować?"))
            != AnswerFirst)
        return false;
    const QList<Tgodzina> saved = d.LessonHours;
    // An empty dialog function counts as cancelled. Even then the plan is reshaped and the result
    // is true.
    const bool accepted = dialog ? dialog(d) : false;
    FinishLessonHoursCommand(d, accepted, saved);
    return true;
}

} // namespace quib
