/*
 * Builds the timetable printouts from a small made-up school and checks the recorded drawing
 * operations instead of pixels. A fixture makes the project data, Build puts it together with
 * options, settings and a document of fixed text metrics, and Run replaces the document's pages
 * with one kind of printout. The tests then look up texts and rectangles on a page and compare
 * their places in millimetres, which works because column widths, row heights and character widths
 * are known here. Several tests also compare the plan with a copy taken before, since a printout
 * may change it for its own use but has to put it back.
 */
#include "printing/Printouts.h"

#include "support/core/FixedMetrics.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanModel.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::FixedMetrics;
using test::FindText;
using test::MemorySettings;
using test::OpsOfKind;
using test::PlanRowOf;
using test::SchoolFixture;
using test::ScopedSettingsStore;
using test::TextsOf;

constexpr int None = test::NoIndex;

// A 100 x 100 mm page without unprintable margins.
PageSetup SquarePage()
{
    PageSetup page;
    page.PaperWidth = 100;
    page.PaperHeight = 100;
    return page;
}

// Holds all that one printout needs, and can be run several times with changed options, as a user
// would print one sheet after another. The data is taken by value, so the fixture it came from is
// not touched.
struct Build {
    explicit Build(ProjectData data, const PageSetup& page = SquarePage()) : d(std::move(data)), document(metrics)
    {
        document.SetSetup(page);
    }
    PrintoutResult Run(int kind)
    {
        // The kind is read from the project data, so it has to be set before the build.
        d.PrintKind = kind;
        return BuildPrintout(d, o, document, teacherPlan);
    }
    // Pages count from 1. The reference points into the document, so fetch it again after another
    // Run, which replaces the pages.
    const QList<DrawOp>& Page(int n) const { return document.Page(n).Ops; }

    // Members are built in this order and destroyed in reverse: settings must exist before install
    // takes it, and metrics before the constructor passes it to document. Keep the order when
    // adding members.
    MemorySettings settings;
    ScopedSettingsStore install{settings};
    ProjectData d;
    PrintOptions o;
    TeacherPlanTable teacherPlan;
    FixedMetrics metrics;
    PageDocument document;
};

// Classes 1a, 1b, 1c of cohort 1 and 2a, 2b, 2c of cohort 2; 4 hours a day.
SchoolFixture SixClasses()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    // Nowak is teacher 0 and is printed with "mgr", Kowalski is teacher 1 and, with the last
    // argument 0, is printed with "Pan". The headings expected below depend on both.
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
    f.Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"), {1}, 0);
    // The plan columns follow this order: 0 to 2 are 1a, 1b, 1c and 3 to 5 are 2a, 2b, 2c. An
    // elective group added later gets column 6.
    for (int cohort = 0; cohort < 2; ++cohort) {
        f.Cohort();
        for (const char* symbol : {"a", "b", "c"})
            f.Class(QLatin1String(symbol));
    }
    f.Room(QStringLiteral("101"));
    // Comes last, because the shape of the plan depends on the classes and on the hours a day: 5
    // days of 4 hours make 20 rows.
    f.StandardHours(4).ShapePlan();
    return f;
}

