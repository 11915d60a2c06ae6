/*
 * Turns the class timetable into a table of lessons per plan row and teacher, then answers from
 * that table what a teacher grid cell shows: its hint, its texts and its colours. BuildTeacherPlan
 * has to run first, and again after the plan changes, because the reading functions take the table
 * as it is. The table keeps only numbers for column, subject and room. Their names are looked up
 * in the project data at reading time, so those numbers are checked against the current lists
 * before use. Hint and paint find their lesson through the same lookup, which keeps them in
 * agreement about which cells are empty.
 */
#include "timetable/TeacherPlan.h"

#include "school/Messages.h"
#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"

#include <QStringList>

namespace quib {

namespace {

// The cohort number followed by the symbol, for a class and an elective
// group alike; empty for a column that names nothing.
QString ColumnClassText(const ProjectData& d, int column)
{
    // The class is looked up first, and the cohort is read from the same column only when there is
    // one.
    const Tklasa* k = plan::ColumnClass(d, column);
    return k ? QString::number(d.PlanColumns[column].Cohort) + k->Symbol.str() : QString();
}

} // namespace

// The list goes in as given, so the caller has to remove a trailing separator beforehand.
QString LessonsWithoutTeacherWarning(const QString& classes)
{
    return QStringLiteral(
               "Uwaga - Każda z klas powinna mieć przypisanego przynajmniej jednego nauczyciela, który prowadzi "
               "zajęcia w tej klasie. Jeżeli w tym momencie wydrukujesz Plan zajęć dla nauczycieli, okaże się że "
               "nie wszyscy nauczyciele tam się znajdują.  Oto wykaz klas, w których do zajęć nie przydzielono "
               "wszystkich nauczycieli: ")
        + classes + QLatin1Char('\r')
        + QStringLiteral("Jeśli chcesz uzyskać dodatkowe informacje naciśnij Sprawdź na zakładce Planu lekcji.");
}

TeacherPlanResult BuildTeacherPlan(const ProjectData& d, TeacherPlanTable& plan, bool warnWithoutTeacher)
{
    TeacherPlanResult result;
    const qsizetype teachers = d.Teachers.size();
    // Each row gets a cell for every teacher, also for those without lessons, so the grid can
    // index by teacher number less one.
    plan = TeacherPlanTable(d.Plan.size(), QList<Tkomorkanauczyciela>(teachers));
    QString& list = result.ClassesWithoutTeacher;
    const QString separator = QStringLiteral(", ");
    // Names are compared whole: "1a" is a class of its own after "11a".
    QStringList listed;

    // Weeks form the outer loop so that every week-1 lesson is entered before any later week's. A
    // teacher's single lesson in week 3 still lands in slot 1.
    for (int w = 1; w <= 4; ++w) {
        for (qsizetype j = 0; j < d.Plan.size(); ++j) {
            const PlanRow& row = d.Plan[j];
            for (qsizetype k = 0; k < row.size(); ++k) {
                const Tlekcja& s = row[k].Weeks[w];
                if (s.Subject <= 0)
                    continue;
                if (s.Teacher <= 0) {
                    // The separator goes in before it is known whether a new name follows. After
                    // "1a", another lesson of 1a leaves "1a, "; the endsWith test keeps the next
                    // one from doubling it, and the end of the build cuts off what is left over.
                    if (result.LessonsWithoutTeacherCount > 0 && !list.endsWith(separator))
                        list += separator;
                    ++result.LessonsWithoutTeacherCount;
                    const QString text = ColumnClassText(d, int(k));
                    if (!text.isEmpty() && !listed.contains(text)) {
                        listed.append(text);
                        list += text;
                    }
                    continue;
                }
                // A teacher the list no longer holds has no cell to go into.
                if (s.Teacher > teachers)
                    continue;
                Tkomorkanauczyciela& cell = plan[j][s.Teacher - 1];
                int l = 1;
                // Finds the first free slot. The bound is tested first because index 5 lies
                // outside the array.
                while (l <= 4 && cell.Weeks[l].Subject >= 1)
                    ++l;
                if (l > 4) {
                    ShowMessageOk(QString::fromUtf8(BadPlanMessage));
                    result.Complete = false;
                    return result;
                }
                Tlekcjanauczyciela& slot = cell.Weeks[l];
                // Stored one higher than the plan column, so readers subtract one again.
                slot.Column = qint32(k + 1);
                slot.Room = s.Room;
                slot.Subject = s.Subject;
                slot.IsElective = s.IsElective;
                // The first lesson brings the rotation of its class cell; each further one sets it
                // to the number of slots filled. A lesson from a two-week cell gives 2, and a
                // third lesson at that hour makes it 3.
                cell.Rotation = l > 1 ? l : row[k].Rotation;
            }
        }
    }

    if (warnWithoutTeacher) {
        if (list.endsWith(separator))
            list.chop(separator.size());
        // The count decides, not the list, since a lesson in a column that names no class is
        // counted but adds no name.
        if (result.LessonsWithoutTeacherCount > 0)
            ShowMessageOk(LessonsWithoutTeacherWarning(list));
    } else if (list.endsWith(separator)) {
        list.chop(separator.size());
    }
    return result;
}

// With 10 pixels per character, width 50 and suffix "...", "Ala" measures 40 with its blank and
// stays whole, while "Adam" measures exactly 50 and becomes "A...". When nothing fits, the suffix
// comes back alone, however wide it is.
QString FitTextWithEllipsis(const QString& text, const QString& suffix, int width,
                           const std::function<int(const QString&)>& measure)
{
    if (measure(text + QLatin1Char(' ')) < width)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && measure(cut + suffix) >= width)
        cut.chop(1);
    return cut + suffix;
}

