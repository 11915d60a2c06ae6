/*
 * Keeps the student records and the grade scales they are marked with, all inside the ProjectData
 * passed in. Cohort, class, teacher and grade scale numbers stored in records start at 1, with 0
 * for none, while student and subject indexes start at 0. A student's SubjectIds and Grades run
 * side by side: entry j of one belongs to entry j of the other, though Grades may be shorter. Tree
 * nodes carry the cohort, class and kind that the list filter, adding and dropping work from. A
 * search leaves its result in the students' SearchHit marks, which the list filter then reads.
 */
#include "records/StudentList.h"

#include "records/StudentOps.h"
#include "school/Messages.h"
#include "school/SchoolNames.h"
#include "school/TextHelpers.h"

#include <algorithm>

namespace quib {

namespace {

// Null for a number outside the lists, which covers the 0 and 0 of a student without a class. The
// pointer leads into d's own list, so it holds only until that list changes.
const Tklasa* FindClass(const ProjectData& d, int cohort, int classIndex)
{
    if (cohort < 1 || cohort > d.Cohorts.size())
        return nullptr;
    const QList<Tklasa>& classes = d.Cohorts[cohort - 1];
    if (classIndex < 1 || classIndex > classes.size())
        return nullptr;
    return &classes[classIndex - 1];
}

// The subjects of a class's curriculum that name a subject; an elective
// group's curriculum holds member codes, so it gives none.
QList<int> CurriculumSubjects(const ProjectData& d, const Tklasa& klasa)
{
    QList<int> out;
    if (klasa.IsElectiveGroup)
        return out;
    // The clamp keeps the loop within MaxCurriculum entries whatever count the class carries.
    const int count = std::clamp<int>(klasa.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const int subject = klasa.Curriculum[size_t(i)];
        // Entries that point at no existing subject are skipped, so the result can be shorter than
        // the count; callers may index d.Subjects with it unchecked.
        if (subject >= 0 && subject < d.Subjects.size())
            out.append(subject);
    }
    return out;
}

// Gives a subject's link after scale number `deleted` goes, keeping the obligatory flag. With 2
// deleted, a link to 3 becomes 2, a link to 2 becomes no scale, and a link to 1 stays. A negative
// `deleted` unlinks every scale.
qint32 RelinkedGrade(qint32 link, int deleted)
{
    const qint32 flag = GradeLinkIsObligatory(link) ? ObligatorySubjectFlag : 0;
    const int scale = GradeLinkScaleNumber(link);
    if (deleted < 0 || scale == deleted)
        return flag;
    if (scale > deleted)
        return flag + scale - 1;
    return link;
}
} // namespace

// --- grade scales ---

void DeleteGradeScale(ProjectData& d, int k)
{
    if (k < 1 || k > d.GradeScales.size())
        return;
    // Scales are linked by position, so each subject above the gap must move down by one along
    // with the list, or it would show its neighbour's scale.
    for (Tprzedmiot& s : d.Subjects)
        s.GradeScale = RelinkedGrade(s.GradeScale, k);
    d.GradeScales.removeAt(k - 1);
    // The list of grades may be shorter than the list of scales, hence its own range check.
    if (k - 1 < d.GradeScaleGrades.size())
        d.GradeScaleGrades.removeAt(k - 1);
}

void DeleteAllGradeScales(ProjectData& d)
{
    // With -1, only the obligatory flag is left of each link.
    for (Tprzedmiot& s : d.Subjects)
        s.GradeScale = RelinkedGrade(s.GradeScale, -1);
    d.GradeScales.clear();
    d.GradeScaleGrades.clear();
}

void AddGradeScale(ProjectData& d, const QString& name)
{
    Tskala scale;
    scale.Name = name.left(60);
    d.GradeScales.append(scale);
    // Both lists must be equally long, so that the last grade list is the new scale's. The clear
    // matters when a surplus list was there before: with 2 scales and 3 grade lists, the new third
    // scale would otherwise take over the old third list's grades.
    d.GradeScaleGrades.resize(d.GradeScales.size());
    d.GradeScaleGrades.last().clear();
}

bool AddGrade(ProjectData& d, int scaleIndex)
{
    // The index starts at 0 here, unlike the number DeleteGradeScale takes.
    if (scaleIndex < 0 || scaleIndex >= d.GradeScales.size())
        return false;
    // Scales without a grade list get an empty one, so the access below stays in range.
    if (d.GradeScaleGrades.size() < d.GradeScales.size())
        d.GradeScaleGrades.resize(d.GradeScales.size());
    QList<Tocena>& grades = d.GradeScaleGrades[scaleIndex];
    if (grades.size() >= MaxGradesPerScale) // a file may bring more
        return false;
    grades.append(NewGradeEntry());
    return true;
}

// The placeholder texts are meant to be typed over through SetGradeCell. Until then "?" counts as
// a symbol that EnterGrade accepts.
Tocena NewGradeEntry()
{
    Tocena grade;
    grade.Symbol = QStringLiteral("?");
    grade.Abbreviation = QStringLiteral("[skrót]");
    grade.FullName = QStringLiteral("[wpisz nazwę]");
    return grade;
}

void SetGradeCell(ProjectData& d, int scaleIndex, int gradeIndex, int column, const QString& text)
{
    if (scaleIndex < 0 || scaleIndex >= d.GradeScaleGrades.size())
        return;
    QList<Tocena>& grades = d.GradeScaleGrades[scaleIndex];
    if (gradeIndex < 0 || gradeIndex >= grades.size())
        return;
    // Everything is kept in lower case. For the symbol this matters, since EnterGrade compares it
    // exactly with the typed character.
    const QString lower = text.toLower();
    Tocena& grade = grades[gradeIndex];
    switch (column) {
    case 0: grade.Symbol = lower.left(1); break;
    case 1: grade.Abbreviation = lower.left(15); break;
    case 2: grade.FullName = lower.left(50); break;
    default: break;
    }
}

QString GradeCellText(const ProjectData& d, int scaleIndex, int gradeIndex, int column)
{
    // A wrong scale, grade or column gives an empty text, the same as an empty cell.
    if (scaleIndex < 0 || scaleIndex >= d.GradeScaleGrades.size())
        return {};
    const QList<Tocena>& grades = d.GradeScaleGrades[scaleIndex];
    if (gradeIndex < 0 || gradeIndex >= grades.size())
        return {};
    const Tocena& grade = grades[gradeIndex];
    switch (column) {
    case 0: return grade.Symbol;
    case 1: return grade.Abbreviation;
    case 2: return grade.FullName;
    default: return {};
    }
}

// --- the class tree ---

QList<Twezel> BuildClassTreeNodes(const ProjectData& d)
{
    QList<Twezel> nodes;
    // The order is that of the tree read from top to bottom: each class follows its own cohort.
    // The last value is 0 for the outer entries, 1 for a cohort and 2 for a class.
    nodes.append({0, 0, 0, NodeAllClasses, QStringLiteral("Wszystkie klasy"), 0});
    for (int c = 0; c < d.Cohorts.size(); ++c) {
        const int cohort = c + 1;
        nodes.append({cohort, 0, 0, NodeCohort, QStringLiteral("Rocznik ") + QString::number(cohort), 1});
        const QList<Tklasa>& classes = d.Cohorts[c];
        for (int k = 0; k < classes.size(); ++k) {
            const Tklasa& klasa = classes[k];
            const QString symbol = klasa.Symbol;
            // In cohort 2, a class "a" reads "2a" and an elective group "x" reads "x kl.2".
            const QString text = klasa.IsElectiveGroup ? symbol + QStringLiteral(" kl.") + QString::number(cohort)
                                                       : QString::number(cohort) + symbol;
            nodes.append({cohort, k + 1, quint8(klasa.IsElectiveGroup ? 1 : 0), NodeClass, text, 2});
        }
    }
    nodes.append({0, 0, 0, NodeSearchResult, QStringLiteral("Wynik szukania"), 0});
    nodes.append({0, 0, 0, NodeWithoutClass, QStringLiteral("Uczniowie bez klasy"), 0});
    return nodes;
}

int ChooseOpeningNode(const QList<Twezel>& nodes, int cohort, int classIndex)
{
    // The first match wins, so 0 and 0 finds "Wszystkie klasy" rather than the two later nodes
    // with the same numbers, and cohort 2 with class 0 finds the cohort's own node. Without a
    // match the first node is taken.
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Cohort == cohort && nodes[i].Class == classIndex)
            return i;
    }
    return 0;
}

