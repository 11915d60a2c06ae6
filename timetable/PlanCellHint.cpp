/*
 * Puts the plan data into the Polish texts shown around the timetable grid, reading the project
 * without changing it. Grid row 0 stands for the column headers, so a lesson row is looked up one
 * lower in the plan, and cell texts follow the week now shown. The hint is gathered as a list of
 * lines and joined at the end. The status is built in two steps: BuildPlanStatus finds the cell
 * and works out the drag, then FillSlotStatus words a single slot, which lets a caller with its
 * own slot use the second step alone.
 */
#include "timetable/PlanCellHint.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include <QStringList>

#include <algorithm>

namespace quib {
namespace {

using plan::CellAt;
using plan::ClassAt;
using plan::IsElectiveColumn;
using plan::RoomOf;
using plan::ShownSlot;
using plan::SubjectOf;

// A rotation outside 1 to 4 gives an empty text, which the hint then leaves out.
QString RotationLine(qint32 rotation)
{
    switch (rotation) {
    case 1: return QStringLiteral("Raz na tydzień (1)");
    case 2: return QStringLiteral("Raz na dwatygodnie (2)");
    case 3: return QStringLiteral("Raz na trzytygodnie (3)");
    case 4: return QStringLiteral("Raz na czterytygodnie (4)");
    default: return {};
    }
}

} // namespace

QString BuildPlanCellHint(const ProjectData& d, int column, int gridRow)
{
    if (column < 0 || gridRow < 0 || column >= d.PlanColumns.size())
        return {};
    const Tkolumna& col = d.PlanColumns[column];
    const Tklasa* k = ClassAt(d, col.Cohort, col.ClassIndex);
    // Without its class a column gets no hint at all, so the code below can use k unchecked.
    if (!k)
        return {};
    // A null cell is normal for the header row; for a lesson row it means the plan has no such
    // cell, and the hint stays empty.
    const Tkomorka* cell = gridRow >= 1 ? CellAt(d, gridRow - 1, column) : nullptr;
    if (gridRow >= 1 && !cell)
        return {};
    const int shown = ShownSlot(d);
    const bool shownLesson = cell && cell->Weeks[shown].HasLesson();
    QStringList lines;

    // An elective group describes itself in the same words on its header and on its lessons. An
    // empty cell adds nothing here but can still get the error lines further down.
    if (IsElectiveColumn(d, column)) {
        if (gridRow == 0 || shownLesson) {
            lines << QStringLiteral("Fakultet grupowy dla klas ") + CohortOrdinal(col.Cohort);
            lines << QStringLiteral("Nazwa ") + k->Symbol.str() + QStringLiteral(" kl.") + QString::number(col.Cohort);
            // The first profile is a subject number counted from 1, so 0 finds no subject and
            // gives the "not defined" line.
            const Tprzedmiot* subject = SubjectOf(d, k->Profiles[0]);
            lines << (subject ? QStringLiteral("Profil: ") + subject->ShortName.str()
                              : QStringLiteral("Profil fakultetu nie został zdefiniowany"));
            QStringList members;
            // For an elective group the curriculum entries are codes of member classes and Hours
            // holds their pupil counts; for an ordinary class the same arrays hold subjects and
            // lesson counts.
            const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
            for (int i = 0; i < count; ++i) {
                const qint32 code = k->Curriculum[i];
                if (code < 1)
                    continue;
                const MemberClass m = DecodeMemberCode(code);
                const Tklasa* member = ClassAt(d, m.Cohort, m.ClassIndex);
                if (!member)
                    continue;
                members << QString::number(m.Cohort) + member->Symbol.str() + QStringLiteral(" Ilość uczniów:")
                        + QString::number(k->Hours[i]);
            }
            // The heading waits until the members are known, so a group whose codes all fail to
            // resolve shows no empty list.
            if (!members.isEmpty()) {
                lines << QString() << QStringLiteral("Lista zapisanych klas:");
                lines << members;
            }
        }
    } else if (gridRow >= 1) {
        if (shownLesson) {
            const Tlekcja& slot = cell->Weeks[shown];
            const Tprzedmiot* subject = SubjectOf(d, slot.Subject);
            // A subject number that finds nothing still adds a line, empty or with just the
            // elective suffix, so teacher and room keep their places.
            lines << (subject ? subject->ShortName.str() : QString())
                    + (slot.IsElective != 0 ? QStringLiteral(" - fakultet") : QString());
            const QString teacher = TeacherDisplayName(d, slot.Teacher);
            lines << (teacher.isEmpty() ? QStringLiteral("Bez nauczyciela") : QStringLiteral("Nauczyciel ") + teacher);
            const Tsala* room = RoomOf(d, slot.Room);
            lines << (room ? QStringLiteral("Sala ") + room->Symbol.str() : QStringLiteral("Bez sali"));
        }
    } else {
        lines << QStringLiteral("Klasa ") + QString::number(col.Cohort) + k->Symbol.str();
        const QString tutor = TeacherDisplayName(d, k->FormTutor);
        lines << (tutor.isEmpty() ? QStringLiteral("Wychowawca klasy nie został wybrany.")
                                  : QStringLiteral("Wychowawca: ") + tutor);
        const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
        if (count > 0) {
            lines << QString() << QStringLiteral("Przedmioty");
            for (int i = 0; i < count; ++i) {
                // Curriculum entries count subjects from 0 while SubjectOf counts from 1: entry 4
                // is looked up as number 5, which is Subjects[4]. Lesson slots and profiles
                // already count from 1 and are passed unchanged.
                const Tprzedmiot* subject = SubjectOf(d, k->Curriculum[i] + 1);
                lines << QLatin1Char(' ') + (subject ? subject->ShortName.str() : QString()) + QLatin1Char(' ')
                        + QString::number(k->Hours[i]) + QLatin1Char('x');
            }
        } else {
            lines << QStringLiteral("Dla klasy nie przypisano przedmiotów.")
                  << QStringLiteral("(Można to uczynić w liście klas, wybierając opcję ustal przedmioty)");
        }
    }

    // Rotation is told from the first week's slot, whichever week is shown, so a cell with a
    // lesson in a later week alone gets no rotation line.
    if (cell && cell->Weeks[1].HasLesson()) {
        const QString rotation = RotationLine(cell->Rotation);
        if (!rotation.isEmpty())
            lines << rotation;
        if (cell->SplitState != 0)
            lines << QStringLiteral("Rozplanowano zamianę co tydzień");
    }
    // A lesson cell has its errors collected now, by grid row; a header relies on the count stored
    // with its column.
    if (gridRow >= 1) {
        const CellErrors errors = CollectCellErrors(d, gridRow, column);
        if (errors.UnassignedCount + errors.MismatchCount > 0)
            lines << QString() << QStringLiteral("Błędy:") + errors.Text;
    } else if (col.ErrorCount > 0) {
        lines << QString() << QStringLiteral("Kolumna zawiera błędy!");
    }
    // Empty entries in the list come out as blank lines, which set the sections apart.
    return lines.join(QLatin1Char('\r'));
}

// Items count from 0, one below the numbers RotationLine takes: item 1 and rotation 2 both mean
// two weeks.
QString RotationTitle(int item)
{
    switch (item) {
    case 0: return QStringLiteral("Tygodniowy rozkład zajęć - Plan Główny");
    case 1: return QStringLiteral("Dwutygodniowy rozkład zajęć - Plan zamienny");
    case 2: return QStringLiteral("Trzytygodniowy rozkład zajęć - Plan zamienny");
    case 3: return QStringLiteral("Czterotygodniowy rozkład zajęć - Plan zamienny");
    default: return {};
    }
}

QString WeekSelectorItem(int item)
{
    switch (item) {
    case 0: return QStringLiteral("Tygodniowo");
    case 1: return QStringLiteral("Co dwa tygodnie");
    case 2: return QStringLiteral("Co trzy tygodnie");
    case 3: return QStringLiteral("Co cztery tygodnie");
    default: return {};
    }
}

PlanStatusTexts BuildPlanStatus(const ProjectData& d, const PlanEditState& state, int column, int gridRow)
{
    PlanStatusTexts t;
    const Tkomorka* cell = gridRow >= 1 ? CellAt(d, gridRow - 1, column) : nullptr;
    // CellAt checks the column against the plan row's own length, so the column list needs its own
    // check before it is indexed below.
    if (!cell || column >= d.PlanColumns.size())
        return t;
    t.InPlan = true;
    // A block being selected or moved takes over the bar: InPlan is set, but day, subject and
    // class stay empty.
    if (state.BlockState != BlockNone) {
        t.Label25 = state.BlockState == BlockMoving ? QStringLiteral("Przenieś grupę komórek")
                                          : QStringLiteral("Zaznaczono grupę komórek");
        return t;
    }
    const Tkolumna& col = d.PlanColumns[column];
    const Tklasa* k = ClassAt(d, col.Cohort, col.ClassIndex);
    const QString symbol = k ? k->Symbol.str() : QString();
    const QList<PlanRowLabel> labels = PlanRowLabels(d);
    // The fallback of 12 also keeps the division below from dividing by zero. With 12 hours a day,
    // grid row 15 gives (15 - 1) / 12 = 1, the second day.
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 12;
    t.Label30 = DayName((gridRow - 1) / perDay) + QStringLiteral("  lekcja ")
        + (gridRow - 1 < labels.size() ? labels[gridRow - 1].Lesson : QString());

    SlotStatusDrag drag;
    drag.Active = state.DraggingLesson == 1;
    drag.SourceColumn = column == state.DragSourceColumn;
    drag.SourceRow = gridRow == state.DragSourceRow;
    drag.Text = state.DragText;
    FillSlotStatus(d, cell->Weeks[ShownSlot(d)], col.Cohort, symbol, IsElectiveColumn(d, column), drag, t);
    return t;
}

// Fills in t without clearing it first, so fields it does not set, such as Label30, keep what the
// caller put there.
void FillSlotStatus(const ProjectData& d, const Tlekcja& slot, int cohort, const QString& symbol, bool elective,
                    const SlotStatusDrag& drag, PlanStatusTexts& t)
{
    const QString sideways = QStringLiteral("Wymianę przedmiotów/sal można wykonywać odpowiednio w pionie dla "
                                            "przedmiotów lub w poziomie dla sal.");
    if (!slot.HasLesson()) {
        t.Label25 = QStringLiteral("Klasa ") + QString::number(cohort) + symbol;
        if (drag.Active) {
            // The column is tested before the row, so the dragged lesson's own slot, which matches
            // both, reads as a move within the column.
            if (drag.SourceColumn)
                t.Status = QStringLiteral("Przenieś ") + drag.Text;
            else if (drag.SourceRow)
                t.Status = QStringLiteral("Zamiana numerów sal lekcyjnych");
            else
                t.Status = sideways;
        }
        return;
    }
    t.Label25 = QStringLiteral("Zaznaczono");
    const Tprzedmiot* subject = SubjectOf(d, slot.Subject);
    t.Label26 = subject ? subject->ShortName.str() : QString();
    QString detail;
    // A project without rooms says so, but a lesson without a room in a project that has some is
    // passed over in silence.
    if (d.Rooms.isEmpty())
        detail = QStringLiteral(". Brak ustalonych sal");
    else if (const Tsala* room = RoomOf(d, slot.Room))
        detail = QStringLiteral(" w sali ") + room->Symbol.str();
    const QString teacher = TeacherDisplayName(d, slot.Teacher);
    if (!teacher.isEmpty())
        detail += QStringLiteral(" nauczyciel ") + teacher;
    if (elective)
        t.Label27 = QStringLiteral(" - fakultet ") + symbol + QStringLiteral(" kl.") + QString::number(cohort) + detail;
    else
        t.Label27 = QStringLiteral("dla klasy ") + QString::number(cohort) + symbol + detail;
    // Over an occupied slot the drag is worded as a swap: of lessons within the column, of rooms
    // along the row.
    if (drag.Active) {
        if (drag.SourceColumn)
            t.Status = QStringLiteral("Zamień ") + t.Label26 + QStringLiteral(" z ") + drag.Text;
        else if (drag.SourceRow)
            t.Status = QStringLiteral("Zamiena sal dla ") + t.Label26 + QStringLiteral(" z ") + drag.Text;
        else
            t.Status = sideways;
    }
}

} // namespace quib
