/*
 * Builds the printed lists of teachers and classes from small school fixtures and checks the
 * drawing operations left on each page. A test sets options on a ListBuild, runs it for one kind
 * of list, and then searches the texts and compares their places in millimetres. Fixed font
 * metrics make every width and height a simple product of characters, lines and point size, so the
 * positions and page breaks can be worked out by hand. The last test checks how a time of day is
 * written.
 */
#include "printing/Printouts.h"

#include "school/SchoolData.h"
#include "support/core/FixedMetrics.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::FixedMetrics;
using test::FindText;
using test::MemorySettings;
using test::SchoolFixture;
using test::ScopedSettingsStore;
using test::TextsOf;

// Holds everything one printout needs. The order of the members matters, as they are set up in
// that order: the settings before the store installed over them, and the metrics before the
// document that is given them.
struct ListBuild {
    explicit ListBuild(ProjectData data, double pageHeight = 297) : d(std::move(data)), document(metrics)
    {
        PageSetup page;
        // The tests count the lower end of the text 25 mm above the paper's end: 100 mm of paper
        // end at 75 mm.
        page.PaperHeight = pageHeight;
        document.SetSetup(page);
        o.Font.Size = 10; // 2 mm a character, 4 mm a line
    }
    void Run(int kind)
    {
        // The kind travels inside the project data, so it is set before the build. The options in
        // o are read by the same call, so a test changes them before Run.
        d.PrintKind = kind;
        BuildPrintout(d, o, document, teacherPlan);
    }
    QStringList AllTexts() const
    {
        QStringList texts;
        // Pages are numbered from 1, so the last page is PageCount itself.
        for (int p = 1; p <= document.PageCount(); ++p)
            texts += TextsOf(document.Page(p).Ops);
        return texts;
    }

    MemorySettings settings;
    ScopedSettingsStore install{settings};
    ProjectData d;
    PrintOptions o;
    TeacherPlanTable teacherPlan;
    FixedMetrics metrics;
    PageDocument document;
};

// Each call on the fixture adds to what was added last, so DayHours belongs to the teacher before
// it and Tutor(0) to the class before it. Teacher 0, Nowak, thus tutors 1a and 2b, while 2a has no
// tutor. Nowak has normal hours, Kowalski hours on two single days, and Wiśniewski none of his
// own.
SchoolFixture Teachers()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    // Names 15, 22 and 25 characters wide (30, 44 and 50 mm).
    f.Teacher(QStringLiteral("Janek"), QStringLiteral("Nowak"), {1, 2}, 0).NormalHours(QStringLiteral("08:00"),
                                                                                       QStringLiteral("15:30"));
    f.Seniority(12);
    f.Teacher(QStringLiteral("Stanisław"), QStringLiteral("Kowalski"), {}, 0)
        .DayHours(1, QStringLiteral("08:00"), QStringLiteral("12:00"))
        .DayHours(3, QStringLiteral("09:15"), QStringLiteral("13:00"));
    f.Teacher(QStringLiteral("Bartłomiej"), QStringLiteral("Wiśniewski"), {}, 0);
    f.Cohort().Class(QStringLiteral("a")).Tutor(0);
    f.Cohort().Class(QStringLiteral("a")).Class(QStringLiteral("b")).Tutor(0);
    return f;
}

TEST(TeacherList, TheLineOfEachTeacher)
{
    ProjectData d = Teachers().Build();
    RebuildTutorLinks(d);
    // ListBuild takes a copy of the data, so the tutor links have to be rebuilt before this line.
    ListBuild b(d);
    b.Run(PrintTeacherList);
    EXPECT_EQ(b.document.Title(), QStringLiteral("Quib - Lista nauczycieli"));
    const QList<DrawOp>& ops = b.document.Page(1).Ops;
    EXPECT_EQ(ops.first().String, QStringLiteral("Lista nauczycieli w szkole"));

    // 30 mm sets the name column to 45, 44 is not wider, 50 sets it to 65.
    const DrawOp* normal = FindText(ops, QStringLiteral(" Normalne godziny pracy 8:00-15:30"));
    ASSERT_NE(normal, nullptr);
    // 10 mm of margin and the name column, which is the widest name's 50 mm plus 15.
    EXPECT_DOUBLE_EQ(normal->X1, 10 + 65);
    EXPECT_DOUBLE_EQ(normal->Y1, 20);
    const DrawOp* seniority = FindText(ops, QStringLiteral("Staż pracy (w latach): 12"));
    ASSERT_NE(seniority, nullptr);
    // The hours text has 34 characters of 2 mm, and 9 mm of space follow it: 10 + 65 + 68 + 9 =
    // 152 mm.
    EXPECT_DOUBLE_EQ(seniority->X1, 10 + 65 + 34 * 2 + 9);
    const DrawOp* tutor = FindText(ops, QStringLiteral("Wychowawca:  1a,  2b"));
    ASSERT_NE(tutor, nullptr);

    const DrawOp* other = FindText(ops, QStringLiteral(" Inne godziny pracy."));
    ASSERT_NE(other, nullptr);
    // The second teacher comes one 4 mm line and a 2 mm gap below the first.
    EXPECT_DOUBLE_EQ(other->Y1, 20 + 4 + 2);
    // Kowalski and Wiśniewski tutor nothing: no tutor part at all.
    EXPECT_EQ(TextsOf(ops).filter(QStringLiteral("Wychowawca")).size(), 1);
}