// Gives indexes into d.Students in ascending order; they go stale once students are deleted. An
// unknown kind gives an empty list.
QList<int> FilterStudentList(const ProjectData& d, int kind, int cohort, int classIndex)
{
    QList<int> out;
    for (int i = 0; i < d.Students.size(); ++i) {
        const Tuczen& s = d.Students[i];
        bool fits = false;
        switch (kind) {
        case NodeClass: fits = s.Cohort == cohort && s.Class == classIndex; break;
        case NodeAllClasses: fits = true; break;
        case NodeCohort: fits = s.Cohort == cohort; break;
        case NodeSearchResult: fits = s.SearchHit == 1; break;
        // Both numbers must be 0: a student with cohort 2 and class 0 is listed under the cohort,
        // not here.
        case NodeWithoutClass: fits = s.Cohort == 0 && s.Class == 0; break;
        default: break;
        }
        if (fits)
            out.append(i);
    }
    return out;
}

QString StudentRowHint(const ProjectData& d, int student)
{
    if (student < 0 || student >= d.Students.size())
        return {};
    const Tuczen& s = d.Students[student];
    const Tklasa* klasa = FindClass(d, s.Cohort, s.Class);
    if (!klasa)
        return {};
    const QString cohort = QString::number(s.Cohort);
    if (klasa->IsElectiveGroup)
        return QString(klasa->Symbol) + QStringLiteral(" kl.") + cohort;
    QString hint = QStringLiteral("Klasa ") + cohort + QString(klasa->Symbol);
    // A tutor number outside the teacher list, 0 included, just leaves the line out.
    if (klasa->FormTutor >= 1 && klasa->FormTutor <= d.Teachers.size()) {
        const Tnauczyciel& t = d.Teachers[klasa->FormTutor - 1];
        hint += QStringLiteral("\nWychowawca ") + TeacherTitleText(t.Title) + QString(t.FirstName) + QLatin1Char(' ') + QString(t.Surname);
    }
    // School 2 takes Schools[1]; a number out of range becomes 0, which means the name in
    // SchoolInfo.Name.
    const int school = klasa->School >= 1 && klasa->School <= MaxComplexSchools ? klasa->School : 0;
    const QString name = school ? QString(d.SchoolInfo.Schools[size_t(school - 1)]) : QString(d.SchoolInfo.Name);
    if (school == 0 && name.isEmpty())
        hint += QStringLiteral("\nNie określono nazwy szkoły");
    else
        hint += QStringLiteral("\nSzkoła\n") + name;
    return hint;
}

