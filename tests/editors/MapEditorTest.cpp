/*
 * Feeds mouse events to a MapEditor and checks the elements of the plan and the editor's state
 * after them. The editor works on the fixture's own project, so a test may change that project
 * between events, but it has to call PlanChanged after choosing another plan. A move sets what the
 * mouse hovers over, a press starts an action with the current tool, and further moves and the
 * release carry it out. Later tests cover zoom, panning, rounding and the ends of the coordinate
 * range.
 */
#include "editors/MapEditor.h"

#include "MapPrinters.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace quib {
namespace {

using test::SchoolFixture;

// The largest coordinate a plan element can hold; the range test places a wall just below it.
constexpr qint32 Max = std::numeric_limits<qint32>::max();

// An editor over a project whose first plan is chosen; at zoom 1 and no pan
// surface pixels and map units are the same.
class MapEditorTest : public ::testing::Test {
protected:
    // Runs after the editor has been constructed, so the editor starts over a project without
    // plans and has to look them up when events arrive. The second plan is there for the test that
    // switches plans.
    void SetUp() override
    {
        d.SchoolMaps.append(Tmapa());
        d.SchoolMaps.append(Tmapa());
        d.CurrentMapIndex = 0;
    }

    // This is the list of the first plan whichever plan is chosen.
    QList<Todcinek>& Elements() { return d.SchoolMaps[0].Elements; }
    // Puts a wall straight into the list, past the editor and its grid. This allows walls the
    // mouse could not easily draw, such as one of zero length. Fields not set here, Kind included,
    // keep their defaults.
    void AddWall(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    {
        Todcinek e;
        e.X1 = x1;
        e.Y1 = y1;
        e.X2 = x2;
        e.Y2 = y2;
        Elements().append(e);
    }

    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { editor.MousePress(b, QPointF(x, y)); }
    // Without a third argument this is a hover with no button held. A drag has to name the held
    // button, because the editor reads it from the move event itself.
    void Move(int x, int y, Qt::MouseButtons b = Qt::NoButton) { editor.MouseMove(QPointF(x, y), b); }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { editor.MouseRelease(b, QPointF(x, y)); }
    // Sends no move before the press, so a tool that relies on the hovered wall needs a Move
    // first.
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        Press(x, y, b);
        Release(x, y, b);
    }
    // Plays a whole gesture: hover at the start, press, one move halfway, one to the end, release.
    // The halfway move matters because dragging a selection is applied move by move, and the steps
    // must add up to the same total.
    void Drag(QPoint from, QPoint to)
    {
        Move(from.x(), from.y());
        Press(from.x(), from.y());
        Move((from.x() + to.x()) / 2, (from.y() + to.y()) / 2, Qt::LeftButton);
        Move(to.x(), to.y(), Qt::LeftButton);
        Release(to.x(), to.y());
    }

