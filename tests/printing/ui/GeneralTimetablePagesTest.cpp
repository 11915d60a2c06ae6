// The general timetables (kinds 1 and 5) of a school large enough for many
// pages: a page document draws each page when it is first asked for, and
// the pages are, operation for operation, those drawing every page in turn
// at the build makes, whatever order they are asked for in.
#include "platform/PageDocument.h"
#include "platform/PrintFonts.h"
#include "printing/Printouts.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/ui/ReferencePagePainting.h"
#include "timetable/TeacherPlan.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace quib {
namespace {

using test::Member;
using test::MemorySettings;
using test::NoIndex;
using test::SchoolFixture;
using test::ScopedSettingsStore;

// Twelve classes in two cohorts, eighteen teachers and an elective group in each, eight hours
// a day; subjects with names too long for a cell; lessons over one to four
// weeks scattered by a fixed rule, the groups' lessons merged into their
// member classes.
SchoolFixture LargeSchool()
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Język polski z elementami literatury współczesnej"))
        .Subject(QStringLiteral("Fizyka"))
        .Subject(QStringLiteral("Wychowanie fizyczne"))
        .Subject(QStringLiteral("Informatyka"));
    const char* surnames[] = {"Nowak", "Kowalski", "Wiśniewska", "Brzęczyszczykiewicz", "Wójcik", "Kamińska"};
    const char* names[] = {"Grzegorz", "Anna", "Maria"};
    for (int t = 0; t < 18; ++t)
        f.Teacher(QLatin1String(names[t / 6]), QString::fromUtf8(surnames[t % 6]), {1, 2, 3, 4, 5}, t % 3);
    for (int cohort = 1; cohort <= 2; ++cohort) {
        f.Cohort();
        for (const char* symbol : {"a", "b", "c", "d", "e", "f"})
            f.Class(QLatin1String(symbol));
        f.Elective(QStringLiteral("inf-rozsz"), 5, {{cohort, 1, 5}, {cohort, 2, 5}, {cohort, 6, 5}});
    }
    f.Room(QStringLiteral("101")).Room(QStringLiteral("sala gimnastyczna")).Room(QStringLiteral("12"));
    f.StandardHours(8).ShapePlan();
    const int columns = int(f.data().PlanColumns.size());
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int row = 0; row < 5 * 8; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (next(3) == 0)
                continue;
            const bool elective = column >= 12;
            const int weeks = 1 + int(next(4));
            for (int week = 1; week <= weeks; ++week) {
                if (weeks > 1 && next(3) == 0)
                    continue;
                f.Lesson(row, column, 1 + int(next(5)), int(next(18)), next(4) == 0 ? NoIndex : int(next(3)), week,
                         elective);
            }
        }
    }
    return f;
}

// The large school with one lesson alone: the pages before it end with the
// canvas as the build started it, those after it start from the state the
// lesson left.
SchoolFixture OneLesson(int row, int column)
{
    SchoolFixture f = LargeSchool();
    for (PlanRow& cells : f.data().Plan)
        for (Tkomorka& cell : cells)
            cell = Tkomorka{};
    f.Lesson(row, column, 1, 0, 0);
    return f;
}

// The lesson of the first class's first hour stands on page 2.
SchoolFixture OneLessonOnPage2() { return OneLesson(0, 0); }

// 60 x 60 mm: one class a page column, eleven plan rows a page row.
PageSetup SmallPage()
{
    PageSetup page;
    page.PaperWidth = 60;
    page.PaperHeight = 60;
    return page;
}

// A page document that draws every page in turn as the build hands them
// over, on its own canvas, the state running on from page to page: the
// pages as they were drawn before pages were drawn on demand.
class InTurnDocument : public PrintSurface {
public:
    explicit InTurnDocument(const TextMeasurer& measurer) : document(measurer) {}
    PageCanvas& Canvas() override { return document.Canvas(); }
    void ClearPages() override { document.ClearPages(); }
    void AddPage() override { document.AddPage(); }
    void SetCurrentPage(int page) override { document.SetCurrentPage(page); }
    int CurrentPage() const override { return document.CurrentPage(); }
    int PageCount() const override { return document.PageCount(); }
    void SetTitle(const QString& title) override { document.SetTitle(title); }
    QString Title() const override { return document.Title(); }
    const PageSetup& Setup() const override { return document.Setup(); }
    void SetGridWidth(int columns) override { document.SetGridWidth(columns); }
    PageDocument document;
};