// --- adding, deleting, moving ---

QString NewStudentRefusal(const ProjectData& d, const Twezel& node)
{
    // An empty answer means the student may be added. AddStudent checks neither the node's kind
    // nor the limit, so this has to be asked first.
    if (node.Kind != NodeClass)
        return QStringLiteral(
            "Jeśli chcesz dodać nowego ucznia, wybierz najpierw klasę, do której ma zostać przypisany.");
    if (d.Students.size() >= MaxStudents) // a file may bring more
        return QStringLiteral("Program umożliwia wprowadzenie tylko 5000 uczniów.");
    return {};
}

namespace {
// Lengths are cut after the words are capitalized; address and extra information are stored as
// typed. Sex is overwritten even when unset, which is why ChangeStudentData puts the old one back.
void StorePersonalData(Tuczen& s, const NewStudentInput& input)
{
    s.FirstName = CapitalizeWords(input.FirstName).left(49);
    s.Surname = CapitalizeWords(input.Surname).left(49);
    s.IdNumber = CapitalizeWords(input.IdNumber).left(15);
    s.Address = input.Address;
    s.ExtraInfo = input.ExtraInfo;
    s.Sex = quint8(input.Sex);
}
} // namespace

int AddStudent(ProjectData& d, const Twezel& node, const NewStudentInput& input)
{
    Tuczen s;
    StorePersonalData(s, input);
    s.Cohort = node.Cohort;
    s.Class = node.Class;
    // The student starts with the class's subjects, each without a grade. An elective group gives
    // no subjects, so its new student starts with empty lists.
    if (const Tklasa* klasa = FindClass(d, node.Cohort, node.Class)) {
        for (int subject : CurriculumSubjects(d, *klasa)) {
            s.SubjectIds.append(quint16(subject));
            // A zero character follows the mark; EnterGrade later replaces only the first
            // character and leaves this one in place.
            s.Grades.append(NoGradeMark + QChar(0));
        }
    }
    d.Students.append(s);
    return int(d.Students.size()) - 1;
}

