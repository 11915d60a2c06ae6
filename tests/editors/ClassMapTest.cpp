/*
 * Checks the class map's geometry, scrolling, mouse handling, box looks, labels and menu states
 * without any widget: the functions take the project data, a ClassMapState and plain pixel
 * coordinates. ComputeClassMapExtents() fills in the extents, which the scroll ranges and the
 * panning then use. Press, move and release share one state, with the selection and the pick mode
 * in ProjectData and the drag range and scroll offsets in ClassMapState, so the gestures within a
 * test depend on their order.
 */
#include "editors/ClassMap.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"


#include <gtest/gtest.h>

namespace quib {
namespace {

using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

// `cohorts` cohorts of `classes` classes each.
ProjectData Grid(int cohorts, int classes)
{
    SchoolFixture f;
    for (int c = 0; c < cohorts; ++c) {
        f.Cohort();
        for (int k = 0; k < classes; ++k)
            f.Class(QString(QChar('a' + k % 26)));
    }
    return f.Build();
}

TEST(ClassMapTest, BoxGeometryAndTheStrictHitTest)
{
    ClassMapState s;
    s.ClassMapScrollX = -10;
    s.ClassMapScrollY = 5;
    // Indices count from 0. Class 3 gives 3 * 45 = 135 across, cohort 2 gives 2 * 35 = 70 down
    // plus a top margin of 8, and the scroll offsets are added: (125, 83).
    EXPECT_EQ(ClassBoxOrigin(s, 2, 3), QPoint(-10 + 135, 5 + 70 + 8));

    const QPoint o(100, 50);
    struct Case {
        int x, y;
        bool in;
    };
    // A box is 40 wide and 30 high and its edges do not count: from (100, 50), x hits from 101 to
    // 139 and y from 51 to 79.
    const Case cases[] = {{101, 51, true},  {139, 79, true},  {100, 60, false}, {140, 60, false},
                          {120, 50, false}, {120, 80, false}, {120, 65, true}};
    for (const Case& c : cases)
        EXPECT_EQ(InClassBox(o, c.x, c.y), c.in) << c.x << "," << c.y;

    const ProjectData d = Grid(2, 3);
    ClassMapState zero;
    // Positions come back counted from 1. The box of cohort 2, class 3 starts at (90, 43), so (91,
    // 44) is the first pixel inside it.
    EXPECT_EQ(HitClassBox(d, zero, 46 + 45, 9 + 35), (ClassPosition{2, 3}));
    EXPECT_EQ(HitClassBox(d, zero, 42, 20), std::nullopt) << "the gap between boxes";
    EXPECT_EQ(HitClassBox(d, zero, 46 + 90, 20), std::nullopt) << "past the row's last entry";
    EXPECT_EQ(HitBoxPosition(d, zero, 46 + 90, 20), (ClassPosition{1, 4})) << "a position without an entry";
    // Positions go on past the last class as far as the 51st, whose left edge is 45 * 50; 45 * 51
    // would start the 52nd.
    EXPECT_EQ(HitBoxPosition(d, zero, 45 * 50 + 5, 20), (ClassPosition{1, 51}));
    EXPECT_EQ(HitBoxPosition(d, zero, 45 * 51 + 5, 20), std::nullopt);
    EXPECT_EQ(HitBoxPosition(d, zero, 20, 8 + 70 + 5), std::nullopt) << "below the last cohort";
}

TEST(ClassMapTest, ExtentsAndScrollRanges)
{
    ProjectData d = Grid(4, 30);
    ClassMapState s;
    ComputeClassMapExtents(d, s, {});
    // The last box starts at 29 * 45 = 1305 and is 40 wide, and 3 more pixels follow: 1348.
    // Downwards it is 3 * 35 + 8 + 30 + 3 = 146.
    EXPECT_EQ(s.ClassMapExtentX, 1348);
    EXPECT_EQ(s.ClassMapExtentY, 146);
    ClassMapScrollBars bars = ClassMapScrollRanges(s, 600, 400);
    EXPECT_TRUE(bars.HorizontalEnabled);
    // 1348 - 600 = 748. Downwards 146 - 400 is negative, so that bar is disabled and its maximum
    // is given as 0.
    EXPECT_EQ(bars.HorizontalMaximum, 748);
    EXPECT_FALSE(bars.VerticalEnabled);
    EXPECT_EQ(bars.VerticalMaximum, 0);

    bars = ClassMapScrollRanges(s, 1400, 146);
    EXPECT_FALSE(bars.HorizontalEnabled);
    EXPECT_TRUE(bars.VerticalEnabled) << "a map exactly as high as the box";
    EXPECT_EQ(bars.VerticalMaximum, 0);

    // Range 0 is not negative: a map exactly as wide as the box keeps the
    // horizontal bar enabled, with nothing to scroll.
    bars = ClassMapScrollRanges(s, 1348, 400);
    EXPECT_TRUE(bars.HorizontalEnabled) << "a map exactly as wide as the box";
    EXPECT_EQ(bars.HorizontalMaximum, 0);
    EXPECT_FALSE(bars.VerticalEnabled);
    bars = ClassMapScrollRanges(s, 1349, 400);
    EXPECT_FALSE(bars.HorizontalEnabled) << "one pixel wider than the map";

    // The selected box is drawn shifted, and so are the extents.
    d.CurrentCohort = 4;
    d.CurrentClass = 30;
    // Cohort 4, class 30 is the corner box, so its shift of 2 pixels moves both extents.
    ComputeClassMapExtents(d, s, {});
    EXPECT_EQ(s.ClassMapExtentX, 1350);
    EXPECT_EQ(s.ClassMapExtentY, 148);

    ProjectData empty;
    ClassMapState e;
    // An old value, to show that an empty school resets the extent instead of leaving it.
    e.ClassMapExtentX = 5;
    ComputeClassMapExtents(empty, e, {});
    EXPECT_EQ(e.ClassMapExtentX, 0);
    EXPECT_EQ(e.ClassMapExtentY, 0);
}

TEST(ClassMapTest, PanIsClampedOnEachAxis)
{
    ClassMapState s;
    s.ClassMapExtentX = 1348; // wider than the box
    s.ClassMapExtentY = 146;  // fits
    struct Case {
        int dx, dy;
        int x, y;
    };
    // In a 600 by 400 box the wide axis scrolls from 600 - 1348 = -748 to 0, while the axis that
    // fits moves from 0 to 400 - 146 = 254. So -1000 stops at -748 and 1000 at 254.
    const Case cases[] = {{-100, 30, -100, 30}, {-1000, 1000, -748, 254}, {50, -50, 0, 0}};
    for (const Case& c : cases) {
        ClassMapState t = s;
        PanClassMap(t, c.dx, c.dy, 600, 400);
        EXPECT_EQ(t.ClassMapScrollX, c.x) << c.dx;
        EXPECT_EQ(t.ClassMapScrollY, c.y) << c.dy;
    }
}

TEST(ClassMapTest, PressDragAndRelease)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ProjectData d = Grid(3, 3);
    d.Cohorts[0].append(d.Cohorts[0][0]);
    d.Cohorts[0][3].IsElectiveGroup = 1;
    ClassMapState s;
    ComputeClassMapExtents(d, s, {});

