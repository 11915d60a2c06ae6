/*
 * Checks the teacher list editor on small projects: sorting, adding, deleting, qualifications and
 * the texts shown for teachers and tutors. A sort leaves its result in TeacherOrder as indexes
 * into Teachers. Deletion moves later records down and so must correct the stored references,
 * which hold the index plus one, with 0 for none. RebuildTutorLinks has to run on a built project
 * before anything that reads a teacher's tutored classes.
 */
#include "editors/Teachers.h"

#include "school/SchoolData.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace quib;
using quib::test::NoIndex;
using quib::test::PlanRowOf;
using quib::test::SchoolFixture;

namespace {

struct Person {
    const char* first;
    const char* surname;
    int title;
    QList<int> qualifications;
};

// The subject count includes the form period: the default 3 gives index 0 plus Przedmiot 1 and
// Przedmiot 2. The fixture takes the title last, behind the qualifications.
ProjectData TeachersOf(const QList<Person>& people, int subjects = 3)
{
    SchoolFixture f;
    f.FormPeriod();
    for (int s = 1; s < subjects; ++s)
        f.Subject(QStringLiteral("Przedmiot %1").arg(s));
    for (const Person& p : people)
        f.Teacher(QString::fromUtf8(p.first), QString::fromUtf8(p.surname), p.qualifications, p.title);
    return f.Build();
}

} // namespace

// --- sorting ---