void ChangeStudentData(ProjectData& d, int index, const NewStudentInput& input)
{
    if (index < 0 || index >= d.Students.size())
        return;
    Tuczen& s = d.Students[index];
    // A sex read from a file outside 1-2 shows as "Wybierz" and stays unless changed.
    const quint8 oldSex = s.Sex;
    StorePersonalData(s, input);
    if (input.Sex == SexUnset)
        s.Sex = oldSex;
}

void DeleteStudents(ProjectData& d, QList<int> indexes)
{
    // Going from the highest index down, a removal shifts only students already dealt with.
    // Doubles must go too: {2, 5, 2} is deleted as 5, then 2, while a second 2 would hit the
    // student who moved into that place.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int i : indexes)
        DeleteStudent(d, i);
}

// All or nothing: every refusal is decided before the first student changes, so one unfit student
// stops the whole drop.
bool DropStudents(ProjectData& d, const QList<int>& students, const Twezel& node)
{
    // The loops below index d.Students without checks and rely on this filtering.
    QList<int> valid;
    for (int i : students) {
        if (i >= 0 && i < d.Students.size())
            valid.append(i);
    }
    bool refused = node.Kind == NodeAllClasses || node.Kind == NodeSearchResult;
    if (node.Kind == NodeCohort) {
        // The class number stays: it must name a class (not a group) of that cohort.
        for (int i : valid) {
            // A student of class 3 dropped on cohort 2 needs a class 3 there; one without a class
            // has number 0 and is refused.
            const Tklasa* klasa = FindClass(d, node.Cohort, d.Students[i].Class);
            if (!klasa || klasa->IsElectiveGroup)
                refused = true;
        }
    }
    if (node.Kind == NodeClass && !FindClass(d, node.Cohort, node.Class))
        refused = true;
    if (refused) {
        ShowMessageOk(QString::fromUtf8(RefusedDropMessage));
        return false;
    }
    for (int i : valid) {
        Tuczen& s = d.Students[i];
        switch (node.Kind) {
        case NodeClass:
            // The new place must be set before the remap, which reads the class from the student.
            // The question about old grades can come up once for each student moved.
            s.Cohort = node.Cohort;
            s.Class = node.Class;
            if (!node.IsElective)
                RemapStudentGrades(d, i, RemapAsk);
            break;
        // Subjects and grades stay as they were here, and also when a student leaves his class.
        case NodeCohort: s.Cohort = node.Cohort; break;
        case NodeWithoutClass:
            s.Cohort = 0;
            s.Class = 0;
            break;
        default: break;
        }
    }
    return true;
}

// --- grades ---

int StudentGradeEntry(const Tuczen& student, int subject)
{
    // Searching from the end makes the last entry count when a subject is listed twice;
    // RemapStudentGrades picks the same one.
    for (int j = int(student.SubjectIds.size()) - 1; j >= 0; --j) {
        if (student.SubjectIds[j] == subject)
            return j;
    }
    return -1;
}

QString StudentGradeText(const Tuczen& student, int subject)
{
    const int j = StudentGradeEntry(student, subject);
    if (j < 0)
        return NoGradeMark;
    // A missing entry in a short Grades list reads as empty and so shows the no-grade mark.
    const QString grade = student.Grades.value(j);
    return grade.isEmpty() ? NoGradeMark : grade.left(1);
}