    // Press on 1a, drag onto 3c: cohorts 1-3, classes 1-3.
    ClassMapPress press = PressClassMap(d, s, false, 20, 20);
    EXPECT_EQ(press.Result, ClassMapPressResult::BoxPressed);
    EXPECT_TRUE(press.SelectionChanged);
    EXPECT_EQ(d.CurrentCohort, 1);
    EXPECT_EQ(d.CurrentClass, 1);
    ClassMapMove move = MoveOnClassMap(d, s, true, 25, 22, 600, 400);
    EXPECT_FALSE(move.RangeStarted) << "still on the anchor";
    move = MoveOnClassMap(d, s, true, 90 + 20, 70 + 20, 600, 400);
    EXPECT_TRUE(move.RangeStarted);
    EXPECT_TRUE(move.Redraw);
    NormaliseClassRange(s);
    EXPECT_EQ(s.ClassRangeMinCohort, 1);
    EXPECT_EQ(s.ClassRangeMaxCohort, 3);
    EXPECT_EQ(s.ClassRangeMinClass, 1);
    EXPECT_EQ(s.ClassRangeMaxClass, 3);
    EXPECT_EQ(ClassBoxLookOf(d, s, {}, 1, 1).Fill, QColor(224, 254, 235)) << "2b is in the range";
    EXPECT_EQ(ClassBoxLookOf(d, s, {}, 0, 3).Fill, QColor(208, 208, 208)) << "1d, beyond it, is of the selected cohort";
    // Into the empty space right of a short row: the corner follows.
    move = MoveOnClassMap(d, s, true, 45 * 6 + 20, 35 + 20, 600, 400);
    EXPECT_FALSE(move.RangeStarted) << "the range was already shown";
    // x = 290 lies in the seventh position, which starts at 270, although cohort 2 has three
    // classes: the corner follows positions, not entries.
    EXPECT_EQ(s.ClassRangeCornerClass, 7);
    // Back onto the anchor keeps a range of one box.
    MoveOnClassMap(d, s, true, 20, 20, 600, 400);
    EXPECT_TRUE(s.ClassRangeShown);
    EXPECT_FALSE(ReleaseClassMap(d, s));
    EXPECT_FALSE(s.ClassRangeDragArmed);
    EXPECT_TRUE(s.ClassRangeShown) << "the range stays after the release";
    press = PressClassMap(d, s, false, 45 + 20, 20);
    EXPECT_FALSE(s.ClassRangeShown) << "the next press on a box drops it";