TEST(PageTiling, RangesEndAndCoverEveryColumn)
{
    struct Case {
        const char* name;
        QList<double> sizes;
        QList<QPair<int, int>> ranges;
    };
    // Ranges hold the first and last column, counted from 1. In the second case 10 + 32 + 32 = 74
    // fits, but another 32 would make 106, so column 4 starts a new page. A sum of exactly 100
    // still fits, and the 0 after 120 gets a range of its own because that page is already
    // overfull.
    const Case cases[] = {
        {"fits one page", {10, 32, 32}, {{1, 3}}},
        {"a column that does not fit the rest starts the next", {10, 32, 32, 32, 32}, {{1, 3}, {4, 5}}},
        {"exactly full", {50, 50, 40}, {{1, 2}, {3, 3}}},
        {"wider than the page: a page column of its own", {10, 120, 5}, {{1, 1}, {2, 2}, {3, 3}}},
        {"wide column last", {10, 120}, {{1, 1}, {2, 2}}},
        {"a trailing column of width 0 is kept", {120, 0}, {{1, 1}, {2, 2}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TileRanges(c.sizes, 100), c.ranges);
    }
}

TEST(GeneralTimetable, TilesOverPagesWithHeadersOnlyOnTheFirstRowAndColumn)
{
    // Widths 10 + 32 + 6 x 32 on 100 mm: page columns (day, hour, 1a),
    // (1b, 1c, 2a), (2b, 2c); rows 5 mm: the header and 20 plan rows on
    // 100 mm give two page rows. 3 x 2 = 6 pages.
    Build b(SixClasses().Lesson(PlanRowOf(5, 4, 4), 0, 1, 0, 0).Build());
    b.Run(PrintGeneralTimetable);
    ASSERT_EQ(b.document.PageCount(), 6);
    // Pages are numbered along a page row first, so with a grid 3 wide page 4 is the first tile of
    // the second row. The page columns take 74, 96 and 64 mm.
    EXPECT_EQ(b.document.GridWidth(), 3);
    EXPECT_EQ(b.document.CurrentPage(), 1);
    EXPECT_EQ(b.document.Title(), QStringLiteral("Quib - Ogólny plan lekcji"));

    const QStringList page1 = TextsOf(b.Page(1));
    EXPECT_TRUE(page1.contains(QStringLiteral("Plan Lekcji")));
    EXPECT_TRUE(page1.contains(QStringLiteral("1a")));
    EXPECT_FALSE(page1.contains(QStringLiteral("1b")));
    EXPECT_TRUE(TextsOf(b.Page(2)).contains(QStringLiteral("2a")));
    EXPECT_FALSE(TextsOf(b.Page(2)).contains(QStringLiteral("Pn"))) << "no day column right of the first";

    // Page 4, the bottom-left tile: Friday's fourth lesson with its day and
    // hour, no header row, 1a's lesson in its cell.
    const QStringList page4 = TextsOf(b.Page(4));
    // Header and 20 rows need 105 mm, so just the last plan row falls on the second page row. The
    // exact list also proves that no header text is repeated there.
    EXPECT_EQ(page4, (QStringList{QStringLiteral("Pi"), QStringLiteral("4. 10:45-11:30"), QStringLiteral("Matematyka"),
                                  QStringLiteral("101")}));
    const DrawOp* day = FindText(b.Page(4), QStringLiteral("Pi"));
    EXPECT_DOUBLE_EQ(day->Y1, 0.5) << "the tile starts at the margin plus the inset";
    // The lesson belongs to 1a, so the tile to the right has no text, yet it still counts as a
    // page.
    EXPECT_TRUE(TextsOf(b.Page(5)).isEmpty());
}

TEST(GeneralTimetable, AColumnWiderThanThePageGetsItsOwnAndTheBuildEnds)
{
    Build b(SixClasses().Build());
    // Class columns of 200 mm fit no page of 100 mm. The tiling must still move on after such a
    // column, or the build would never end.
    b.settings.Set(QStringLiteral("RozmiarKomorki3"), QStringLiteral("200"));
    b.Run(PrintGeneralTimetable);
    // Day and hour, then one page column per class, over two page rows.
    EXPECT_EQ(b.document.PageCount(), 7 * 2);
    EXPECT_EQ(b.document.GridWidth(), 7);
}

TEST(GeneralTimetable, MergesElectivesForThePrintAndLeavesPlanAsItWas)
{
    SchoolFixture f = SixClasses();
    f.Elective(QStringLiteral("inf"), 2, {{2, 1, 5}, {2, 2, 5}});
    // Column 6 is the group's own; its members 2a and 2b are columns 3 and 4.
    const int row = PlanRowOf(1, 2, 4);
    f.Lesson(row, 6, 2, 1, None, 1, true);
    // The member cells have their rotation set, as a cell the timetable once held.
    f.data().Plan[row][3].Rotation = 1;
    f.data().Plan[row][4].Rotation = 1;
    // Day, hour and seven columns of 32 mm take 10 + 32 + 224 = 266 mm, so the page is turned to
    // hold them all and the count below needs one page only.
    PageSetup landscape;
    landscape.Landscape = true;
    Build b(f.Build(), landscape);
    const PlanTable before = b.d.Plan;
    b.Run(PrintGeneralTimetable);
    // The group's lesson is copied into the member columns for the print, so the plan must be
    // restored afterwards and the backup emptied.
    EXPECT_EQ(b.d.Plan, before);
    EXPECT_TRUE(b.d.PlanBackup.isEmpty());
    ASSERT_EQ(b.document.PageCount(), 1);
    // The group's lesson shows in 2a, 2b and the group's own column.
    EXPECT_EQ(TextsOf(b.Page(1)).count(QStringLiteral("Fizyka")), 3);
}

TEST(TeachersTimetable, VerticalNamesWrapAndLeaveThePrintFontAsItWas)
{
    SchoolFixture f = SixClasses();
    f.Teacher(QStringLiteral("Grzegorz"), QStringLiteral("Brzęczyszczykiewicz"), {1}, 0);
    Build b(f.Build(), PageSetup{});
    // Sets the unit of the header's height: 8 gives the 48 mm checked below. Without subject names
    // the teachers' names are turned and the columns are 15 mm wide.
    b.settings.Set(QStringLiteral("RozmiarKomorki4"), QStringLiteral("8"));
    b.o.TeachersSubjects = false;
    b.o.Font = PrintFont{QStringLiteral("Arial"), 9, 0x0000FF, FontBold};
    // The teachers' plan is filled by hand: as many rows as the class plan and a cell for each of
    // the three teachers. Its single lesson gives a text drawn after the names.
    b.teacherPlan = TeacherPlanTable(b.d.Plan.size(), QList<Tkomorkanauczyciela>(3));
    b.teacherPlan[0][2].Weeks[1] = {1, 0, 2, 0};
    b.teacherPlan[0][2].Rotation = 1;
    b.Run(PrintTeachersTimetable);
    ASSERT_EQ(b.document.PageCount(), 1);
    const QList<DrawOp>& ops = b.Page(1);

    // 15 mm columns from x = 1 + 10 + 32; the header 6 x 8 = 48 mm high.
    const QList<DrawOp> rects = OpsOfKind(ops, DrawOp::Rect);
    const DrawOp* header = nullptr;
    // The header cell of the first teacher is found by its top left corner. Comparing doubles
    // exactly is fine here, as 1 + 10 + 32 is a sum of whole numbers.
    for (const DrawOp& r : rects)
        if (r.X1 == 43 && r.Y1 == 1)
            header = &r;
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->X2 - header->X1, 15);
    EXPECT_DOUBLE_EQ(header->Y2 - header->Y1, 48);

    // "Pan Brzęczyszczykiewicz Grzegorz " is wider than 47 mm: two lines
    // running upwards, the second one line height to the right.
    const DrawOp* first = FindText(ops, QStringLiteral("Pan Brzęczyszczykiewicz "));
    const DrawOp* second = FindText(ops, QStringLiteral("Grzegorz  "));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Font.Angle, 900);
    // Turned text starts at the bottom of the cell and runs up, so its Y is the lower edge, 49,
    // less the inset of 1. The next line moves right instead of down, by 9 points x 0.4 = 3.6 mm.
    EXPECT_DOUBLE_EQ(first->Y1, 1 + 48 - 1);
    EXPECT_NEAR(second->X1 - first->X1, 9 * 0.4, 1e-9);
    EXPECT_EQ(first->Font.Face, QStringLiteral("Arial")) << "the turned name keeps the print font";
    EXPECT_EQ(first->Font.Style, FontBold);
    EXPECT_EQ(first->Font.Colour, 0x0000FFu);
    const DrawOp* shortName = FindText(ops, QStringLiteral("mgr Nowak Anna "));
    ASSERT_NE(shortName, nullptr);
    EXPECT_DOUBLE_EQ(shortName->X1, 43 + 1);

    // Everything after the names is written level, in the print font.
    const DrawOp* lesson = FindText(ops, QStringLiteral("1a"));
    ASSERT_NE(lesson, nullptr);
    // The font as the options hold it, without the turn of 900 used for the names. Both the lesson
    // and the canvas after the build must be back to it.
    PrintFont level = b.o.Font;
    EXPECT_EQ(lesson->Font, level);
    EXPECT_EQ(b.document.Canvas().Font(), level);
}