// Rebuilds both lists: first the class's curriculum with any grades already held, then the
// leftover subjects if they are kept. Subjects 3 and 5 moved to a curriculum of 5 and 7 give 5
// with its grade, 7 without one, and 3 last or dropped.
void RemapStudentGrades(ProjectData& d, int student, int answer)
{
    if (student < 0 || student >= d.Students.size())
        return;
    Tuczen& s = d.Students[student];
    const Tklasa* klasa = FindClass(d, s.Cohort, s.Class);
    if (klasa && klasa->IsElectiveGroup)
        return; // a group's curriculum names member classes, not subjects
    const QList<quint16> oldIds = s.SubjectIds;
    QList<QString> oldGrades = s.Grades;
    // Evens out a short grade list, so both loops below can use one index for both lists.
    while (oldGrades.size() < oldIds.size())
        oldGrades.append(NoGradeMark);
    s.SubjectIds.clear();
    s.Grades.clear();
    // Without a class the curriculum is empty, and every old subject counts as a leftover.
    const QList<int> curriculum = klasa ? CurriculumSubjects(d, *klasa) : QList<int>{};
    for (int subject : curriculum) {
        s.SubjectIds.append(quint16(subject));
        int last = -1;
        for (int j = 0; j < oldIds.size(); ++j) {
            if (oldIds[j] == subject)
                last = j;
        }
        s.Grades.append(last >= 0 ? oldGrades[last] : NoGradeMark);
    }
    for (int j = 0; j < oldIds.size(); ++j) {
        if (curriculum.contains(int(oldIds[j])))
            continue;
        // Nothing is asked unless a leftover turns up. The reply overwrites `answer`, so the
        // leftovers after it follow the same choice.
        if (answer == RemapAsk) {
            answer
                = AskTwoButtons(QStringLiteral("Zdefiniowane przedmioty dla ucznia o imieniu ") + QString(s.FirstName)
                                    + QLatin1Char(' ') + QString(s.Surname)
                                    + QStringLiteral(" różnią się od przedmiotów w nowej klasie. Czy chcesz zachować "
                                                     "poprzednie oceny?"),
                                QStringLiteral("&Tak"), QStringLiteral("&Nie"));
        }
        // Any answer but RemapKeep loses the subject together with its grade.
        if (answer == RemapKeep) {
            s.SubjectIds.append(oldIds[j]);
            s.Grades.append(oldGrades[j]);
        }
    }
}

// Fits the students to their class's curriculum without asking: grades in subjects outside it are
// lost. For an elective group nothing changes.
void RemapStudentsOfClass(ProjectData& d, int cohort, int classIndex)
{
    for (int i = 0; i < d.Students.size(); ++i) {
        if (d.Students[i].Cohort == cohort && d.Students[i].Class == classIndex)
            RemapStudentGrades(d, i, RemapDrop);
    }
}

QList<int> GradeGridSubjectList(const ProjectData& d, const QList<int>& students)
{
    // One flag per subject removes doubles and sorts the result: students holding {4, 1} and {1,
    // 6} give 1, 4, 6. Ids beyond the subject list are passed over.
    QList<bool> held(d.Subjects.size(), false);
    for (int i : students) {
        if (i < 0 || i >= d.Students.size())
            continue;
        for (quint16 id : d.Students[i].SubjectIds) {
            if (id < held.size())
                held[id] = true;
        }
    }
    QList<int> out;
    for (int k = 0; k < held.size(); ++k) {
        if (held[k])
            out.append(k);
    }
    return out;
}

GradeEntryResult EnterGrade(ProjectData& d, int student, int subject, const QString& text)
{
    GradeEntryResult r;
    if (student < 0 || student >= d.Students.size())
        return r;
    Tuczen& s = d.Students[student];
    const int j = StudentGradeEntry(s, subject);
    r.Shown = StudentGradeText(s, subject);
    // A grade can be entered only for a subject the student already holds; no entry is created
    // here.
    if (j < 0)
        return r;
    const int scale = SubjectScaleNumber(d, subject);
    if (scale == 0) {
        r.Hint = QStringLiteral("Przedmiot bez zdefiniowanych ocen");
        return r;
    }
    r.Hint = d.GradeScales[scale - 1].Name;
    QString grade = NoGradeMark;
    // Only the first character counts, so "5+" is taken as "5". Empty text, or a character that is
    // no symbol of the scale, stores the no-grade mark and thereby clears the old grade.
    if (!text.isEmpty()) {
        const QString typed = text.left(1);
        for (const Tocena& g : d.GradeScaleGrades.value(scale - 1)) {
            if (QString(g.Symbol) == typed)
                grade = typed;
        }
    }
    // Fills a short list up to entry j, so that the access below is in range.
    while (s.Grades.size() <= j)
        s.Grades.append(NoGradeMark);
    QString& stored = s.Grades[j];
    if (stored.isEmpty())
        stored = grade;
    else
        stored[0] = grade.at(0);
    r.Stored = true;
    // Shown was set to the old grade at first, so that an early return shows the unchanged cell.
    r.Shown = grade;
    return r;
}

