/*
 * Checks the student-record operations by running them on small in-memory schools and comparing
 * the resulting ProjectData. Most tests chain calls on a SchoolFixture, call Build() to get a
 * ProjectData, sometimes damage that data by hand, run one operation and read back students,
 * grades or tree nodes. The tree built by BuildClassTreeNodes links many of them, because adding
 * and dropping students take one of its nodes as target. Where an operation may ask or warn, a
 * scripted message service is installed before the call and its record is checked afterwards.
 * Cohort and class numbers count from 1, and 0/0 marks a student without a class, while student
 * and node indices count from 0.
 */
#include "records/StudentList.h"
#include "records/StudentOps.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace quib;
using quib::test::ScopedMessageService;
using quib::test::SchoolFixture;
using quib::test::ScriptedMessageService;

namespace {

QStringList Names(const ProjectData& d)
{
    // The student order is kept, so a comparison with this list checks which students remain and
    // in what order.
    QStringList out;
    for (const Tuczen& s : d.Students)
        out << QString(s.FirstName);
    return out;
}

// Renders parallel SubjectIds and Grades as "subject=grade" in stored order, so ids {1, 2} with
// grades "5" and "x" give "1=5", "2=x". Only the first character of a grade is shown, which hides
// the trailing null character that some stored grades carry.
QStringList GradeList(const Tuczen& s)
{
    QStringList out;
    // The loop runs over SubjectIds, and value(j) yields an empty string past the end of Grades. A
    // student with a grade too few therefore prints as "3=" instead of failing an index check.
    for (int j = 0; j < s.SubjectIds.size(); ++j)
        out << QString::number(s.SubjectIds[j]) + QLatin1Char('=') + s.Grades.value(j).left(1);
    return out;
}

// Subjects 0 the form period, 1 Polski, 2 Matematyka, 3 Fizyka, 4 Biologia;
// cohort 1: 1a (Polski, Matematyka, Fizyka), 1b (Polski, Matematyka), group
// "inf"; cohort 2: 2a (Polski, Matematyka, Biologia).
SchoolFixture School()
{
    SchoolFixture f;
    // The order of the chain matters: the form period comes first and takes index 0, so Polski
    // becomes subject 1, the number used by Curriculum and Grade. Each Class belongs to the Cohort
    // before it, and each Curriculum to the Class before it.
    f.FormPeriod().Subject(QStringLiteral("Polski")).Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Fizyka")).Subject(QStringLiteral("Biologia")).StandardGradeScales()
        .Cohort().Class(QStringLiteral("a")).Curriculum(1, 4).Curriculum(2, 4).Curriculum(3, 2)
        .Class(QStringLiteral("b")).Curriculum(1, 4).Curriculum(2, 4)
        .Elective(QStringLiteral("inf"), 2, {})
        .Cohort().Class(QStringLiteral("a")).Curriculum(1, 4).Curriculum(2, 4).Curriculum(4, 1);
    return f;
}
} // namespace

// --- grade scales ---

TEST(GradeScales, DeletingTheMiddleScaleRenumbersEveryLink)
{
    SchoolFixture f;
    // A link holds the 1-based number of a scale, optionally with 1024 added, and 0 for no scale.
    // The seven subjects cover scales 2, 3 and 1 both with and without the 1024, plus one unlinked
    // subject.
    f.Subject(QStringLiteral("a"), {}, {}, 2).Subject(QStringLiteral("b"), {}, {}, 1026)
        .Subject(QStringLiteral("c"), {}, {}, 3).Subject(QStringLiteral("d"), {}, {}, 1027)
        .Subject(QStringLiteral("e"), {}, {}, 1).Subject(QStringLiteral("f"), {}, {}, 1025)
        .Subject(QStringLiteral("g"), {}, {}, 0)
        .GradeScale(QStringLiteral("A"), {{QStringLiteral("1"), {}, {}}})
        .GradeScale(QStringLiteral("B"), {{QStringLiteral("2"), {}, {}}})
        .GradeScale(QStringLiteral("C"), {{QStringLiteral("3"), {}, {}}});
    ProjectData d = f.Build();
    // The scale is named by its 1-based number, so 2 removes "B", which sits at index 1.
    DeleteGradeScale(d, 2);
    QList<qint32> links;
    for (const Tprzedmiot& s : d.Subjects)
        links << s.GradeScale;
    // Links to the deleted scale fall to 0, higher ones move down by one and lower ones stay,
    // while the 1024 survives in each case: 2 becomes 0, 1026 becomes 1024, 3 becomes 2, 1027
    // becomes 1026, and 1 and 1025 are unchanged.
    EXPECT_EQ(links, (QList<qint32>{0, 1024, 2, 1026, 1, 1025, 0}));
    ASSERT_EQ(d.GradeScales.size(), 2);
    EXPECT_EQ(QString(d.GradeScales[1].Name), QStringLiteral("C"));
    // GradeScaleGrades runs parallel to GradeScales, so the grades of "C" must move to index 1
    // together with its name. Removing from one list only would pair a scale with the grades of
    // another.
    EXPECT_EQ(QString(d.GradeScaleGrades[1][0].Symbol), QStringLiteral("3"));

    DeleteAllGradeScales(d);
    links.clear();
    for (const Tprzedmiot& s : d.Subjects)
        links << s.GradeScale;
    // With no scale left, every link loses its number but keeps its 1024: 2 becomes 0 and 1026
    // becomes 1024.
    EXPECT_EQ(links, (QList<qint32>{0, 1024, 0, 1024, 0, 1024, 0}));
    EXPECT_TRUE(d.GradeScales.isEmpty());
    EXPECT_TRUE(d.GradeScaleGrades.isEmpty());
}

