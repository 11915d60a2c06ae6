/*
 * Keeps the teachers and the order they are listed in, along with the qualification and form tutor
 * texts of the dialogs. Sorting does not move the teachers; SortTeachers only rebuilds
 * TeacherOrder, a list of indexes into them. Classes and the plan refer to a teacher by index plus
 * one, so DeleteTeacher renumbers both. Limits and name clashes come back as return values, with
 * the message texts in separate functions.
 */
#include "editors/Teachers.h"

#include "school/SchoolData.h"
#include "school/TextHelpers.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace quib {

namespace {

constexpr int MaxQualificationNameLength = 80;

QString SurnameKey(const Tnauczyciel& t)
{
    return t.Surname.str() + t.FirstName.str();
}

QString FirstNameKey(const Tnauczyciel& t)
{
    return t.FirstName.str() + t.Surname.str();
}

// At each position the candidate starts there and every later entry whose
// key is not greater replaces it: among equal smallest keys the last wins.
template <typename Key>
void SelectionSortByName(ProjectData& d, Key key)
{
    QList<qint32>& order = d.TeacherOrder;
    const qsizetype n = order.size();
    // keys is indexed by teacher while order is indexed by place, so the entries of order must be
    // valid indexes into Teachers. The keys are built once, since the loops below compare them
    // about n * n / 2 times.
    QList<QString> keys;
    keys.reserve(d.Teachers.size());
    for (const Tnauczyciel& t : d.Teachers)
        keys.append(key(t));
    for (qsizetype p = 0; p < n; ++p) {
        qsizetype candidate = p;
        for (qsizetype q = p + 1; q < n; ++q) {
            if (CollateNotLess(keys[order[candidate]], keys[order[q]]))
                candidate = q;
        }
        // The swap moves the displaced teacher to the candidate's old place, so the sort is not
        // stable: three equal names 0, 1, 2 come out as 2, 0, 1.
        std::swap(order[p], order[candidate]);
    }
}

// The order of a selection sort, highest title first: at each place the
// first of the highest titles left is swapped in. The places still to be
// sorted are kept for each title in a heap, smallest first, so the first of
// the highest is found at once instead of by comparing the titles left
// (500 teachers took n * n / 2 comparisons at every load).
void SortByTitleHighestFirst(ProjectData& d)
{
    // With titles 1, 3, 2, 3 for teachers 0 to 3, place 0 takes teacher 1, place 1 takes teacher
    // 3, and the order ends as 1, 3, 2, 0.
    QList<qint32>& order = d.TeacherOrder;
    const qsizetype n = order.size();
    qint32* o = order.data();
    using Places = std::vector<qsizetype>;
    const auto smallestFirst = std::greater<qsizetype>();
    // The map runs from the highest title down, so begin() is the title to place next.
    std::map<quint16, Places, std::greater<quint16>> places;
    // titles follows the places, not the teachers, and must be swapped together with o.
    std::vector<quint16> titles(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        titles[size_t(i)] = d.Teachers.at(o[i]).Title;
        places[titles[size_t(i)]].push_back(i); // in rising order: a heap already
    }
    for (qsizetype p = 0; p < n; ++p) {
        const auto highest = places.begin();
        Places& first = highest->second;
        const qsizetype best = first.front();
        std::pop_heap(first.begin(), first.end(), smallestFirst);
        first.pop_back();
        if (best != p) {
            // The title at p is lower (p would be the first place of its own
            // title otherwise) and moves to best.
            Places& moved = places[titles[size_t(p)]];
            // Places before p have left their heaps already, so the top here is p itself; its slot
            // is reused for best.
            std::pop_heap(moved.begin(), moved.end(), smallestFirst); // p, the smallest place left
            moved.back() = best;
            std::push_heap(moved.begin(), moved.end(), smallestFirst);
            std::swap(o[p], o[best]);
            std::swap(titles[size_t(p)], titles[size_t(best)]);
        }
        // An emptied title has to go, or begin() would return it again and front() would read an
        // empty vector.
        if (first.empty())
            places.erase(highest);
    }
}

// References are stored as index plus one, so deleted must be given that way too; 0, no teacher,
// stays.
void RenumberTeacherReference(qint32& reference, qint32 deleted)
{
    if (reference == deleted)
        reference = 0;
    else if (reference > deleted)
        --reference;
}

} // namespace