    // A press on empty space pans; Shift ends the pan.
    press = PressClassMap(d, s, false, 500, 300);
    EXPECT_EQ(press.Result, ClassMapPressResult::PanStarted);
    EXPECT_EQ(d.CurrentClass, 2) << "the selection stays";
    // Four boxes in a row fit into 600 pixels, so nothing could scroll to the left. With 800 the
    // offset may go down to -200, and the move from 500 to 480 gives -20.
    s.ClassMapExtentX = 800;
    move = MoveOnClassMap(d, s, true, 480, 300, 600, 400);
    EXPECT_TRUE(move.ScrollBarsMoved);
    EXPECT_EQ(s.ClassMapScrollX, -20);
    // The false argument ends the pan before the move is applied: the 10 pixels from 480 to 470
    // leave the offset at -20.
    move = MoveOnClassMap(d, s, false, 470, 300, 600, 400);
    EXPECT_FALSE(s.ClassMapPanning);
    EXPECT_EQ(s.ClassMapScrollX, -20);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(ClassMapTest, ThePickSurface)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    ProjectData d = Grid(2, 2);
    d.Cohorts[0].append(d.Cohorts[0][0]);
    d.Cohorts[0][2].IsElectiveGroup = 1;
    d.Cohorts[0][2].Symbol = QStringLiteral("Ang");
    d.CurrentCohort = 2;
    d.CurrentClass = 1;
    d.ClassMapMode = 1;
    ClassMapState s;
    const ClassBoxLook selected = ClassBoxLookOf(d, s, {true, false}, 1, 0);
    EXPECT_EQ(selected.Fill, QColor(232, 232, 232)) << "the selected box is plain while waiting";
    EXPECT_EQ(selected.Shift, 0);
    EXPECT_NE(ClassBoxLookOf(d, s, {}, 0, 2).Hatched, false);
    EXPECT_FALSE(ClassBoxLookOf(d, s, {true, false}, 0, 0).SchoolFrame) << "no school frames during a pick";

    // x = 110 is the third entry, an elective group. The refusal leaves selection and mode alone,
    // so the pick is still open.
    EXPECT_EQ(PressClassMap(d, s, false, 90 + 20, 20).Result, ClassMapPressResult::PickRefused);
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można wybrać fakultetu.")});
    EXPECT_EQ(d.CurrentCohort, 2);
    EXPECT_EQ(d.CurrentClass, 1);
    EXPECT_EQ(d.ClassMapMode, 1);