    // Has to be declared before the editor, which is constructed from it.
    ProjectData d;
    MapEditor editor{d};
};

TEST_F(MapEditorTest, AWallDrawnByPressAndReleaseRunsFromTheReleaseToThePress)
{
    editor.ChooseTool(MapToolChoice::FreeWalls);
    Drag({10, 10}, {100, 10});
    // Compared as a whole element, so the two reserved values that the editor gives a drawn wall
    // are checked as well. A door gets 0 in both.
    Todcinek expected;
    expected.Kind = MapWall;
    expected.Reserved1 = 1;
    expected.Reserved3 = 8421504;
    expected.X1 = 100;
    expected.Y1 = 10;
    expected.X2 = 10;
    expected.Y2 = 10;
    EXPECT_EQ(Elements(), QList<Todcinek>{expected});
    // The release must end the gesture, or the next move would still count as part of it.
    EXPECT_FALSE(editor.State().MapButtonDown);

    // Off-grid positions are snapped to the grid first.
    Drag({13, 17}, {104, 58});
    ASSERT_EQ(Elements().size(), 2);
    // The grid step is 10 and positions go down to it, not to the nearest line: 104 becomes 100
    // and 58 becomes 50, while 13 and 17 of the press both become 10.
    EXPECT_EQ(Elements()[1].X1, 100);
    EXPECT_EQ(Elements()[1].Y1, 50);
    EXPECT_EQ(Elements()[1].X2, 10);
    EXPECT_EQ(Elements()[1].Y2, 10);
}

// A press and release close together count as a click. The first click leaves a pending start
// point, and the second one completes the wall from there.
TEST_F(MapEditorTest, TwoClicksMakeAWallAndARightClickDropsThePendingOne)
{
    editor.ChooseTool(MapToolChoice::FreeWalls);
    Press(20, 20);
    // The release is 11 across and 14 down from the press. In a straight line that is about 17.8,
    // so the limit of 15 holds for each axis on its own.
    Release(31, 34); // within 15 of the press: a click
    EXPECT_TRUE(editor.State().MapWallPending);
    EXPECT_TRUE(Elements().isEmpty());
    Move(60, 20);
    EXPECT_EQ(editor.State().MapBandShown.Shape, MapFeedback::Line) << "the line follows the mouse";
    Click(70, 20);
    ASSERT_EQ(Elements().size(), 1);
    // As with a dragged wall, the later point becomes end 1 and the starting point end 2.
    EXPECT_EQ(Elements()[0].X1, 70);
    EXPECT_EQ(Elements()[0].X2, 20);
    EXPECT_FALSE(editor.State().MapWallPending);

    Click(200, 200);
    EXPECT_TRUE(editor.State().MapWallPending);
    // A right press normally starts panning, but with a wall pending it is used up by dropping
    // that wall.
    Click(200, 200, Qt::RightButton);
    EXPECT_FALSE(editor.State().MapWallPending);
    EXPECT_FALSE(editor.State().MapPanning) << "the right click only dropped the wall";
    Click(300, 300);
    EXPECT_EQ(Elements().size(), 1) << "the next click starts a new wall, not one from the dropped start";
    EXPECT_TRUE(editor.State().MapWallPending);
}

// The start of a joined wall is taken from the nearest existing end, with no limit on the
// distance: from (10, 10) it is still (500, 500). The other end follows the mouse and goes down to
// the grid, so (37, 84) becomes (30, 80).
TEST_F(MapEditorTest, JoinedWallsStartAtTheNearestEndHoweverFarAndEndOnTheGrid)
{
    AddWall(500, 500, 600, 500);
    editor.ChooseTool(MapToolChoice::JoinedWalls);
    Move(10, 10);
    EXPECT_EQ(editor.State().MapBandShown.Shape, MapFeedback::Square);
    // The corner lies 5 units left of and above the wall end, so the square surrounds (500, 500).
    EXPECT_EQ(editor.State().MapBandShown.A, QPointF(495, 495)) << "the square marks where the wall will start";
    Drag({10, 10}, {37, 84});
    ASSERT_EQ(Elements().size(), 2);
    EXPECT_EQ(Elements()[1].X2, 500);
    EXPECT_EQ(Elements()[1].Y2, 500);
    EXPECT_EQ(Elements()[1].X1, 30);
    EXPECT_EQ(Elements()[1].Y1, 80);
}

// An opening is 15 long and stored as two distances from end 1 of its wall. For the wall to (60,
// 80), 100 long, the cursor at height 2 is 2/80 of the way, which gives 2.5 to 17.5. If the
// opening would pass end 2 it is moved back: on the wall 10 long, 5 to 20 becomes -5 to 10.
TEST_F(MapEditorTest, ADoorGoesOnTheHoveredWallAtTheCursor)
{
    const struct {
        const char* name;
        int x1, y1, x2, y2; // the wall
        QPoint cursor;
        int from;
        int to;
    } cases[] = {
        {"a wall 10 long: from 5 before end 1 to end 2", 0, 0, 10, 0, {5, 2}, -5, 10},
        {"a vertical wall: the distance at the cursor's height", 100, 0, 100, 100, {103, 40}, 40, 55},
        {"halves round to even: 2.5 to 2, 17.5 to 18", 0, 0, 60, 80, {1, 2}, 2, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hover index refers to a position in this list, so the list is refilled before the
        // mouse moves again.
        Elements().clear();
        AddWall(c.x1, c.y1, c.x2, c.y2);
        editor.ChooseTool(MapToolChoice::Doors);
        // The move is what finds the wall; the click then places the door on it.
        Move(c.cursor.x(), c.cursor.y());
        EXPECT_EQ(editor.State().MapBandShown.Shape, MapFeedback::Opening);
        Click(c.cursor.x(), c.cursor.y());
        ASSERT_EQ(Elements().size(), 2);
        const Todcinek& door = Elements()[1];
        EXPECT_EQ(door.Kind, MapDoor);
        // A door carries a copy of both ends of its wall, and the opening distances are measured
        // along that line.
        EXPECT_EQ(MapPoint(door.X1, door.Y1), MapPoint(c.x1, c.y1));
        EXPECT_EQ(MapPoint(door.X2, door.Y2), MapPoint(c.x2, c.y2));
        EXPECT_EQ(door.OpeningFrom, c.from);
        EXPECT_EQ(door.OpeningTo, c.to);
        EXPECT_EQ(door.Reserved1, 0);
        EXPECT_EQ(door.Reserved3, 0);
        EXPECT_FALSE(editor.State().MapButtonDown);
    }
}

// A wall whose ends coincide has no direction to place an opening along, so it must not be
// hovered. Without a hovered wall a click adds nothing, whether on that point or in empty space.
TEST_F(MapEditorTest, AWindowNeedsAWallUnderTheCursorAndAZeroLengthOneIsNone)
{
    AddWall(40, 40, 40, 40);
    editor.ChooseTool(MapToolChoice::Windows);
    Move(40, 40);
    // Hover numbers start at 1, so 0 means no element.
    EXPECT_EQ(editor.State().MapHoverElement, 0);
    EXPECT_EQ(editor.State().MapBandShown.Shape, MapFeedback::Dot);
    Click(40, 40);
    Move(300, 300);
    Click(300, 300);
    EXPECT_EQ(Elements().size(), 1);
}

TEST_F(MapEditorTest, ChoosingAnotherPlanForgetsTheHoveredWall)
{
    AddWall(0, 50, 100, 50);
    editor.ChooseTool(MapToolChoice::Doors);
    Move(50, 50);
    ASSERT_EQ(editor.State().MapHoverElement, 1);
    // The index is changed directly in the project, so the editor learns of it only through the
    // PlanChanged call that follows.
    d.CurrentMapIndex = 1; // a plan without elements
    editor.PlanChanged();
    // Clicked without a move first. A hover number kept from the first plan would otherwise be
    // looked up in a list that has no elements.
    Click(50, 50);
    EXPECT_TRUE(d.SchoolMaps[1].Elements.isEmpty());
    EXPECT_EQ(d.SchoolMaps[0].Elements.size(), 1);

    // A hover left over from a longer list is not used either.
    editor.State().MapHoverElement = 7;
    // The number 7 is past the end of an empty list, so the press has to check the range before it
    // reads an element.
    Press(50, 50);
    EXPECT_TRUE(d.SchoolMaps[1].Elements.isEmpty());
}

// The first three walls meet at (100, 100), two with end 1 and one with end 2; the fourth is
// elsewhere. All ends at the corner move together, while the opposite ends stay, so the corner
// holds.
TEST_F(MapEditorTest, APressAtACornerOfThreeWallsMovesAllThreeEndsByGridSteps)
{
    AddWall(100, 100, 0, 100);
    AddWall(100, 100, 100, 0);
    AddWall(200, 200, 100, 100);
    AddWall(300, 0, 400, 0);
    editor.ChooseTool(MapToolChoice::Select);
    Move(104, 97);
    Press(104, 97);
    // The select state is 2 while ends are being moved, 1 while a selection is only shown and 0
    // without one.
    EXPECT_EQ(editor.State().MapSelectState, 2);
    // This move snaps to (110, 100), so it shifts the ends by 10 each way; the next one adds
    // another 10.
    Move(115, 106, Qt::LeftButton);
    Move(127, 118, Qt::LeftButton);
    Release(127, 118);
    // The press snaps to (100, 90), the last move to (120, 110): 20 across and 20 down.
    EXPECT_EQ(MapPoint(Elements()[0].X1, Elements()[0].Y1), MapPoint(120, 120));
    EXPECT_EQ(MapPoint(Elements()[1].X1, Elements()[1].Y1), MapPoint(120, 120));
    EXPECT_EQ(MapPoint(Elements()[2].X2, Elements()[2].Y2), MapPoint(120, 120));
    EXPECT_EQ(MapPoint(Elements()[0].X2, Elements()[0].Y2), MapPoint(0, 100));
    EXPECT_EQ(MapPoint(Elements()[2].X1, Elements()[2].Y1), MapPoint(200, 200));
    EXPECT_EQ(MapPoint(Elements()[3].X1, Elements()[3].Y1), MapPoint(300, 0));
    EXPECT_EQ(editor.State().MapSelectState, 1);
    EXPECT_TRUE(editor.State().DeleteEnabled);
}

TEST_F(MapEditorTest, APressInTheMiddleOfAWallDragsTheWholeWallByGridSteps)
{
    AddWall(0, 50, 100, 50);
    editor.ChooseTool(MapToolChoice::Select);
    Drag({47, 52}, {73, 68});
    // The press snaps to (40, 50) and the end of the drag to (70, 60), so both ends move by 30
    // across and 10 down.
    EXPECT_EQ(MapPoint(Elements()[0].X1, Elements()[0].Y1), MapPoint(30, 60));
    EXPECT_EQ(MapPoint(Elements()[0].X2, Elements()[0].Y2), MapPoint(130, 60));

    // The selection shown, a press inside its box moves it again.
    Drag({32, 62}, {55, 62});
    // Here the snapped positions are (30, 60) and (50, 60), which adds 20 across to the earlier
    // 30.
    EXPECT_EQ(MapPoint(Elements()[0].X1, Elements()[0].Y1), MapPoint(50, 60));
}

// A press away from any wall opens a rectangle, and the ends inside it become the selection.
// Deleting works on walls, not ends, so one caught end is enough to remove its wall.
TEST_F(MapEditorTest, ARectangleSelectsTheEndsInsideItAndDeleteRemovesTheirWalls)
{
    AddWall(0, 0, 100, 0);
    AddWall(100, 0, 100, 100);
    AddWall(300, 300, 400, 300);
    editor.ChooseTool(MapToolChoice::Select);

    Drag({150, 150}, {250, 250}); // catches nothing
    EXPECT_EQ(editor.State().MapSelectState, 0);
    EXPECT_FALSE(editor.State().DeleteEnabled);

    Drag({380, 280}, {420, 300}); // borders included: catches end 2 of the third wall
    EXPECT_EQ(editor.State().MapSelectState, 1);
    EXPECT_TRUE(editor.State().DeleteEnabled);
    // The selection box spans the caught ends only, so with a single one it begins at that very
    // point.
    EXPECT_EQ(editor.State().MapSelectionMin, MapPoint(400, 300));
    editor.DeleteSelected();
    EXPECT_EQ(Elements().size(), 2) << "one selected end takes its whole wall";
    // Tells which walls are left: the one at index 1 is still the second wall, whose end 2 is at
    // height 100.
    EXPECT_EQ(Elements()[1].Y2, 100);
    EXPECT_EQ(editor.State().MapSelectState, 0);
    EXPECT_FALSE(editor.State().DeleteEnabled);
}

// Both are tied to the tool that started them. Were the pending start to survive, a later click
// with a wall tool would draw from a point chosen long before.
TEST_F(MapEditorTest, AnotherToolEndsTheSelectionAndThePendingWall)
{
    AddWall(0, 0, 100, 0);
    editor.ChooseTool(MapToolChoice::Select);
    // The rectangle catches end 1 of the wall at (0, 0), which is enough to enable deleting.
    Drag({-10, -10}, {10, 10});
    ASSERT_TRUE(editor.State().DeleteEnabled);
    editor.ChooseTool(MapToolChoice::FreeWalls);
    EXPECT_EQ(editor.State().MapSelectState, 0);
    EXPECT_FALSE(editor.State().DeleteEnabled);
    Click(500, 500);
    ASSERT_TRUE(editor.State().MapWallPending);
    editor.ChooseTool(MapToolChoice::Doors);
    EXPECT_FALSE(editor.State().MapWallPending);
}

// Zoom changes in steps of 0.2, and a step out is refused if it would end below 0.1. From 0.2 it
// would reach 0, so the fifth step changes nothing.
TEST_F(MapEditorTest, ZoomStepsStopAtTheirLimit)
{
    const double out[] = {0.8, 0.6, 0.4, 0.2, 0.2};
    for (double expected : out) {
        editor.ZoomOut();
        // Compared with a tolerance, because repeated subtraction of 0.2 is not exact in binary.
        EXPECT_NEAR(editor.State().MapZoom, expected, 1e-9);
    }
    // On this empty plan, showing everything sets 0.1, a value that steps down from 1 never reach.
    editor.ZoomShowAll();
    EXPECT_DOUBLE_EQ(editor.State().MapZoom, 0.1);
    editor.ZoomOut();
    EXPECT_DOUBLE_EQ(editor.State().MapZoom, 0.1);
    editor.ZoomIn();
    editor.ZoomOut();
    EXPECT_NEAR(editor.State().MapZoom, 0.1, 1e-9) << "back down to 0.1 is a step that may be taken";
    editor.ZoomOneToOne();
    editor.ZoomIn();
    EXPECT_DOUBLE_EQ(editor.State().MapZoom, 1.2);
}

// At zoom 2 the screen position 5 is 2.5 on the map and goes to 2, while 7 is 3.5 and goes to 4.
// Negative halves follow the same rule, so -5 gives -2. Ordinary rounding away from zero would
// give 3 and -3.
TEST_F(MapEditorTest, TheScreenMappingRoundsHalvesToEven)
{
    editor.State().MapZoom = 2;
    const struct {
        int screen;
        qint32 map;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-7, -4}, {6, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(editor.ToMap(QPointF(c.screen, 0)).X, c.map) << c.screen;
    editor.State().MapZoom = 0.5;
    editor.State().MapPanX = 3;
    EXPECT_EQ(editor.ToScreen(5, 0).x(), 6) << "5 x 0.5 + 3 = 5.5 goes to 6";
    EXPECT_EQ(editor.ToScreen(3, 0).x(), 4) << "3 x 0.5 + 3 = 4.5 goes to 4";
}

// The pan offset follows the distance from the right press: 100 to 130 gives 30 across, and 100 to
// 90 gives -10 down.
TEST_F(MapEditorTest, ARightDragPansUntilTheButtonIsNoLongerHeld)
{
    Press(100, 100, Qt::RightButton);
    Move(130, 90, Qt::RightButton);
    EXPECT_EQ(editor.State().MapPanX, 30);
    EXPECT_EQ(editor.State().MapPanY, -10);
    // The release went elsewhere (a menu): the next move without the button ends the pan.
    Move(200, 200, Qt::NoButton);
    EXPECT_FALSE(editor.State().MapPanning);
    // A held right button alone does not resume the pan; a new press is needed, so the offset
    // stays at 30.
    Move(260, 260, Qt::RightButton);
    EXPECT_EQ(editor.State().MapPanX, 30);

    Press(0, 0, Qt::RightButton);
    // Ends the pan from outside, without any mouse event, so the move after it has no effect
    // either.
    editor.EndPanning();
    Move(50, 50, Qt::RightButton);
    EXPECT_EQ(editor.State().MapPanX, 30);
    // The mapping takes the offset off again: the screen point equal to the offset is the map's
    // origin.
    EXPECT_EQ(MapPoint(editor.ToMap(QPointF(30, -10))), MapPoint(0, 0));
}

// Moving an end adds to a 32-bit coordinate, which must be held at the limit, because signed
// overflow is undefined in C++.
TEST_F(MapEditorTest, EndsAtTheEdgeOfTheCoordinateRangeMoveWithoutOverflow)
{
    AddWall(Max - 20, 0, Max - 2, 0);
    // Computed in double, which holds these whole numbers exactly. The negative offset brings the
    // far end of the range onto the screen, where small mouse positions can reach it.
    editor.State().MapPanX = -(double(Max) - 20) + 500; // end 1 shows at x 500, end 2 at 518
    editor.ChooseTool(MapToolChoice::Select);
    Drag({490, -10}, {530, 10});
    ASSERT_EQ(editor.State().MapSelectState, 1);
    Drag({500, 0}, {520, 0}); // 20 units on the grid: end 2 would pass the range
    // End 1 starts 20 below the limit and lands exactly on it. End 2 starts 2 below and would pass
    // it by 18, so both ends now have the same x.
    EXPECT_EQ(Elements()[0].X1, Max);
    EXPECT_EQ(Elements()[0].X2, Max) << "held at the range's end";
    // The selection box is limited in the same way, or it would no longer enclose the ends.
    EXPECT_EQ(editor.State().MapSelectionMax.X, Max);

    editor.State().MapZoom = 0.1;
    editor.State().MapPanX = 1e15;
    // The point works out at -1e16, far below the 32-bit range. It is held at the minimum, since
    // converting such a value directly would be undefined.
    EXPECT_EQ(editor.ToMap(QPointF(0, 0)).X, std::numeric_limits<qint32>::min());
}

// The plans exist but none is chosen. Both are checked, so an editor falling back to some other
// plan would be noticed.
TEST_F(MapEditorTest, WithNoPlanChosenTheMouseChangesNothing)
{
    d.CurrentMapIndex = -1;
    editor.ChooseTool(MapToolChoice::FreeWalls);
    Drag({10, 10}, {100, 10});
    editor.DeleteSelected();
    EXPECT_TRUE(d.SchoolMaps[0].Elements.isEmpty());
    EXPECT_TRUE(d.SchoolMaps[1].Elements.isEmpty());
}

} // namespace
} // namespace quib
