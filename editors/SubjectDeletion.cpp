#include "editors/SubjectDeletion.h"

#include "school/ProjectEvents.h"

#include <algorithm>

namespace quib {

namespace {

// A 0-based index list with its count: the entry equal to `removed` goes
// (with its partner entry, when there is one), later values drop by one.
template <std::size_t N>
void RemoveIndexFromList(std::array<qint32, N>& list, qint32& count, qint32 removed,
                         std::array<qint32, N>* partner = nullptr)
{
    int used = std::clamp(count, 0, int(N));
    for (int p = 0; p < used; ++p) {
        if (list[p] != removed)
            continue;
        for (int q = p; q + 1 < used; ++q) {
            list[q] = list[q + 1];
            if (partner)
                (*partner)[q] = (*partner)[q + 1];
        }
        list[used - 1] = 0;
        if (partner)
            (*partner)[used - 1] = 0;
        --used;
        count = used;
        break;
    }
    for (int p = 0; p < used; ++p) {
        if (list[p] > removed)
            --list[p];
    }
}

// A reference stored as index + 1: the deleted subject becomes 0, later
// ones drop by one; 0 and the negative markers stay.
void RenumberStoredReference(qint32& value, qint32 removedStored)
{
    if (value == removedStored)
        value = 0;
    else if (value > removedStored)
        --value;
}

} // namespace

void DeleteSubject(ProjectData& d, int index, ProjectEvents* events)
{
    if (index < 1 || index >= d.Subjects.size())
        return;
    if (events)
        events->NotifySubjectAboutToBeDeleted(index);

    d.Subjects.removeAt(index);
    const qint32 stored = index + 1;

    for (Tpole& field : d.DocTemplate.Fields) {
        // A field that graded the deleted subject would otherwise print the
        // grade of the subject that moves into its place.
        RenumberStoredReference(field.GradeSubjectMet, stored);
        RenumberStoredReference(field.GradeSubjectNotMet, stored);
    }

    for (Tuczen& s : d.Students) {
        const qsizetype at = s.SubjectIds.indexOf(quint16(index));
        if (at >= 0) {
            s.SubjectIds.removeAt(at);
            if (at < s.Grades.size())
                s.Grades.removeAt(at);
        }
        for (quint16& id : s.SubjectIds) {
            if (id > index)
                --id;
        }
    }

    for (QList<Tklasa>& cohort : d.Cohorts) {
        for (Tklasa& k : cohort) {
            if (k.IsElectiveGroup == 0)
                RemoveIndexFromList(k.Profiles, k.ProfileCount, index);
        }
    }
    for (Tnauczyciel& t : d.Teachers)
        RemoveIndexFromList(t.Qualifications, t.QualificationCount, index);
    for (Tsala& room : d.Rooms)
        RenumberStoredReference(room.PreparedFor, stored);
    for (QList<Tklasa>& cohort : d.Cohorts) {
        for (Tklasa& k : cohort) {
            if (k.IsElectiveGroup == 0)
                RemoveIndexFromList(k.Curriculum, k.CurriculumCount, index, &k.Hours);
        }
    }
    for (PlanRow& row : d.Plan) {
        for (Tkomorka& cell : row) {
            for (int w = 1; w <= 4; ++w)
                RenumberStoredReference(cell.Weeks[w].Subject, stored);
        }
    }
    for (QList<Tklasa>& cohort : d.Cohorts) {
        for (Tklasa& k : cohort) {
            if (k.IsElectiveGroup != 0)
                RenumberStoredReference(k.Profiles[0], stored);
        }
    }

    if (events)
        events->NotifySubjectDeleted(index);
}

} // namespace quib