TEST(GradeScales, TheSixtyFourthGradeIsAddedTheNextRefusedAlsoAboveTheLimit)
{
    ProjectData d;
    // An overlong name is cut, not refused: 80 characters go in and 60 are kept. The new scale
    // starts without grades, which is why the count below reaches exactly 64.
    AddGradeScale(d, QString(80, QLatin1Char('n')));
    EXPECT_EQ(QString(d.GradeScales[0].Name).size(), 60);
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(AddGrade(d, 0));
    EXPECT_TRUE(AddGrade(d, 0)); // the 64th
    EXPECT_EQ(d.GradeScaleGrades[0].size(), 64);
    // A new grade is filled with placeholder texts in all three fields, for the user to overwrite.
    EXPECT_EQ(QString(d.GradeScaleGrades[0][63].Symbol), QStringLiteral("?"));
    EXPECT_EQ(QString(d.GradeScaleGrades[0][63].Abbreviation), QStringLiteral("[skrót]"));
    EXPECT_EQ(QString(d.GradeScaleGrades[0][63].FullName), QStringLiteral("[wpisz nazwę]"));
    EXPECT_FALSE(AddGrade(d, 0));
    EXPECT_EQ(d.GradeScaleGrades[0].size(), 64);

    d.GradeScaleGrades[0].resize(70); // as a file may bring
    // The limit has to be tested as "64 or more": a check for equality with 64 would let a list of
    // 70 grow further. The refusal also leaves the surplus entries in place.
    EXPECT_FALSE(AddGrade(d, 0));
    EXPECT_EQ(d.GradeScaleGrades[0].size(), 70);
}

// Input is lowercased, Polish letters included, and cut to the width of its column: 1 character in
// column 0, 15 in column 1 and 50 in column 2. "Bz" in column 0 is therefore stored as "b", and an
// empty text is accepted as it is.
TEST(GradeScales, CellRules)
{
    const struct {
        int column;
        QString typed;
        QString stored;
    } cases[] = {
        {0, QStringLiteral("Bz"), QStringLiteral("b")},
        {0, QStringLiteral("Ńp"), QStringLiteral("ń")},
        {0, QString(), QString()},
        {1, QStringLiteral("NDST"), QStringLiteral("ndst")},
        {1, QString(20, QLatin1Char('A')), QString(15, QLatin1Char('a'))},
        {2, QStringLiteral("Bardzo Dobry ŻÓŁW"), QStringLiteral("bardzo dobry żółw")},
        {2, QString(60, QLatin1Char('Q')), QString(50, QLatin1Char('q'))},
    };
    for (const auto& c : cases) {
        ProjectData d;
        RestoreStandardGradeScales(d);
        SetGradeCell(d, 0, 2, c.column, c.typed);
        EXPECT_EQ(GradeCellText(d, 0, 2, c.column), c.stored) << c.column << " " << c.typed.toStdString();
        // Row 2 of the first standard scale has the symbol "3". Only an edit in column 0 may
        // change it, so this catches a write that lands in the wrong field.
        EXPECT_EQ(QString(d.GradeScaleGrades[0][2].Symbol), c.column == 0 ? c.stored : QStringLiteral("3"));
    }
}

// --- tree and list ---