// Every case is small enough to follow the selection sort by hand; the
// expected orders are those its swaps give, which a stable sort would not.
TEST(SortTeachers, EachModeGivesTheOrderOfItsSelectionSort)
{
    struct Case {
        const char* what;
        QList<Person> people;
        int mode;
        // Subject indexes for the qualification mode, empty in the others. That sort begins from
        // the surname order 1 3 2 0: key 1 finds P and Q already on top, then key 2 swaps S from
        // the last row with the first, giving 0 3 2 1. A key need not name an existing subject: 7
        // lies past the three built here.
        QList<qint32> sortKeys;
        QList<qint32> expected;
    };
    // Titles 2, 8, 2, 8, 0 start as rows 0 1 2 3 4. Row 1 is the first highest, and swapping it up
    // gives 1 0 2 3 4; then 3 changes places with 0, giving 1 3 2 0 4, so teacher 2 now precedes
    // 0. In the name sorts a tie goes to the later row, which is why 0 1 2 becomes 1 0 2.
    const Case cases[] = {
        {"titles highest first; the swap of the first 'ks.' puts teacher 2 before teacher 0",
         {{"A", "A", 2, {}}, {"B", "B", 8, {}}, {"C", "C", 2, {}}, {"D", "D", 8, {}}, {"E", "E", 0, {}}},
         SortByTitle, {}, {1, 3, 2, 0, 4}},
        {"equal names by surname: the second stored comes first",
         {{"Jan", "Nowak", 2, {}}, {"Jan", "Nowak", 2, {}}, {"Zofia", "Zalewska", 2, {}}},
         SortBySurname, {}, {1, 0, 2}},
        {"equal names by first name: the second stored comes first",
         {{"Jan", "Nowak", 2, {}}, {"Jan", "Nowak", 2, {}}, {"Zofia", "Adamska", 2, {}}},
         SortByFirstName, {}, {1, 0, 2}},
        {"by surname", {{"Adam", "Zalewski", 2, {}}, {"Zofia", "Adamska", 2, {}}}, SortBySurname, {}, {1, 0}},
        {"by first name", {{"Adam", "Zalewski", 2, {}}, {"Zofia", "Adamska", 2, {}}}, SortByFirstName, {}, {0, 1}},
        {"surname then first name as one key", {{"Zofia", "Nowak", 2, {}}, {"Adam", "Nowak", 2, {}}},
         SortBySurname, {}, {1, 0}},
        {"Ż sorts before Ź", {{"Ewa", "Źrebiec", 2, {}}, {"Ewa", "Żak", 2, {}}}, SortBySurname, {}, {1, 0}},
        // Stored S, P, R, Q; by surname P, Q, R, S. P and Q hold subject 1, only S holds 2.
        {"qualification, one key: its holders are already on top",
         {{"S", "Dudek", 2, {2}}, {"P", "Adamska", 2, {1}}, {"R", "Cieślak", 2, {}}, {"Q", "Bednarz", 2, {1}}},
         SortByQualification, {1}, {1, 3, 2, 0}},
        {"qualification, two keys: the last key's holder is swapped with the top row",
         {{"S", "Dudek", 2, {2}}, {"P", "Adamska", 2, {1}}, {"R", "Cieślak", 2, {}}, {"Q", "Bednarz", 2, {1}}},
         SortByQualification, {1, 2}, {0, 3, 2, 1}},
        {"qualification by a subject nobody holds keeps the surname order",
         {{"S", "Dudek", 2, {2}}, {"P", "Adamska", 2, {1}}}, SortByQualification, {7}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectData d = TeachersOf(c.people);
        d.QualificationSortKeys = c.sortKeys;
        SortTeachers(d, c.mode);
        EXPECT_EQ(d.TeacherOrder, c.expected);
    }
}

namespace {

// The title sort as it was written first, comparing the teachers' own
// titles at every step.
QList<qint32> TitleSortOneByOne(const ProjectData& d)
{
    QList<qint32> order(d.Teachers.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
    for (qsizetype p = 0; p < order.size(); ++p) {
        qsizetype best = p;
        for (qsizetype q = p + 1; q < order.size(); ++q) {
            // The strict comparison keeps the first of several equal titles, and the swap below
            // throws the displaced row to the place the winner left. Both decide how ties come
            // out, so changing either would change the expected orders.
            if (d.Teachers[order[q]].Title > d.Teachers[order[best]].Title)
                best = q;
        }
        std::swap(order[p], order[best]);
    }
    return order;
}

} // namespace

// Titles in many patterns: spread, all one, rising, falling, two values,
// the highest last alone, and any stored value up to 65535.
TEST(SortTeachers, TheTitleSortGivesTheOrderOfComparingTheTeachersOwnTitles)
{
    // Each function gives the title of teacher i for a step. With step 1, "rising" climbs once
    // every seven teachers and so has runs of ties; "two values" alternates in blocks of step
    // rows. The largest product, 499 * 7919 * 7 = 27661067, still fits in an int before it is
    // reduced to 16 bits.
    const std::vector<std::pair<const char*, std::function<quint16(int, int)>>> patterns = {
        {"spread", [](int i, int step) { return quint16((i * step + i / 9) % 9); }},
        {"all one", [](int, int step) { return quint16(step); }},
        {"rising", [](int i, int step) { return quint16(i * step / 7); }},
        {"falling", [](int i, int step) { return quint16(65535 - i * step); }},
        {"two values", [](int i, int step) { return quint16((i / step) % 2); }},
        {"the highest last", [](int i, int) { return quint16(i == MaxTeachers - 1 ? 8 : i % 3); }},
        {"any value", [](int i, int step) { return quint16((i * 7919 * step + 13) % 65536); }},
    };
    for (const auto& [what, title] : patterns) {
        for (const int n : {1, 2, 3, 9, MaxTeachers}) {
            for (const int step : {1, 4, 7}) {
                ProjectData d;
                for (int i = 0; i < n; ++i) {
                    Tnauczyciel t;
                    t.Title = title(i, step);
                    d.Teachers.append(t);
                }
                SortTeachers(d, SortByTitle);
                EXPECT_EQ(d.TeacherOrder, TitleSortOneByOne(d)) << what << ", " << n << " teachers, step " << step;
            }
        }
    }
}

TEST(SortTeachers, EmptyListGivesAnEmptyOrderAndAStaleOrderIsRebuilt)
{
    ProjectData d;
    // Both entries point past the empty list, so the sort must build a fresh order from the
    // teachers present instead of rearranging what is stored.
    d.TeacherOrder = {3, 1};
    SortTeachers(d, SortBySurname);
    EXPECT_TRUE(d.TeacherOrder.isEmpty());

    d = TeachersOf({{"B", "B", 0, {}}, {"A", "A", 5, {}}});
    d.TeacherOrder = {7};
    SortTeachers(d, SortByTitle);
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{1, 0}));
}

// --- adding ---

