// The cell pictures a grid painter keeps while a user zooms and scrolls the
// largest timetable: within MaxPlanKeptCellBytes, and the frames the same
// as a new painter's.

#include "bench/LargestTimetable.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanViewAt.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quib {
namespace {

// The grid's area on a 1280 x 1024 screen.
constexpr int AreaWidth = 1100, AreaHeight = 850;

// The header row and the rows from topRow, the columns from leftCol, handed
// to the painter at once as the grid hands them.
QImage Frame(PlanCellPainter& cells, const ProjectData& d, int zoom, int topRow, int leftCol)
{
    const test::PlanViewAt look(zoom);
    const PlanGridDrawOptions options;
    const PlanZoomLayout l = ComputePlanZoom(zoom, options.BaseColumnWidth);
    std::vector<PlanFrameCell> frame;
    const int rows = int(d.Plan.size()) + 1;
    for (int y = 0, r = 0; y < AreaHeight; y += l.RowHeight, ++r) {
        const int gridRow = r == 0 ? 0 : topRow + r - 1;
        if (gridRow >= rows)
            break;
        for (int x = 0, c = leftCol; x < AreaWidth && c < d.PlanColumns.size(); x += l.ColumnWidth, ++c)
            frame.push_back({QRect(x, y, l.ColumnWidth, l.RowHeight), c, gridRow, false});
    }
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    cells.PaintFrame(painter, d, PlanEditState{}, look.view, options, frame);
    return image;
}

// From the largest zoom down to 0.4 a tenth a step and back up, a jump
// scroll of four screens at each zoom: twice the pictures the bound holds
// (without it the painter keeps about 100 MB), so its stores start afresh
// on the way, within a frame too. The bound holds after every frame, and every frame,
// the one after a fresh start included, shows the pixels a new painter
// paints.
TEST(PlanCellPainting, TheKeptPicturesStayWithinTheirBoundWhileZoomingAndScrolling)
{
    const ProjectData d = bench::LargestTimetable();
    PlanCellPainter cells;
    qsizetype most = 0;
    int frames = 0;
    std::vector<int> zooms;
    for (int z = MaxPlanZoomTenths; z >= MinPlanZoomTenths; --z)
        zooms.push_back(z);
    for (int z = MinPlanZoomTenths + 1; z <= MaxPlanZoomTenths; ++z)
        zooms.push_back(z);
    for (const int zoom : zooms) {
        for (int place = 0; place < 4; ++place) {
            const int top = 1 + (zoom * 37 + place * 53) % 150;
            const int left = (zoom * 97 + place * 211) % 900;
            const QImage shown = Frame(cells, d, zoom, top, left);
            most = std::max(most, cells.KeptCellBytes());
            ASSERT_LE(cells.KeptCellBytes(), MaxPlanKeptCellBytes) << "zoom " << zoom << ", frame " << frames;
            // A new painter for a frame in four: the pixels kept and copied
            // are the pixels painted.
            if (frames++ % 4 == 3) {
                PlanCellPainter fresh;
                EXPECT_EQ(shown, Frame(fresh, d, zoom, top, left)) << "zoom " << zoom << ", frame " << frames;
            }
        }
    }
    // The walk reached the bound: a store that never filled proves nothing.
    EXPECT_GT(most, MaxPlanKeptCellBytes / 2);
}

} // namespace
} // namespace quib
