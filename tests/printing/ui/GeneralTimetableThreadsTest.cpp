// The general timetables (kinds 1 and 5) of a school large enough that
// several threads build their pages: page for page and operation for
// operation what one thread drawing the pages in turn makes, with the
// measurer the program measures with.
#include "platform/PageDocument.h"
#include "platform/SideBySide.h"
#include "printing/Printouts.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "timetable/TeacherPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

using test::Member;
using test::MemorySettings;
using test::NoIndex;
using test::SchoolFixture;
using test::ScopedSettingsStore;

// The program's measurer, giving twins for other threads or none (so the
// build stays on one thread), and counting those it gave.
class SharingMeasurer : public TextMeasurer {
public:
    explicit SharingMeasurer(bool twins) : twins_(twins) {}
    double TextWidth(const PrintFont& font, const QString& text) const override { return own_.TextWidth(font, text); }
    double TextHeight(const PrintFont& font) const override { return own_.TextHeight(font); }
    qsizetype LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                 double limit) const override
    {
        return own_.LongestStartBefore(font, text, suffix, limit);
    }
    std::unique_ptr<TextMeasurer> Twin() const override
    {
        if (!twins_)
            return nullptr;
        ++made_;
        return own_.Twin();
    }
    int Made() const { return made_; }

private:
    bool twins_;
    FontTextMeasurer own_;
    mutable int made_ = 0;
};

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

struct Printout {
    Printout(const ProjectData& data, bool twins) : measurer(twins), d(data), document(measurer)
    {
        document.SetSetup(SmallPage());
        BuildTeacherPlan(d, teacherPlan, false);
    }
    void Run(int kind)
    {
        d.PrintKind = kind;
        BuildPrintout(d, o, document, teacherPlan);
    }
    SharingMeasurer measurer;
    ProjectData d;
    PrintOptions o;
    TeacherPlanTable teacherPlan;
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

void ExpectSamePrintout(Printout& one, Printout& several)
{
    ASSERT_EQ(several.document.PageCount(), one.document.PageCount());
    EXPECT_EQ(several.document.GridWidth(), one.document.GridWidth());
    EXPECT_EQ(several.document.Title(), one.document.Title());
    EXPECT_EQ(several.document.CurrentPage(), 1);
    for (int p = 1; p <= one.document.PageCount(); ++p) {
        const QList<DrawOp>& expected = one.document.Page(p).Ops;
        const QList<DrawOp>& got = several.document.Page(p).Ops;
        if (!(got == expected))
            ADD_FAILURE() << "page " << p << " differs at " << FirstDifference(expected, got).toStdString();
    }
    EXPECT_TRUE(several.document.Canvas().State() == one.document.Canvas().State())
        << "the canvas goes on to the next build as one thread leaves it";
    EXPECT_EQ(several.d.Plan, one.d.Plan);
    EXPECT_TRUE(several.d.PlanBackup.isEmpty());
}

TEST(GeneralTimetableThreads, PagesAreThoseOneThreadDraws)
{
    if (SideBySideThreads() < 2)
        GTEST_SKIP() << "one processor: every page is drawn by one thread";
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
        Printout one(data, false);
        Printout several(data, true);
        for (Printout* p : {&one, &several}) {
            c.options(p->o);
            p->o.Teacher = 0;
            if (c.before)
                p->Run(c.before);
        }
        const PlanTable plan = data.Plan;
        // Twice: the second build starts from the canvas the first left.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            one.Run(c.kind);
            several.Run(c.kind);
            ASSERT_GE(one.document.PageCount(), 17) << "enough pages for two threads";
            EXPECT_EQ(one.measurer.Made(), 0);
            EXPECT_GT(several.measurer.Made(), 0) << "the pages were shared out";
            ExpectSamePrintout(one, several);
            EXPECT_EQ(several.d.Plan, plan);
        }
    }
}

// The case above only shows the state carried on where the pages after
// page 2 really start otherwise than page 2 did.
TEST(GeneralTimetableThreads, TheLessonOnPage2ChangesTheStateOfThePagesAfterIt)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    Printout one(OneLessonOnPage2().Build(), false);
    one.Run(PrintGeneralTimetable);
    auto firstRect = [&](int page) {
        for (const DrawOp& op : one.document.Page(page).Ops)
            if (op.Type == DrawOp::Rect)
                return op.Brush;
        return CanvasBrush{};
    };
    const int last = one.document.PageCount();
    EXPECT_FALSE(firstRect(1).Clear);
    EXPECT_FALSE(firstRect(2).Clear);
    EXPECT_TRUE(firstRect(last).Clear);
}

} // namespace
} // namespace quib
