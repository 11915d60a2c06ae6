/*
 * Checks what the timetable grid decides to draw, by comparing returned values with expected ones.
 * Most cell tests start from School(), add lessons to the fixture, call Build() and hand the
 * resulting ProjectData to Paint(), which wraps BuildCellPaint with a view, options and edit
 * state. Lessons therefore go in before Build(), while odd rotations, weeks or broken references
 * are written into the built data afterwards. The zoom and text-fitting tests need no school and
 * work on plain numbers, the latter with a measuring function of fixed character width.
 */
#include "timetable/PlanGridPaint.h"

#include "timetable/PlanCellHint.h"
#include "timetable/PlanViewAt.h"
#include "support/core/SchoolFixture.h"


#include <gtest/gtest.h>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
// These indices follow the order of the subject calls in School(), with the form period ahead of
// them at 0. Inserting a subject there before the last one shifts the later numbers.
constexpr int Maths = 1, Computing = 2, Physics = 3;
// Columns: 0 1a, 1 1b, 2 2a, 3 the elective group "inf" of cohort 1.
constexpr int C1a = 0, C1b = 1, C2a = 2, CInf = 3;

// Returns the fixture unbuilt so that each test can add its own lessons first. The plan is already
// shaped here; a test that adds another column has to call ShapePlan() again before Build(), as
// the elective takeover test does.
test::SchoolFixture School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka", {}, 0x0000FF)
        .Subject("Informatyka")
        .Subject("Fizyka")
        .Teacher("Anna", "Nowak", {Maths, Computing})
        .Room("101")
        .Room("102")
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 3)
        .Class("b", 20)
        .Curriculum(Maths, 2)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Cohort()
        .Class("a", 20)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

// Row 0 of the grid is the column header, so a plan row is passed as planRow + 1. The view is at
// normal zoom and the last argument below is the matching row height of 21, on which expected font
// heights depend.
CellPaint Paint(const ProjectData& d, int column, int gridRow, PlanGridDrawOptions options = {},
                   const PlanEditState& state = {}, bool selected = false, bool roomNumbersShown = true)
{
    const test::PlanViewAt shown(NormalPlanZoomTenths, roomNumbersShown);
    return BuildCellPaint(d, state, shown.view, options, column, gridRow, selected, 21);
}

// ---------------------------------------------------------------------------
// zoom

TEST(PlanZoom, StepsStopAtTheLimitsWithTheSizesOfEachEnd)
{
    // Normal zoom is 10 tenths, so the eleventh step up would reach 21 and has to be held at 20.
    // The way down is overshot in the same manner and stops at 4.
    int zoom = NormalPlanZoomTenths;
    for (int i = 0; i < 11; ++i)
        zoom = ClampPlanZoom(zoom + 1);
    EXPECT_EQ(zoom, 20);
    // Sizes are the normal ones doubled: 21 becomes 42, 70 becomes 140, and the left panel is the
    // sum of its day part (76 to 152) and lesson part (82 to 164).
    PlanZoomLayout l = ComputePlanZoom(zoom, 70);
    EXPECT_EQ(l.RowHeight, 42);
    EXPECT_EQ(l.ColumnWidth, 140);
    EXPECT_EQ(l.LeftPanelWidth, 152 + 164);
    EXPECT_EQ(l.TeacherColumnWidth, 180);

    for (int i = 0; i < 30; ++i)
        zoom = ClampPlanZoom(zoom - 1);
    EXPECT_EQ(zoom, 4);
    l = ComputePlanZoom(zoom, 70);
    EXPECT_EQ(l.RowHeight, 8);
    EXPECT_EQ(l.ColumnWidth, 28);
    EXPECT_EQ(l.LeftDayWidth, 30);    // 30.4
    EXPECT_EQ(l.LeftLessonWidth, 33); // 32.8
    EXPECT_EQ(l.CellButtonHeight, 4);
    EXPECT_EQ(l.CellButtonWidth, 6);

    l = ComputePlanZoom(NormalPlanZoomTenths, 70);
    EXPECT_EQ(l.RowHeight, 21);
    EXPECT_EQ(l.ColumnWidth, 70);
    EXPECT_EQ(l.LeftPanelWidth, 158);
    EXPECT_EQ(ComputePlanZoom(1, 70).RowHeight, 8) << "a zoom below 0.4 is taken as 0.4";
}