struct Printout {
    explicit Printout(const ProjectData& data) : d(data), inTurn(measurer), document(measurer)
    {
        inTurn.document.SetSetup(SmallPage());
        document.SetSetup(SmallPage());
        BuildTeacherPlan(d, teacherPlan, false);
    }
    void Run(int kind, PrintSurface& surface)
    {
        d.PrintKind = kind;
        BuildPrintout(d, o, surface, teacherPlan);
    }
    // The printout drawn in turn and on demand.
    void RunBoth(int kind)
    {
        Run(kind, inTurn);
        Run(kind, document);
    }
    FontTextMeasurer measurer;
    ProjectData d;
    PrintOptions o;
    TeacherPlanTable teacherPlan;
    InTurnDocument inTurn;
    PageDocument document;
};

// The first operation where two pages differ, for the failure message.
QString FirstDifference(const QList<DrawOp>& a, const QList<DrawOp>& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!(a[i] == b[i]))
            return QStringLiteral("operation %1 ('%2' against '%3')").arg(i).arg(a[i].String, b[i].String);
    return QStringLiteral("%1 operations against %2").arg(a.size()).arg(b.size());
}

// The orders the pages are first asked for in.
std::vector<int> Order(const char* order, int pages)
{
    std::vector<int> list;
    for (int p = 1; p <= pages; ++p)
        list.push_back(p);
    const std::string o = order;
    if (o == "backwards") {
        std::reverse(list.begin(), list.end());
    } else if (o == "last first") {
        std::rotate(list.begin(), list.end() - 1, list.end());
    } else if (o == "from the middle") {
        std::rotate(list.begin(), list.begin() + pages / 2, list.end());
    } else if (o == "every third first") {
        std::stable_partition(list.begin(), list.end(), [](int p) { return p % 3 == 0; });
    }
    return list;
}

TEST(GeneralTimetablePages, DrawnWhenAskedForAreThoseDrawnInTurn)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    struct Case {
        const char* name;
        std::function<SchoolFixture()> school;
        int kind;
        std::function<void(PrintOptions&)> options;
        int before; // a printout built first, which leaves the canvas its own way; 0 none
    };
    const auto none = [](PrintOptions&) {};
    const Case cases[] = {
        {"class columns with the groups merged in", LargeSchool, PrintGeneralTimetable, none, 0},
        {"without fill and rooms, with the room prefix", LargeSchool, PrintGeneralTimetable,
         [](PrintOptions& o) {
             o.GeneralFill = false;
             o.GeneralRooms = true;
             o.RoomPrefix = true;
             o.Font = PrintFont{QStringLiteral("Arial"), 11, 0x0000FF, FontBold};
         },
         0},
        {"teachers with subject names", LargeSchool, PrintTeachersTimetable, none, 0},
        {"teachers' names upwards", LargeSchool, PrintTeachersTimetable,
         [](PrintOptions& o) { o.TeachersSubjects = false; }, 0},
        {"the one lesson on page 2 changes the state the pages after it start from", OneLessonOnPage2,
         PrintGeneralTimetable, none, 0},
        {"the one lesson on the last page leaves the canvas as it leaves the last page",
         [] { return OneLesson(5 * 8 - 1, 13); }, PrintGeneralTimetable, none, 0},
        {"after a class sheet left the canvas", LargeSchool, PrintGeneralTimetable, none, PrintClassTimetable},
        {"after a teacher sheet left the canvas", LargeSchool, PrintTeachersTimetable, none, PrintTeacherTimetable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectData data = c.school().Build();
        for (const char* order : {"in turn", "backwards", "last first", "from the middle", "every third first"}) {
            SCOPED_TRACE(order);
            Printout p(data);
            c.options(p.o);
            p.o.Teacher = 0;
            if (c.before)
                p.RunBoth(c.before);
            const PlanTable plan = data.Plan;
            // Twice: the second build follows the first on the same document.
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                p.RunBoth(c.kind);
                const PageDocument& expected = p.inTurn.document;
                ASSERT_GE(expected.PageCount(), 17);
                ASSERT_EQ(p.document.PageCount(), expected.PageCount());
                EXPECT_EQ(p.document.GridWidth(), expected.GridWidth());
                EXPECT_EQ(p.document.Title(), expected.Title());
                EXPECT_EQ(p.document.CurrentPage(), 1);
                EXPECT_EQ(p.document.DrawnPageCount(), 0) << "no page is drawn before it is asked for";
                for (const int page : Order(order, expected.PageCount())) {
                    const QList<DrawOp>& want = expected.Page(page).Ops;
                    const QList<DrawOp>& got = p.document.Page(page).Ops;
                    if (!(got == want))
                        ADD_FAILURE() << "page " << page << " differs at " << FirstDifference(want, got).toStdString();
                }
                EXPECT_EQ(p.document.DrawnPageCount(), expected.PageCount());
                EXPECT_EQ(p.d.Plan, plan);
                EXPECT_TRUE(p.d.PlanBackup.isEmpty());
            }
        }
    }
}