TEST(AddTeacher, NewRecordHoldsTheDefaultsWithCapitalisedCutNames)
{
    ProjectData d;
    // The first name has 16 + 20 = 36 characters and is cut to 25; the surname has 11 + 60 = 71
    // and is cut to 55. A letter after a space or a hyphen is capitalised too, so the first y of
    // the surname's tail becomes Y.
    const QString first = QStringLiteral("anna-maria łucja") + QString(20, QLatin1Char('x'));
    const QString surname = QStringLiteral("żółkiewska ") + QString(60, QLatin1Char('y'));
    ASSERT_EQ(AddTeacher(d, 1, first, surname), 0);

    const Tnauczyciel& t = d.Teachers[0];
    EXPECT_EQ(t.Title, 1);
    EXPECT_EQ(t.FirstName.str(), (QStringLiteral("Anna-Maria Łucja") + QString(20, QLatin1Char('x'))).left(25));
    EXPECT_EQ(t.Surname.str(), (QStringLiteral("Żółkiewska Y") + QString(59, QLatin1Char('y'))).left(55));
    EXPECT_EQ(t.Seniority, 0);
    // A new teacher already holds one qualification, index 0, the form period, so that any teacher
    // can be given a class to tutor.
    EXPECT_EQ(t.QualificationCount, 1);
    EXPECT_EQ(t.Qualifications[0], 0);
    EXPECT_EQ(t.TutoredCount, 0);
    EXPECT_EQ(t.NormalHours, 1);
    // Slots count from 1; the hours are 08:00 to 16:00 in all eight, yet no day is marked as
    // worked.
    for (int slot = 1; slot <= 8; ++slot) {
        EXPECT_EQ(t.StartTime[slot], TimeOfDayValue(8, 0)) << slot;
        EXPECT_EQ(t.EndTime[slot], TimeOfDayValue(16, 0)) << slot;
        EXPECT_EQ(t.WorksOnDay[slot], 0) << slot;
    }
}

TEST(AddTeacher, The500thIsAddedAndThe501stRefused)
{
    ProjectData d;
    // The list is filled directly to one below the limit. The next add returns the new record's
    // index, 499; the one after it returns -1 and leaves the list as it was.
    d.Teachers = QList<Tnauczyciel>(MaxTeachers - 1, NewTeacher(2, QStringLiteral("Jan"), QStringLiteral("Nowak")));
    EXPECT_EQ(AddTeacher(d, 0, QStringLiteral("Ewa"), QStringLiteral("Kos")), MaxTeachers - 1);
    EXPECT_EQ(AddTeacher(d, 0, QStringLiteral("Ola"), QStringLiteral("Lis")), -1);
    EXPECT_EQ(d.Teachers.size(), MaxTeachers);
    EXPECT_EQ(d.Teachers.last().Surname.str(), QStringLiteral("Kos"));
    EXPECT_EQ(TeacherLimitMessage(), QStringLiteral("Nie można wprowadzić więcej niż 500 nauczycieli."));
}

// --- deleting ---

TEST(DeleteTeacher, ReferencesToTheDeletedBecomeNoneAndLaterOnesDropByOne)
{
    // Teachers 1, 2, 3 (stored references); teacher 2 is deleted.
    SchoolFixture f;
    // Tutor takes a list index and the class stores it plus one: a, b, c, the group and d start as
    // 1, 2, 3, 3, 0. Deleting index 1 removes stored reference 2, so 2 becomes 0, 3 becomes 2, and
    // 1 stays.
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
        .Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"), {1})
        .Teacher(QStringLiteral("Ewa"), QStringLiteral("Wiśniewska"), {1})
        .Cohort()
        .Class(QStringLiteral("a")).Tutor(0)
        .Class(QStringLiteral("b")).Tutor(1)
        .Class(QStringLiteral("c")).Tutor(2)
        .Elective(QStringLiteral("inf"), 1).Tutor(2)
        .Class(QStringLiteral("d")).Tutor(NoIndex)
        .StandardHours(2);
    // The lessons are repeated in week slots 1 to 4, so a deletion that skips a slot shows up. The
    // fourth lesson has no teacher, and its 0 must not be lowered.
    for (int week = 1; week <= 4; ++week) {
        f.Lesson(PlanRowOf(1, 1, 2), 0, 1, 1, NoIndex, week)  // teacher 2 in every slot
            .Lesson(PlanRowOf(1, 2, 2), 1, 1, 2, NoIndex, week) // teacher 3
            .Lesson(PlanRowOf(2, 1, 2), 2, 1, 0, NoIndex, week) // teacher 1
            .Lesson(PlanRowOf(2, 2, 2), 3, 1, NoIndex, NoIndex, week);
    }
    ProjectData d = f.Build();
    RebuildTutorLinks(d);
    // Copied after the links are rebuilt, so that the comparison below includes the tutored
    // classes.
    const Tnauczyciel third = d.Teachers[2];

    DeleteTeacher(d, 1);

    ASSERT_EQ(d.Teachers.size(), 2);
    EXPECT_EQ(d.Teachers[0].Surname.str(), QStringLiteral("Nowak"));
    EXPECT_EQ(d.Teachers[1], third) << "the later record moves down whole, its tutored classes as they were";

    QList<qint32> tutors;
    for (const Tklasa& k : d.Cohorts[0])
        tutors.append(k.FormTutor);
    // Cohort order: a, b, c, the group, d.
    EXPECT_EQ(tutors, (QList<qint32>{1, 0, 2, 2, 0}));

    const struct {
        int row;
        int column;
        qint32 teacher;
    } cells[] = {
        {PlanRowOf(1, 1, 2), 0, 0}, {PlanRowOf(1, 2, 2), 1, 2}, {PlanRowOf(2, 1, 2), 2, 1}, {PlanRowOf(2, 2, 2), 3, 0}};
    for (const auto& c : cells) {
        for (int week = 1; week <= 4; ++week) {
            EXPECT_EQ(d.Plan[c.row][c.column].Weeks[week].Teacher, c.teacher)
                << "row " << c.row << " column " << c.column << " week " << week;
            EXPECT_EQ(d.Plan[c.row][c.column].Weeks[week].Subject, 2) << "the lesson stays";
        }
    }
}

