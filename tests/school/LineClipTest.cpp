/*
 * Runs ClipLine over a table of lines against one area and compares the part found inside. The
 * result gives the start and end of that part as fractions of the way from the first point to the
 * second, or nothing when the line misses the area; points on an edge count as inside.
 */
#include "school/LineClip.h"

#include <gtest/gtest.h>

#include <optional>

namespace quib {
namespace {

struct ClipCase {
    const char* name;
    double x1, y1, x2, y2;
    std::optional<ClipSpan> expected;
};

TEST(LineClip, ThePartInsideTheArea)
{
    // Taller than wide, so that an edge of one axis read for the other shows.
    const ClipArea area{0, 0, 10, 20};
    // "Crossing both sides" runs from x = -10 to 20: it enters at 10/30 and leaves at 20/30. The
    // line past a corner reaches x = 0 at 2/3 but has left y = 0 at 1/3, so nothing remains.
    const ClipCase cases[] = {
        {"wholly inside", 1, 1, 9, 19, ClipSpan{0, 1}},
        {"wholly left", -5, 1, -1, 19, std::nullopt},
        {"wholly right", 11, 1, 15, 19, std::nullopt},
        {"wholly above", 1, -5, 9, -1, std::nullopt},
        {"wholly below", 1, 21, 9, 25, std::nullopt},
        {"outside past a corner, beyond no single edge", -2, 1, 1, -2, std::nullopt},
        {"crossing the left edge", -5, 10, 5, 10, ClipSpan{0.5, 1}},
        {"crossing the right edge", 5, 10, 15, 10, ClipSpan{0, 0.5}},
        {"crossing the top edge", 5, -10, 5, 10, ClipSpan{0.5, 1}},
        {"crossing the bottom edge", 5, 10, 5, 30, ClipSpan{0, 0.5}},
        {"crossing the left edge backwards", 5, 10, -5, 10, ClipSpan{0, 0.5}},
        {"crossing both sides", -10, 10, 20, 10, ClipSpan{1.0 / 3, 2.0 / 3}},
        {"crossing top and bottom", 5, -20, 5, 40, ClipSpan{1.0 / 3, 2.0 / 3}},
        {"touching the top-left corner", -1, 1, 1, -1, ClipSpan{0.5, 0.5}},
        {"touching the bottom-right corner", 9, 21, 11, 19, ClipSpan{0.5, 0.5}},
        {"along the left edge", 0, 5, 0, 15, ClipSpan{0, 1}},
        {"just beyond the left edge, along it", -1e-9, 5, -1e-9, 15, std::nullopt},
        {"ending on the right edge", 5, 10, 10, 10, ClipSpan{0, 1}},
        {"zero length inside", 3, 4, 3, 4, ClipSpan{0, 1}},
        {"zero length on a corner", 10, 20, 10, 20, ClipSpan{0, 1}},
        {"zero length outside", -3, 4, -3, 4, std::nullopt},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ClipSpan> span = ClipLine(c.x1, c.y1, c.x2, c.y2, area);
        // Stops at a presence mismatch, since the fields of an empty optional must not be read.
        ASSERT_EQ(span.has_value(), c.expected.has_value());
        if (span) {
            // Thirds are not exact in binary, so a few units in the last place are allowed.
            EXPECT_DOUBLE_EQ(span->From, c.expected->From);
            EXPECT_DOUBLE_EQ(span->To, c.expected->To);
        }
    }
}

} // namespace
} // namespace quib