TEST(TeacherList, WorkingTimeDayByDayAndQualifications)
{
    ListBuild b(Teachers().Build());
    b.o.WorkingTime = false;
    b.o.WorkingTimeDaily = true;
    b.o.Qualifications = true;
    b.o.Seniority = false;
    b.Run(PrintTeacherList);
    const QStringList texts = b.AllTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Normalne godziny pracy:  Pon - Pt 8:00-15:30  ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Godziny pracy:  Pon 8:00-12:00  Śr 9:15-13:00  ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kwalifikacje: Godz. wych., Matematyka, Fizyka")));
    EXPECT_FALSE(texts.contains(QStringLiteral(" Inne godziny pracy.")));

    // Each day of the week by its label, Sunday, the last, alone too; the
    // qualification at the last entry of a full list.
    SchoolFixture f = Teachers();
    f.Teacher(QStringLiteral("Ala"), QStringLiteral("Tydzień"));
    // Day 1 runs from 8:00 to 8:30 and day 7 from 14:00 to 14:30, so each day has hours of its own
    // and a day under the wrong label would show.
    for (int day = 1; day <= 7; ++day)
        f.DayHours(day, QStringLiteral("%1:00").arg(day + 7), QStringLiteral("%1:30").arg(day + 7));
    f.Teacher(QStringLiteral("Ola"), QStringLiteral("Niedziela")).DayHours(7, QStringLiteral("10:00"),
                                                                          QStringLiteral("11:00"));
    ProjectData d = f.Build();
    // The full list goes to the teacher added last, so that the last qualifications line found
    // below is this one.
    Tnauczyciel& full = d.Teachers.last();
    full.QualificationCount = MaxQualifications;
    // Every entry is subject 1 but the last, which is 2. The line can end in Fizyka only if the
    // last entry is read.
    for (int i = 0; i < MaxQualifications; ++i)
        full.Qualifications[size_t(i)] = i == MaxQualifications - 1 ? 2 : 1;
    ListBuild week(d);
    // The same switches as in the first part: daily hours and qualifications on, weekly hours and
    // seniority off.
    week.o = b.o;
    week.Run(PrintTeacherList);
    const QStringList weekTexts = week.AllTexts();
    EXPECT_TRUE(weekTexts.contains(QStringLiteral("Godziny pracy:  Pon 8:00-8:30  Wt 9:00-9:30  Śr 10:00-10:30  "
                                                  "Czw 11:00-11:30  Pt 12:00-12:30  So 13:00-13:30  N 14:00-14:30  ")))
        << weekTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weekTexts.contains(QStringLiteral("Godziny pracy:  N 10:00-11:00  ")));
    EXPECT_EQ(weekTexts.filter(QStringLiteral("Kwalifikacje: ")).last().section(QStringLiteral(", "), -1),
              QStringLiteral("Fizyka"))
        << "the last of " << MaxQualifications;
}