QString SubjectScaleHint(const ProjectData& d, int subject)
{
    const int scale = SubjectScaleNumber(d, subject);
    if (scale == 0)
        return QStringLiteral("Przedmiot bez zdefiniowanych ocen");
    QString hint = QStringLiteral("Skala ocen: ") + QString(d.GradeScales[scale - 1].Name) + QLatin1Char('\n');
    // A scale with no grade list reads as an empty one, leaving only the heading.
    for (const Tocena& g : d.GradeScaleGrades.value(scale - 1))
        hint += QLatin1Char('\n') + QString(g.Symbol) + QStringLiteral(" - ") + QString(g.FullName);
    return hint;
}

// --- search ---

QList<QChar> ParseGradeCharacters(const QString& text)
{
    QString compact = text;
    // "5, ,4+" becomes "5,,4+" and gives 5, U+02C7 for the empty part, and 4. A trailing comma
    // also adds U+02C7, while text of spaces alone gives no characters.
    compact.remove(QLatin1Char(' '));
    QList<QChar> out;
    if (compact.isEmpty())
        return out;
    for (const QString& part : compact.split(QLatin1Char(',')))
        out.append(part.isEmpty() ? QChar(0x02C7) : part.at(0));
    return out;
}

// Looks at every character of each grade, not just the first one that is shown. An empty character
// list matches nobody.
bool StudentHasAnyGrade(const Tuczen& student, const QList<QChar>& characters)
{
    for (const QString& grade : student.Grades) {
        for (QChar c : grade) {
            if (characters.contains(c))
                return true;
        }
    }
    return false;
}

// Marks the students who meet at least one of the criteria, not all of them. The count covers this
// search only, including students already marked by an earlier one.
int SearchStudents(ProjectData& d, const SearchCriteria& criteria, const QList<int>& currentList)
{
    const QList<QChar> grades = ParseGradeCharacters(criteria.Grades);
    const QString first = criteria.FirstName.toUpper();
    const QString surname = criteria.Surname.toUpper();
    const QString id = criteria.IdNumber.toUpper();
    const QString address = criteria.Address.toUpper();
    const QString extra = criteria.ExtraInfo.toUpper();
    // Old marks go even if nothing is found afterwards, unless the result is being added to.
    if (!criteria.AddToResult) {
        for (Tuczen& s : d.Students)
            s.SearchHit = 0;
    }
    QList<int> candidates;
    if (criteria.OnlyCurrentList) {
        // These are indexes held by the caller, so clearing the marks above does not empty the
        // list.
        candidates = currentList;
    } else {
        for (int i = 0; i < d.Students.size(); ++i)
            candidates.append(i);
    }
    auto occurs = [](const QString& criterion, const QString& field) {
        // Every text contains the empty text, so without this test a blank field would match all
        // students. The criteria are already in upper case, which makes the comparison ignore
        // case.
        return !criterion.isEmpty() && field.toUpper().contains(criterion);
    };
    int hits = 0;
    for (int i : candidates) {
        if (i < 0 || i >= d.Students.size())
            continue;
        Tuczen& s = d.Students[i];
        const bool match = occurs(first, s.FirstName) || occurs(surname, s.Surname) || occurs(id, s.IdNumber)
                           || occurs(address, s.Address) || occurs(extra, s.ExtraInfo)
                           || (criteria.Sex != SexUnset && criteria.Sex == s.Sex)
                           || StudentHasAnyGrade(s, grades);
        if (match) {
            s.SearchHit = 1;
            ++hits;
        }
    }
    return hits;
}

} // namespace quib