TEST(TeachersTimetable, WithSubjectNamesTheHeaderIsATextBox)
{
    Build b(SixClasses().Build(), PageSetup{});
    b.Run(PrintTeachersTimetable);
    const QList<DrawOp> boxes = OpsOfKind(b.Page(1), DrawOp::TextBox);
    // Searched among the text boxes alone, so a name drawn as plain text would not be found. The
    // box is two rows of 5 mm high, less 2 mm, and has no outline of its own.
    const DrawOp* name = FindText(boxes, QStringLiteral("mgr Nowak Anna "));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->BoxKind, TextBoxKind::Centred);
    EXPECT_TRUE(name->Pen.Clear);
    EXPECT_DOUBLE_EQ(name->Y2 - name->Y1, 2 * 5 - 2);
}

// The texts of a sheet's rectangle frames: how many sub-rows it drew.
int FrameRows(const QList<DrawOp>& ops, double x)
{
    // Counts the unfilled rectangles whose left edge is exactly x, so x has to be the left edge of
    // a column. Filled rectangles are left out.
    int rows = 0;
    for (const DrawOp& op : OpsOfKind(ops, DrawOp::Rect))
        if (op.X1 == x && op.Brush.Clear)
            ++rows;
    return rows;
}

TEST(ClassSheet, DaysSubRowsTutorAndOnePageAfterTheGeneralTimetable)
{
    SchoolFixture f = SixClasses();
    f.Tutor(0); // 2c
    const int monday1 = PlanRowOf(1, 1, 4);
    // Two filled weeks in one cell need two sub-rows, one for each lesson. On Tuesday a single
    // lesson needs two as well, the second for its note, so the hours take 2 + 1 + 2 + 1 = 6 rows.
    f.Lesson(monday1, 5, 1, 0, 0, 1).Lesson(monday1, 5, 2, 0, None, 2);
    f.Lesson(PlanRowOf(2, 3, 4), 5, 1, 0, None, 1); // one lesson of a two-week cycle
    f.data().Plan[PlanRowOf(2, 3, 4)][5].Rotation = 2;
    Build b(f.Build(), PageSetup{});
    // Cohort and class count from 1 here, while the plan columns count from 0: cohort 2, class 3
    // is 2c in column 5.
    b.d.CurrentCohort = 2;
    b.d.CurrentClass = 3;

    // Leaves several tiles in the document first, so that the class sheet has something to clear.
    b.Run(PrintGeneralTimetable);
    // The range widens the week: 2 runs to Sunday, 1 to Saturday and 0 stops at Friday.
    b.o.WeekdayRange = 2;
    const PlanTable before = b.d.Plan;
    b.Run(PrintClassTimetable);
    EXPECT_EQ(b.d.Plan, before);
    ASSERT_EQ(b.document.PageCount(), 1) << "the sheet is not drawn over the old tiles";
    EXPECT_EQ(b.document.Title(), QStringLiteral("Quib - Plan lekcji dla klasy"));
    const QList<DrawOp>& ops = b.Page(1);
    const QStringList texts = TextsOf(ops);
    EXPECT_EQ(texts.first(), QStringLiteral("Plan lekcji dla klasy 2c  Wychowawca klasy: mgr Anna Nowak"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Klasa 2c")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Niedziela")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Co dwa tygodnie")));

    // Four lessons a day, Monday's first and Tuesday's third with two
    // sub-rows each: 6 rows of frames in the hour column and every day.
    EXPECT_EQ(FrameRows(ops, 10), 6);
    // The left edge of the seventh day, Sunday, at 234 mm. It has as many frames as the hour
    // column although it holds no lesson, because the rows are shared by the whole week.
    EXPECT_EQ(FrameRows(ops, 10 + 32 + 6 * 32), 6);
    const DrawOp* hour1 = FindText(ops, QStringLiteral("1. 08:00-08:45"));
    const DrawOp* hour2 = FindText(ops, QStringLiteral("2. 08:55-09:40"));
    ASSERT_NE(hour1, nullptr);
    ASSERT_NE(hour2, nullptr);
    EXPECT_DOUBLE_EQ(hour2->Y1 - hour1->Y1, 2 * 5) << "the hour text stands in the first of its two sub-rows";
    const DrawOp* note = FindText(ops, QStringLiteral("Co dwa tygodnie"));
    EXPECT_EQ(note->Font.Size, 7);

    b.o.WeekdayRange = 0;
    b.d.CurrentClass = 2; // 2b, no tutor
    b.Run(PrintClassTimetable);
    const QStringList plain = TextsOf(b.Page(1));
    EXPECT_EQ(plain.first(), QStringLiteral("Plan lekcji dla klasy 2b  brak wychowawcy"));
    EXPECT_TRUE(plain.contains(QStringLiteral("Piątek")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Sobota")));
}

// The heading names the class's tutor by the stored teacher number (from 1):
// the first and the last teacher of the list are named, none and a number
// past the list give "brak wychowawcy".
TEST(ClassSheet, TheHeadingNamesTheTutor)
{
    struct Case {
        const char* name;
        qint32 formTutor;
        const char* heading;
    } const cases[] = {
        {"the first teacher", 1, "Plan lekcji dla klasy 2c  Wychowawca klasy: mgr Anna Nowak"},
        {"the last teacher of the list", 2, "Plan lekcji dla klasy 2c  Wychowawca klasy: Pan Jan Kowalski"},
        {"no tutor", 0, "Plan lekcji dla klasy 2c  brak wychowawcy"},
        {"a teacher past the list", 3, "Plan lekcji dla klasy 2c  brak wychowawcy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFixture f = SixClasses();
        f.data().Cohorts[1][2].FormTutor = c.formTutor; // 2c
        Build b(f.Build(), PageSetup{});
        b.d.CurrentCohort = 2;
        b.d.CurrentClass = 3;
        b.Run(PrintClassTimetable);
        EXPECT_EQ(TextsOf(b.Page(1)).first(), QString::fromUtf8(c.heading));
    }
}

TEST(ClassSheet, ACutLessonTextKeepsClearOfTheRoomText)
{
    SchoolFixture f = SixClasses();
    // Subject 0 is the form period, so index 1 is Matematyka. Its 22 letters are too long to stand
    // beside the room in one cell and have to be cut.
    f.data().Subjects[1].ShortName = QStringLiteral("Matematyka rozszerzona");
    const int monday1 = PlanRowOf(1, 1, 4);
    f.Lesson(monday1, 0, 1, 0, 0);
    Build b(f.Build(), PageSetup{});
    b.d.CurrentCohort = 1;
    b.d.CurrentClass = 1;
    b.o.RoomPrefix = true;
    b.Run(PrintClassTimetable);
    const QList<DrawOp>& ops = b.Page(1);
    const DrawOp* room = FindText(ops, QStringLiteral("s.101"));
    ASSERT_NE(room, nullptr);
    const DrawOp* lesson = nullptr;
    for (const DrawOp& op : ops)
        if (op.Type == DrawOp::Text && op.String.startsWith(QStringLiteral("Mat")))
            lesson = &op;
    ASSERT_NE(lesson, nullptr);
    EXPECT_TRUE(lesson->String.endsWith(QStringLiteral("..."))) << lesson->String.toStdString();
    // The fixed metrics give all characters the same width, so the right edge is the start plus
    // length x font size x width per point. At least half a millimetre must stay free before the
    // room.
    const double right = lesson->X1 + lesson->String.size() * lesson->Font.Size * FixedMetrics::CharPerPoint;
    EXPECT_LT(right + 0.5, room->X1) << lesson->String.toStdString();
}

// The weekly sheet's note "Co ... tygodnie" stands under a cell's lesson only
// when one week of its cycle is filled.
TEST(ClassSheet, TheRotationNoteOnlyForOneFilledWeek)
{
    struct Case {
        const char* name;
        int rotation;
        QList<int> weeks; // filled week slots
        const char* note; // nullptr: none
    };
    // The note depends on both the rotation and the number of filled weeks. A rotation of 2 with
    // week 1 filled gets it, with weeks 1 and 2 filled it does not, and a rotation of 5 is outside
    // the known cycles and gets none.
    const Case cases[] = {
        {"weekly", 1, {1}, nullptr},
        {"two weeks, week 1 only", 2, {1}, "Co dwa tygodnie"},
        {"three weeks, week 1 only", 3, {1}, "Co trzy tygodnie"},
        {"four weeks, week 1 only", 4, {1}, "Co cztery tygodnie"},
        {"two weeks, both filled", 2, {1, 2}, nullptr},
        {"four weeks, weeks 1 and 3", 4, {1, 3}, nullptr},
        {"four weeks, weeks 1 and 4", 4, {1, 4}, nullptr},
        {"four weeks, every week", 4, {1, 2, 3, 4}, nullptr},
        {"a damaged rotation", 5, {1}, nullptr},
    };
    for (const Case& c : cases) {
        SchoolFixture f = SixClasses();
        const int row = PlanRowOf(2, 2, 4);
        for (int w : c.weeks)
            f.Lesson(row, 0, 1, 0, None, w);
        // Set after the lessons, so the cell has the rotation of the case whatever the fixture
        // stored.
        f.data().Plan[row][0].Rotation = c.rotation;
        Build b(f.Build(), PageSetup{});
        b.d.CurrentCohort = 1;
        b.d.CurrentClass = 1;
        b.Run(PrintClassTimetable);
        const QStringList texts = TextsOf(b.Page(1));
        // Counts by the common beginning, so a note with the wrong number of weeks would be
        // noticed too.
        int notes = 0;
        for (const QString& t : texts)
            notes += t.startsWith(QStringLiteral("Co ")) ? 1 : 0;
        EXPECT_EQ(notes, c.note ? 1 : 0) << c.name;
        if (c.note) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.note))) << c.name;
        }
        EXPECT_EQ(texts.count(QStringLiteral("Matematyka")), c.weeks.size()) << c.name;
    }
}

