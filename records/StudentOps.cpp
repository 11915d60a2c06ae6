/*
 * Edits the project's student and grade-scale lists in place and reads the link from a subject to
 * its scale. A student belongs to a class through the pair Cohort and Class, which moving and
 * counting both compare. A scale is spread over two lists that share an index: its name in
 * GradeScales, its grades in GradeScaleGrades. The subject functions answer a bad index with 0 or
 * false.
 */
#include "records/StudentOps.h"

#include <initializer_list>

namespace quib {

void DeleteStudent(ProjectData& d, int index)
{
    if (index < 0 || index >= d.Students.size())
        return;
    // Later students move down one place, so deleting several by index has to run from the highest
    // to the lowest.
    d.Students.removeAt(index);
}

void MoveStudentsOfClass(ProjectData& d, int fromCohort, int fromClass, int toCohort, int toClass)
{
    for (Tuczen& s : d.Students) {
        // Only the class pair changes; subjects and grades stay. Moving onto an occupied pair
        // merges the classes, so a swap needs a free pair in between.
        if (s.Cohort == fromCohort && s.Class == fromClass) {
            s.Cohort = toCohort;
            s.Class = toClass;
        }
    }
}

int CountStudentsInClass(const ProjectData& d, int cohort, int classIndex)
{
    int count = 0;
    for (const Tuczen& s : d.Students) {
        if (s.Cohort == cohort && s.Class == classIndex)
            ++count;
    }
    return count;
}

namespace {
struct GradeText {
    const char* Symbol;
    const char* Abbreviation;
    const char* FullName;
};

QList<Tocena> MakeGrades(std::initializer_list<GradeText> grades)
{
    QList<Tocena> out;
    for (const GradeText& g : grades) {
        Tocena o; // a fresh record: every byte not set here stays zero
        o.Symbol = QString::fromUtf8(g.Symbol);
        o.Abbreviation = QString::fromUtf8(g.Abbreviation);
        o.FullName = QString::fromUtf8(g.FullName);
        out.append(o);
    }
    return out;
}

Tskala MakeScale(const char* name)
{
    Tskala s;
    s.Name = QString::fromUtf8(name);
    return s;
}
} // namespace

void RestoreStandardGradeScales(ProjectData& d)
{
    d.GradeScales = {MakeScale("Zajęcia edukacyjne, religia/etyka"), MakeScale("Zachowanie")};
    // Same order as GradeScales: the first list belongs to scale 1, the second to scale 2.
    d.GradeScaleGrades = {
        MakeGrades({
            {"1", "ndst", "niedostateczny"},
            {"2", "mrn", "mierny"},
            {"3", "dst", "dostateczny"},
            {"4", "db", "dobry"},
            {"5", "bdb", "bardzo dobry"},
            {"6", "cel", "celujący"},
            {"1!", "ndst!", "niedostateczny!"},
            {"6!", "cel!", "celujący!"},
            {"-", "-", "-"},
            {"+", "+", "+"},
            {"b", "bz", "brak zadania"},
            {"n", "np", "nieprzygotowany"},
            {"k", "nkl", "niesklasyfikowany"},
        }),
        MakeGrades({
            {"2", "2", "nieodpowiednie"},
            {"3", "3", "poprawne"},
            {"4", "4", "dobre"},
            {"5", "5", "wzorowe"},
        }),
    };
}

int SubjectScaleNumber(const ProjectData& d, int subjectIndex)
{
    if (subjectIndex < 0 || subjectIndex >= d.Subjects.size())
        return 0;
    const int scale = GradeLinkScaleNumber(d.Subjects[subjectIndex].GradeScale);
    // With two scales, a link of flag + 2 gives 2, while a link of 3 or a negative one gives 0.
    return scale >= 1 && scale <= d.GradeScales.size() ? scale : 0;
}

bool IsObligatorySubject(const ProjectData& d, int subjectIndex)
{
    if (subjectIndex < 0 || subjectIndex >= d.Subjects.size())
        return false;
    return GradeLinkIsObligatory(d.Subjects[subjectIndex].GradeScale);
}

} // namespace quib
