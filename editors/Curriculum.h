#pragma once
// The curriculum dialog's rules: which subjects a class is taught and how
// many lessons of each a week, kept as one row per subject while the dialog
// runs; adding, renaming and deleting subjects (at once on the project); and
// Ok, which stores the curriculum, takes out of the timetable the class's
// lessons the new curriculum no longer allows and re-maps its students.

#include "school/ProjectData.h"

#include <QList>
#include <QString>

namespace quib {

class ProjectEvents;

// One row per subject, in subject order: its weekly-hours value (n > 0
// lessons a week, 0 not taught, -1, -2, -3 one lesson every 2, 3 or 4
// weeks) and whether its row is ticked.
struct CurriculumDraft {
    QList<qint32> CurriculumHoursDraft;
    QList<bool> Ticked;
};

// Every row unticked at 0, then the class's curriculum ticked with its values.
CurriculumDraft OpenCurriculumDraft(const ProjectData& d, const Tklasa& entry);

QString TooManySubjectsMessage();

// The class's curriculum subject list rewritten from the ticked rows (the
// first 128; the message at the 129th). Its hours wait for Ok.
void StoreTickedSubjects(const ProjectData& d, Tklasa& entry, const CurriculumDraft& draft);

// A row ticked or unticked by its box: unticked rows go to 0, a ticked row
// without lessons gets 1; then the class's subject list follows.
void TickCurriculumRow(const ProjectData& d, Tklasa& entry, CurriculumDraft& draft, int row, bool ticked);
// The spin edit's value for the row: any value but 0 ticks it, 0 unticks it.
void SetCurriculumRowValue(CurriculumDraft& draft, int row, qint32 value);
// "dodaj" (1 lesson a week), the every-2/3/4-weeks choices (value -1, -2,
// -3) and "bez tego przedmiotu" (unticked, the value kept).
void ChooseCurriculumValue(CurriculumDraft& draft, int row, qint32 value);
void DropCurriculumRow(CurriculumDraft& draft, int row);

// The sum of the ticked rows' values as they are, and its text ("6 godz.").
qint32 CurriculumTotal(const CurriculumDraft& draft);
QString CurriculumTotalText(const CurriculumDraft& draft);

// "Nowy przedmiot": asks, refuses a name that exists, appends the subject
// and an unticked row. The new index, or -1.
int AddCurriculumSubject(ProjectData& d, CurriculumDraft& draft);
// "Zmień nazwę": nothing for row 0; asks and renames the short name,
// refusing a name another subject has. True when the name changed.
bool RenameCurriculumSubject(ProjectData& d, int row);
// "Usuń przedmiot": row 0 refused; asks, then deletes the subject from the
// project and its row from the draft. True when deleted.
bool DeleteCurriculumSubject(ProjectData& d, CurriculumDraft& draft, int row, ProjectEvents* events = nullptr);

// Ok for class (cohort, classIndex): false when the dialog stays open (no
// plan column, or "&Nie" to the surplus question).
bool AcceptCurriculum(ProjectData& d, int cohort, int classIndex, const CurriculumDraft& draft);

// The lessons of plan column `column` that the entry's curriculum does not
// allow, as (row, week slot), in row then slot order. A negative value
// allows one lesson.
struct PlanSlot {
    int Row = 0;
    int Week = 1;
    friend bool operator==(const PlanSlot&, const PlanSlot&) = default;
};
QList<PlanSlot> SurplusLessons(const ProjectData& d, const Tklasa& entry, int column);

} // namespace quib