TEST(ClassTree, NodesInTreeOrderAndTheOpeningChoice)
{
    const ProjectData d = School().Build();
    // Other tests address nodes by their position in this list: 0 all classes, 1 cohort 1, 2 to 4
    // its classes and the group, 5 cohort 2, 6 its class, 7 the search result, 8 students without
    // class. A change to School() shifts these indices.
    const QList<Twezel> nodes = BuildClassTreeNodes(d);
    QStringList texts;
    for (const Twezel& n : nodes)
        texts << n.Text + QLatin1Char('/') + QString::number(n.Kind);
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Wszystkie klasy/1"), QStringLiteral("Rocznik 1/2"), QStringLiteral("1a/0"),
                           QStringLiteral("1b/0"), QStringLiteral("inf kl.1/0"), QStringLiteral("Rocznik 2/2"),
                           QStringLiteral("2a/0"), QStringLiteral("Wynik szukania/3"),
                           QStringLiteral("Uczniowie bez klasy/4")}));
    // The elective group has the same kind as an ordinary class, 0, and only IsElective tells them
    // apart.
    EXPECT_EQ(nodes[4].IsElective, 1);
    // The arguments are cohort and class. 1 and 2 lead to 1b at index 3, while class 0 selects the
    // cohort's own node, as 2 and 0 give index 5. What cannot be found falls back to node 0.
    EXPECT_EQ(ChooseOpeningNode(nodes, 1, 2), 3);
    EXPECT_EQ(ChooseOpeningNode(nodes, 2, 0), 5);
    EXPECT_EQ(ChooseOpeningNode(nodes, 7, 1), 0); // no such class
    EXPECT_EQ(ChooseOpeningNode(nodes, 0, 0), 0);
}

TEST(ClassTree, FilterByNodeKind)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("A"), QStringLiteral("a"), 1, 1).Student(QStringLiteral("B"), QStringLiteral("b"), 1, 2)
        .Student(QStringLiteral("C"), QStringLiteral("c"), 2, 1).Student(QStringLiteral("D"), QStringLiteral("d"))
        .Student(QStringLiteral("E"), QStringLiteral("e"), 1, 1);
    ProjectData d = f.Build();
    // The marks are set by hand so that the search node can be tested without running a search.
    // One marked student has a class and the other has none, so the search result must ignore
    // class membership.
    d.Students[2].SearchHit = 1;
    d.Students[3].SearchHit = 1;
    // The results are indices into d.Students in ascending order. The cohort and class arguments
    // matter for the class node, only the cohort for the cohort node, and the remaining kinds are
    // called with 0, 0.
    EXPECT_EQ(FilterStudentList(d, NodeClass, 1, 1), (QList<int>{0, 4}));
    EXPECT_EQ(FilterStudentList(d, NodeAllClasses, 0, 0), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(FilterStudentList(d, NodeCohort, 1, 0), (QList<int>{0, 1, 4}));
    EXPECT_EQ(FilterStudentList(d, NodeSearchResult, 0, 0), (QList<int>{2, 3}));
    EXPECT_EQ(FilterStudentList(d, NodeWithoutClass, 0, 0), (QList<int>{3}));
}

// --- adding and deleting ---

TEST(NewStudent, RefusedOnEveryNodeButAClass)
{
    const ProjectData d = School().Build();
    const QList<Twezel> nodes = BuildClassTreeNodes(d);
    for (const Twezel& n : nodes) {
        const QString refusal = NewStudentRefusal(d, n);
        // An empty refusal means that adding is allowed. The elective group also has the kind
        // NodeClass, so a student can be added there as well.
        const QString expected = n.Kind == NodeClass
            ? QString()
            : QStringLiteral(
                "Jeśli chcesz dodać nowego ucznia, wybierz najpierw klasę, do której ma zostać przypisany.");
        EXPECT_EQ(refusal, expected) << n.Text.toStdString();
    }
}

TEST(NewStudent, TheStudentLimit)
{
    ProjectData d = School().Build();
    const Twezel node = BuildClassTreeNodes(d)[2];
    // Only the number of students counts here, so default-constructed entries will do. 4999 still
    // leaves room for one, AddStudent brings the list to 5000, and the next request is refused;
    // 5200 shows that a list already above the limit is refused too.
    d.Students.resize(4999);
    EXPECT_TRUE(NewStudentRefusal(d, node).isEmpty());
    AddStudent(d, node, {QStringLiteral("a"), QStringLiteral("b"), {}, {}, {}, SexMale});
    EXPECT_EQ(NewStudentRefusal(d, node), QStringLiteral("Program umożliwia wprowadzenie tylko 5000 uczniów."));
    d.Students.resize(5200);
    EXPECT_FALSE(NewStudentRefusal(d, node).isEmpty());
}