// Rounding half up would give 11 for 10.5 and 105 for 104.5, so those rows tell the two rules
// apart, while 31.5, 7.5 and 123.5 go up under both. The cases with 3 tenths also show that
// ZoomedSize does not apply the lower zoom limit: 25 gives 8, not the 10 of zoom 0.4.
TEST(PlanZoom, HalvesRoundToEven)
{
    struct Case {
        int base, tenths, size;
    } const cases[] = {
        {21, 5, 10},  // 10.5
        {21, 15, 32}, // 31.5
        {25, 3, 8},   // 7.5
        {35, 3, 10},  // 10.5
        {95, 11, 104}, // 104.5
        {95, 13, 124}, // 123.5
        {6, 15, 9},   // 9.0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomedSize(c.base, c.tenths), c.size) << c.base << " x 0." << c.tenths;
}

// ---------------------------------------------------------------------------
// the paint decision

TEST(CellPaint, AlternateWeeksHatchByRotation)
{
    test::SchoolFixture f = School();
    const int r = test::PlanRowOf(1, 1, 6);
    f.Lesson(r, C1a, Maths, 0, 0, 1);           // rotation 2 after the next line
    f.Lesson(r, C1a, Maths, 0, 0, 2);
    f.Lesson(r, C1b, Maths, 0, 0, 1);           // rotation 4, weeks 1 and 2 only
    f.Lesson(r, C1b, Maths, 0, 0, 2);
    f.Lesson(r, C2a, Maths, 0, 0, 3);           // a lesson in week 3 itself
    f.Lesson(r + 1, C1a, Maths, 0, 0, 1);       // rotation 2, week 1 only
    ProjectData d = f.Build();
    // Both rotations are set by hand to get weeks that lie within the rotation but hold no lesson:
    // week 3 in 1b, and week 2 in the second row of 1a. An empty week up to the rotation hatches
    // forward, one beyond it gets the cross.
    d.Plan[r][C1b].Rotation = 4;
    d.Plan[r + 1][C1a].Rotation = 2;

    struct Case {
        const char* name;
        int week, column;
        CellHatch hatch;
        bool lesson;
        int row = 0; // after r
    } const cases[] = {
        {"week 2 of rotation 2, only week 1 filled: the last week within", 2, C1a, CellHatch::WeekForward, false, 1},
        {"week 3 of rotation 2, only week 1 filled", 3, C1a, CellHatch::WeekCross, false, 1},
        {"week 3 beyond rotation 2", 3, C1a, CellHatch::WeekCross, false},
        {"week 3 within rotation 4", 3, C1b, CellHatch::WeekForward, false},
        {"week 3 with its own lesson", 3, C2a, CellHatch::None, true},
        {"week 3 of an empty cell", 3, CInf, CellHatch::None, false},
        {"week 1 never hatches", 1, C2a, CellHatch::None, false},
        {"week 2 of rotation 2", 2, C1a, CellHatch::None, true},
    };
    for (const Case& c : cases) {
        // The shown week belongs to the project data, not to the view or the options, so the same
        // plan is repainted with a different week for each case.
        d.ShownWeek = c.week;
        const CellPaint s = Paint(d, c.column, r + c.row + 1);
        EXPECT_EQ(s.Hatch, c.hatch) << c.name;
        EXPECT_EQ(s.HasLesson, c.lesson) << c.name;
    }
}

TEST(CellPaint, ElectiveTakeoverTextsInSilver)
{
    test::SchoolFixture f = School();
    const int r1 = test::PlanRowOf(1, 1, 6), r2 = test::PlanRowOf(1, 2, 6);
    f.Lesson(r1, CInf, Computing);   // the elective takes 1a and 1b at lesson 1
    f.Lesson(r2, C1b, Maths);        // 1b busy at lesson 2
    f.Elective("inf2", None, {{1, 1, 5}}); // a second group of 1a, no subject
    // The added group needs a column of its own, hence the second ShapePlan(). It lands behind
    // "inf" as column 4, and the lessons placed before it keep their columns.
    ProjectData d = f.ShapePlan().Build();
    const int cInf2 = 4;

    EXPECT_EQ(Paint(d, C1a, r1 + 1).SilverText, QStringLiteral("Informatyka"));
    EXPECT_EQ(Paint(d, C1b, r1 + 1).SilverText, QStringLiteral("Informatyka"));
    EXPECT_EQ(Paint(d, C2a, r1 + 1).SilverText, QString()) << "2a is no member";
    EXPECT_EQ(Paint(d, cInf2, r1 + 1).SilverText, QStringLiteral("Inna klasa")) << "shares 1a with inf";
    EXPECT_TRUE(Paint(d, CInf, r1 + 1).HasLesson);

    // At lesson 2 the elective has no lesson, but one of its members does, so its cell names the
    // class that is busy.
    const CellPaint busy = Paint(d, CInf, r2 + 1);
    EXPECT_EQ(busy.MemberText, QStringLiteral("1b"));
    EXPECT_FALSE(busy.HasLesson);

    // The group without a subject takes 1a at lesson 3: "bez profilu".
    const int r3 = test::PlanRowOf(1, 3, 6);
    // The cell holds a maths lesson, yet 1a does not show "Matematyka": the silver text comes from
    // the group's own subject, and this group has none. 1b stays blank because it is not a member
    // of "inf2".
    d.Plan[r3][cInf2].Weeks[1].Subject = Maths + 1;
    EXPECT_EQ(Paint(d, C1a, r3 + 1).SilverText, QStringLiteral("bez profilu"));
    EXPECT_EQ(Paint(d, C1b, r3 + 1).SilverText, QString());

    // The font of the silver text follows the zoom.
    EXPECT_EQ(Paint(d, C1a, r1 + 1).SilverFontHeight, 21 - 8 - 2);
}

TEST(CellPaint, ColumnHeaderSumsTheColumnsErrors)
{
    test::SchoolFixture f = School();
    f.Lesson(test::PlanRowOf(1, 1, 6), C1a, Maths, 0, None); // no room
    f.Lesson(test::PlanRowOf(2, 3, 6), C1a, Maths, 0, 1);    // no error
    ProjectData d = f.Build();

    CellPaint header = Paint(d, C1a, 0);
    EXPECT_TRUE(header.Header);
    EXPECT_EQ(header.HeaderText, QStringLiteral("1a"));
    EXPECT_TRUE(header.BlueTriangle);
    EXPECT_FALSE(header.RedTriangle);
    EXPECT_EQ(header.ColumnErrorCount, 1);
    EXPECT_TRUE(header.SilverTopLine);

    PlanGridDrawOptions hidden;
    hidden.ShowUnassigned = false;
    header = Paint(d, C1a, 0, hidden);
    EXPECT_FALSE(header.BlueTriangle);
    EXPECT_EQ(header.ColumnErrorCount, 1) << "counted whatever the switch";

    // Paint() takes the data as const and returns the count, whereas the hint reads it from the
    // column. The count has to be stored first for the warning to appear; 1b, whose count is not
    // set here, shows none.
    d.PlanColumns[C1a].ErrorCount = header.ColumnErrorCount;
    EXPECT_TRUE(BuildPlanCellHint(d, C1a, 0).endsWith(QStringLiteral("\r\rKolumna zawiera błędy!")));
    EXPECT_FALSE(BuildPlanCellHint(d, C1b, 0).contains(QStringLiteral("błędy")));

    const CellPaint cell = Paint(d, C1a, test::PlanRowOf(1, 1, 6) + 1);
    EXPECT_TRUE(cell.BlueTriangle);
    EXPECT_FALSE(Paint(d, C1a, test::PlanRowOf(2, 3, 6) + 1).BlueTriangle);

    EXPECT_EQ(Paint(d, CInf, 0).Fill, plancolour::HeaderElective);
    EXPECT_EQ(Paint(d, CInf, 0).HeaderText, QStringLiteral("inf kl.1"));
}

// The room and the ellipsis depend on the base column width: both are kept at 60 and dropped at
// 25. Switching room numbers off removes the room alone. The room text carries its own leading
// blank, so it can be joined directly to the subject.
TEST(CellPaint, NarrowCellsDropTheRoomAndTheEllipsis)
{
    test::SchoolFixture f = School();
    const int r = test::PlanRowOf(1, 1, 6);
    f.Lesson(r, C1a, Maths, 0, 0);
    const ProjectData d = f.Build();

    struct Case {
        const char* name;
        qint32 base;
        bool showRooms;
        const char* room;
        const char* ellipsis;
    } const cases[] = {
        {"Normalne", 70, true, " 101", "..."},
        {"Miniatury", 25, true, "", ""},
        {"Średnie (60)", 60, true, " 101", "..."},
        {"room numbers switched off", 70, false, "", "..."},
    };
    for (const Case& c : cases) {
        PlanGridDrawOptions o;
        o.BaseColumnWidth = c.base;
        const CellPaint s = Paint(d, C1a, r + 1, o, {}, false, c.showRooms);
        EXPECT_EQ(s.RoomText, QLatin1String(c.room)) << c.name;
        EXPECT_EQ(s.Ellipsis, QLatin1String(c.ellipsis)) << c.name;
        EXPECT_EQ(s.SubjectText, QStringLiteral("Matematyka")) << c.name;
    }
}

TEST(CellPaint, LessonColours)
{
    test::SchoolFixture f = School();
    const int r = test::PlanRowOf(1, 1, 6);
    f.Lesson(r, C1a, Maths, 0, 0);
    f.Lesson(r, C1b, Maths, 0, 1, 1, /*elective*/ true);
    const ProjectData d = f.Build();

    PlanGridDrawOptions plain, coloured;
    coloured.ColouredCells = true;
    EXPECT_EQ(Paint(d, C1a, r + 1, plain).Fill, plancolour::Lesson);
    EXPECT_EQ(Paint(d, C1a, r + 1, coloured).Fill, QColor(255, 0, 0)) << "0x0000FF: red in the low byte";
    EXPECT_EQ(Paint(d, C1b, r + 1, plain).Fill, plancolour::ElectiveLesson);
    EXPECT_EQ(Paint(d, C1b, r + 1, coloured).Fill, plancolour::ElectiveLesson) << "khaki wins";
    EXPECT_TRUE(Paint(d, C1a, r + 1, coloured).WhiteTriangleOutline);

    // Selection replaces the lesson colour, so the frame is what still tells a filled cell
    // (silver) from an empty one (grey).
    const CellPaint selected = Paint(d, C1a, r + 1, plain, {}, true);
    EXPECT_EQ(selected.Fill, plancolour::Highlight);
    EXPECT_EQ(selected.Frame, CellFrame::Silver);
    const CellPaint emptySelected = Paint(d, C2a, r + 1, plain, {}, true);
    EXPECT_EQ(emptySelected.Fill, plancolour::Highlight);
    EXPECT_EQ(emptySelected.Frame, CellFrame::Grey);
}

TEST(CellPaint, BlocksAndDrags)
{
    test::SchoolFixture f = School();
    f.Lesson(test::PlanRowOf(1, 2, 6), C1a, Maths, 0, 0);
    f.Lesson(test::PlanRowOf(1, 4, 6), C1b, Maths, 0, 0);
    const ProjectData d = f.Build();

    PlanEditState selecting;
    // Block rows are plan rows, without the header offset. They run backwards here, from 3 to 1,
    // as when a block is drawn upwards, and the rows from 1 to 3 must still be highlighted, both
    // ends included.
    selecting.BlockState = 2;
    selecting.BlockColumn = C1a;
    selecting.BlockFirstRow = 3;
    selecting.BlockLastRow = 1;
    for (int planRow = 0; planRow < 5; ++planRow)
        EXPECT_EQ(Paint(d, C1a, planRow + 1, {}, selecting).Fill == plancolour::Highlight, planRow >= 1 && planRow <= 3)
            << "row " << planRow;
    EXPECT_NE(Paint(d, C2a, 1, {}, selecting, true).Fill, plancolour::Highlight) << "a block hides the selection";

    PlanEditState moving = selecting;
    moving.BlockState = 3;
    moving.BlockFirstRow = 1;
    moving.BlockLastRow = 3;
    // Three rows moved to target 4 cover plan rows 4 to 6, which are grid rows 5 to 7 below. The
    // top edge belongs to the first, the bottom edge to the last, and the sides to all three.
    moving.BlockTargetRow = 4;
    EXPECT_EQ(Paint(d, C1a, 3, {}, moving).Fill, plancolour::PaleGreen) << "the old place";
    const CellPaint top = Paint(d, C1a, 5, {}, moving);
    EXPECT_TRUE(top.BlockTop && top.BlockSides && !top.BlockBottom);
    const CellPaint middle = Paint(d, C1a, 6, {}, moving);
    EXPECT_TRUE(!middle.BlockTop && middle.BlockSides && !middle.BlockBottom);
    const CellPaint bottom = Paint(d, C1a, 7, {}, moving);
    EXPECT_TRUE(!bottom.BlockTop && bottom.BlockSides && bottom.BlockBottom);

    PlanEditState drag;
    drag.DraggingLesson = 1;
    drag.DragMoved = 1;
    drag.DragSourceColumn = C1a;
    // Unlike the block rows, the rows of a drag and of its clash mark are grid rows, so the header
    // offset is added here.
    drag.DragSourceRow = test::PlanRowOf(1, 2, 6) + 1;
    drag.ClashMarkKind = ClashMarkRoomTeacher;
    drag.ClashMarkColumn = C1b;
    drag.ClashMarkRow = test::PlanRowOf(1, 4, 6) + 1;
    const CellPaint source = Paint(d, C1a, drag.DragSourceRow, {}, drag);
    EXPECT_EQ(source.Frame, CellFrame::DottedGrey);
    EXPECT_EQ(source.TextColour, QColor(Qt::blue));
    const CellPaint other = Paint(d, C1b, drag.ClashMarkRow, {}, drag);
    EXPECT_EQ(other.Hatch, CellHatch::DragForward) << "outside the source row and column";
    EXPECT_EQ(other.ClashFrame, ClashMarkRoomTeacher);
    EXPECT_EQ(other.TextColour, QColor(Qt::blue)) << "the same subject as the dragged lesson";
    EXPECT_EQ(Paint(d, C1a, 6, {}, drag).Fill, plancolour::PaleGreen) << "a drop place of the source column";
    EXPECT_EQ(Paint(d, C2a, 6, {}, drag, true).Fill, plancolour::Pink);

    drag.DragMoved = 0;
    EXPECT_EQ(Paint(d, C1b, drag.ClashMarkRow, {}, drag).ClashFrame, ClashMarkNone) << "painted only once moved";
}

TEST(CellPaint, CellsAndReferencesOutsideTheDataPaintEmpty)
{
    test::SchoolFixture f = School();
    ProjectData d = f.Build();
    const int r = test::PlanRowOf(1, 1, 6);
    // Two cells remain, so columns 2 and up have nothing behind them in this row.
    d.Plan[r].resize(2); // a row with fewer cells than the grid has columns
    d.Plan[r + 1][C1a].Weeks[1] = {{}, 99, 77, 55, 0}; // room, subject, teacher name nothing
    d.Plan[r + 1][C1a].Rotation = 9;
    d.Cohorts[0][2].Curriculum[0] = 9999; // a member code of no class
    d.Cohorts[0][2].Curriculum[1] = -4;

    // The ranges go past the grid on each side: there are four columns, 0 to 3, and the rows
    // include one before the header and one after the last. Most of these calls are made just to
    // show that they return; the short row is also checked for having no lesson.
    for (int column = -1; column <= 6; ++column) {
        for (int row : {0, r + 1, r + 2, int(d.Plan.size()) + 1, -1}) {
            const CellPaint s = Paint(d, column, row);
            if (row == r + 1 && column >= 2) {
                EXPECT_FALSE(s.HasLesson);
            }
            (void)BuildPlanCellHint(d, column, row);
        }
    }
    // References that lead nowhere cost the lesson its texts, not its presence: the cell still
    // counts as filled.
    const CellPaint odd = Paint(d, C1a, r + 2);
    EXPECT_TRUE(odd.HasLesson);
    EXPECT_EQ(odd.SubjectText, QString());
    EXPECT_EQ(odd.RoomText, QString());
    d.ShownWeek = 7;
    EXPECT_TRUE(Paint(d, C1a, r + 2).HasLesson) << "an impossible week shows week 1";
}

// ---------------------------------------------------------------------------
// fitting texts

int FiveEach(const QString& text, int) { return int(text.size()) * 5; }

TEST(CellText, FittingAndRoomPlacement)
{
    EXPECT_EQ(FitCellText(QStringLiteral("Fizyka"), QStringLiteral("..."), {}, 40, 10, FiveEach), QStringLiteral("Fizyka"));
    // "Mate..." takes 35 pixels. One more letter would take exactly 40, which is already too much
    // for a width of 40; the same holds for "Matemat" without the ellipsis.
    EXPECT_EQ(FitCellText(QStringLiteral("Matematyka"), QStringLiteral("..."), {}, 40, 10, FiveEach),
              QStringLiteral("Mate..."));
    EXPECT_EQ(FitCellText(QStringLiteral("Matematyka"), {}, {}, 40, 10, FiveEach), QStringLiteral("Matemat"));

    // 70 wide: 56 pixels for subject, blank and room.
    LessonTextLayout l = LayoutLessonText(QStringLiteral("Fiz"), QStringLiteral(" 101"), QStringLiteral("..."), 70, 10,
                                          FiveEach);
    EXPECT_EQ(l.Centred, QStringLiteral("Fiz"));
    EXPECT_EQ(l.RightAlign, QStringLiteral(" 101"));
    // The full subject with its room needs 70 pixels, more than the 56 available. Shortened to 55
    // they become one centred text, so nothing is left to align right.
    l = LayoutLessonText(QStringLiteral("Matematyka"), QStringLiteral(" 101"), QStringLiteral("..."), 70, 10, FiveEach);
    EXPECT_EQ(l.Centred, QStringLiteral("Mate... 101"));
    EXPECT_EQ(l.RightAlign, QString());
    // Without a room the 50 pixels of the subject fit uncut, and a span of 0 centres it over the
    // whole cell.
    l = LayoutLessonText(QStringLiteral("Matematyka"), {}, QStringLiteral("..."), 70, 10, FiveEach);
    EXPECT_EQ(l.Centred, QStringLiteral("Matematyka"));
    EXPECT_EQ(l.CentredSpan, 0);
}

// Subject and room apart: "Fizyka" 30 pixels, " 115" 20, the room's text
// starting at width - 26. The subject centred over the cell ends at
// (width + 30) / 2; past the room's start it is centred left of the room.
TEST(CellText, ASubjectThatWouldReachTheRoomIsCentredLeftOfIt)
{
    struct Case {
        int width;
        int span; // 0: centred over the whole cell
    };
    const Case cases[] = {
        {70, 44},  // the narrowest cell that keeps the room apart: ends at 50, the room starts at 44
        {81, 55},  // ends at 55.5, half a pixel into the room
        {82, 0},   // ends at 56, exactly where the room starts
        {95, 0},
    };
    for (const Case& c : cases) {
        const LessonTextLayout l = LayoutLessonText(QStringLiteral("Fizyka"), QStringLiteral(" 115"),
                                                    QStringLiteral("..."), c.width, 10, FiveEach);
        EXPECT_EQ(l.Centred, QStringLiteral("Fizyka")) << c.width;
        EXPECT_EQ(l.RightAlign, QStringLiteral(" 115")) << c.width;
        // The span is where the room starts, width - 26, so 81 gives 55. Merely touching the room
        // is allowed, which is why 82 already goes back to 0.
        EXPECT_EQ(l.CentredSpan, c.span) << c.width;
    }
    // Shortened, the subject and its room are one centred text.
    EXPECT_EQ(LayoutLessonText(QStringLiteral("Fizyka"), QStringLiteral(" 115"), QStringLiteral("..."), 69, 10,
                               FiveEach)
                  .CentredSpan,
              0);
}

} // namespace
} // namespace quib
