// Painting the timetable grid over the largest timetable the data model
// allows: 20 cohorts of 50 entries (40 classes and 10 elective groups each)
// = 1000 columns, 30 lesson hours = 210 rows, nine cells in ten holding a
// lesson. One frame paints the visible area of a 1280 x 1024 screen's grid
// (the column headers with their column error sums included) into an image,
// the way the grid widget paints only the cells it shows.
// Goal: under 16 ms a frame at zoom 1.0 and at zoom 0.4.

#include "LargestTimetable.h"
#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanGridView.h"
#include "timetable/PlanModel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace quib {
namespace {

using bench::LargestTimetable;

const ProjectData& Data()
{
    static const ProjectData d = LargestTimetable();
    return d;
}

// The grid's area on a 1280 x 1024 screen, less the page's frame, toolbar
// and left panel.
constexpr int AreaWidth = 1100;
constexpr int AreaHeight = 850;

// One frame: the header row and the visible rows from topRow, the visible
// columns from leftCol.
void PaintFrame(QImage& image, const ProjectData& d, const PlanEditState& edit, const PlanViewOptions& options,
                int topRow, int leftCol)
{
    const PlanZoomLayout l = ComputePlanZoom(options.ZoomTenths, options.BaseColumnWidth);
    PlanCellPainter cells;
    QPainter painter(&image);
    const int columns = int(d.PlanColumns.size());
    const int rows = int(d.Plan.size()) + 1;
    for (int y = 0, r = 0; y < AreaHeight && r < rows; y += l.RowHeight) {
        const int gridRow = r == 0 ? 0 : topRow + r - 1;
        ++r;
        if (gridRow >= rows)
            break;
        for (int x = 0, c = leftCol; x < AreaWidth && c < columns; x += l.ColumnWidth, ++c) {
            const CellPaint paint = BuildCellPaint(d, edit, options, c, gridRow, false, l.RowHeight);
            cells.Paint(painter, QRect(x, y, l.ColumnWidth, l.RowHeight), paint);
        }
    }
}

void BM_PaintVisibleArea(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    PlanViewOptions options;
    options.ZoomTenths = int(state.range(0));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    // Scrolled into the middle of the plan: class columns of cohort 10.
    for (auto _ : state) {
        PaintFrame(image, d, edit, options, 100, 400);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintVisibleArea)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// The elective columns at the end: the silver texts and member tests.
void BM_PaintVisibleArea_Electives(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    PlanViewOptions options;
    options.ZoomTenths = int(state.range(0));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintFrame(image, d, edit, options, 1, d.ClassColumnCount);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintVisibleArea_Electives)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    // Text needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