TEST(NewStudent, GradesPerCurriculumSubjectAndNamesCapitalisedAndCut)
{
    SchoolFixture f = School();
    f.data().Cohorts[0][0].Curriculum[3] = 99; // out of range: skipped
    // 1a has three curriculum entries. The count must rise to 4 for the entry 99 to be in use;
    // otherwise the test would not reach the range check.
    f.data().Cohorts[0][0].CurriculumCount = 4;
    ProjectData d = f.Build();
    const QList<Twezel> nodes = BuildClassTreeNodes(d);
    const int i = AddStudent(d, nodes[2], {QStringLiteral("jan-maria łukasz"), QString(60, QLatin1Char('k')),
                                           QStringLiteral("ab 1234567890123456"), QStringLiteral("ul. A\r\n1"),
                                           QStringLiteral("x"), SexFemale});
    // This reference is read only before the second AddStudent below, because growing the list may
    // move its elements and leave the reference dangling.
    const Tuczen& s = d.Students[i];
    EXPECT_EQ(QString(s.FirstName), QStringLiteral("Jan-Maria Łukasz"));
    // The surname is cut to 49 characters, one capital and 48 small letters. The id number is
    // capitalised as well and cut to 15, "Ab " plus twelve digits, while the address keeps its
    // line break and its case.
    EXPECT_EQ(QString(s.Surname), QStringLiteral("K") + QString(48, QLatin1Char('k')));
    EXPECT_EQ(QString(s.IdNumber), QStringLiteral("Ab 123456789012"));
    EXPECT_EQ(s.Address, QStringLiteral("ul. A\r\n1"));
    EXPECT_EQ(s.Sex, SexFemale);
    EXPECT_EQ(s.Cohort, 1);
    EXPECT_EQ(s.Class, 1);
    EXPECT_EQ(s.SubjectIds, (QList<quint16>{1, 2, 3}));
    // A fresh grade is two characters long, "x" and a null character, with one for each of the
    // three valid subjects.
    EXPECT_EQ(s.Grades, (QList<QString>(3, QStringLiteral("x") + QChar(0))));

    // An elective group's curriculum holds member codes: no subjects.
    const int g = AddStudent(d, nodes[4], {QStringLiteral("a"), QStringLiteral("b"), {}, {}, {}, SexMale});
    EXPECT_TRUE(d.Students[g].SubjectIds.isEmpty());
    // The group is the third entry of cohort 1 after 1a and 1b, so its class number is 3.
    EXPECT_EQ(d.Students[g].Class, 3);
}

TEST(DeleteStudents, RowsOneAndThreeOfFour)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("A"), QStringLiteral("a"), 1, 1).Address(QStringLiteral("adr A"))
        .Student(QStringLiteral("B"), QStringLiteral("b"), 1, 1).Address(QStringLiteral("adr B"))
        .Student(QStringLiteral("C"), QStringLiteral("c"), 1, 1).Address(QStringLiteral("adr C"))
        .Student(QStringLiteral("D"), QStringLiteral("d"), 1, 1).Address(QStringLiteral("adr D"));
    ProjectData d = f.Build();
    // Both indices refer to the list as it was before the call, so A and C go. Removing index 0
    // first and then index 2 of the shortened list would wrongly take D.
    DeleteStudents(d, {2, 0});
    EXPECT_EQ(Names(d), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    // Address is checked separately to show that the whole record moved up with its student, not
    // just the name.
    EXPECT_EQ(d.Students[1].Address, QStringLiteral("adr D"));
}

// --- dropping ---