TEST(TeacherList, ALongListContinuesUnderItsHeadingWithinThePage)
{
    SchoolFixture f;
    f.FormPeriod();
    for (int i = 0; i < 40; ++i)
        f.Teacher(QStringLiteral("Jan"), QStringLiteral("Nowak") + QString::number(i));
    ListBuild b(f.Build(), 100); // the page ends at 75 mm
    b.o.WorkingTimeDaily = true;
    b.o.Font.Size = 20;          // 8 mm a line, 18 mm a teacher
    b.Run(PrintTeacherList);
    // 40 teachers of 18 mm need 720 mm, far more than two pages ending at 75 mm can hold.
    ASSERT_GT(b.document.PageCount(), 2);
    for (int p = 1; p <= b.document.PageCount(); ++p) {
        SCOPED_TRACE(p);
        const QList<DrawOp>& ops = b.document.Page(p).Ops;
        EXPECT_EQ(ops.first().String,
                  p == 1 ? QStringLiteral("Lista nauczycieli w szkole")
                         : QStringLiteral("Lista nauczycieli w szkole cd."));
        // Y1 is the top of a text, so a line's 8 mm are added to get its lower edge.
        for (const DrawOp& op : ops)
            EXPECT_LE(op.Y1 + 8, 75) << op.String.toStdString();
    }
    // Exactly 40, so no teacher is lost or printed twice where a page breaks.
    EXPECT_EQ(b.AllTexts().filter(QStringLiteral("Normalne godziny pracy:")).size(), 40);
}

// 1a has a tutor, two profiles, two curriculum entries and both students; 1b has nothing, which
// brings out the texts for missing parts. The elective group comes third in cohort 1, after the
// two classes, and cohort 2 holds only 2a.
SchoolFixture Classes()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    f.Cohort().Class(QStringLiteral("a"), 25, {1, 2}).Tutor(0).Curriculum(1, 4).Curriculum(2, -1);
    f.Class(QStringLiteral("b"));
    f.Elective(QStringLiteral("inf"), 2, {{1, 1, 5}});
    f.Cohort().Class(QStringLiteral("a"));
    f.Student(QStringLiteral("Ola"), QStringLiteral("Lis"), 1, 1)
        .Student(QStringLiteral("Ewa"), QStringLiteral("Kos"), 1, 1);
    return f;
}

TEST(ClassList, ClassLinesProfilesCurriculumAndStudents)
{
    ListBuild b(Classes().Build());
    b.o.ClassProfiles = true;
    b.o.ClassStudents = true;
    b.Run(PrintClassList);
    EXPECT_EQ(b.document.Title(), QStringLiteral("Quib - Lista klas"));
    const QList<DrawOp>& ops = b.document.Page(1).Ops;
    const QStringList texts = TextsOf(ops);
    // The first nine texts are compared as one list, which fixes their order as well as their
    // wording.
    EXPECT_EQ(
        texts.mid(0, 9),
        (QStringList{QStringLiteral("Lista klas w szkole"), QStringLiteral("Klasa 1a     Wychowawca mgr Anna Nowak "),
                     QStringLiteral("Profil(e) klasy:   "), QStringLiteral("Matematyka, "), QStringLiteral("Fizyka"),
                     QStringLiteral("Przedmioty"), QStringLiteral("Matematyka  4 godz."),
                     QStringLiteral("Fizyka  -1 godz."), QStringLiteral("Uczniowie")}));
    // The two profiles on the label's line, side by side.
    const DrawOp* label = FindText(ops, QStringLiteral("Profil(e) klasy:   "));
    const DrawOp* second = FindText(ops, QStringLiteral("Fizyka"));
    EXPECT_DOUBLE_EQ(second->Y1, label->Y1);
    // After the 10 mm margin come the label's 19 characters and the 12 of "Matematyka, ", at 2 mm
    // each: 10 + 38 + 24 = 72 mm.
    EXPECT_DOUBLE_EQ(second->X1, 10 + 19 * 2 + 12 * 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ola Lis")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Klasa 1b     Brak wychowawcy")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Nie przypisano profilu klasy")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Nie przypisano przedmiotów naucznia")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Nie przypisano żadnego ucznia")));
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("inf"))) << "elective groups are passed over";
}