TEST(DeleteTeacher, IndexOutsideTheListChangesNothing)
{
    ProjectData d = TeachersOf({{"Jan", "Nowak", 2, {}}});
    const ProjectData before = d;
    DeleteTeacher(d, 1);
    DeleteTeacher(d, -1);
    EXPECT_EQ(d.Teachers, before.Teachers);
}

// --- qualifications ---

TEST(Qualifications, TicksAreStoredInListOrderUpToThirtyTwo)
{
    ProjectData d = TeachersOf({{"Jan", "Nowak", 2, {1}}}, 40);
    const Tnauczyciel before = d.Teachers[0];

    QList<bool> ticks(40, false);
    ticks[0] = true;
    // The ticks differ from the record, which also holds subject 1, so the equality below shows
    // that the click stored nothing.
    EXPECT_EQ(ClickQualification(d, 0, 0, ticks), QualificationClickResult::Reserved);
    EXPECT_EQ(d.Teachers[0], before) << "the form period is not a click that stores";

    ticks[0] = true;
    ticks[5] = true;
    ticks[3] = true;
    // The whole tick list replaces the record: subject 1 is dropped and 0, 3, 5 are stored, in
    // list order although 5 was ticked before 3.
    EXPECT_EQ(ClickQualification(d, 0, 5, ticks), QualificationClickResult::Stored);
    EXPECT_EQ(d.Teachers[0].QualificationCount, 3);
    EXPECT_EQ(d.Teachers[0].Qualifications[1], 3);
    EXPECT_EQ(d.Teachers[0].Qualifications[2], 5);

    QList<bool> all(40, true);
    // Too many ticks are still stored as far as they fit: indexes 0 to 31 stay, while 32 to 39,
    // the clicked one among them, are left out.
    EXPECT_EQ(ClickQualification(d, 0, 39, all), QualificationClickResult::TooMany);
    EXPECT_EQ(d.Teachers[0].QualificationCount, 32);
    EXPECT_EQ(d.Teachers[0].Qualifications[31], 31);
    EXPECT_EQ(TooManyQualificationsMessage(),
              QStringLiteral("Maksymalna ilość przypisanych profili do klasy nie może być większa od 32."));

    EXPECT_EQ(ReservedQualificationMessage(),
              QStringLiteral(
                  "Ten profil jest zarezerwowany ponieważ, każdy z nauczycieli powinien mieć możliwość prowadzenia "
                  "Godziny Wychowawczej z klasą, którą prowadzi.\nWychowawcę klasy można przypisać w liście klas."));
}