TEST(DropStudents, ByNodeKind)
{
    // Students: 0 in 1a with Fizyka (asked), 1 in 1b, 2 without class.
    const struct {
        // Refused drops leave all three students where they were. Accepted ones move everybody,
        // and the node for students without class sets both numbers to 0.
        int node; // index in the tree
        bool accepted;
        QList<QPair<int, int>> classes;
    } cases[] = {
        {0, false, {{1, 1}, {1, 2}, {0, 0}}},                // "Wszystkie klasy"
        {7, false, {{1, 1}, {1, 2}, {0, 0}}},                // "Wynik szukania"
        {8, true, {{0, 0}, {0, 0}, {0, 0}}},                 // "Uczniowie bez klasy"
        {4, true, {{1, 3}, {1, 3}, {1, 3}}},                 // the group
        {3, true, {{1, 2}, {1, 2}, {1, 2}}},                 // 1b
    };
    for (const auto& c : cases) {
        SchoolFixture f = School();
        f.Student(QStringLiteral("A"), QStringLiteral("a"), 1, 1)
            .Grade(1, QStringLiteral("5"))
            .Grade(3, QStringLiteral("4"))
            .Student(QStringLiteral("B"), QStringLiteral("b"), 1, 2)
            .Grade(1, QStringLiteral("3"))
            .Student(QStringLiteral("C"), QStringLiteral("c"));
        ProjectData d = f.Build();
        ScriptedMessageService messages;
        // Declared after messages, so it is destroyed first, while the service it was given still
        // exists.
        ScopedMessageService install(messages);
        // Only A holds a subject that 1b lacks, Fizyka, so one answer is scripted. B has just
        // Polski and C has no grades, so neither raises a question.
        if (c.node == 3)
            messages.AnswerNo(QStringLiteral("o imieniu A a "));
        const QList<Twezel> nodes = BuildClassTreeNodes(d);
        EXPECT_EQ(DropStudents(d, {0, 1, 2}, nodes[c.node]), c.accepted) << c.node;
        QList<QPair<int, int>> classes;
        for (const Tuczen& s : d.Students)
            classes.append({s.Cohort, s.Class});
        EXPECT_EQ(classes, c.classes) << c.node;
        EXPECT_EQ(messages.Messages(), c.accepted ? QStringList{} : QStringList{QString::fromUtf8(RefusedDropMessage)})
            << c.node;
        if (c.node == 4) { // a group keeps the grades as they are
            EXPECT_EQ(GradeList(d.Students[0]), (QStringList{QStringLiteral("1=5"), QStringLiteral("3=4")}));
        }
        if (c.node == 3) {
            // A loses Fizyka after the No, keeps "5" in Polski and gains Matematyka as "x". C, who
            // had no subjects, receives the whole curriculum of 1b with "x" in each.
            EXPECT_EQ(GradeList(d.Students[0]), (QStringList{QStringLiteral("1=5"), QStringLiteral("2=x")}));
            EXPECT_EQ(GradeList(d.Students[2]), (QStringList{QStringLiteral("1=x"), QStringLiteral("2=x")}));
        }
    }
}

TEST(DropStudents, OnACohortTheClassNumberMustNameAClassThere)
{
    // Cohort 2 has only class 1; class 3 of cohort 1 is a group.
    const struct {
        QList<QPair<int, int>> from;
        bool accepted;
    } cases[] = {
        {{{1, 1}}, true},
        {{{1, 1}, {1, 2}}, false}, // 2b does not exist: nobody moves
        {{{1, 1}, {0, 0}}, false}, // without class
    };
    for (const auto& c : cases) {
        SchoolFixture f = School();
        // Every student gets a grade in Fizyka, which 2a does not teach, so the accepted case can
        // show that a drop on a cohort does not adapt grades to the new class.
        for (const auto& [cohort, klass] : c.from)
            f.Student(QStringLiteral("S"), QStringLiteral("s"), cohort, klass).Grade(3, QStringLiteral("6"));
        ProjectData d = f.Build();
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        QList<int> all;
        for (int i = 0; i < d.Students.size(); ++i)
            all << i;
        // The full copy proves that a refused drop changes nothing. In the second case the student
        // of 1a could move alone, so all students must be checked before the first one is changed.
        const ProjectData before = d;
        EXPECT_EQ(DropStudents(d, all, BuildClassTreeNodes(d)[5]), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(d.Students[0].Cohort, 2);
            EXPECT_EQ(d.Students[0].Class, 1);
            EXPECT_EQ(GradeList(d.Students[0]), QStringList{QStringLiteral("3=6")}); // grades unchanged
        } else {
            EXPECT_EQ(d.Students, before.Students);
            EXPECT_EQ(messages.Messages(), QStringList{QString::fromUtf8(RefusedDropMessage)});
        }
    }
    // A class number naming the group of cohort 1 is refused too.
    SchoolFixture f = School();
    f.Student(QStringLiteral("S"), QStringLiteral("s"), 2, 1);
    ProjectData d = f.Build();
    // The number is set after Build() because cohort 2 has no class 3. Dropped on cohort 1, it
    // would match the elective group, which is not accepted as a class.
    d.Students[0].Class = 3;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    EXPECT_FALSE(DropStudents(d, {0}, BuildClassTreeNodes(d)[1]));
}

// --- remapping ---

