/*
 * Tests the commands that add, copy and delete cohorts, classes and elective groups, along with
 * their symbols, limits, curriculum clipboard and button states. Structure builds a small school
 * whose plan columns are tagged by entry. Headers, Tags, StudentPlaces and MemberCodes then turn a
 * project into short lists, so a command that moves one of these and forgets another gives a
 * differing list. The large table test takes a new project per case, sets the selection, queues
 * the answers, runs the command and compares all of it. Selections count from 1, with 0 for none,
 * while the Cohorts lists are indexed from 0.
 */
#include "editors/ClassStructure.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace quib {
namespace {

using test::Member;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

// Cohort 1: a, b, c and the group Ang (members 1a, 1b, 1c); cohort 2: a, b
// and the group Niem (members 2b, 1c); cohort 3: a. One student per class
// and one without a class. Every column's cells carry its entry's tag
// (cohort * 100 + entry) as their room, in the first and the last row.
ProjectData Structure()
{
    SchoolFixture f;
    f.FormPeriod().Subject("Angielski").Subject("Niemiecki");
    // A member is given as cohort, class and number of students: {1, 2, 6} puts six students of 1b
    // into the group.
    f.Cohort().Class("a").Class("b").Class("c").Elective("Ang", 1, {{1, 1, 5}, {1, 2, 6}, {1, 3, 7}});
    f.Cohort().Class("a").Class("b").Elective("Niem", 2, {{2, 2, 4}, {1, 3, 3}});
    f.Cohort().Class("a");
    for (const auto& [name, cohort, klass] :
         {std::tuple{"s1a", 1, 1}, {"s1b", 1, 2}, {"s1c", 1, 3}, {"s2a", 2, 1}, {"s2b", 2, 2}, {"s3a", 3, 1},
          {"bez", 0, 0}})
        f.Student(QString::fromLatin1(name), QStringLiteral("Uczeń"), cohort, klass);
    // Two hours a day give 14 plan rows, seven days of two. The plan has to be shaped before
    // Build, because the loop below writes straight into its cells.
    f.StandardHours(2).ShapePlan();
    ProjectData d = f.Build();
    for (qsizetype j = 0; j < d.PlanColumns.size(); ++j) {
        // Groups are counted on after the classes of their cohort, so Ang is entry 4 of cohort 1
        // and gets 104, and Niem is entry 3 of cohort 2 and gets 203.
        const qint32 tag = d.PlanColumns[j].Cohort * 100 + d.PlanColumns[j].ClassIndex;
        // A column has a cell in each row, so a command that inserts or removes it must do so in
        // all rows. Marking both ends reveals one that stops early or handles only the first row.
        for (qsizetype r : {qsizetype(0), d.Plan.size() - 1}) {
            Tkomorka& cell = d.Plan[r][j];
            // The marks are spread over two weeks and over the fields of the cell itself, so a
            // move that copies only a part of the cell can be told from a whole one.
            cell.Weeks[1].Subject = 1;
            cell.Weeks[1].Room = tag;
            cell.Weeks[2].Teacher = tag;
            cell.Rotation = 2;
            cell.SplitState = 1;
        }
    }
    return d;
}

QStringList Headers(const ProjectData& d)
{
    QStringList out;
    for (int j = 0; j < d.PlanColumns.size(); ++j)
        out.append(PlanColumnHeader(d, j));
    return out;
}

// The tag each column carries (0 for an empty column); a column whose
// first and last rows disagree, or whose cell lost its parts, shows -1.
QList<int> Tags(const ProjectData& d)
{
    QList<int> out;
    // With no cohorts left there are no columns, and the loop then reads no cell of the empty
    // rows.
    for (qsizetype j = 0; j < d.PlanColumns.size(); ++j) {
        const Tkomorka& first = d.Plan.first()[j];
        const Tkomorka& last = d.Plan.last()[j];
        const int tag = first.Weeks[1].Room;
        // A tag of 0 is accepted only if the whole cell equals a new one. A column that lost its
        // room but kept a teacher therefore shows -1 and does not pass as empty.
        const bool whole = first == last
            && (tag == 0 ? first == Tkomorka{}
                         : first.Weeks[2].Teacher == tag && first.Rotation == 2 && first.SplitState == 1);
        out.append(whole ? tag : -1);
    }
    return out;
}

// Gives name, cohort and class in list order, such as s1b:1.2. A deleted student shortens the
// list, while one who only lost the class stays in it with 0.0.
QStringList StudentPlaces(const ProjectData& d)
{
    QStringList out;
    for (const Tuczen& s : d.Students)
        out.append(s.FirstName.str() + QStringLiteral(":%1.%2").arg(s.Cohort).arg(s.Class));
    return out;
}

// In a group, Curriculum holds member codes in place of subjects. A code is cohort * 50 + class,
// so 1c is 53 and 2b is 102. Slots past CurriculumCount are no members and are left out.
QList<QList<qint32>> MemberCodes(const ProjectData& d)
{
    QList<QList<qint32>> out;
    for (const auto& cohort : d.Cohorts)
        for (const Tklasa& k : cohort)
            if (k.IsElectiveGroup)
                out.append(QList<qint32>(k.Curriculum.begin(), k.Curriculum.begin() + k.CurriculumCount));
    return out;
}

const QStringList AllStudents{"s1a:1.1", "s1b:1.2", "s1c:1.3", "s2a:2.1", "s2b:2.2", "s3a:3.1", "bez:0.0"};
// The columns hold the classes of all cohorts first and the groups after them. A new class of
// cohort 1 thus lands in the middle of the plan, and a new cohort's class lands before Ang.
const QStringList AllHeaders{"1a", "1b", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2"};
const QList<int> AllTags{101, 102, 103, 201, 202, 301, 104, 203};
// Niem belongs to cohort 2 but also has 1c as a member, so a shift inside cohort 1 has to renumber
// codes in the groups of other cohorts too.
const QList<QList<qint32>> AllMembers{{51, 52, 53}, {102, 53}};

// One row of the table: the selection before the command, the answers, the command, and then the
// state expected afterwards. AllHeaders, AllTags, AllStudents and AllMembers in a row mean that
// this part stays as it was.
struct Case {
    const char* what;
    int cohort;
    int klass;
    // Queues the answers in the order the questions come. It is left empty for commands that ask
    // nothing.
    std::function<void(ScriptedMessageService&)> script;
    std::function<bool(ProjectData&)> command;
    // The value the command returns. It is true also where only older cohorts were dropped, as in
    // duplicating zero times.
    bool changed;
    QStringList headers;
    QList<int> tags;
    QStringList students;
    QList<QList<qint32>> members;
    // The complete list of messages shown, so an unexpected extra message fails the case as well.
    QStringList messages;
    int selectedCohort;
    int selectedClass;
};

const QString DeleteQuestion = QStringLiteral("Czy na pewno chcesz usunąć aktywną klasę/grupę?");
const QString StudentsQuestion = QStringLiteral("Czy chcesz zachować uczniów");

// Positions are stored in three places: the students' class, the member codes and the plan
// columns. Deleting 1b moves 1c from 1.3 to 1.2, so s1c becomes 1.2, code 53 becomes 52 in both
// groups, and column 102 disappears. Closing the students question with Esc has the same result as
// keeping them. Deleting a group, as in the case of entry 2.3, asks nothing about students.
TEST(ClassStructureTest, CommandsKeepStudentsMembersAndColumnsInStep)
{
    // In the first case the new class takes place 1.2, so 1b and 1c move up: codes 52 and 53
    // become 53 and 54, also inside Niem, while 102 stays. The new column is empty, and the new
    // class becomes the selected one.
    const Case cases[] = {
        {"add a class after 1a", 1, 1, {}, AddClass, true,
         {"1a", "1b", "1b'", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2"},
         {101, 0, 102, 103, 201, 202, 301, 104, 203},
         {"s1a:1.1", "s1b:1.3", "s1c:1.4", "s2a:2.1", "s2b:2.2", "s3a:3.1", "bez:0.0"},
         {{51, 53, 54}, {102, 54}}, {}, 1, 2},
        {"add a class before a group: it keeps the copied symbol", 2, 2, {}, AddClass, true,
         {"1a", "1b", "1c", "2a", "2b", "2b", "3a", "Ang kl.1", "Niem kl.2"},
         {101, 102, 103, 201, 202, 0, 301, 104, 203}, AllStudents, AllMembers, {}, 2, 3},
        {"a class cannot follow a group", 1, 4, {}, AddClass, false, AllHeaders, AllTags, AllStudents, AllMembers,
         {QStringLiteral("Nie możesz wstawić nowej klasy jeśli zaznaczony jest fakultet.")}, 1, 4},
        {"add an elective group after a name already used", 1, 2,
         [](ScriptedMessageService& m) {
             // The symbol is compared without regard to case and across cohorts: niem collides
             // with Niem of cohort 2, is reported, and the question comes again. Fra then becomes
             // entry 5 of cohort 1, behind Ang, and its empty column goes between 104 and 203.
             m.AnswerInput(QStringLiteral("niem"), QStringLiteral("Wprowadź symbol fakultetu"))
                 .AnswerInput(QStringLiteral("Fra"));
         },
         AddElectiveGroup, true, {"1a", "1b", "1c", "2a", "2b", "3a", "Ang kl.1", "Fra kl.1", "Niem kl.2"},
         {101, 102, 103, 201, 202, 301, 104, 0, 203}, AllStudents, {{51, 52, 53}, {}, {102, 53}},
         {QStringLiteral("Fakultet o nazwie niem już istniej wprowadź inną nazwę.")}, 1, 5},
        {"the first group of a cohort goes after every class", 3, 1,
         [](ScriptedMessageService& m) { m.AnswerInput(QStringLiteral("Fiz")); }, AddElectiveGroup, true,
         {"1a", "1b", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2", "Fiz kl.3"},
         {101, 102, 103, 201, 202, 301, 104, 203, 0}, AllStudents, {{51, 52, 53}, {102, 53}, {}}, {}, 3, 2},
        {"an elective group with no symbol", 1, 1, [](ScriptedMessageService& m) { m.CancelInput(); },
         AddElectiveGroup, false, AllHeaders, AllTags, AllStudents, AllMembers,
         {QStringLiteral("Nowy fakultet nie został dodany.")}, 1, 1},
        {"add a cohort", 2, 1, {}, [](ProjectData& d) { return AddCohort(d, 28); }, true,
         {"1a", "1b", "1c", "2a", "2b", "3a", "4a", "Ang kl.1", "Niem kl.2"},
         {101, 102, 103, 201, 202, 301, 0, 104, 203}, AllStudents, AllMembers, {}, 4, 1},
        {"duplicate cohort 1 twice", 1, 2,
         [](ScriptedMessageService& m) {
             // Cohorts 2 and 3 give way to two copies of cohort 1, hence the question first; the
             // cases that start from cohort 3, the oldest, have no such question. The word dwa is
             // no number, so the number is asked for again. The copied groups get the copy's
             // number in their symbol and keep members 51, 52, 53. Students are not touched: s2a
             // stays at 2.1, which is now a copied class.
             m.AnswerYes(QStringLiteral("Powielenie całego rocznika spowoduje usunięcie wszystkich starszych"))
                 .AnswerNumber(QStringLiteral("dwa"), QStringLiteral("Wprowadź ile nowych roczników"))
                 .AnswerNumber(QStringLiteral("2"));
         },
         DuplicateCohort, true,
         {"1a", "1b", "1c", "2a", "2b", "2c", "3a", "3b", "3c", "Ang kl.1", "Ang1 kl.2", "Ang2 kl.3"},
         {101, 102, 103, 0, 0, 0, 0, 0, 0, 104, 0, 0}, AllStudents, {{51, 52, 53}, {51, 52, 53}, {51, 52, 53}}, {},
         1, 2},
        {"duplicate, declining the loss of the older cohorts", 1, 1,
         [](ScriptedMessageService& m) { m.AnswerNo(QStringLiteral("Powielenie")); }, DuplicateCohort, false,
         AllHeaders, AllTags, AllStudents, AllMembers, {}, 1, 1},
        {"duplicate, the number cancelled", 3, 1, [](ScriptedMessageService& m) { m.CancelNumber(); },
         DuplicateCohort, false, AllHeaders, AllTags, AllStudents, AllMembers, {}, 3, 1},
        {"duplicate beyond 20 cohorts", 3, 1, [](ScriptedMessageService& m) { m.AnswerNumber("18"); },
         DuplicateCohort, false, AllHeaders, AllTags, AllStudents, AllMembers,
         {QStringLiteral("Nie można wprowadzić więcej niż 20 roczników.")}, 3, 1},
        {"duplicate zero times only drops the older cohorts", 2, 1,
         [](ScriptedMessageService& m) { m.AnswerYes().AnswerNumber("0"); }, DuplicateCohort, true,
         {"1a", "1b", "1c", "2a", "2b", "Ang kl.1", "Niem kl.2"}, {101, 102, 103, 201, 202, 104, 203}, AllStudents,
         AllMembers, {}, 2, 1},
        {"delete 1b keeping its students", 1, 2,
         [](ScriptedMessageService& m) { m.AnswerYes(DeleteQuestion).AnswerButton(AnswerFirst, StudentsQuestion); },
         DeleteSelectedEntry, true, {"1a", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2"},
         {101, 103, 201, 202, 301, 104, 203},
         {"s1a:1.1", "s1b:0.0", "s1c:1.2", "s2a:2.1", "s2b:2.2", "s3a:3.1", "bez:0.0"}, {{51, 52}, {102, 52}}, {}, 1,
         2},
        {"delete 1b with its students", 1, 2,
         [](ScriptedMessageService& m) { m.AnswerYes(DeleteQuestion).AnswerButton(AnswerSecond, StudentsQuestion); },
         DeleteSelectedEntry, true, {"1a", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2"},
         {101, 103, 201, 202, 301, 104, 203}, {"s1a:1.1", "s1c:1.2", "s2a:2.1", "s2b:2.2", "s3a:3.1", "bez:0.0"},
         {{51, 52}, {102, 52}}, {}, 1, 2},
        {"delete 1b, the students question closed with Esc", 1, 2,
         [](ScriptedMessageService& m) { m.AnswerYes(DeleteQuestion).AnswerButton(AnswerNone, StudentsQuestion); },
         DeleteSelectedEntry, true, {"1a", "1c", "2a", "2b", "3a", "Ang kl.1", "Niem kl.2"},
         {101, 103, 201, 202, 301, 104, 203},
         {"s1a:1.1", "s1b:0.0", "s1c:1.2", "s2a:2.1", "s2b:2.2", "s3a:3.1", "bez:0.0"}, {{51, 52}, {102, 52}}, {}, 1,
         2},
        {"delete the last entry of a cohort", 2, 3, [](ScriptedMessageService& m) { m.AnswerYes(DeleteQuestion); },
         DeleteSelectedEntry, true, {"1a", "1b", "1c", "2a", "2b", "3a", "Ang kl.1"},
         {101, 102, 103, 201, 202, 301, 104}, AllStudents, {{51, 52, 53}}, {}, 2, 2},
        {"delete declined", 1, 2, [](ScriptedMessageService& m) { m.AnswerNo(DeleteQuestion); }, DeleteSelectedEntry,
         false, AllHeaders, AllTags, AllStudents, AllMembers, {}, 1, 2},
        {"delete cohort 2 and older keeping the students", 2, 2,
         [](ScriptedMessageService& m) {
             // Cohort 3 goes along with cohort 2, and students of both lose their class. The
             // selection falls back to cohort 1 and keeps its class number, 2 here and 3 in the
             // next case. When cohort 1 itself goes, nothing is left to select and both numbers
             // become 0.
             m.AnswerYes(QStringLiteral("Usunięcie aktywnego rocznika"))
                 .AnswerButton(AnswerFirst, QStringLiteral("Czy chcesz zachować uczniów z tych roczników"));
         },
         DeleteCohortAndOlder, true, {"1a", "1b", "1c", "Ang kl.1"}, {101, 102, 103, 104},
         {"s1a:1.1", "s1b:1.2", "s1c:1.3", "s2a:0.0", "s2b:0.0", "s3a:0.0", "bez:0.0"}, {{51, 52, 53}}, {}, 1, 2},
        {"delete cohort 2 and older with the students", 2, 3,
         [](ScriptedMessageService& m) { m.AnswerYes().AnswerButton(AnswerSecond); }, DeleteCohortAndOlder, true,
         {"1a", "1b", "1c", "Ang kl.1"}, {101, 102, 103, 104}, {"s1a:1.1", "s1b:1.2", "s1c:1.3", "bez:0.0"},
         {{51, 52, 53}}, {}, 1, 3},
        {"delete every cohort", 1, 1, [](ScriptedMessageService& m) { m.AnswerYes().AnswerYes(); },
         DeleteCohortAndOlder, true, {}, {},
         {"s1a:0.0", "s1b:0.0", "s1c:0.0", "s2a:0.0", "s2b:0.0", "s3a:0.0", "bez:0.0"}, {}, {}, 0, 0},
        {"\"Usuń wszystko\" keeping the students", 2, 1,
         [](ScriptedMessageService& m) {
             // Two confirmations come before the question about the students. A No to the second
             // must leave the project as it was, so nothing may be removed until both are
             // answered.
             m.AnswerYes(QStringLiteral("nigdy więcej nie będziesz mógł ich odzyskać"))
                 .AnswerYes(QStringLiteral("Cały plan lekcji zostanie usunięty!"))
                 .AnswerButton(AnswerFirst, QStringLiteral("Czy chcesz zachować uczniów w bazie danych?"));
         },
         DeleteAllCohorts, true, {}, {},
         {"s1a:0.0", "s1b:0.0", "s1c:0.0", "s2a:0.0", "s2b:0.0", "s3a:0.0", "bez:0.0"}, {}, {}, 0, 0},
        {"\"Usuń wszystko\" with the students", 2, 1,
         [](ScriptedMessageService& m) { m.AnswerYes().AnswerYes().AnswerButton(AnswerSecond); }, DeleteAllCohorts,
         true, {}, {}, {}, {}, {}, 0, 0},
        {"\"Usuń wszystko\" declined at the second question", 2, 1,
         [](ScriptedMessageService& m) { m.AnswerYes().AnswerNo(); }, DeleteAllCohorts, false, AllHeaders, AllTags,
         AllStudents, AllMembers, {}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageService messages;
        // Declared after messages and so destroyed before it: the installation ends while the
        // service it refers to still exists.
        ScopedMessageService install(messages);
        ProjectData d = Structure();
        // The expected lists are written as differences from this starting state. If the fixture
        // itself builds something else, the test stops here, before the cases report misleading
        // failures.
        ASSERT_EQ(Headers(d), AllHeaders);
        ASSERT_EQ(Tags(d), AllTags);
        d.CurrentCohort = c.cohort;
        d.CurrentClass = c.klass;
        // Calling an empty std::function throws, so cases without answers skip this step.
        if (c.script)
            c.script(messages);

        EXPECT_EQ(c.command(d), c.changed);

        EXPECT_EQ(Headers(d), c.headers);
        EXPECT_EQ(Tags(d), c.tags);
        EXPECT_EQ(StudentPlaces(d), c.students);
        EXPECT_EQ(MemberCodes(d), c.members);
        EXPECT_EQ(messages.Messages(), c.messages);
        EXPECT_EQ(d.CurrentCohort, c.selectedCohort);
        EXPECT_EQ(d.CurrentClass, c.selectedClass);
        // The number of rows depends on the days and hours alone. It stays 14 even when all
        // cohorts are deleted.
        EXPECT_EQ(d.Plan.size(), 7 * 2);
        // Tags looks at the first and last rows only; this catches a row between them that missed
        // an insertion or removal.
        for (const PlanRow& row : d.Plan)
            ASSERT_EQ(row.size(), d.PlanColumns.size());
    }
}

// What the shared fixture cannot show: a cohort whose last entry is a class
// with students, a younger cohort's group with a member of a deleted cohort,
// and a selection one above the last entry of the cohort that remains.
TEST(ClassStructureTest, DeletionsAtTheEndsOfACohort)
{
    auto school = [] {
        SchoolFixture f;
        f.FormPeriod().Subject("Angielski");
        // The members are 1a, 2a and 2d, with codes 51, 101 and 104. The last two belong to a
        // cohort older than the group's own.
        f.Cohort().Class("a").Class("b").Elective("Ang", 1, {{1, 1, 5}, {2, 1, 4}, {2, 4, 3}});
        f.Cohort().Class("a").Class("b").Class("c").Class("d");
        for (const auto& [name, cohort, klass] :
             {std::tuple{"s1a", 1, 1}, {"s2b", 2, 2}, {"s2c", 2, 3}, {"s2d", 2, 4}})
            f.Student(QString::fromLatin1(name), QStringLiteral("Uczeń"), cohort, klass);
        f.StandardHours(2).ShapePlan();
        return f.Build();
    };
    {
        SCOPED_TRACE("delete 2b: the students of 2c and of the last entry 2d move down");
        ProjectData d = school();
        d.CurrentCohort = 2;
        d.CurrentClass = 2;
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerYes(DeleteQuestion).AnswerButton(AnswerFirst, StudentsQuestion);
        ASSERT_TRUE(DeleteSelectedEntry(d));
        EXPECT_EQ(StudentPlaces(d), (QStringList{"s1a:1.1", "s2b:0.0", "s2c:2.2", "s2d:2.3"}));
        // Code 104 follows 2d down to 2c and becomes 103, while 101 lies before the deleted class
        // and stays.
        EXPECT_EQ(MemberCodes(d), (QList<QList<qint32>>{{51, 101, 103}}));
    }
    {
        SCOPED_TRACE("delete cohort 2 with 2d selected: the group of cohort 1 stays without its cohort-2 members");
        ProjectData d = school();
        d.CurrentCohort = 2;
        // Cohort 1 has just three entries, so class number 4 cannot be carried over as it is.
        d.CurrentClass = 4;
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerYes(QStringLiteral("Usunięcie aktywnego rocznika"))
            .AnswerButton(AnswerFirst, QStringLiteral("Czy chcesz zachować uczniów z tych roczników"));
        ASSERT_TRUE(DeleteCohortAndOlder(d));
        EXPECT_EQ(Headers(d), (QStringList{"1a", "1b", "Ang kl.1"}));
        EXPECT_EQ(MemberCodes(d), (QList<QList<qint32>>{{51}}));
        // Hours runs parallel to Curriculum and holds the students per member in a group. Taking
        // out members must close the gaps in both lists alike.
        EXPECT_EQ(d.Cohorts[0][2].Hours[0], 5) << "the member that stays keeps its count";
        EXPECT_EQ(d.CurrentCohort, 1);
        EXPECT_EQ(d.CurrentClass, 3) << "class 4 is one above the last entry: the last entry is selected";
    }
}

TEST(ClassStructureTest, NewEntriesAndCopies)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ProjectData d = Structure();
    // A value that differs from a new entry's shows below whether the group was copied from the
    // last entry or built from nothing.
    d.Cohorts[0][3].Profiles[0] = 2; // Ang's kind

    d.CurrentCohort = 1;
    d.CurrentClass = 2;
    messages.AnswerInput(QStringLiteral("Fra"));
    ASSERT_TRUE(AddElectiveGroup(d));
    // This reference is used only up to the next command, since adding to the lists can move their
    // elements.
    const Tklasa& group = d.Cohorts[0][4];
    EXPECT_EQ(group.IsElectiveGroup, 1);
    EXPECT_EQ(group.ProfileCount, 1);
    EXPECT_EQ(group.Profiles[0], 2) << "the kind copied from the previous last entry stays";
    EXPECT_EQ(group.CurriculumCount, 0);
    EXPECT_EQ(group.StudentCount, 0);

    // The selection stands in cohort 2, yet the new cohort is put at the end as cohort 4.
    // AddCohort also selects its class, which is why AddClass below needs no selection of its own.
    d.CurrentCohort = 2;
    ASSERT_TRUE(AddCohort(d, 28));
    const Tklasa& added = d.Cohorts[3][0];
    EXPECT_EQ(added.Cohort, 4);
    EXPECT_EQ(added.Symbol.str(), QStringLiteral("a"));
    EXPECT_EQ(added.StudentCount, 28);
    EXPECT_EQ(added.ProfileCount, 0);

    // A copied class takes every field of the one before it.
    d.Cohorts[3][0].FormTutor = 3;
    d.Cohorts[3][0].School = 2;
    d.Cohorts[3][0].CurriculumCount = 1;
    d.Cohorts[3][0].Curriculum[0] = 1;
    d.Cohorts[3][0].Hours[0] = 4;
    ASSERT_TRUE(AddClass(d));
    // Copied after AddClass has run, so the comparison also shows that the source was not altered.
    // The symbol, a to b, is the one permitted difference; comparing whole entries also covers
    // fields added to Tklasa later, as far as its equality does.
    Tklasa expected = d.Cohorts[3][0];
    expected.Symbol = QStringLiteral("b");
    EXPECT_EQ(d.Cohorts[3][1], expected);
}

TEST(ClassStructureTest, LimitsRefuseBeforeAnyChange)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    ProjectData full = Structure();
    // From 3 cohorts, 17 additions reach the limit of 20, and the last of them still has to
    // succeed.
    while (full.Cohorts.size() < MaxCohorts)
        ASSERT_TRUE(AddCohort(full, 25));
    const ProjectData twenty = full;
    EXPECT_FALSE(AddCohort(full, 25));
    EXPECT_EQ(full.Cohorts, twenty.Cohorts);
    EXPECT_EQ(full.Plan, twenty.Plan);

    ProjectData wide = Structure();
    wide.CurrentCohort = 1;
    wide.CurrentClass = 1;
    // An added class becomes the selection, so the next one follows it. After 46 additions the
    // selection is at 47, still before the group at the end, behind which no class can be
    // inserted.
    while (wide.Cohorts[0].size() < MaxClassesPerCohort)
        ASSERT_TRUE(AddClass(wide));
    const ProjectData fifty = wide;
    // Selects an ordinary class, so that the refusal can come only from the limit and not from a
    // selected group.
    wide.CurrentClass = 1;
    EXPECT_FALSE(AddClass(wide));
    messages.AnswerInput(QStringLiteral("Fra"));
    EXPECT_FALSE(AddElectiveGroup(wide));
    EXPECT_EQ(wide.Cohorts, fifty.Cohorts);
    EXPECT_EQ(wide.Students, fifty.Students);
    EXPECT_EQ(wide.Plan, fifty.Plan);

    // One message for the refused cohort and two for the refused entries; the many successful
    // additions before them show none.
    EXPECT_EQ(messages.Messages(),
              (QStringList{QStringLiteral("Nie można wprowadzić więcej niż 20 roczników."),
                           QStringLiteral("Nie można wprowadzić więcej niż 50 klas."),
                           QStringLiteral("Nie można wprowadzić więcej niż 50 klas.")}));
}

TEST(ClassStructureTest, DuplicatingTwentyCohortsAndLongGroupNames)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ProjectData d = Structure();
    // Ten characters, the full length of a symbol, so a copy's number fits only if the end of the
    // name is cut.
    d.Cohorts[1][2].Symbol = QStringLiteral("Informatyk");
    d.CurrentCohort = 2;
    // Cohort 2 plus 18 copies gives exactly 20, the highest number allowed; the Yes accepts the
    // loss of cohort 3.
    messages.AnswerYes().AnswerNumber(QStringLiteral("18"));
    ASSERT_TRUE(DuplicateCohort(d));
    ASSERT_EQ(d.Cohorts.size(), 20);
    // One digit costs one letter and two digits cost two: the first copy ends in 1, the
    // eighteenth, in cohort 20, in 18. Both remain ten characters long.
    EXPECT_EQ(d.Cohorts[2][2].Symbol.str(), QStringLiteral("Informaty1"));
    EXPECT_EQ(d.Cohorts[19][2].Symbol.str(), QStringLiteral("Informat18"));
    EXPECT_EQ(d.Cohorts[1][2].Symbol.str(), QStringLiteral("Informatyk")) << "the source keeps its symbol";
    EXPECT_EQ(d.Cohorts[19][2].Curriculum[0], MemberCode(2, 2)) << "a copied group keeps its source's members";
}

TEST(ClassStructureTest, NextSymbol)
{
    // Only the last character moves, by one code and without wrapping at the end of the alphabet:
    // 2c gives 2d and z gives the brace. An empty symbol and the last code have no successor and
    // stay.
    const struct {
        QString symbol;
        QString next;
    } cases[] = {{"a", "b"}, {"1", "2"}, {"2c", "2d"}, {"", ""}, {QString(QChar(0x02D9)), QString(QChar(0x02D9))},
                 {QStringLiteral("z"), QStringLiteral("{")}};
    // 0x02D9 is the dot above, the last code of the code page (0xFF).
    for (const auto& c : cases)
        EXPECT_EQ(NextClassSymbol(c.symbol), c.next) << c.symbol.toStdString();
}

TEST(ClassStructureTest, CurriculumClipboard)
{
    ProjectData d = SchoolFixture()
                        .FormPeriod()
                        .Subject("A")
                        .Subject("B")
                        .Subject("C")
                        .Cohort()
                        .Class("a")
                        .Class("b")
                        .Elective("E", 1)
                        .Build();
    Tklasa& source = d.Cohorts[0][0];
    source.CurriculumCount = 12;
    for (int i = 0; i < 12; ++i) {
        // Twelve entries cycle through subjects 0 to 3, so each subject occurs three times, with
        // hours that tell the entries apart.
        source.Curriculum[i] = i % 4;
        source.Hours[i] = i + 1;
    }
    // The target already has three entries: a paste that appended would end at 15, one that
    // replaces ends at 12.
    d.Cohorts[0][1].CurriculumCount = 3;
    CurriculumClipboardData clipboard;
    d.CurrentCohort = 1;
    d.CurrentClass = 1;
    CopySubjects(d, clipboard);
    EXPECT_EQ(clipboard.Count, 12);
    d.CurrentClass = 2;
    ASSERT_TRUE(PasteSubjects(d, clipboard));
    EXPECT_EQ(d.Cohorts[0][1].CurriculumCount, 12);
    EXPECT_EQ(d.Cohorts[0][1].Curriculum, source.Curriculum);
    EXPECT_EQ(d.Cohorts[0][1].Hours, source.Hours);

    // In a group the same slots are read as member codes, so pasted subject numbers would turn
    // into members.
    d.CurrentClass = 3;
    EXPECT_FALSE(PasteSubjects(d, clipboard)) << "not into an elective group";

    // A subject deleted since the copy leaves no index outside the list.
    RemoveSubjectFromClipboard(clipboard, 2);
    // Subject 2 stood at positions 2, 6 and 10, which leaves 9 of 12. Subject 3 has to become 2 as
    // well, or it would lie outside the three subjects that remain.
    EXPECT_EQ(clipboard.Count, 9);
    d.Subjects.removeAt(2);
    d.CurrentClass = 2;
    ASSERT_TRUE(PasteSubjects(d, clipboard));
    for (int i = 0; i < d.Cohorts[0][1].CurriculumCount; ++i)
        EXPECT_LT(d.Cohorts[0][1].Curriculum[i], d.Subjects.size());
    // Only subjects 0 to 2 exist now. The paste drops the entry with 40 and takes the other eight.
    clipboard.Subjects[0] = 40;
    ASSERT_TRUE(PasteSubjects(d, clipboard));
    EXPECT_EQ(d.Cohorts[0][1].CurriculumCount, 8);
}

TEST(ClassStructureTest, ButtonStatesFollowTheData)
{
    // With no cohorts at all, adding one is the sole command offered.
    ProjectData d;
    const StructureButtons none = StructureButtonStates(d);
    EXPECT_TRUE(none.AddCohort);
    EXPECT_FALSE(none.AddClass || none.AddElective || none.Duplicate || none.DeleteCohort || none.DeleteEntry
                 || none.DeleteAll);
    d = Structure();
    const StructureButtons unselected = StructureButtonStates(d);
    EXPECT_TRUE(unselected.AddCohort && unselected.DeleteAll);
    EXPECT_FALSE(unselected.AddClass || unselected.Duplicate || unselected.DeleteEntry) << "nothing selected";
    // Cohort 3 consists of 3a alone, whereas cohort 2, chosen next, has three entries and may lose
    // one.
    d.CurrentCohort = 3;
    d.CurrentClass = 1;
    EXPECT_FALSE(StructureButtonStates(d).DeleteEntry) << "a cohort never loses its last entry";
    d.CurrentCohort = 2;
    const StructureButtons two = StructureButtonStates(d);
    EXPECT_TRUE(two.DeleteEntry && two.AddClass && two.DeleteAll);
}

} // namespace
} // namespace quib
