#include "timetable/TeacherPlan.h"

#include "school/Messages.h"

namespace quib {

namespace {

// The cohort number followed by the symbol, for a class and an elective
// group alike; empty for a column that names nothing.
QString ColumnClassText(const ProjectData& d, int column)
{
    if (column < 0 || column >= d.PlanColumns.size())
        return {};
    const Tkolumna& c = d.PlanColumns[column];
    if (c.Cohort < 1 || c.Cohort > d.Cohorts.size())
        return {};
    const auto& cohort = d.Cohorts[c.Cohort - 1];
    if (c.ClassIndex < 1 || c.ClassIndex > cohort.size())
        return {};
    return QString::number(c.Cohort) + cohort[c.ClassIndex - 1].Symbol.str();
}

} // namespace

QString LessonsWithoutTeacherWarning(const QString& classes)
{
    return QString::fromUtf8(
               "Uwaga - Każda z klas powinna mieć przypisanego przynajmniej jednego nauczyciela, który prowadzi "
               "zajęcia w tej klasie. Jeżeli w tym momencie wydrukujesz Plan zajęć dla nauczycieli, okaże się że "
               "nie wszyscy nauczyciele tam się znajdują.  Oto wykaz klas, w których do zajęć nie przydzielono "
               "wszystkich nauczycieli: ")
        + classes + QLatin1Char('\r')
        + QString::fromUtf8("Jeśli chcesz uzyskać dodatkowe informacje naciśnij Sprawdź na zakładce Planu lekcji.");
}

TeacherPlanResult BuildTeacherPlan(const ProjectData& d, TeacherPlanTable& plan, bool warnWithoutTeacher)
{
    TeacherPlanResult result;
    const qsizetype teachers = d.Teachers.size();
    plan = TeacherPlanTable(d.Plan.size(), QList<Tkomorkanauczyciela>(teachers));
    QString& list = result.ClassesWithoutTeacher;
    const QString separator = QStringLiteral(", ");

    for (int w = 1; w <= 4; ++w) {
        for (qsizetype j = 0; j < d.Plan.size(); ++j) {
            const PlanRow& row = d.Plan[j];
            for (qsizetype k = 0; k < row.size(); ++k) {
                const Tlekcja& s = row[k].Weeks[w];
                if (s.Subject <= 0)
                    continue;
                if (s.Teacher <= 0) {
                    if (result.LessonsWithoutTeacherCount > 0 && !list.endsWith(separator))
                        list += separator;
                    ++result.LessonsWithoutTeacherCount;
                    const QString text = ColumnClassText(d, int(k));
                    if (!list.contains(text))
                        list += text;
                    continue;
                }
                // A teacher the list no longer holds has no cell to go into.
                if (s.Teacher > teachers)
                    continue;
                Tkomorkanauczyciela& cell = plan[j][s.Teacher - 1];
                int l = 1;
                while (l <= 4 && cell.Weeks[l].Subject >= 1)
                    ++l;
                if (l > 4) {
                    ShowMessageOk(QString::fromUtf8(BadPlanMessage));
                    result.Complete = false;
                    return result;
                }
                Tlekcjanauczyciela& slot = cell.Weeks[l];
                slot.Column = qint32(k + 1);
                slot.Room = s.Room;
                slot.Subject = s.Subject;
                slot.IsElective = s.IsElective;
                cell.Rotation = l > 1 ? l : row[k].Rotation;
            }
        }
    }

    if (warnWithoutTeacher) {
        if (list.endsWith(separator))
            list.chop(separator.size());
        if (result.LessonsWithoutTeacherCount > 0)
            ShowMessageOk(LessonsWithoutTeacherWarning(list));
    } else if (list.endsWith(separator)) {
        list.chop(separator.size());
    }
    return result;
}

} // namespace quib