TEST(RemapStudentGrades, KeepingOrDroppingSubjectsTheClassLacks)
{
    const struct {
        int answer;        // scripted button, or 0 for the silent form
        int callAnswer;
        QStringList grades;
    } cases[] = {
        {1, RemapAsk, {QStringLiteral("1=5"), QStringLiteral("2=4"), QStringLiteral("3=3"), QStringLiteral("4=6")}},
        {2, RemapAsk, {QStringLiteral("1=5"), QStringLiteral("2=4")}},
        {0, RemapDrop, {QStringLiteral("1=5"), QStringLiteral("2=4")}},
        {0, RemapKeep, {QStringLiteral("1=5"), QStringLiteral("2=4"), QStringLiteral("3=3"), QStringLiteral("4=6")}},
    };
    for (const auto& c : cases) {
        SchoolFixture f = School();
        // In 1b (Polski, Matematyka) holding Fizyka and Biologia besides.
        f.Student(QStringLiteral("Jan"), QStringLiteral("Nowak"), 1, 2).Grade(3, QStringLiteral("3"))
            .Grade(2, QStringLiteral("4")).Grade(4, QStringLiteral("6")).Grade(1, QStringLiteral("5"));
        ProjectData d = f.Build();
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        if (c.answer)
            messages.AnswerButton(
                c.answer,
                QStringLiteral("Zdefiniowane przedmioty dla ucznia o imieniu Jan Nowak różnią się "
                               "od przedmiotów w nowej klasie. Czy chcesz zachować poprzednie oceny?"));
        RemapStudentGrades(d, 0, c.callAnswer);
        EXPECT_EQ(GradeList(d.Students[0]), c.grades) << c.answer << " " << c.callAnswer;
        // The answer holds for the whole student: Fizyka and Biologia are both missing from 1b,
        // yet one question covers them. RemapDrop and RemapKeep decide in advance and must ask
        // nothing.
        EXPECT_EQ(messages.Calls().size(), c.answer ? 1 : 0); // asked once for two subjects
        if (c.answer) {
            EXPECT_EQ(messages.Calls()[0].first, QStringLiteral("&Tak"));
        }
    }
}

TEST(RemapStudentGrades, TheSameCurriculumAsksNothingAndTheLastDuplicateCounts)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("Jan"), QStringLiteral("Nowak"), 1, 2).Grade(2, QStringLiteral("4"))
        .Grade(1, QStringLiteral("2")).Grade(1, QStringLiteral("5"));
    ProjectData d = f.Build();
    // The subjects are 2, 1, 1 with grades "4", "2", "5". Removing the "5" leaves the last entry
    // of subject 1 without a grade, and that entry counts, so the result is "x" and not the
    // earlier "2".
    d.Students[0].Grades.removeLast(); // a file with a grade short: reads "x"
    d.Students[0].SubjectIds.append(900); // past the subject list: not in the curriculum
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    messages.AnswerNo();
    RemapStudentGrades(d, 0, RemapAsk);
    EXPECT_EQ(GradeList(d.Students[0]), (QStringList{QStringLiteral("1=x"), QStringLiteral("2=4")}));

    SchoolFixture g = School();
    g.Student(QStringLiteral("Jan"), QStringLiteral("Nowak"), 1, 2).Grade(2, QStringLiteral("4"))
        .Grade(1, QStringLiteral("2")).Grade(1, QStringLiteral("5"));
    ProjectData e = g.Build();
    RemapStudentGrades(e, 0, RemapAsk); // no message service answer scripted: asks nothing
    EXPECT_EQ(GradeList(e.Students[0]), (QStringList{QStringLiteral("1=5"), QStringLiteral("2=4")}));
}

// A curriculum change remaps the students of that class without a question. A loses Fizyka, keeps
// "4" in Polski and gains Matematyka as "x". B in 1b keeps only Fizyka, although that does not fit
// the curriculum of 1b either, because the other class is left alone.
TEST(RemapStudentGrades, ACurriculumChangeDropsSilentlyForThatClassOnly)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("A"), QStringLiteral("a"), 1, 1)
        .Grade(3, QStringLiteral("5"))
        .Grade(1, QStringLiteral("4"))
        .Student(QStringLiteral("B"), QStringLiteral("b"), 1, 2)
        .Grade(3, QStringLiteral("6"));
    ProjectData d = f.Build();
    d.Cohorts[0][0].CurriculumCount = 2; // Fizyka leaves 1a
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    RemapStudentsOfClass(d, 1, 1);
    EXPECT_EQ(GradeList(d.Students[0]), (QStringList{QStringLiteral("1=4"), QStringLiteral("2=x")}));
    EXPECT_EQ(GradeList(d.Students[1]), QStringList{QStringLiteral("3=6")});
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// --- grade entry ---