TEST(ClassSheet, WithoutCohortsOnlyTheClearedPage)
{
    Build b(ProjectData{});
    // An old page is put in first; the run must replace it with a single empty one even when there
    // is no class to draw.
    b.document.AddPage();
    b.Run(PrintClassTimetable);
    EXPECT_EQ(b.document.PageCount(), 1);
    EXPECT_TRUE(b.Page(1).isEmpty());
}

TEST(TeacherSheet, ShortDaysNarrowCellsAndNoTeacher)
{
    SchoolFixture f = SixClasses();
    const int row = PlanRowOf(3, 2, 4);
    f.Lesson(row, 4, 2, 1, 0);
    Build b(f.Build(), PageSetup{});
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    // The teacher's sheet is drawn from this table, not from the class plan directly, so it has to
    // be filled before the run.
    BuildTeacherPlan(b.d, b.teacherPlan, false);
    // The teacher option counts from 0, unlike the stored tutor number: 1 is Kowalski.
    b.o.Teacher = 1;
    b.o.WeekdayRange = 1;

    b.Run(PrintTeacherTimetable);
    EXPECT_EQ(b.document.Title(), QStringLiteral("Quib - Plan zajęć dla nauczyciela"));
    const QList<DrawOp>& ops = b.Page(1);
    EXPECT_EQ(ops.first().String, QStringLiteral("Pan Kowalski Jan"));
    EXPECT_EQ(ops.first().Font.Size, 11) << "the heading 2 points larger";
    EXPECT_TRUE(TextsOf(ops).contains(QStringLiteral("2b Fizyka ")));
    EXPECT_TRUE(TextsOf(ops).contains(QStringLiteral("Sobota")));

    // Without the subject the cells shrink to 15 mm, and the day names are shortened to match.
    // Saturday, the sixth day, then starts at 10 + 32 + 5 x 15 = 117 mm.
    b.o.TeacherSubject = false;
    b.Run(PrintTeacherTimetable);
    const QStringList narrow = TextsOf(b.Page(1));
    EXPECT_TRUE(narrow.contains(QStringLiteral("2b")));
    EXPECT_TRUE(narrow.contains(QStringLiteral("So")));
    EXPECT_EQ(FrameRows(b.Page(1), 10 + 32 + 5 * 15), 4) << "narrow 15 mm cells";

    // With no teacher chosen the run leaves one empty page and asks for no thumbnails. The plan
    // must be intact and the backup empty on this way out as well.
    b.o.Teacher = -1;
    const PlanTable before = b.d.Plan;
    EXPECT_FALSE(b.Run(PrintTeacherTimetable).ShowThumbnails);
    EXPECT_EQ(b.document.PageCount(), 1);
    EXPECT_TRUE(b.Page(1).isEmpty());
    EXPECT_EQ(b.d.Plan, before);
    EXPECT_TRUE(b.d.PlanBackup.isEmpty());
}

