/*
 * Keeps the curriculum dialog's work in a draft with one row per subject, where row number and
 * subject index are the same. Opening spreads the class's short list over those rows, the row
 * routines change ticks and hours, and accepting packs the ticked rows back into the entry and
 * removes lessons the new curriculum has no room for. Adding or deleting a subject must change the
 * draft along with the subject list, or rows would point to other subjects.
 */
#include "editors/Curriculum.h"

#include "editors/ClassTool.h"
#include "editors/ProfileEditor.h"
#include "editors/SubjectDeletion.h"
#include "records/StudentList.h"
#include "records/StudentOps.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "timetable/PlanAccess.h"

#include <algorithm>

namespace quib {

namespace {

bool ValidRow(const CurriculumDraft& draft, int row)
{
    return row >= 0 && row < draft.CurriculumHoursDraft.size() && row < draft.Ticked.size();
}

QString DuplicateSubjectMessage()
{
    return QStringLiteral("Wpisana nazwa przedmiotu już istnieje. Wprowadź inną nazwę.");
}

} // namespace

// Entries that name no subject are left out, and if a subject is listed twice the later hours win.
// Curriculum 4, 2 with hours 3, 1 ticks row 4 with 3 and row 2 with 1; storing goes by row, so
// subject 2 then comes first.
CurriculumDraft OpenCurriculumDraft(const ProjectData& d, const Tklasa& entry)
{
    CurriculumDraft draft;
    draft.CurriculumHoursDraft = QList<qint32>(d.Subjects.size(), 0);
    draft.Ticked = QList<bool>(d.Subjects.size(), false);
    const int count = std::clamp(entry.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const int subject = entry.Curriculum[size_t(i)];
        if (subject < 0 || subject >= d.Subjects.size())
            continue;
        draft.Ticked[subject] = true;
        draft.CurriculumHoursDraft[subject] = entry.Hours[size_t(i)];
    }
    return draft;
}

QString TooManySubjectsMessage()
{
    return QStringLiteral("Maksymalna ilość przypisanych przedmiotow do klasy nie może być większa od 128.");
}

// Writes the subjects only. The hours stay in the draft until AcceptCurriculum, so until then slot
// i of entry.Hours need not belong to slot i of entry.Curriculum.
void StoreTickedSubjects(const ProjectData&, Tklasa& entry, const CurriculumDraft& draft)
{
    entry.CurriculumCount = 0;
    for (int row = 0; row < draft.Ticked.size(); ++row) {
        if (!draft.Ticked[row])
            continue;
        if (entry.CurriculumCount >= MaxCurriculum) {
            ShowMessageOk(TooManySubjectsMessage());
            return;
        }
        entry.Curriculum[size_t(entry.CurriculumCount)] = row;
        ++entry.CurriculumCount;
    }
}

void TickCurriculumRow(const ProjectData& d, Tklasa& entry, CurriculumDraft& draft, int row, bool ticked)
{
    if (!ValidRow(draft, row))
        return;
    draft.Ticked[row] = ticked;
    if (!ticked)
        draft.CurriculumHoursDraft[row] = 0;
    else if (draft.CurriculumHoursDraft[row] <= 0)
        // The spin edit cannot show a negative value: it showed 0.
        draft.CurriculumHoursDraft[row] = 1;
    // A tick reaches the entry at once, unlike the value routines below, which change just the
    // draft.
    StoreTickedSubjects(d, entry, draft);
}

void SetCurriculumRowValue(CurriculumDraft& draft, int row, qint32 value)
{
    if (!ValidRow(draft, row))
        return;
    draft.CurriculumHoursDraft[row] = value;
    // A value of 0 unticks the row here, whereas ChooseCurriculumValue ticks it whatever the
    // value.
    draft.Ticked[row] = value != 0;
}

void ChooseCurriculumValue(CurriculumDraft& draft, int row, qint32 value)
{
    if (!ValidRow(draft, row))
        return;
    draft.CurriculumHoursDraft[row] = value;
    draft.Ticked[row] = true;
}

void DropCurriculumRow(CurriculumDraft& draft, int row)
{
    if (ValidRow(draft, row))
        draft.Ticked[row] = false;
}

qint32 CurriculumTotal(const CurriculumDraft& draft)
{
    qint32 total = 0;
    for (int row = 0; row < draft.Ticked.size() && row < draft.CurriculumHoursDraft.size(); ++row) {
        if (draft.Ticked[row])
            total += draft.CurriculumHoursDraft[row];
    }
    return total;
}

QString CurriculumTotalText(const CurriculumDraft& draft)
{
    return QString::number(CurriculumTotal(draft)) + QStringLiteral(" godz.");
}

int AddCurriculumSubject(ProjectData& d, CurriculumDraft& draft)
{
    QString name;
    InputQueryDefault(QStringLiteral("Nowy przedmiot"), QStringLiteral("Wprowadź nazwę nowego przedmiotu"), QString(),
                      name);
    if (name.isEmpty())
        return -1;
    if (FindSubjectByName(d, name) >= 0) {
        ShowMessageOk(DuplicateSubjectMessage());
        return -1;
    }
    AppendNewSubject(d, name);
    // Both lists grow by one row for the subject just appended at the end, which keeps row and
    // subject index equal.
    draft.CurriculumHoursDraft.append(0);
    draft.Ticked.append(false);
    return int(d.Subjects.size()) - 1;
}

bool RenameCurriculumSubject(ProjectData& d, int row)
{
    if (row <= 0 || row >= d.Subjects.size())
        return false;
    Tprzedmiot& s = d.Subjects[row];
    const QString old = s.ShortName.str();
    QString name;
    InputQueryDefault(QStringLiteral("Zmiana nazwy przedmiotu"),
                      QStringLiteral("Wprowadź nazwę dla wybranego przedmiotu"), old, name);
    if (name.isEmpty())
        return false;
    // Here a name that another subject has is taken too; the profile editor
    // is where names are kept apart.
    s.ShortName = name.left(80);
    // The stored text is compared, so typing the old name again gives false.
    return s.ShortName.str() != old;
}

bool DeleteCurriculumSubject(ProjectData& d, CurriculumDraft& draft, int row, ProjectEvents* events)
{
    if (row < 0 || row >= d.Subjects.size())
        return false;
    if (row == 0) {
        ShowMessageOk(FormPeriodDeleteMessage());
        return false;
    }
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć przedmiot z powyższej listy?")) != AnswerFirst)
        return false;
    // Both lists lose the same row, so row 4 becomes row 3 when row 3 is deleted.
    if (ValidRow(draft, row)) {
        draft.CurriculumHoursDraft.removeAt(row);
        draft.Ticked.removeAt(row);
    }
    DeleteSubject(d, row, events);
    return true;
}

// Gives each curriculum entry a budget of hours and lets the plan's lessons use it up, rows from
// the top and weeks 1 to 4 within a row, so the later lessons are the surplus. With 2 hours and
// week 1 lessons in rows 0, 3 and 8, the one in row 8 is returned.
QList<PlanSlot> SurplusLessons(const ProjectData& d, const Tklasa& entry, int column)
{
    const int count = std::clamp(entry.CurriculumCount, 0, MaxCurriculum);
    QList<qint32> remaining;
    for (int m = 0; m < count; ++m) {
        const qint32 hours = entry.Hours[size_t(m)];
        // Negative hours leave room for one lesson, 0 for none.
        remaining.append(hours > 0 ? hours : hours < 0 ? 1 : 0);
    }
    QList<PlanSlot> surplus;
    for (int row = 0; row < d.Plan.size(); ++row) {
        if (column < 0 || column >= d.Plan[row].size())
            continue;
        const Tkomorka& cell = d.Plan[row][column];
        for (int w = 1; w <= 4; ++w) {
            const Tlekcja& lesson = cell.Weeks[size_t(w)];
            if (!lesson.HasLesson())
                continue;
            int m = 0;
            // Plan lessons count subjects from 1 and the curriculum from 0, so lesson subject 5
            // looks for 4. A subject that is not listed ends with m equal to count and is surplus.
            while (m < count && entry.Curriculum[size_t(m)] != lesson.Subject - 1)
                ++m;
            if (m < count && remaining[m] > 0)
                --remaining[m];
            else
                surplus.append({row, w});
        }
    }
    return surplus;
}

bool AcceptCurriculum(ProjectData& d, int cohort, int classIndex, const CurriculumDraft& draft)
{
    Tklasa* entry = EntryAt(d, cohort, classIndex);
    if (!entry)
        return true;
    // The entry is rewritten before the plan is looked at, because SurplusLessons measures against
    // the new curriculum. Both false returns below leave the new list in the entry, so undoing it
    // takes a copy made earlier by CopyCurriculum and given to RestoreCurriculum.
    entry->CurriculumCount = 0;
    for (int row = 0; row < draft.Ticked.size() && row < draft.CurriculumHoursDraft.size(); ++row) {
        if (!draft.Ticked[row])
            continue;
        if (entry->CurriculumCount >= MaxCurriculum) {
            ShowMessageOk(TooManySubjectsMessage());
            break;
        }
        entry->Hours[size_t(entry->CurriculumCount)] = draft.CurriculumHoursDraft[row];
        entry->Curriculum[size_t(entry->CurriculumCount)] = row;
        ++entry->CurriculumCount;
    }

    const int column = plan::ColumnOfClass(d, cohort, classIndex);
    if (column < 0) {
        ShowMessageOk(QStringLiteral("Nie można zmienić programu nauczania, ponieważ plan nie został przygotowany!"));
        return false;
    }

    const QList<PlanSlot> surplus = SurplusLessons(d, *entry, column);
    if (!surplus.isEmpty()) {
        if (AskYesNo(QStringLiteral(
                "Zmiana programu nauczania dla klasy związane jest z usunięciem z planu lekcji niektórych "
                "przedmiotów (tylko w obrębie klasy). Czy chcesz kontynuować?"))
            != AnswerFirst)
            return false;
        for (const PlanSlot& slot : surplus)
            d.Plan[slot.Row][column].Weeks[size_t(slot.Week)].Subject = 0;
    }

    // Runs last, when the entry and the plan already have their new content.
    if (CountStudentsInClass(d, cohort, classIndex) > 0)
        RemapStudentsOfClass(d, cohort, classIndex);
    return true;
}

} // namespace quib
