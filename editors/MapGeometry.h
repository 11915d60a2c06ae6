#pragma once
// Geometry of the building plans: rounding, snapping, points along a
// segment, hit tests and the order of elements. Coordinates may be any
// 32-bit value (a file can bring them), so everything is computed in 64-bit
// integers or doubles and never overflows.

#include "school/MapRecords.h"

#include <QPointF>

#include <optional>

namespace quib {

inline constexpr int OpeningWidth = 15;      // a new door or window, map units
inline constexpr int MapHitTolerance = 5;    // map units
inline constexpr int MapEndPickDistance = 6; // map units

struct MapPoint {
    qint32 X = 0;
    qint32 Y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double v);
// RoundHalfEven, held within the 32-bit range.
qint32 RoundToInt32(double v);
qint32 SaturateToInt32(qint64 v);

// Each coordinate: its quotient by the step, remainder dropped towards zero,
// times the step (17 -> 10, -13 -> -10).
MapPoint SnapToGrid(MapPoint p, int gridStep);

// The nearest element end (end 1 before end 2, earlier elements before later
// ones on a tie; a distance of 0 counts as 1). A plan without elements
// leaves the point as it is.
MapPoint SnapToWallEnd(const Tmapa& plan, MapPoint p);

// The point at distance d from (x1, y1) towards (x2, y2); nothing for a
// segment of length 0.
std::optional<QPointF> PointAlongSegment(double x1, double y1, double x2, double y2, double d);

// The segment of an element, end 1 to end 2.
double SegmentLength(const Todcinek& e);
bool IsZeroLength(const Todcinek& e);

// Steep when the angle from the vertical is below a quarter turn's half.
bool IsSteepSegment(double x1, double y1, double x2, double y2);

// The first element the point hits, 1-based, or 0. With select the hit
// element gets both ends selected. With openings a door's or window's
// segment is its opening. Zero-length segments are never hit.
int HitTestMapElement(Tmapa& plan, MapPoint p, bool select, bool openings);
int HitTestMapElement(const Tmapa& plan, MapPoint p, bool openings);

// Elements ordered by kind, greatest first, by selection sort.
void SortMapElementsByKind(Tmapa& plan);

// Where an opening would start on element e for a cursor at p: the cursor
// brought onto the segment (at its y for a steep segment, at its x for a
// flat one), its distance from end 1, pulled back so that the opening ends at
// end 2 at the latest. Nothing for a zero-length element.
std::optional<double> OpeningDistanceOnSegment(const Todcinek& e, MapPoint p);

} // namespace quib