    // A cancelling press does not change the mode itself: the next press still counts as a pick
    // and moves the mode from 1 to 2.
    EXPECT_EQ(PressClassMap(d, s, true, 500, 500).Result, ClassMapPressResult::PickCancelled);
    EXPECT_EQ(PressClassMap(d, s, false, 45 + 20, 20).Result, ClassMapPressResult::PickMade);
    EXPECT_EQ(d.ClassMapMode, 2);
    EXPECT_EQ(d.CurrentClass, 2);
    EXPECT_TRUE(ReleaseClassMap(d, s));
}

TEST(ClassMapTest, BoxLooks)
{
    ProjectData d = Grid(2, 3);
    d.Cohorts[1][1].School = 2;
    d.CurrentCohort = 1;
    d.CurrentClass = 2;
    ClassMapState s;
    const ClassMapDrawOptions frames{true, false};
    struct Case {
        int c, k;
        QColor fill;
        int shift;
    };
    const Case cases[] = {{0, 1, {205, 252, 214}, 2}, {0, 0, {208, 208, 208}, 0}, {1, 1, {232, 232, 232}, 0}};
    for (const Case& c : cases) {
        const ClassBoxLook look = ClassBoxLookOf(d, s, frames, c.c, c.k);
        EXPECT_EQ(look.Fill, c.fill) << c.c << c.k;
        EXPECT_EQ(look.Shift, c.shift);
        EXPECT_TRUE(look.SchoolFrame);
    }
    EXPECT_EQ(ClassBoxLookOf(d, s, frames, 1, 1).FrameColour, QColor(255, 0, 0));
    EXPECT_EQ(ClassBoxLookOf(d, s, frames, 1, 0).FrameColour, QColor(0, 128, 0));

    // A pick with the scope "Wybrany rocznik": the rest of the cohort is pressed too.
    d.ClassMapMode = 2;
    // The selected class is 1b, yet 1a is drawn shifted as well, because the second option extends
    // the look to the cohort.
    const ClassBoxLook chosen = ClassBoxLookOf(d, s, {false, true}, 0, 0);
    EXPECT_EQ(chosen.Fill, QColor(225, 253, 231));
    EXPECT_EQ(chosen.Shift, 2);
}

TEST(ClassMapTest, LabelsAreCutTo33Pixels)
{
    // Every character 5 pixels wide.
    auto measure = [](const QString& t) { return int(t.size()) * 5; };
    EXPECT_EQ(CutLabel(QStringLiteral("1a"), measure), QStringLiteral("1a"));
    EXPECT_EQ(CutLabel(QStringLiteral("123456"), measure), QStringLiteral("123456")) << "30 pixels fit";
    EXPECT_EQ(CutLabel(QStringLiteral("1234567"), measure), QStringLiteral("123...")) << "35 do not";
    EXPECT_EQ(CutLabel(QStringLiteral("1234567"), measure, 35), QStringLiteral("1234567"));
    // At 29 neither the 30 pixels of the text nor those of "123..." fit, so the cut goes on to
    // "12..." with 25.
    EXPECT_EQ(CutLabel(QStringLiteral("123456"), measure, 29), QStringLiteral("12..."))
        << "the whole text plus dots is tried first";

    ProjectData d = SchoolFixture().Build();
    d.Cohorts.resize(12);
    Tklasa k;
    k.Symbol = QStringLiteral("Informatyk");
    d.Cohorts[11].append(k);
    Tklasa g = k;
    g.IsElectiveGroup = 1;
    g.Symbol = QStringLiteral("Ang");
    d.Cohorts[1].append(g);
    // The number in a label is the cohort index plus 1, before the symbol of a class and after
    // that of an elective group. The label is not cut here.
    EXPECT_EQ(ClassBoxLabel(d, 11, 0), QStringLiteral("12Informatyk"));
    EXPECT_EQ(ClassBoxLabel(d, 1, 0), QStringLiteral("Ang kl.2"));
}

TEST(ClassMapTest, MenuStatesAndSchoolChoice)
{
    ProjectData d = Grid(1, 2);
    d.Cohorts[0].append(d.Cohorts[0][0]);
    d.Cohorts[0][2].IsElectiveGroup = 1;
    d.CurrentCohort = 1;
    d.CurrentClass = 1;
    // The second argument is the page, where 2 allows the actions; the third is 0 for an empty
    // clipboard.
    ClassMenuStates m = ClassMenuStatesFor(d, 2, 0);
    EXPECT_TRUE(m.Copy && m.Delete && m.Curriculum);
    EXPECT_FALSE(m.Paste) << "an empty clipboard";
    EXPECT_TRUE(ClassMenuStatesFor(d, 2, 3).Paste);
    m = ClassMenuStatesFor(d, 1, 3);
    EXPECT_FALSE(m.Copy || m.Paste || m.Delete || m.Curriculum) << "on another page";
    // Entry 3 is the elective group, for which Delete alone of the four stays available.
    d.CurrentClass = 3;
    m = ClassMenuStatesFor(d, 2, 3);
    EXPECT_FALSE(m.Copy || m.Paste || m.Curriculum);
    EXPECT_TRUE(m.Delete);

    EXPECT_EQ(SchoolChoiceItems(d),
              (QStringList{QStringLiteral("Wybierz szkołę"), QStringLiteral("Szkoła bez nazwy")}));
    ProjectData complex = SchoolFixture().SchoolInfo("Zespół Szkół").ComplexSchools({"Liceum", "Technikum"}).Build();
    EXPECT_EQ(SchoolChoiceItems(complex), (QStringList{QStringLiteral("Wybierz szkołę"), QStringLiteral("Zespół Szkół"),
                                                       "Liceum", "Technikum"}));
}

} // namespace
} // namespace quib