TEST(BuildPrintoutFrame, PlanIsExactlyAsBeforeAfterEveryKind)
{
    SchoolFixture f = SixClasses();
    f.Elective(QStringLiteral("inf"), 2, {{1, 1, 5}, {1, 2, 5}});
    f.Lesson(PlanRowOf(1, 1, 4), 6, 2, 1, None, 1, true);
    // Class 1a is a member of the group and has a lesson of its own in the same hour, so the merge
    // for the print meets a filled cell that must come back afterwards.
    f.Lesson(PlanRowOf(1, 1, 4), 0, 1, 0, 0);
    // Unusual values in the group's column, among them a negative subject in week 3. They must
    // come through the build and the restore unchanged.
    f.data().Plan[PlanRowOf(2, 2, 4)][6].Weeks[1] = Tlekcja{{}, 0, 3, 1, 1};
    f.data().Plan[PlanRowOf(2, 2, 4)][6].Weeks[3].Subject = -3;
    f.data().Plan[PlanRowOf(2, 2, 4)][6].Rotation = 3;
    Build b(f.Build());
    b.d.CurrentCohort = 1;
    b.d.CurrentClass = 1;
    b.o.Teacher = 0;
    const PlanTable before = b.d.Plan;
    // All kinds run on the same data against one copy taken at the start, so a change left by one
    // kind would also fail the kinds after it; the first number traced is the cause.
    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        b.Run(kind);
        EXPECT_EQ(b.d.Plan, before);
        EXPECT_TRUE(b.d.PlanBackup.isEmpty());
    }
}

} // namespace
} // namespace quib