TEST(EnterGrade, AcceptedOnlyFromTheSubjectsScale)
{
    // Each row gives what is typed, the grade shown afterwards, whether it was stored, and the
    // hint; an empty hint is not compared. Only the first character counts and its case matters,
    // so "bz" gives "b" but "B" gives "x". A character missing from the scale is stored as "x",
    // whereas a subject without a usable scale keeps its old grade "3".
    const struct {
        int subject;
        QString typed;
        QString shown;
        bool stored;
        QString hint;
    } cases[] = {
        {1, QStringLiteral("5"), QStringLiteral("5"), true, QStringLiteral("Zajęcia edukacyjne, religia/etyka")},
        {1, QStringLiteral("7"), QStringLiteral("x"), true, {}},
        {1, QStringLiteral("bz"), QStringLiteral("b"), true, {}},
        {1, QStringLiteral("B"), QStringLiteral("x"), true, {}},
        {1, QString(), QStringLiteral("x"), true, {}},
        {2, QStringLiteral("6"), QStringLiteral("x"), true, QStringLiteral("Zachowanie")}, // "6" not on scale 2
        {2, QStringLiteral("5"), QStringLiteral("5"), true, {}},
        {3, QStringLiteral("5"), QStringLiteral("3"), false, QStringLiteral("Przedmiot bez zdefiniowanych ocen")},
        {4, QStringLiteral("5"), QStringLiteral("x"), false, {}}, // the student lacks Biologia
    };
    for (const auto& c : cases) {
        SchoolFixture f = School();
        // 1026 is scale 2 with 1024 added, so Matematyka must be checked against the second scale,
        // where "5" exists and "6" does not.
        f.data().Subjects[2].GradeScale = 1026;
        f.data().Subjects[3].GradeScale = 7; // names no scale
        // Polski is entered twice, at positions 0 and 3, and Matematyka has a two-character grade.
        // These are the data for the last two checks of the loop.
        f.Student(QStringLiteral("Jan"), QStringLiteral("Nowak"), 1, 1).Grade(1, QStringLiteral("4"))
            .Grade(2, QStringLiteral("x") + QChar(0)).Grade(3, QStringLiteral("3")).Grade(1, QString());
        ProjectData d = f.Build();
        const Tuczen before = d.Students[0];
        const GradeEntryResult r = EnterGrade(d, 0, c.subject, c.typed);
        EXPECT_EQ(r.Shown, c.shown) << c.subject << c.typed.toStdString();
        EXPECT_EQ(r.Stored, c.stored) << c.subject << c.typed.toStdString();
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(r.Hint, c.hint);
        }
        // StudentGradeText reads the last entry of a duplicated subject, the same one EnterGrade
        // writes. A refused entry must leave the text as it was before.
        EXPECT_EQ(StudentGradeText(d.Students[0], c.subject), c.stored ? c.shown : StudentGradeText(before, c.subject));
        if (c.subject == 1) { // the last entry takes it; the first stays
            EXPECT_EQ(d.Students[0].Grades[0], QStringLiteral("4"));
        }
        if (c.subject == 2 && c.stored) { // only the first character changes
            EXPECT_EQ(d.Students[0].Grades[1].size(), 2);
        }
    }
}

TEST(GradeGrid, SubjectsOfTheSelectionInSubjectOrder)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("A"), QStringLiteral("a"), 2, 1)
        .Grade(4, QStringLiteral("5"))
        .Grade(1, QStringLiteral("3"))
        .Student(QStringLiteral("B"), QStringLiteral("b"), 1, 2)
        .Grade(2, QStringLiteral("4"));
    ProjectData d = f.Build();
    d.Students[1].SubjectIds.append(500);
    d.Students[1].Grades.append(QStringLiteral("1"));
    // The subjects of both students, {4, 1} and {2, 500}, are merged and sorted to 1, 2, 4. The
    // number 500 lies beyond the subject list and is left out.
    EXPECT_EQ(GradeGridSubjectList(d, {0, 1}), (QList<int>{1, 2, 4}));
    EXPECT_EQ(StudentGradeText(d.Students[1], 4), QStringLiteral("x"));
    EXPECT_TRUE(GradeGridSubjectList(d, {}).isEmpty());
    // 48 characters cover the 45 of the heading line, the two line breaks and the first symbol of
    // the scale, so the rest of the list is not fixed here.
    EXPECT_EQ(SubjectScaleHint(d, 4).left(48), QStringLiteral("Skala ocen: Zajęcia edukacyjne, religia/etyka\n\n1"));
}

