/*
 * Checks the operations on students and grade scales directly on a ProjectData value, without
 * opening a window. Each test starts from a small school from the fixture or an empty record, runs
 * one or more operations in place and compares the result with a copy taken earlier or with a
 * fixed table. Positions in the lists count from 0, while cohort, class and scale numbers count
 * from 1 and use 0 for none.
 */
#include "records/StudentOps.h"

#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

using namespace quib;
using quib::test::SchoolFixture;

namespace {

// Three students with every field set, two of them in class 1a.
ProjectData ThreeStudents()
{
    SchoolFixture f;
    // Students 0 and 2 end up in (1, 1) and student 1 in (1, 2). The tests below rely on these
    // positions, and on the two classmates not being neighbours in the list.
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Cohort()
        .Class(QStringLiteral("a"))
        .Class(QStringLiteral("b"))
        .Student(QStringLiteral("Piotr"), QStringLiteral("Zieliński"), 1, 1, SexMale, QStringLiteral("08211203456"))
        .Address(QStringLiteral("ul. Długa 5\r\n00-001 Warszawa"))
        .ExtraInfo(QStringLiteral("tel. 601"))
        .Grade(1, QStringLiteral("5"))
        .Student(QStringLiteral("Zofia"), QStringLiteral("Lewandowska"), 1, 2, SexFemale, QStringLiteral("0922"))
        .Address(QStringLiteral("os. Słoneczne 12\r\nKraków"))
        .ExtraInfo(QStringLiteral("matka: 512 000 111\r\nojciec: -"))
        .Grade(0, QStringLiteral("4"))
        .Grade(1, QString(QStringLiteral("x")) + QChar(0))
        .Student(QStringLiteral("Tomasz"), QStringLiteral("Wójcik"), 1, 1, SexMale)
        .Address(QStringLiteral("Rynek 1"))
        .Grade(1, QStringLiteral("3"));
    ProjectData d = f.Build();
    // Different non-zero values, so that a record which lost one of these fields or swapped two of
    // them is no longer the same.
    d.Students[1].SearchHit = 1;
    d.Students[1].Reserved1 = 11;
    d.Students[1].Reserved2 = 22;
    d.Students[1].Reserved3 = 33;
    return d;
}
} // namespace

TEST(DeleteStudent, IndexOutsideTheListChangesNothing)
{
    // Covers the place just before the list, the first place past its end, a far one and the
    // smallest int. That last value is written as a subtraction because 2147483648 does not fit an
    // int literal.
    for (int index : {-1, 3, 100, -2147483647 - 1}) {
        ProjectData d = ThreeStudents();
        // The copy keeps the old contents: QList shares its data until one side is written to.
        const QList<Tuczen> before = d.Students;
        DeleteStudent(d, index);
        EXPECT_EQ(d.Students, before) << index;
    }
}

TEST(DeleteStudent, LaterStudentsMoveDownWithTheirWholeRecord)
{
    // Deleting position 1, for example, keeps {0, 2}, so the record now in place 1 must equal the
    // old record 2.
    const struct {
        int index;
        QList<int> kept; // original positions, in order
    } cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}};
    for (const auto& c : cases) {
        ProjectData d = ThreeStudents();
        const QList<Tuczen> before = d.Students;
        DeleteStudent(d, c.index);
        ASSERT_EQ(d.Students.size(), 2) << c.index;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(d.Students[i], before[c.kept[i]]) << "deleted " << c.index << ", place " << i;
    }
    // Index 0 works three times because the next student moves into place 0 after each deletion.
    // The last round deletes from a list of one.
    ProjectData d = ThreeStudents();
    for (int i = 0; i < 3; ++i)
        DeleteStudent(d, 0);
    EXPECT_TRUE(d.Students.isEmpty());
}

