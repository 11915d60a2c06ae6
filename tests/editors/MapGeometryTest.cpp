/*
 * Exercises the plan geometry: rounding, snapping to the grid and to wall ends, points along a
 * segment, hit testing, sorting by kind and placing an opening. Most tests loop over a table of
 * cases and compare exactly, so a changed tie rule fails one row. Plans are built in memory by
 * assigning Elements, and the tests share no state. Coordinates may span the whole qint32 range,
 * which is why its limits keep returning.
 */
#include "editors/MapGeometry.h"

#include "MapPrinters.h"
#include "support/core/SchoolFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace quib {
namespace {

using test::SchoolFixture;

// Max - Min is 4294967295, which does not fit in a qint32, so rows that use both limits need the
// differences taken in a wider type.
constexpr qint32 Max = std::numeric_limits<qint32>::max();
constexpr qint32 Min = std::numeric_limits<qint32>::min();

TEST(MapGeometryTest, RoundingTakesHalvesToTheEvenNeighbour)
{
    // Only exact halves get the even rule: 2.4999 and 2.5001 go to their nearest integer. The last
    // row is a half beyond 32 bits, so the result must not pass through a qint32.
    const struct {
        double in;
        double out;
    } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},     {1.5, 2},
                 {2.4999, 2}, {2.5001, 3}, {-0.2, 0},  {7, 7},     {4294967295.5, 4294967296}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    // Out of range values stop at the nearer limit instead of wrapping; NaN has no nearer limit
    // and gives 0.
    EXPECT_EQ(RoundToInt32(1e12), Max);
    EXPECT_EQ(RoundToInt32(-1e12), Min);
    EXPECT_EQ(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(MapGeometryTest, SnappingToTheGridDropsTheRemainderTowardsZero)
{
    // -13 becomes -10 and not -20, so everything from -9 to 9 lands on 0. Max loses its last digit
    // 7 and Min its 8, which keeps both inside the range.
    const struct {
        qint32 in;
        qint32 out;
    } cases[] = {{17, 10}, {-13, -10}, {10, 10}, {9, 0}, {-9, 0}, {0, 0}, {Max, 2147483640}, {Min, -2147483640}};
    for (const auto& c : cases) {
        EXPECT_EQ(SnapToGrid({c.in, 0}, 10).X, c.out) << c.in;
        EXPECT_EQ(SnapToGrid({0, c.in}, 10).Y, c.out) << c.in;
    }
}

TEST(MapGeometryTest, SnappingToAWallEndTakesTheNearestEndWithItsTieRules)
{
    // The last four numbers of an element are X1, X2, Y1, Y2 and not two points: "end 2 strictly
    // nearer" has its ends at (0, 0) and (100, 10). In the row on distance 0, the first wall's end
    // (21, 20) is 1 away and the second wall's end (20, 20) is 0 away; counted as 1 that is a tie,
    // which the earlier wall keeps.
    const struct {
        const char* name;
        QList<Todcinek> elements;
        MapPoint point;
        MapPoint expected;
    } cases[] = {
        {"no elements", {}, {13, 27}, {13, 27}},
        {"however far", {{MapWall, 0, 0, 0, 5000, 5000, 9000, 9000}}, {0, 0}, {5000, 9000}},
        {"end 2 strictly nearer", {{MapWall, 0, 0, 0, 0, 100, 0, 10}}, {95, 5}, {100, 10}},
        {"end 1 wins a tie within an element", {{MapWall, 0, 0, 0, 0, 20, 0, 0}}, {10, 0}, {0, 0}},
        {"the earlier element keeps a tie",
         {{MapWall, 0, 0, 0, 30, 0, 30, 0}, {MapWall, 0, 0, 0, 10, 0, 10, 0}},
         {20, 20},
         {30, 30}},
        {"a later element strictly nearer",
         {{MapWall, 0, 0, 0, 30, 0, 30, 0}, {MapWall, 0, 0, 0, 11, 0, 11, 0}},
         {20, 20},
         {11, 11}},
        {"a distance of 0 counts as 1",
         {{MapWall, 0, 0, 0, 21, 0, 20, 0}, {MapWall, 0, 0, 0, 20, 0, 20, 0}},
         {20, 20},
         {21, 20}},
        {"extreme coordinates", {{MapWall, 0, 0, 0, Min, Max, Min, Max}}, {Max, Max}, {Max, Max}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tmapa plan;
        plan.Elements = c.elements;
        EXPECT_EQ(SnapToWallEnd(plan, c.point), c.expected);
    }
}

TEST(MapGeometryTest, APointAlongASegmentNeedsALength)
{
    // Without a length there is no direction to walk in, so the result is empty.
    EXPECT_FALSE(PointAlongSegment(5, 5, 5, 5, 3).has_value());
    // The segment is 50 long, so 5 units cover a tenth of it: (3, 4). A negative distance walks
    // back past the start.
    EXPECT_EQ(PointAlongSegment(0, 0, 30, 40, 5), QPointF(3, 4));
    EXPECT_EQ(PointAlongSegment(0, 0, 30, 40, -10), QPointF(-6, -8));
    // Min + 4294967295 is exactly Max, so any precision lost on the way shows.
    const auto far = PointAlongSegment(Min, 0, Max, 0, 4294967295.0);
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->x(), double(Max));
}

// Takes the ends as two points and assigns by field name, so the tables below do not depend on the
// field order of Todcinek.
Todcinek Wall(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 kind = MapWall, qint32 from = 0, qint32 to = 0)
{
    Todcinek e;
    e.Kind = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.OpeningFrom = from;
    e.OpeningTo = to;
    return e;
}

TEST(MapGeometryTest, TheHitTestMeasuresSteepSegmentsAcrossAndFlatOnesUpAndDown)
{
    // Hits are numbered from 1, and 0 means none. The reach is 5 along one axis: the wall (0,
    // 0)-(20, 100) is at x 10 when y is 50, so 15 hits and 16 misses. With openings set, a door
    // answers only between OpeningFrom and OpeningTo, measured from end 1.
    const struct {
        const char* name;
        QList<Todcinek> elements;
        MapPoint point;
        bool openings;
        int hit;
    } cases[] = {
        {"flat, 5 above", {Wall(0, 50, 100, 50)}, {40, 45}, false, 1},
        {"flat, 6 above", {Wall(0, 50, 100, 50)}, {40, 44}, false, 0},
        {"flat, past its end", {Wall(0, 50, 100, 50)}, {101, 50}, false, 0},
        {"vertical, 5 beside", {Wall(100, 0, 100, 100)}, {105, 70}, false, 1},
        {"vertical, below its end", {Wall(100, 0, 100, 100)}, {100, 101}, false, 0},
        {"steep slope, x interpolated", {Wall(0, 0, 20, 100)}, {15, 50}, false, 1},
        {"steep slope, 6 off", {Wall(0, 0, 20, 100)}, {16, 50}, false, 0},
        {"45 degrees counts as flat", {Wall(0, 0, 100, 100)}, {50, 55}, false, 1},
        {"flat slope, y interpolated", {Wall(0, 0, 100, 20)}, {50, 15}, false, 1},
        {"zero length is skipped for the next", {Wall(50, 50, 50, 50), Wall(0, 50, 100, 50)}, {50, 50}, false, 2},
        {"the first hit wins", {Wall(0, 50, 100, 50), Wall(0, 52, 100, 52)}, {50, 51}, false, 1},
        {"a door by its whole wall", {Wall(0, 0, 100, 0, MapDoor, 40, 55)}, {10, 0}, false, 1},
        {"a door by its opening only", {Wall(0, 0, 100, 0, MapDoor, 40, 55)}, {10, 0}, true, 0},
        {"inside a door's opening", {Wall(0, 0, 100, 0, MapDoor, 40, 55)}, {50, 3}, true, 1},
        {"a door on a zero-length wall", {Wall(7, 7, 7, 7, MapDoor, 0, 15)}, {7, 7}, true, 0},
        {"extreme flat wall", {Wall(Min, 0, Max, 0)}, {0, 5}, false, 1},
        {"extreme steep wall", {Wall(0, Min, 0, Max)}, {-5, Max}, false, 1},
        {"extreme diagonal, far off", {Wall(Min, Min, Max, Max)}, {Max, Min}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tmapa plan;
        plan.Elements = c.elements;
        // The const plan shows that this form of the hit test only reads; the next test uses the
        // form that marks the ends.
        EXPECT_EQ(HitTestMapElement(std::as_const(plan), c.point, c.openings), c.hit);
    }
}

TEST(MapGeometryTest, AHitWithSelectionMarksBothEndsOfThatElementOnly)
{
    Tmapa plan;
    plan.Elements = {Wall(0, 0, 100, 0), Wall(0, 50, 100, 50)};
    // The point is 1 away from the second wall and 49 from the first. At y 25 below, both are 25
    // away, out of reach.
    EXPECT_EQ(HitTestMapElement(plan, {50, 49}, true, false), 2);
    EXPECT_EQ(plan.Elements[0].End1Selected + plan.Elements[0].End2Selected, 0);
    EXPECT_EQ(plan.Elements[1].End1Selected, 1);
    EXPECT_EQ(plan.Elements[1].End2Selected, 1);
    EXPECT_EQ(HitTestMapElement(plan, {50, 25}, true, false), 0);
}

TEST(MapGeometryTest, SortingByKindIsASelectionSortGreatestFirst)
{
    Tmapa plan;
    // Tagged by their x so the order of equal kinds shows.
    plan.Elements = {Wall(1, 0, 0, 0, MapDoor), Wall(2, 0, 0, 0, MapDoor), Wall(3, 0, 0, 0, MapStairs),
                     Wall(4, 0, 0, 0, MapWall), Wall(5, 0, 0, 0, MapWindow), Wall(6, 0, 0, 0, MapWall)};
    // Kinds rank stairs, window, door, wall. The tags go from 1 2 3 4 5 6 to 3 2 1 4 5 6, then 3 5
    // 1 4 2 6, and the last swap, door 2 with wall 4, gives 3 5 1 2 4 6.
    SortMapElementsByKind(plan);
    QList<qint32> order;
    for (const Todcinek& e : plan.Elements)
        order.append(e.X1);
    // The stairs swap with the first door, the window with the second; the
    // doors so end up in their original order only by chance of the swaps.
    EXPECT_EQ(order, (QList<qint32>{3, 5, 1, 2, 4, 6}));

    plan.Elements = {Wall(1, 0, 0, 0, MapDoor), Wall(2, 0, 0, 0, MapDoor), Wall(3, 0, 0, 0, MapStairs)};
    SortMapElementsByKind(plan);
    order.clear();
    for (const Todcinek& e : plan.Elements)
        order.append(e.X1);
    EXPECT_EQ(order, (QList<qint32>{3, 2, 1})) << "not a stable sort: the first door is swapped behind the second";
}

TEST(MapGeometryTest, AnOpeningStartsWhereTheCursorMeetsTheWallAndEndsAtEnd2AtTheLatest)
{
    // An opening is 15 long, so it can start no later than the wall's length less 15: cursor 95 on
    // a wall of 100 gives 85. The limit is not held at 0, hence 10 - 15 = -5 on the short wall.
    // Distances count from end 1, so on the wall drawn upwards from y 100 a cursor at 70 gives 30.
    const struct {
        const char* name;
        Todcinek wall;
        MapPoint cursor;
        double distance;
    } cases[] = {
        {"a wall 10 long", Wall(0, 0, 10, 0), {5, 2}, -5},
        {"a vertical wall at the cursor's height", Wall(100, 0, 100, 100), {103, 40}, 40},
        {"a flat wall at the cursor's x", Wall(0, 0, 100, 0), {30, -4}, 30},
        {"near end 2", Wall(0, 0, 100, 0), {95, 0}, 85},
        {"a vertical wall drawn upwards", Wall(0, 100, 0, 0), {2, 70}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = OpeningDistanceOnSegment(c.wall, c.cursor);
        ASSERT_TRUE(d.has_value());
        EXPECT_DOUBLE_EQ(*d, c.distance);
    }
    EXPECT_FALSE(OpeningDistanceOnSegment(Wall(3, 3, 3, 3), {3, 3}).has_value());
}

} // namespace
} // namespace quib