// --- search ---

TEST(Search, GradeCharactersParsing)
{
    // The text is split at commas, blanks are trimmed and the first character of each part is
    // kept. An empty part becomes U+02C7, also after a trailing comma, so "bz,6," gives three
    // characters. A text of blanks alone gives an empty list.
    const struct {
        QString text;
        QList<QChar> chars;
    } cases[] = {
        {QStringLiteral(" 5 , ,3"), {u'5', QChar(0x02C7), u'3'}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("bz,6,"), {u'b', u'6', QChar(0x02C7)}},
        {QStringLiteral("4"), {u'4'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGradeCharacters(c.text), c.chars) << c.text.toStdString();
}

TEST(Search, AnyFilledCriterionMatchesPolishCaseInsensitive)
{
    SchoolFixture f = School();
    f.Student(QStringLiteral("Łucja"), QStringLiteral("Żak"), 1, 1, SexFemale)
        .Grade(1, QStringLiteral("5"))
        .Student(QStringLiteral("Jan"), QStringLiteral("Wójcik"), 1, 2, SexMale, QStringLiteral("0811"))
        .Address(QStringLiteral("ul. Śląska 3"))
        .Student(QStringLiteral("Ewa"), QStringLiteral("Nowak"), 2, 1, SexFemale)
        .Grade(1, QStringLiteral("b"))
        .Student(QStringLiteral("Olaf"), QStringLiteral("Lis"), 0, 0, SexMale)
        .ExtraInfo(QStringLiteral("tel 600"));
    // A field left out of the braces keeps its default and takes no part in the search. Texts
    // match anywhere in the field, as "600" does in "tel 600". In the row with the current list,
    // student 0 is also female but lies outside {1, 2}, so only 2 is found.
    const struct {
        SearchCriteria criteria;
        QList<int> currentList;
        QList<int> hits;
    } cases[] = {
        {{.FirstName = QStringLiteral("łuc")}, {}, {0}},
        {{.Surname = QStringLiteral("wÓj"), .Address = QStringLiteral("ŚLĄSKA")}, {}, {1}},
        {{.FirstName = QStringLiteral("ewa"), .Grades = QStringLiteral("5")}, {}, {0, 2}},       // OR across fields
        {{.Sex = SexMale}, {}, {1, 3}},
        {{.Grades = QStringLiteral("B")}, {}, {}},                                  // grades compare exactly
        {{.Grades = QStringLiteral("b, 5")}, {}, {0, 2}},
        {{.IdNumber = QStringLiteral("081"), .ExtraInfo = QStringLiteral("600")}, {}, {1, 3}},
        {{.Sex = SexFemale, .OnlyCurrentList = true}, {1, 2}, {2}},                  // only the current list
        {{}, {}, {}},                                                                // empty criteria never match
    };
    for (const auto& c : cases) {
        ProjectData d = f.Build();
        // Student 3 is not a hit in the first row, so an old mark that survived would show up
        // there.
        d.Students[3].SearchHit = 1; // an earlier result, cleared
        const int hits = SearchStudents(d, c.criteria, c.currentList);
        EXPECT_EQ(FilterStudentList(d, NodeSearchResult, 0, 0), c.hits);
        EXPECT_EQ(hits, c.hits.size());
    }

    // "Dodaj wynik": a second search adds to the first.
    ProjectData d = f.Build();
    SearchStudents(d, {.FirstName = QStringLiteral("jan")}, {});
    // The first search marks Jan at index 1 and the second Nowak at index 2. Without AddToResult
    // the second would clear the first, and only 2 would remain.
    SearchStudents(d, {.Surname = QStringLiteral("nowak"), .AddToResult = true}, {});
    EXPECT_EQ(FilterStudentList(d, NodeSearchResult, 0, 0), (QList<int>{1, 2}));
}

TEST(Search, StudentHasAnyGrade)
{
    Tuczen s;
    // One fresh grade, one real grade and one empty grade. U+02C7 must match none of them, not
    // even the empty one, and an empty list of characters matches nothing.
    s.Grades = {QStringLiteral("x") + QChar(0), QStringLiteral("4"), QString()};
    EXPECT_TRUE(StudentHasAnyGrade(s, {u'4'}));
    EXPECT_FALSE(StudentHasAnyGrade(s, {u'5', QChar(0x02C7)}));
    EXPECT_FALSE(StudentHasAnyGrade(s, {}));
}