// The case above only shows the state carried on where the pages after
// page 2 really start otherwise than page 2 did.
TEST(GeneralTimetablePages, TheLessonOnPage2ChangesTheStateOfThePagesAfterIt)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    Printout one(OneLessonOnPage2().Build());
    one.Run(PrintGeneralTimetable, one.document);
    auto firstRect = [&](int page) {
        for (const DrawOp& op : one.document.Page(page).Ops)
            if (op.Type == DrawOp::Rect)
                return op.Brush;
        return CanvasBrush{};
    };
    const int last = one.document.PageCount();
    EXPECT_TRUE(firstRect(last).Clear);
    EXPECT_FALSE(firstRect(1).Clear);
    EXPECT_FALSE(firstRect(2).Clear);
}

// Pages drawn after the build show the project as it was at the build, and
// a page asked for draws no page after it.
TEST(GeneralTimetablePages, ALaterPageShowsTheProjectAsTheBuildRead)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    Printout p(LargeSchool().Build());
    p.RunBoth(PrintGeneralTimetable);
    EXPECT_EQ(p.document.Page(1).Ops, p.inTurn.document.Page(1).Ops);
    EXPECT_EQ(p.document.DrawnPageCount(), 1);
    for (PlanRow& row : p.d.Plan)
        for (Tkomorka& cell : row)
            cell = Tkomorka{};
    p.d.Subjects[0].ShortName = QStringLiteral("Zmieniony");
    const int last = p.document.PageCount();
    EXPECT_EQ(p.document.Page(last).Ops, p.inTurn.document.Page(last).Ops);
    EXPECT_EQ(p.document.DrawnPageCount(), 2);
    EXPECT_EQ(p.document.Page(2).Ops, p.inTurn.document.Page(2).Ops);
}

// Adding a page to a printout still drawn on demand first draws the pages
// it has, so what was counted stays drawn.
TEST(GeneralTimetablePages, AnAddedPageFollowsEveryPageDrawn)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    Printout p(LargeSchool().Build());
    p.RunBoth(PrintGeneralTimetable);
    const int pages = p.document.PageCount();
    p.document.AddPage();
    EXPECT_EQ(p.document.DrawnPageCount(), pages + 1);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(p.document.Page(page).Ops, p.inTurn.document.Page(page).Ops) << page;
    EXPECT_TRUE(p.document.Page(pages + 1).Ops.isEmpty());
}

// Every page of the general timetables, on A4 as the preview shows them,
// painted at the thumbnails' scale and at zoom 100 with the texts laid out
// once for all of them, paints what painting each operation alone did.
TEST(GeneralTimetablePages, PaintAsEachOperationPaintedAloneDid)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    Printout p(LargeSchool().Build());
    p.document.SetSetup(PageSetup{});
    TextLayouts layouts;
    struct Case {
        const char* name;
        int kind;
        std::function<void(PrintOptions&)> options;
    };
    const Case cases[] = {
        {"classes", PrintGeneralTimetable, [](PrintOptions&) {}},
        {"classes with rooms, no fill", PrintGeneralTimetable,
         [](PrintOptions& o) {
             o.GeneralFill = false;
             o.GeneralRooms = true;
             o.RoomPrefix = true;
         }},
        {"teachers' names upwards", PrintTeachersTimetable, [](PrintOptions& o) { o.TeachersSubjects = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.options(p.o);
        p.Run(c.kind, p.document);
        const PageSetup& setup = p.document.Setup();
        for (int page = 1; page <= p.document.PageCount(); ++page) {
            for (const double scale : {20.0 / 210, 96 / 25.4}) {
                QImage want(int(setup.PageWidth() * scale), int(setup.PageHeight() * scale),
                            QImage::Format_ARGB32_Premultiplied);
                want.fill(Qt::green);
                QImage got = want.copy();
                {
                    QPainter painter(&want);
                    test::ReferencePaintRecordedPage(painter, p.document.Page(page), setup, scale);
                }
                {
                    QPainter painter(&got);
                    PaintRecordedPage(painter, p.document.Page(page), setup, scale, &layouts);
                }
                EXPECT_EQ(got, want) << "page " << page << " at " << scale << " pixels a millimetre";
            }
        }
    }
}

} // namespace
} // namespace quib