TEST(Qualifications, RenameKeepsNamesUniqueIgnoringCase)
{
    struct Case {
        const char* what;
        int subject;
        QString typed;
        QualificationRenameResult result;
        QString nameAfter;
    };
    const QString long90 = QString(90, QLatin1Char('k'));
    // A name is checked against the other subjects only, so a change of letter case in the
    // subject's own name passes. Duplicate and Unchanged both leave the name alone; an empty name
    // and the form period give Unchanged.
    const Case cases[] = {
        {"a new name", 1, QStringLiteral("Algebra"), QualificationRenameResult::Renamed, QStringLiteral("Algebra")},
        {"the own name in other letters", 1, QStringLiteral("MATEMATYKA"), QualificationRenameResult::Renamed,
         QStringLiteral("MATEMATYKA")},
        {"another subject's name ignoring case", 1, QStringLiteral("fizyka"), QualificationRenameResult::Duplicate,
         QStringLiteral("Matematyka")},
        {"the form period's name", 2, QStringLiteral("GODZ. WYCH."), QualificationRenameResult::Duplicate,
         QStringLiteral("Fizyka")},
        {"cut to 80 characters", 2, long90, QualificationRenameResult::Renamed, long90.left(80)},
        {"an empty name", 1, QString(), QualificationRenameResult::Unchanged, QStringLiteral("Matematyka")},
        {"the form period itself", 0, QStringLiteral("Wychowawcza"), QualificationRenameResult::Unchanged,
         QStringLiteral("Godz. wych.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectData d = SchoolFixture()
                            .FormPeriod()
                            .Subject(QStringLiteral("Matematyka"), QStringLiteral("Matematyka pełna"))
                            .Subject(QStringLiteral("Fizyka"))
                            .Build();
        EXPECT_EQ(RenameQualification(d, c.subject, c.typed), c.result);
        EXPECT_EQ(d.Subjects[c.subject].ShortName.str(), c.nameAfter);
        EXPECT_EQ(d.Subjects[1].FullName.str(), QStringLiteral("Matematyka pełna")) << "the full name stays";
    }
}

// --- texts ---

TEST(TeacherTexts, ComboItemsAndListNames)
{
    // The first title, the last, and a stored one past the list (none shown).
    ProjectData d = TeachersOf({{"Anna", "Nowak", 4, {}}, {"Jan", "Kos", 8, {}}, {"Ola", "Wrona", 0, {}},
                                {"Ewa", "Lis", 9, {}}});
    // Item 0 stands for no tutor, so teacher k is item k + 1, the same number a class stores in
    // FormTutor. The title text brings its own spacing, hence "ks.Jan" but "Pan Ola", and each
    // teacher's item ends in a space.
    EXPECT_EQ(TutorComboItems(d),
              (QStringList{QStringLiteral("Brak wychowawcy"), QStringLiteral("mgr inż. Anna Nowak "),
                           QStringLiteral("ks.Jan Kos "), QStringLiteral("Pan Ola Wrona "),
                           QStringLiteral("Ewa Lis ")}));
    d.Teachers.removeLast();
    d.Teachers.removeLast();
    EXPECT_EQ(ElectiveSubjectComboItems(d),
              (QStringList{QStringLiteral("Nie zdefiniowano"), QStringLiteral("Godz. wych."),
                           QStringLiteral("Przedmiot 1"), QStringLiteral("Przedmiot 2")}));
    EXPECT_EQ(TeacherListName(d.Teachers[0], false), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(TeacherListName(d.Teachers[0], true), QStringLiteral("Nowak Anna"));
    d.Teachers[1].Seniority = 12;
    EXPECT_EQ(TeacherSeniorityText(d.Teachers[1]), QStringLiteral("Staż pracy (w latach): 12"));
    EXPECT_EQ(TeacherTitleText(9), QString());
    EXPECT_EQ(TeacherSortModeNames(),
              (QStringList{QStringLiteral("Tytułu"), QStringLiteral("Nazwiska"), QStringLiteral("Imienia"),
                           QStringLiteral("Kwalifikacji")}));
}

TEST(TutorLessonInfo, TellsWhereEachTutoredClassHasItsFormPeriod)
{
    // Teacher 0 tutors 1a and 1b; teacher 1 tutors nothing. Six lessons a day
    // from 08:00; columns 0 1a, 1 1b, 2 1c.
    const int h = 6;
    // The base school has no lessons; each case adds its own. All three classes have teacher 0 as
    // tutor, so the expected texts deal with 1a, 1b and 1c. StandardHours and PlanRowOf must get
    // the same h, or the rows would belong to other lessons.
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"))
        .Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"))
        .Cohort()
        .Class(QStringLiteral("a")).Tutor(0)
        .Class(QStringLiteral("b")).Tutor(0)
        .Class(QStringLiteral("c")).Tutor(0)
        .Room(QStringLiteral("12"))
        .StandardHours(h);

    struct Case {
        const char* what;
        std::function<void(SchoolFixture&)> lessons;
        QString expected;
    };
    const QString noClassText
        = QStringLiteral("Nauczyciel nie prowadzi żadnej klasy.\n\nJeśli chcesz ustalić, wychowawców dla\n"
                         "poszczególnych klas, przejdź na zakładkę\nlista klas, następnie zaznacz dowolną "
                         "klasę\ni wybierz dla niej wychowawcę.");
    const QString missing1b = QStringLiteral("Na planie zajęć nie uwzględniono\ngodziny wychowawczej dla klasy 1b");
    const QString missing1c = QStringLiteral("Na planie zajęć nie uwzględniono\ngodziny wychowawczej dla klasy 1c");
    // Parts for different classes are separated by two line breaks, but two slots of one class
    // follow each other with nothing between. The times come from 45-minute lessons with 10-minute
    // breaks: lesson 3 starts at 08:00 + 2 * 55 minutes = 09:50.
    const Case cases[] = {
        {"a placed form period with a room, the other classes without one",
         [&](SchoolFixture& s) { s.Lesson(PlanRowOf(1, 1, h), 0, 0, 0, 0, 1); },
         QStringLiteral("Klasa 1a\nlekcja 1. 08:00-08:45 co tydzien\nSala nr.12\n\n") + missing1b
             + QStringLiteral("\n\n") + missing1c},
        {"the first row of each slot, written one after the other; a lesson that is not the form period does not count",
         [&](SchoolFixture& s) {
             // In column 1, class 1b, the lesson in slot 1 has subject 1, not the form period, and
             // is passed over. Slot 2 gives lesson 3 without a room. Slot 4 has two rows, and the
             // earlier one, day 1 lesson 2, is reported. Slots 1, 2 and 4 read as every week,
             // every two weeks and every four weeks.
             s.Lesson(PlanRowOf(1, 1, h), 0, 0, 0, 0, 1)
                 .Lesson(PlanRowOf(2, 3, h), 1, 0, 0, NoIndex, 2)
                 .Lesson(PlanRowOf(1, 2, h), 1, 0, 0, 0, 4)
                 .Lesson(PlanRowOf(3, 1, h), 1, 0, 0, NoIndex, 4)
                 .Lesson(PlanRowOf(1, 1, h), 1, 1, 0, 0, 1);
         },
         QStringLiteral("Klasa 1a\nlekcja 1. 08:00-08:45 co tydzien\nSala nr.12") + QStringLiteral("\n\n")
             + QStringLiteral("Klasa 1b\nlekcja 3. 09:50-10:35 co dwa tygodnie")
             + QStringLiteral("Klasa 1b\nlekcja 2. 08:55-09:40 co cztery tygodnie\nSala nr.12") + QStringLiteral("\n\n")
             + missing1c},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Adding lessons to a copy keeps those of one case out of the next.
        SchoolFixture s = f;
        c.lessons(s);
        ProjectData d = s.Build();
        RebuildTutorLinks(d);
        EXPECT_EQ(TutorLessonInfo(d, 0).toStdString(), c.expected.toStdString());
        EXPECT_EQ(TutorLessonInfo(d, 1), noClassText);
    }

    // The first tutored class without a plan column adds nothing, and the
    // next one still starts with its two line breaks.
    SchoolFixture s = f;
    s.Lesson(PlanRowOf(1, 1, h), 1, 0, 0, 0, 1);
    ProjectData d = s.Build();
    RebuildTutorLinks(d);
    // Teacher 0 still tutors 1a, but no plan column leads to that class, so not even the
    // missing-period text is written for it. The expected text therefore opens with the separator
    // that comes before 1b.
    d.PlanColumns[0].ClassIndex = 9; // 1a's column names no class any more
    EXPECT_EQ(TutorLessonInfo(d, 0).toStdString(),
              (QStringLiteral("\n\nKlasa 1b\nlekcja 1. 08:00-08:45 co tydzien\nSala nr.12\n\n") + missing1c)
                  .toStdString());
}