TEST(MoveStudentsOfClass, ToNoClassKeepsThemInTheList)
{
    ProjectData d = ThreeStudents();
    const QList<Tuczen> before = d.Students;

    // The first pair names the class to empty, the second the target. The target (0, 0) takes
    // students out of their class but not out of the register.
    MoveStudentsOfClass(d, 1, 1, 0, 0);

    ASSERT_EQ(d.Students.size(), 3);
    EXPECT_EQ(CountStudentsInClass(d, 1, 1), 0);
    EXPECT_EQ(CountStudentsInClass(d, 0, 0), 2);
    EXPECT_EQ(CountStudentsInClass(d, 1, 2), 1);
    for (int i : {0, 2}) {
        EXPECT_EQ(d.Students[i].Cohort, 0);
        EXPECT_EQ(d.Students[i].Class, 0);
        // Putting the old class back into a copy leaves any other change as the sole possible
        // difference from the earlier record.
        Tuczen rest = d.Students[i];
        rest.Cohort = before[i].Cohort;
        rest.Class = before[i].Class;
        EXPECT_EQ(rest, before[i]) << "only the class changes, student " << i;
    }
    EXPECT_EQ(d.Students[1], before[1]);
}

TEST(MoveStudentsOfClass, MatchesCohortAndClassTogether)
{
    ProjectData d = ThreeStudents();
    // Each student is now in a class of their own: (1, 1), (1, 2) and (2, 1). A match on the class
    // number alone would take student 2 along.
    d.Students[2].Cohort = 2; // (2, 1): same class number, other cohort

    MoveStudentsOfClass(d, 1, 1, 1, 2);
    EXPECT_EQ(CountStudentsInClass(d, 1, 2), 2);
    EXPECT_EQ(CountStudentsInClass(d, 2, 1), 1);
    EXPECT_EQ(CountStudentsInClass(d, 1, 1), 0);

    // A class with no students: nothing moves.
    const QList<Tuczen> before = d.Students;
    MoveStudentsOfClass(d, 3, 1, 1, 1);
    EXPECT_EQ(d.Students, before);
}

// --- grade scales ---

namespace {
// The texts are UTF-8 bytes, so they go through QString::fromUtf8 before a comparison; names such
// as "celujący" have letters outside ASCII.
struct GradeRow {
    const char* symbol;
    const char* abbreviation;
    const char* fullName;
};

// Here scale is a position from 0, one less than the number a subject's link uses. A failed ASSERT
// ends this helper but not the test that called it, so the remaining scales are still compared.
void ExpectScale(const ProjectData& d, int scale, const char* name, const QList<GradeRow>& rows)
{
    ASSERT_LT(scale, d.GradeScales.size());
    EXPECT_EQ(d.GradeScales[scale].Name.str(), QString::fromUtf8(name));
    EXPECT_EQ(d.GradeScales[scale].Reserved, (std::array<quint8, 7>{}));
    const QList<Tocena>& grades = d.GradeScaleGrades[scale];
    ASSERT_EQ(grades.size(), rows.size()) << name;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(grades[i].Symbol.str(), QString::fromUtf8(rows[i].symbol)) << name << " #" << i + 1;
        EXPECT_EQ(grades[i].Abbreviation.str(), QString::fromUtf8(rows[i].abbreviation)) << name << " #" << i + 1;
        EXPECT_EQ(grades[i].FullName.str(), QString::fromUtf8(rows[i].fullName)) << name << " #" << i + 1;
    }
}

void ExpectStandardScales(const ProjectData& d)
{
    // The scales and their grades lie in two parallel lists, so both lengths are checked before a
    // position is used in either.
    ASSERT_EQ(d.GradeScales.size(), 2);
    ASSERT_EQ(d.GradeScaleGrades.size(), 2);
    // Order counts as well as content, since the rows are compared place by place.
    ExpectScale(d, 0, "Zajęcia edukacyjne, religia/etyka",
                {{"1", "ndst", "niedostateczny"},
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
                 {"k", "nkl", "niesklasyfikowany"}});
    ExpectScale(d, 1, "Zachowanie",
                {{"2", "2", "nieodpowiednie"}, {"3", "3", "poprawne"}, {"4", "4", "dobre"}, {"5", "5", "wzorowe"}});
}
} // namespace

