#pragma once
// The part of a line segment inside a rectangle, so that coordinates far off
// a picture or a sheet never reach the painter.

#include <optional>

namespace quib {

struct ClipArea {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where the part inside runs along the segment: 0 is its first end, 1 its
// second.
struct ClipSpan {
    double From = 0, To = 1;
};

// The part of the segment (x1, y1)-(x2, y2) inside the area, edges included
// (Liang-Barsky); nothing when no point of it lies inside. A segment of no
// length is its one point.
std::optional<ClipSpan> ClipLine(double x1, double y1, double x2, double y2, const ClipArea& area);

} // namespace quib