QStringList TeacherSortModeNames()
{
    return {QStringLiteral("Tytułu"), QStringLiteral("Nazwiska"), QStringLiteral("Imienia"),
            QStringLiteral("Kwalifikacji")};
}

// Rebuilds TeacherOrder from scratch and leaves Teachers alone. AddTeacher and DeleteTeacher do
// not touch the order, so it has to be rebuilt here after them. An unknown mode leaves the
// teachers in stored order.
void SortTeachers(ProjectData& d, int mode)
{
    const qsizetype n = d.Teachers.size();
    d.TeacherOrder.resize(n);
    for (qsizetype i = 0; i < n; ++i)
        d.TeacherOrder[i] = qint32(i);
    if (n == 0)
        return;

    switch (mode) {
    case SortByTitle:
        SortByTitleHighestFirst(d);
        break;
    case SortBySurname:
        SelectionSortByName(d, SurnameKey);
        break;
    case SortByFirstName:
        SelectionSortByName(d, FirstNameKey);
        break;
    case SortByQualification: {
        SelectionSortByName(d, SurnameKey);
        QList<qint32>& order = d.TeacherOrder;
        // Each pass brings the holders of one subject to the front, so the last key has the
        // strongest say. Holders keep their relative order, but teachers swapped out may not: A,
        // B, C with only C qualified becomes C, B, A.
        for (const qint32 subject : std::as_const(d.QualificationSortKeys)) {
            qsizetype front = 0;
            for (qsizetype pos = 0; pos < n; ++pos) {
                if (TeacherHasQualification(d, order[pos], subject)) {
                    std::swap(order[pos], order[front]);
                    ++front;
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

QStringList TeacherTitleTexts()
{
    QStringList titles;
    for (const char* title : TeacherTitles)
        titles.append(QString::fromUtf8(title));
    return titles;
}

QString TeacherListName(const Tnauczyciel& t, bool surnameFirst)
{
    return surnameFirst ? t.Surname.str() + QLatin1Char(' ') + t.FirstName.str()
                        : t.FirstName.str() + QLatin1Char(' ') + t.Surname.str();
}

QString TeacherSeniorityText(const Tnauczyciel& t)
{
    return QStringLiteral("Staż pracy (w latach): ") + QString::number(t.Seniority);
}

QString TeacherLimitMessage()
{
    return QStringLiteral("Nie można wprowadzić więcej niż ") + QString::number(MaxTeachers)
        + QStringLiteral(" nauczycieli.");
}

QString MissingTeacherNameMessage()
{
    return QStringLiteral("Wprowadź imię i nazwisko nauczyciela.");
}

Tnauczyciel NewTeacher(int title, const QString& firstName, const QString& surname)
{
    Tnauczyciel t;
    // Clamped while still an int; a negative title cast to quint16 first would wrap to a large
    // number.
    t.Title = quint16(std::clamp(title, 0, int(TeacherTitles.size()) - 1));
    t.FirstName = CapitalizeWords(firstName);
    t.Surname = CapitalizeWords(surname);
    t.Seniority = 0;
    // The single qualification is subject 0, the form period, whose box ClickQualification refuses
    // to change.
    t.QualificationCount = 1;
    t.Qualifications[0] = 0;
    t.TutoredCount = 0;
    t.NormalHours = 1;
    const double start = TimeOfDayValue(8, 0);
    const double end = TimeOfDayValue(16, 0);
    // Slots run from 1 to 8 and slot 0 is not set here. The hours are filled in, but the teacher
    // is marked as working on no day.
    for (int slot = 1; slot <= 8; ++slot) {
        t.StartTime[slot] = start;
        t.EndTime[slot] = end;
        t.WorksOnDay[slot] = 0;
    }
    return t;
}

// Returns the new teacher's index, or -1 at the limit without showing a message. Appending leaves
// stored references to the other teachers valid.
int AddTeacher(ProjectData& d, int title, const QString& firstName, const QString& surname)
{
    if (d.Teachers.size() >= MaxTeachers)
        return -1;
    d.Teachers.append(NewTeacher(title, firstName, surname));
    return int(d.Teachers.size()) - 1;
}

void DeleteTeacher(ProjectData& d, int teacher)
{
    if (teacher < 0 || teacher >= d.Teachers.size())
        return;
    d.Teachers.removeAt(teacher);
    // Deleting index 2 removes stored number 3: a reference of 3 becomes 0, 5 becomes 4, and 2
    // stays.
    const qint32 deleted = teacher + 1;
    for (QList<Tklasa>& cohort : d.Cohorts) {
        for (Tklasa& k : cohort)
            RenumberTeacherReference(k.FormTutor, deleted);
    }
    for (PlanRow& row : d.Plan) {
        for (Tkomorka& cell : row) {
            for (int week = 1; week <= 4; ++week)
                RenumberTeacherReference(cell.Weeks[week].Teacher, deleted);
        }
    }
}

QString ReservedQualificationMessage()
{
    return QStringLiteral(
        "Ten profil jest zarezerwowany ponieważ, każdy z nauczycieli powinien mieć możliwość prowadzenia "
        "Godziny Wychowawczej z klasą, którą prowadzi.\nWychowawcę klasy można przypisać w liście klas.");
}

QString TooManyQualificationsMessage()
{
    return QStringLiteral("Maksymalna ilość przypisanych profili do klasy nie może być większa od 32.");
}

QString DuplicateQualificationMessage()
{
    return QStringLiteral("Wpisana nazwa kwalifikacji już istnieje. Wprowadź inną nazwę.");
}

// The list is rebuilt from all ticks; clicked only serves to refuse subject 0, before anything is
// changed. Ticks at 0, 2 and 5 are stored as 0, 2, 5 with a count of 3.
QualificationClickResult ClickQualification(ProjectData& d, int teacher, int clicked, const QList<bool>& ticked)
{
    if (clicked == 0)
        return QualificationClickResult::Reserved;
    if (teacher < 0 || teacher >= d.Teachers.size())
        return QualificationClickResult::Stored;
    Tnauczyciel& t = d.Teachers[teacher];
    t.QualificationCount = 0;
    for (qsizetype i = 0; i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        // The old list is gone by now: on TooMany the teacher is left with the first
        // MaxQualifications ticked subjects.
        if (t.QualificationCount == MaxQualifications)
            return QualificationClickResult::TooMany;
        t.Qualifications[std::size_t(t.QualificationCount)] = qint32(i);
        ++t.QualificationCount;
    }
    return QualificationClickResult::Stored;
}

QualificationRenameResult RenameQualification(ProjectData& d, int subject, const QString& name)
{
    if (subject <= 0 || subject >= d.Subjects.size() || name.isEmpty())
        return QualificationRenameResult::Unchanged;
    // Cut before the search, so the name compared is the name stored.
    const QString typed = name.left(MaxQualificationNameLength);
    Tprzedmiot& s = d.Subjects[subject];
    const ShortString<100> old = s.ShortName;
    // The subject's own name does not count as a clash.
    s.ShortName = QString();
    if (FindSubjectByName(d, typed) >= 0) {
        // The name was blanked in the data itself, so it must be put back before leaving.
        s.ShortName = old;
        return QualificationRenameResult::Duplicate;
    }
    s.ShortName = typed;
    return QualificationRenameResult::Renamed;
}

QStringList TutorComboItems(const ProjectData& d)
{
    // Each entry made in one allocation, the titles' texts once: the box is
    // filled at every load, with up to 500 teachers.
    const QStringList titles = TeacherTitleTexts();
    QStringList items;
    items.reserve(d.Teachers.size() + 1);
    // Entry 0 is no tutor and teacher i is entry i + 1, the same numbering as FormTutor. The list
    // follows Teachers, not TeacherOrder, so that match holds after a sort.
    items.append(QStringLiteral("Brak wychowawcy"));
    for (const Tnauczyciel& t : d.Teachers) {
        const QString title = titles.value(t.Title);
        QString item;
        item.reserve(title.size() + t.FirstName.str().size() + t.Surname.str().size() + 2);
        item.append(title).append(t.FirstName.str()).append(QLatin1Char(' ')).append(t.Surname.str());
        item.append(QLatin1Char(' '));
        items.append(std::move(item));
    }
    return items;
}

QStringList ElectiveSubjectComboItems(const ProjectData& d)
{
    // Shifted by one in the same way: entry 0 means undefined, and subject i is entry i + 1.
    QStringList items{QStringLiteral("Nie zdefiniowano")};
    for (const Tprzedmiot& s : d.Subjects)
        items.append(s.ShortName.str());
    return items;
}

// The pair is 0-based and the shown cohort number 1-based: cohort index 2 with class symbol b
// gives 3b. A pair that points nowhere gives an empty text, which TutorLessonInfo skips.
QString TutoredClassText(const ProjectData& d, const TutoredClass& pair)
{
    if (pair.CohortIndex < 0 || pair.CohortIndex >= d.Cohorts.size())
        return {};
    const QList<Tklasa>& cohort = d.Cohorts[pair.CohortIndex];
    if (pair.ClassIndex < 0 || pair.ClassIndex >= cohort.size())
        return {};
    return QString::number(pair.CohortIndex + 1) + cohort[pair.ClassIndex].Symbol.str();
}

QString TutorLessonInfo(const ProjectData& d, int teacher)
{
    if (teacher < 0 || teacher >= d.Teachers.size())
        return {};
    const Tnauczyciel& t = d.Teachers[teacher];
    const int tutored = std::clamp(t.TutoredCount, 0, MaxTutoredClasses);
    if (tutored == 0) {
        return QStringLiteral("Nauczyciel nie prowadzi żadnej klasy.\n\n"
                    "Jeśli chcesz ustalić, wychowawców dla\n"
                    "poszczególnych klas, przejdź na zakładkę\n"
                    "lista klas, następnie zaznacz dowolną klasę\n"
                    "i wybierz dla niej wychowawcę.");
    }

    static const char* const everyWeeks[] = {"", " co tydzien", " co dwa tygodnie", " co trzy tygodnie",
                                             " co cztery tygodnie"};
    const QList<PlanRowLabel> labels = PlanRowLabels(d);
    QString text;
    for (int i = 1; i <= tutored; ++i) {
        const TutoredClass& pair = t.TutoredClasses[std::size_t(i - 1)];
        const QString className = TutoredClassText(d, pair);
        const int column = plan::ColumnOfClass(d, pair.CohortIndex + 1, pair.ClassIndex + 1);
        if (column < 0 || className.isEmpty())
            continue;
        if (i > 1)
            text += QStringLiteral("\n\n");
        bool found = false;
        for (int week = 1; week <= 4; ++week) {
            for (qsizetype r = 0; r < d.Plan.size(); ++r) {
                if (column >= d.Plan[r].size())
                    continue;
                const Tlekcja& lesson = d.Plan[r][column].Weeks[week];
                // Plan subjects are stored as index plus one, so 1 is subject 0, the form period.
                // The search stops at the first such row for each week number.
                if (lesson.Subject != 1)
                    continue;
                found = true;
                text += QStringLiteral("Klasa ") + className + QLatin1Char('\n') + QStringLiteral("lekcja ")
                    + (r < labels.size() ? labels[r].Lesson : QString()) + QLatin1String(everyWeeks[week]);
                if (lesson.Room > 0) {
                    const QString room
                        = lesson.Room <= d.Rooms.size() ? d.Rooms[lesson.Room - 1].Symbol.str() : QString();
                    text += QStringLiteral("\nSala nr.") + room;
                }
                break;
            }
        }
        if (!found) {
            text += QStringLiteral("Na planie zajęć nie uwzględniono\ngodziny wychowawczej dla klasy ") + className;
        }
    }
    return text;
}

} // namespace quib