TEST(StandardGradeScales, AreExactlyTheTwoTabledScales)
{
    ProjectData d;
    RestoreStandardGradeScales(d);
    ExpectStandardScales(d);
}

TEST(StandardGradeScales, RestoringDropsFurtherScalesAndOverwritesTheFirstTwo)
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Fizyka"), {}, {}, ObligatorySubjectFlag + 3)
        .Subject(QStringLiteral("Chemia"), {}, {}, 3)
        .StandardGradeScales()
        .GradeScale(QStringLiteral("Skala punktowa"),
                    {{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")}});
    ProjectData& d = f.data();
    // Both standard scales are spoiled in different ways: the first in its name and reserved
    // bytes, the second in its grades.
    d.GradeScales[0].Name = QStringLiteral("zmieniona");
    d.GradeScales[0].Reserved = {1, 2, 3, 4, 5, 6, 7};
    // Removing one grade and adding another leaves the count as it was, so a restore that looked
    // at sizes alone would miss the change.
    d.GradeScaleGrades[1].removeFirst();
    d.GradeScaleGrades[1].append(Tocena{QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("super")});
    // Makes sure the link does reach the third scale beforehand; otherwise the 0 expected after
    // the restore would prove nothing. Fizyka is subject 1 here because FormPeriod comes first and
    // takes position 0.
    ASSERT_EQ(SubjectScaleNumber(d, 1), 3);

    RestoreStandardGradeScales(d);

    ExpectStandardScales(d);
    // Links stay as they were, so scale 3 now names no scale.
    EXPECT_EQ(d.Subjects[1].GradeScale, ObligatorySubjectFlag + 3);
    EXPECT_EQ(d.Subjects[2].GradeScale, 3);
    EXPECT_EQ(SubjectScaleNumber(d, 1), 0);
    EXPECT_EQ(SubjectScaleNumber(d, 2), 0);
    EXPECT_TRUE(IsObligatorySubject(d, 1));
}

TEST(GradeLinks, ScaleNumberAndObligatoryFlagWithTwoScales)
{
    const struct {
        // A link is a scale number, plus 1024 if the subject is obligatory. So 1026 gives scale 2
        // and true, while 1027 gives true but scale 0, as there is no third scale. The value -1
        // has the 1024 bit set in two's complement, yet must yield neither a scale nor the flag.
        qint32 link;
        int scale;
        bool obligatory;
    } cases[] = {
        {0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 0, false},
        {1023, 0, false}, {1024, 0, true}, {1025, 1, true}, {1026, 2, true}, {1027, 0, true},
        {-1, 0, false},
    };
    SchoolFixture f;
    // Without FormPeriod the first added subject has position 0, so case i and subject i belong
    // together in the loop below.
    f.StandardGradeScales();
    for (const auto& c : cases)
        f.Subject(QStringLiteral("S%1").arg(c.link), {}, 0, c.link);
    const ProjectData d = f.Build();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(SubjectScaleNumber(d, i), cases[i].scale) << cases[i].link;
        EXPECT_EQ(IsObligatorySubject(d, i), cases[i].obligatory) << cases[i].link;
    }
    // One place before the first subject and one past the last: both questions get a plain answer
    // instead of reading outside the list.
    for (int outside : {-1, int(std::size(cases))}) {
        EXPECT_EQ(SubjectScaleNumber(d, outside), 0);
        EXPECT_FALSE(IsObligatorySubject(d, outside));
    }
}

TEST(GradeLinks, WithoutScalesNoSubjectHasOne)
{
    // The link 1025 asks for scale 1 and sets the flag. With no scales the number falls back to 0,
    // but the flag does not depend on them.
    const ProjectData d = SchoolFixture().Subject(QStringLiteral("Fizyka"), {}, 0, 1025).Build();
    EXPECT_EQ(SubjectScaleNumber(d, 0), 0);
    EXPECT_TRUE(IsObligatorySubject(d, 0));
}