namespace {


// The lesson of the shown week in teacher cell (column, row) of the grid,
// or none: a cell outside the table built last names nothing.
const Tlekcjanauczyciela* ShownTeacherLesson(const ProjectData& d, const TeacherPlanTable& plan, int column,
                                             int row)
{
    // Grid row 0 holds the names, hence the shift by one. The returned pointer points into the
    // table and must not be kept across a rebuild.
    if (row < 1 || row - 1 >= plan.size() || column < 0 || column >= plan[row - 1].size())
        return nullptr;
    const Tlekcjanauczyciela& lesson = plan[row - 1][column].Weeks[plan::ShownSlot(d)];
    return lesson.HasLesson() ? &lesson : nullptr;
}

// A name cell of a teacher the table was built for (a plan without rows
// still names every teacher).
bool HeaderInTable(const ProjectData& d, const TeacherPlanTable& plan, int column)
{
    // The teacher list may have changed length since the build, so the column must lie within
    // both.
    return column >= 0 && column < d.Teachers.size() && (plan.isEmpty() || column < plan.first().size());
}

} // namespace

bool TeacherCellHasLesson(const ProjectData& d, const TeacherPlanTable& plan, int column, int row)
{
    return ShownTeacherLesson(d, plan, column, row) != nullptr;
}

const Tlekcjanauczyciela* TeacherCellLesson(const ProjectData& d, const TeacherPlanTable& plan, int column, int row)
{
    return ShownTeacherLesson(d, plan, column, row);
}

void BuildTeacherCellHint(const ProjectData& d, const TeacherPlanTable& plan, int column, int row, QString& text)
{
    if (column == -1 || row == -1)
        return;
    if (row == 0) {
        text = HeaderInTable(d, plan, column) ? TeacherDisplayName(d, column + 1) : QString();
        return;
    }
    const Tlekcjanauczyciela* lesson = ShownTeacherLesson(d, plan, column, row);
    if (!lesson) {
        text.clear();
        return;
    }
    const int planColumn = lesson->Column - 1;
    const Tklasa* k = plan::ColumnClass(d, planColumn);
    const QString symbol = k ? k->Symbol.str() : QString();
    const QString cohort = planColumn >= 0 && planColumn < d.PlanColumns.size()
        ? QString::number(d.PlanColumns[planColumn].Cohort)
        : QString();
    // An elective group puts its symbol first, as in "Fakultet inf kl.1"; a class puts the cohort
    // first, as in "Klasa 1a".
    if (plan::IsElectiveColumn(d, planColumn))
        text = QStringLiteral("Fakultet ") + symbol + QStringLiteral(" kl.") + cohort;
    else
        text = QStringLiteral("Klasa ") + cohort + symbol;
    text += QLatin1Char('\r');
    // A lesson's subject is at least 1, so only the upper bound needs a test.
    if (lesson->Subject <= d.Subjects.size())
        text += d.Subjects[lesson->Subject - 1].ShortName.str();
    if (lesson->Room > 0 && lesson->Room <= d.Rooms.size())
        text += QLatin1Char('\r') + QStringLiteral("sala ") + d.Rooms[lesson->Room - 1].Symbol.str();
}

TeacherCellPaint BuildTeacherCellPaint(const ProjectData& d, const TeacherPlanTable& plan, int column, int row,
                                       bool selected, bool showRooms)
{
    TeacherCellPaint p;
    // The fallback keeps the division below from dividing by zero.
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 12;
    // With 12 hours a day, rows 1 to 12 give 0 and stay white, and rows 13 to 24 give 1 and turn
    // grey.
    if (row > 0 && ((row - 1) / perDay) % 2 == 1)
        p.Fill = QColor(243, 243, 243);
    if (row == 0) {
        p.Header = true;
        p.SilverTopLine = true;
        if (HeaderInTable(d, plan, column))
            p.HeaderText = TeacherDisplayName(d, column + 1);
        return p;
    }
    const Tlekcjanauczyciela* lesson = ShownTeacherLesson(d, plan, column, row);
    if (!lesson)
        return p;
    const int planColumn = lesson->Column - 1;
    const Tklasa* k = plan::ColumnClass(d, planColumn);
    const QString symbol = k ? k->Symbol.str() : QString();
    const QString cohort = planColumn >= 0 && planColumn < d.PlanColumns.size()
        ? QString::number(d.PlanColumns[planColumn].Cohort)
        : QString();
    const bool elective = plan::IsElectiveColumn(d, planColumn);
    p.HasLesson = true;
    p.ClassText = elective ? symbol + QStringLiteral(" kl.") + cohort : cohort + symbol;
    // Selection outranks the elective colour. An empty cell has already returned, so it gets no
    // box even when selected.
    p.Box = selected ? QColor(197, 255, 196) : elective ? QColor(223, 223, 204) : QColor(214, 214, 214);
    if (lesson->Subject <= d.Subjects.size())
        p.SubjectText = d.Subjects[lesson->Subject - 1].ShortName.str();
    if (showRooms && lesson->Room > 0 && lesson->Room <= d.Rooms.size())
        p.RoomText = QStringLiteral("s.") + d.Rooms[lesson->Room - 1].Symbol.str();
    return p;
}

} // namespace quib