TEST(ClassList, ScopesOfACohortAndOfOneClass)
{
    struct Case {
        const char* name;
        int scope;
        int cohort;
        // Counts from 1 within the cohort and matters only for the scope of one class: the cohort
        // case has 2 here and still lists 1a. Index 3 is the elective group, which gives an empty
        // list.
        int classIndex;
        QStringList classes;
    };
    const Case cases[] = {
        {"all", ScopeAllClasses, 0, 0, {"Klasa 1a", "Klasa 1b", "Klasa 2a"}},
        {"cohort 1", ScopeCohort, 1, 2, {"Klasa 1a", "Klasa 1b"}},
        {"class 1b", ScopeClass, 1, 2, {"Klasa 1b"}},
        {"an elective group", ScopeClass, 1, 3, {}},
        {"no cohort chosen", ScopeCohort, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBuild b(Classes().Build());
        b.o.Scope = c.scope;
        b.d.CurrentCohort = c.cohort;
        b.d.CurrentClass = c.classIndex;
        b.Run(PrintClassList);
        QStringList classes;
        for (const QString& text : b.AllTexts())
            if (text.startsWith(QStringLiteral("Klasa ")))
                classes.append(text.left(8));
        EXPECT_EQ(classes, c.classes);
    }
}

TEST(ClassList, ALongStudentListContinuesUnderTheHeading)
{
    SchoolFixture f = Classes();
    for (int i = 0; i < 30; ++i)
        f.Student(QStringLiteral("Uczeń"), QString::number(i), 1, 2);
    ListBuild b(f.Build(), 100);
    b.o.ClassStudents = true;
    b.Run(PrintClassList);
    ASSERT_GE(b.document.PageCount(), 3);
    EXPECT_EQ(b.document.Page(2).Ops.first().String, QStringLiteral("Lista klas w szkole cd."));
    for (int p = 1; p <= b.document.PageCount(); ++p)
        for (const DrawOp& op : b.document.Page(p).Ops)
            EXPECT_LE(op.Y1 + 4, 75) << p << " " << op.String.toStdString();
    EXPECT_EQ(b.AllTexts().filter(QStringLiteral("Uczeń ")).size(), 30);
}

TEST(ClassList, EachClassStartsWithAReserveOfTheCohortsInScopePlusOneLines)
{
    // Each class takes its line (4 mm) and 4 mm after it. Before a class the
    // list breaks when (cohorts in scope + 1) line heights no longer fit.
    struct Case {
        const char* name;
        int scope;
        // 25 mm more than the page end named in the case.
        double paperHeight;
        // The classes start at 20 mm and stand 8 mm apart, so the seventh begins at 20 + 6 x 8 =
        // 68 mm. With one cohort in scope it needs 68 + 2 x 4 = 76 mm, with two 68 + 3 x 4 = 80
        // mm. Half a millimetre less leaves six on the page.
        int onPageOne;
    } const cases[] = {
        {"one cohort: 2 lines reserved, page end 75", ScopeCohort, 100, 6},
        {"two cohorts: 3 lines reserved, page end 76", ScopeAllClasses, 101, 6},
        // Where one more class just fits, and half a millimetre less.
        {"one cohort, page end 76: the seventh fits", ScopeCohort, 101, 7},
        {"one cohort, page end 75.5", ScopeCohort, 100.5, 6},
        {"two cohorts, page end 80: the seventh fits", ScopeAllClasses, 105, 7},
        {"two cohorts, page end 79.5", ScopeAllClasses, 104.5, 6},
    };
    for (const Case& c : cases) {
        SchoolFixture f;
        f.FormPeriod().Cohort();
        for (const char* symbol : {"a", "b", "c", "d", "e", "f", "g", "h"})
            f.Class(QLatin1String(symbol));
        // The class in a second cohort makes the scope of all classes reserve three lines instead
        // of two.
        f.Cohort().Class(QStringLiteral("a"));
        ListBuild b(f.Build(), c.paperHeight);
        // Without the subjects a class takes a single line, which the sums above rely on.
        b.o.ClassSubjects = false;
        b.o.Scope = c.scope;
        b.d.CurrentCohort = 1;
        b.d.CurrentClass = 1;
        b.Run(PrintClassList);
        ASSERT_GE(b.document.PageCount(), 2) << c.name;
        EXPECT_EQ(TextsOf(b.document.Page(1).Ops).filter(QStringLiteral("Klasa ")).size(), c.onPageOne) << c.name;
        EXPECT_EQ(b.document.Page(2).Ops.first().String, QStringLiteral("Lista klas w szkole cd.")) << c.name;
    }
}

TEST(ClassList, WithoutCohortsOnlyTheClearedPage)
{
    ListBuild b(ProjectData{});
    b.Run(PrintClassList);
    EXPECT_EQ(b.document.PageCount(), 1);
    // Even the heading is left out when there is no cohort.
    EXPECT_TRUE(b.document.Page(1).Ops.isEmpty());
}

TEST(PrintTime, HoursAndMinutesWithoutALeadingZero)
{
    EXPECT_EQ(PrintTimeText(TimeOfDayValue(8, 0)), QStringLiteral("8:00"));
    // Seconds are dropped and not rounded: 7:45:30 prints as 7:45.
    EXPECT_EQ(PrintTimeText(TimeOfDayValue(7, 45, 30)), QStringLiteral("7:45"));
    EXPECT_EQ(PrintTimeText(TimeOfDayValue(15, 30)), QStringLiteral("15:30"));
}

} // namespace
} // namespace quib
