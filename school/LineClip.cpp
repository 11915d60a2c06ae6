/*
 * Narrows the span 0..1 edge by edge and gives up once it is empty.
 */
#include "school/LineClip.h"

#include <algorithm>

namespace quib {

std::optional<ClipSpan> ClipLine(double x1, double y1, double x2, double y2, const ClipArea& area)
{
    ClipSpan span{0, 1};
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - area.Left, area.Right - x1, y1 - area.Top, area.Bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt; // parallel to this edge, beyond it
            continue;
        }
        // Negative p enters across the edge, positive p leaves. From x -10 to 10 with Left 0, p is
        // -20 and q is -10, so From becomes 0.5.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            span.From = std::max(span.From, t);
        else
            span.To = std::min(span.To, t);
        if (span.From > span.To)
            return std::nullopt;
    }
    return span;
}

} // namespace quib
