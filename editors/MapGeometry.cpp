/*
 * Computes the plane geometry on which drawing, picking and placing of plan elements rest. Hit
 * tests and opening placement share one scheme: IsSteepSegment picks the axis along which a
 * segment is followed, and the other coordinate is found by interpolation. That choice also keeps
 * the divisor from being zero, provided segments of length 0 are sorted out first. Results that
 * name an element are 1-based positions in the plan's list, so reordering the list makes earlier
 * results stale.
 */
#include "editors/MapGeometry.h"

#include <cmath>
#include <limits>

namespace quib {

namespace {

constexpr double SteepLimit = 0.78539816; // a quarter turn's half, as the hit test rounds it

bool IsOpening(const Todcinek& e)
{
    return e.Kind == MapDoor || e.Kind == MapWindow;
}

bool Within(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

// Works from the floor, so negative halves need no case of their own: -2.5 has floor -3 and
// fraction 0.5, -3 is odd, and the result is -2. Infinities and NaN come back unchanged.
double RoundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double fraction = v - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

qint32 SaturateToInt32(qint64 v)
{
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

// The limits are compared as doubles before the cast, since casting a value outside the range is
// undefined in C++. Infinities end at the limits and NaN gives 0.
qint32 RoundToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

MapPoint SnapToGrid(MapPoint p, int gridStep)
{
    if (gridStep <= 0)
        return p;
    // C++ division truncates towards zero, as the grid wants; the product
    // never leaves the range of the coordinate it came from.
    return {qint32(p.X / gridStep * gridStep), qint32(p.Y / gridStep * gridStep)};
}

// Both ends of every element count, not only those of walls. As distance 0 is raised to 1 and the
// comparison is strict, an earlier end one unit away beats a later exact one: for p (10, 10), the
// ends (11, 10) and then (10, 10) give (11, 10).
MapPoint SnapToWallEnd(const Tmapa& plan, MapPoint p)
{
    MapPoint best = p;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](qint32 x, qint32 y) {
        const double dx = double(qint64(x) - p.X);
        const double dy = double(qint64(y) - p.Y);
        double distance = std::sqrt(dx * dx + dy * dy);
        if (distance == 0)
            distance = 1;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {x, y};
        }
    };
    for (const Todcinek& e : plan.Elements) {
        consider(e.X1, e.Y1);
        consider(e.X2, e.Y2);
    }
    return best;
}

// The distance is not held to the segment, so a d above the length gives a point past the second
// end. From (0, 0) to (30, 40) the length is 50, and d = 10 gives (6, 8).
std::optional<QPointF> PointAlongSegment(double x1, double y1, double x2, double y2, double d)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return std::nullopt;
    return QPointF(x1 + dx * d / length, y1 + dy * d / length);
}

double SegmentLength(const Todcinek& e)
{
    return std::hypot(double(e.X2) - double(e.X1), double(e.Y2) - double(e.Y1));
}

bool IsZeroLength(const Todcinek& e)
{
    return e.X1 == e.X2 && e.Y1 == e.Y2;
}

// The horizontal case is answered first because it would divide by zero. An exact diagonal counts
// as flat: atan(1) is 0.78539816339..., just above SteepLimit. A vertical segment gives atan(0) =
// 0 and is steep.
bool IsSteepSegment(double x1, double y1, double x2, double y2)
{
    if (y1 == y2)
        return false; // the angle counts as 1.6
    return std::atan(std::fabs(x1 - x2) / std::fabs(y1 - y2)) < SteepLimit;
}

// The point must lie between the ends along the main axis, with no tolerance there;
// MapHitTolerance applies only across it, measured straight up or sideways. For (0, 0)-(100, 20)
// and p (50, 14), the line's y at x = 50 is 10, and a difference of 4 is a hit.
int HitTestMapElement(const Tmapa& plan, MapPoint p, bool openings)
{
    const double px = p.X;
    const double py = p.Y;
    for (qsizetype i = 0; i < plan.Elements.size(); ++i) {
        const Todcinek& e = plan.Elements[i];
        double x1 = e.X1, y1 = e.Y1, x2 = e.X2, y2 = e.Y2;
        if (openings && IsOpening(e)) {
            const auto from = PointAlongSegment(x1, y1, x2, y2, e.OpeningFrom);
            const auto to = PointAlongSegment(x1, y1, x2, y2, e.OpeningTo);
            if (!from || !to)
                continue;
            x1 = RoundHalfEven(from->x());
            y1 = RoundHalfEven(from->y());
            x2 = RoundHalfEven(to->x());
            y2 = RoundHalfEven(to->y());
        }
        // This also catches an opening whose rounded ends coincide, and it protects the divisions
        // below: a steep segment has differing y values, a flat one that is no dot has differing x
        // values.
        if (x1 == x2 && y1 == y2)
            continue; // a dot has no direction to measure along
        if (IsSteepSegment(x1, y1, x2, y2)) {
            if (!Within(py, y1, y2))
                continue;
            const double x = RoundHalfEven(x1 + (py - y1) * (x2 - x1) / (y2 - y1));
            if (std::fabs(px - x) <= MapHitTolerance)
                return int(i + 1);
        } else {
            if (!Within(px, x1, x2))
                continue;
            const double y = RoundHalfEven(y1 + (px - x1) * (y2 - y1) / (x2 - x1));
            if (std::fabs(py - y) <= MapHitTolerance)
                return int(i + 1);
        }
    }
    return 0;
}

int HitTestMapElement(Tmapa& plan, MapPoint p, bool select, bool openings)
{
    const int hit = HitTestMapElement(std::as_const(plan), p, openings);
    if (hit && select) {
        Todcinek& e = plan.Elements[hit - 1];
        e.End1Selected = 1;
        e.End2Selected = 1;
    }
    return hit;
}

// Equal kinds may change their relative order, since a swap carries the displaced element to a far
// place: kinds 1a, 1b, 2 become 2, 1b, 1a.
void SortMapElementsByKind(Tmapa& plan)
{
    QList<Todcinek>& list = plan.Elements;
    for (qsizetype i = 0; i < list.size(); ++i) {
        qsizetype best = i;
        for (qsizetype j = i + 1; j < list.size(); ++j)
            if (list[j].Kind > list[best].Kind)
                best = j;
        if (best != i)
            list.swapItemsAt(i, best);
    }
}

std::optional<double> OpeningDistanceOnSegment(const Todcinek& e, MapPoint p)
{
    if (IsZeroLength(e))
        return std::nullopt;
    const double x1 = e.X1, y1 = e.Y1, x2 = e.X2, y2 = e.Y2;
    double x = 0;
    double y = 0;
    if (IsSteepSegment(x1, y1, x2, y2)) {
        y = p.Y;
        x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    } else {
        x = p.X;
        y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    }
    double distance = std::hypot(x - x1, y - y1);
    const double length = SegmentLength(e);
    // On a segment of length 40 a cursor 30 units from end 1 would need 45, so the opening starts
    // at 25 instead.
    if (distance + OpeningWidth > length)
        distance = length - OpeningWidth;
    return distance;
}

} // namespace quib
