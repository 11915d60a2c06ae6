// Painting the timetable grid over the largest timetable the data model
// allows: 20 cohorts of 50 entries (40 classes and 10 elective groups each)
// = 1000 columns, 30 lesson hours = 210 rows, nine cells in ten holding a
// lesson. One frame paints the visible area of a 1280 x 1024 screen's grid
// (the column headers with their column error sums included) into an image
// as the grid widget of the timetable page paints it: the cells it shows,
// handed at once to the page's one cell painter, whose band painters make
// the frame's bands side by side on the threads of the side-by-side pool.
// Goals, at zoom 1.0 and at zoom 0.4, each frame under 16 ms, in the
// two-core run of scripts/bench.sh too:
// - warm: the same frame again (BM_PaintVisibleArea, and with the elective
//   columns in view, BM_PaintVisibleArea_Electives);
// - cold: the first frame, with no cell picture and no fitted text kept
//   (BM_PaintColdFrame); beside it, the same cold frames with Qt's measure
//   in place of the grid's own (BM_PaintColdFrame_QtText,
//   BM_PaintColdFrame_VariedNames_QtText), the reference that says where
//   the grid needs a measure of its own;
// - a jump scroll: every frame at a place not shown before
//   (BM_PaintJumpScroll), and the worst frame of a scroll cell by cell
//   across the plan (BM_PaintScroll, worst_frame_ms);
// - a zoom step: the frame after each click on "-" between 1.0 and 0.4,
//   cold and back to a zoom seen, the painting alone (BM_PaintZoom) and
//   the whole way of a mouse click through the timetable page in a window
//   on an X server, until the frame is on the screen (BM_ZoomClickFrame);
// - the first frame in a new process of this program, Qt's font start and
//   glyph caches included (BM_FirstFrameInNewProcess, goal 100 ms; the
//   second argument 1 for the school with varied names).

#include "LargestTimetable.h"
#include "platform/ui/StringGrid.h"
#include "platform/SideBySide.h"
#include "project/ProjectFile.h"
#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanView.h"
#include "timetable/ui/TimetablePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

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

// What a frame is painted with: the shared view at a zoom (its data set of
// its own) and the grid's drawing options.
struct FrameLook {
    explicit FrameLook(int tenths) { view.SetZoomTenths(tenths); }
    ProjectData viewData;
    PlanView view{viewData};
    PlanGridDrawOptions options;
};

// One frame: the header row and the visible rows from topRow, the visible
// columns from leftCol, handed to the painter at once as the grid widget
// of the timetable page hands them.
void PaintFrame(QImage& image, PlanCellPainter& cells, const ProjectData& d, const PlanEditState& edit,
                const FrameLook& look, int topRow, int leftCol)
{
    const PlanZoomLayout l = ComputePlanZoom(look.view.ZoomTenths(), look.options.BaseColumnWidth);
    QPainter painter(&image);
    const int columns = int(d.PlanColumns.size());
    const int rows = int(d.Plan.size()) + 1;
    std::vector<PlanFrameCell> frame;
    for (int y = 0, r = 0; y < AreaHeight && r < rows; y += l.RowHeight) {
        const int gridRow = r == 0 ? 0 : topRow + r - 1;
        ++r;
        if (gridRow >= rows)
            break;
        for (int x = 0, c = leftCol; x < AreaWidth && c < columns; x += l.ColumnWidth, ++c)
            frame.push_back({QRect(x, y, l.ColumnWidth, l.RowHeight), c, gridRow, false});
    }
    benchmark::DoNotOptimize(cells.PaintFrame(painter, d, edit, look.view, look.options, frame));
}

// The columns and rows a frame shows at a zoom.
int VisibleColumns(const FrameLook& o)
{
    return AreaWidth / ComputePlanZoom(o.view.ZoomTenths(), o.options.BaseColumnWidth).ColumnWidth + 1;
}
int VisibleRows(const FrameLook& o)
{
    return AreaHeight / ComputePlanZoom(o.view.ZoomTenths(), o.options.BaseColumnWidth).RowHeight;
}

// The same frame again and again, scrolled to (topRow, leftCol).
void PaintWarmFrames(benchmark::State& state, int topRow, int leftCol)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const FrameLook options(int(state.range(0)));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    PlanCellPainter cells;
    PaintFrame(image, cells, d, edit, options, topRow, leftCol);
    for (auto _ : state) {
        PaintFrame(image, cells, d, edit, options, topRow, leftCol);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Scrolled into the middle of the plan: class columns of cohort 10.
void BM_PaintVisibleArea(benchmark::State& state) { PaintWarmFrames(state, 100, 400); }
BENCHMARK(BM_PaintVisibleArea)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// The elective columns at the end: the silver texts and member tests.
void BM_PaintVisibleArea_Electives(benchmark::State& state) { PaintWarmFrames(state, 1, Data().ClassColumnCount); }
BENCHMARK(BM_PaintVisibleArea_Electives)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// The first frame of the page: nothing kept from any frame before.
void PaintColdFrames(benchmark::State& state, const ProjectData& d, CellTextShaping shaping = {})
{
    PlanEditState edit;
    const FrameLook options(int(state.range(0)));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PlanCellPainter cells(shaping);
        PaintFrame(image, cells, d, edit, options, 100, 400);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintColdFrame(benchmark::State& state) { PaintColdFrames(state, Data()); }
BENCHMARK(BM_PaintColdFrame)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// The same first frame over a school whose subjects and rooms are named as
// a school names them: the subjects' first letters differ, and the rooms'
// symbols are of many widths, so that at a small zoom few cells look alike
// ("M... sg", "F... A12") and most are painted, not copied. The goal is the
// cold frame's: under 16 ms at zoom 1.0 and at zoom 0.4.
const ProjectData& VariedNames()
{
    static const ProjectData d = [] {
        ProjectData v = LargestTimetable();
        const char* const subjects[] = {"Matematyka", "Język polski", "Fizyka", "Chemia", "Biologia",
                                        "Geografia", "Historia", "WOS", "Informatyka", "Wychowanie fizyczne",
                                        "Religia", "Plastyka", "Muzyka", "Technika", "Język angielski",
                                        "Język niemiecki", "EDB", "Godz. wych.", "Przyroda", "Filozofia"};
        for (int s = 0; s < v.Subjects.size(); ++s)
            v.Subjects[s].ShortName
                = QString::fromUtf8(subjects[s % 20]) + (s >= 20 ? QStringLiteral(" r") : QString());
        const char* const rooms[] = {"sg", "A", "Aula", "B2", "lab", "s.", "W-1", "Ż"};
        for (int r = 0; r < v.Rooms.size(); ++r)
            v.Rooms[r].Symbol
                = r % 3 == 0 ? QString::number(r) : QString::fromUtf8(rooms[r % 8]) + QString::number(r % 37);
        return v;
    }();
    return d;
}

void BM_PaintColdFrame_VariedNames(benchmark::State& state) { PaintColdFrames(state, VariedNames()); }
BENCHMARK(BM_PaintColdFrame_VariedNames)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// The same two cold frames with Qt's measure in place of the grid's own,
// which puts each text together from its characters and kerned pairs, each
// shaped once: the second argument 1, every width the fitting compares
// asked of QFontMetricsF for the whole text; the third 1, every text drawn
// laid out whole by QTextLayout (kept once laid out). The pixels are the
// same; these weigh what the grid's own measure buys in each of the two.
CellTextShaping QtShaping(const benchmark::State& state)
{
    return CellTextShaping{state.range(1) != 0, state.range(2) != 0};
}

void QtShapingArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"zoom", "qt_measures", "qt_lays_out"});
    for (const int zoom : {10, 4})
        for (const auto& [measures, laysOut] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
            b->Args({zoom, measures, laysOut});
}

void BM_PaintColdFrame_QtText(benchmark::State& state) { PaintColdFrames(state, Data(), QtShaping(state)); }
BENCHMARK(BM_PaintColdFrame_QtText)->Apply(QtShapingArgs)->Unit(benchmark::kMillisecond);

void BM_PaintColdFrame_VariedNames_QtText(benchmark::State& state)
{
    PaintColdFrames(state, VariedNames(), QtShaping(state));
}
BENCHMARK(BM_PaintColdFrame_VariedNames_QtText)->Apply(QtShapingArgs)->Unit(benchmark::kMillisecond);

// A jump scroll: each frame a screenful further on (wrapping round the
// plan), so its cells were not painted before, as after a drag of the
// scroll bar's thumb.
void BM_PaintJumpScroll(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const FrameLook options(int(state.range(0)));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    PlanCellPainter cells;
    const int columns = VisibleColumns(options);
    const int rows = VisibleRows(options);
    const int lastLeft = int(d.PlanColumns.size()) - columns;
    const int lastTop = int(d.Plan.size()) - rows + 1;
    int step = 0;
    for (auto _ : state) {
        ++step;
        const int left = (step * columns) % std::max(1, lastLeft);
        const int top = 1 + (step * 7) % std::max(1, lastTop);
        PaintFrame(image, cells, d, edit, options, top, left);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintJumpScroll)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond);

// Scrolling cell by cell: from the start of the plan, one column to the
// right a frame across 300 columns, then one row down a frame; the worst
// frame after the first is what the user feels.
void BM_PaintScroll(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const FrameLook options(int(state.range(0)));
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        PlanCellPainter cells;
        // The first frame is the cold one (BM_PaintColdFrame).
        PaintFrame(image, cells, d, edit, options, 1, 0);
        auto frame = [&](int top, int left) {
            const Clock::time_point start = Clock::now();
            PaintFrame(image, cells, d, edit, options, top, left);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        };
        for (int left = 1; left < 300; ++left)
            frame(1, left);
        for (int top = 1; top + VisibleRows(options) <= d.Plan.size() + 1; ++top)
            frame(top, 299);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintScroll)->Arg(10)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The frame after a click on the zoom's "-" or "+": the painter has painted
// the plan at other zooms before, from 1.0 down to 0.4 a tenth a click, and
// now paints the same place at zoom `tenths`. Second argument 0: a zoom not
// seen before (cold: 1.0 down to tenths + 1 painted first); 1: back to a
// zoom seen before (1.0 down to 0.4 painted first, then back up). Goal:
// every step under 16 ms, in the two-core run too. kept_cell_MB: the cell
// pictures the painter keeps after the zooms and a jump scroll at each,
// bounded by MaxPlanKeptCellBytes (bound_MB).
void BM_PaintZoom(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const int tenths = int(state.range(0));
    const bool seen = state.range(1) != 0;
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    double kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PlanCellPainter cells;
            const int lowest = seen ? 4 : tenths + 1;
            for (int z = 10; z >= lowest; --z) {
                const FrameLook look(z);
                PaintFrame(image, cells, d, edit, look, 100, 400);
                // A look elsewhere at each zoom, as a user scrolls.
                PaintFrame(image, cells, d, edit, look, 1 + (z * 37) % 150, (z * 97) % 800);
            }
            const FrameLook look(tenths);
            state.ResumeTiming();
            PaintFrame(image, cells, d, edit, look, 100, 400);
            benchmark::DoNotOptimize(image.constBits());
            state.PauseTiming();
            kept = std::max(kept, double(cells.KeptCellBytes()) / (1024.0 * 1024.0));
        }
        state.ResumeTiming();
    }
    state.counters["kept_cell_MB"] = kept;
    state.counters["bound_MB"] = double(MaxPlanKeptCellBytes) / (1024.0 * 1024.0);
    state.counters["goal_ms"] = 16;
}
void ZoomSteps(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"zoom", "seen"});
    for (int z = 9; z >= 4; --z)
        b->Args({z, 0});
    for (int z = 5; z <= 10; ++z)
        b->Args({z, 1});
}
BENCHMARK(BM_PaintZoom)->Apply(ZoomSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same steps as a user takes them: the timetable page itself in a
// 1280 x 1024 window on an X server (xcb, under Xvfb in scripts/bench.sh),
// over the largest timetable saved and opened again as the program opens
// it, a click of the mouse on its "-" (or "+" back to a zoom seen) sent
// through the server to the window as a mouse's button reaches it, timed
// from the button let go to the frame shown: the way of the click through
// the server and Qt, the zoom handler, the relayout of the grid and its left
// panel (column widths, row heights, scroll range), every widget Qt repaints
// for it, the frame's way to the server and the server drawing it (the
// clock stops when the server answers after the last frame painted for the
// click). The page is made anew for each run, so a zoom not seen is cold;
// the clicks before the timed one each paint their frame and a look
// elsewhere, as a user scrolls. Third argument: the milliseconds the
// program idles before the timed click, as between a user's clicks (0: the
// click at once). Goal: every step under 16 ms, in the two-core run too
// (the program and the X server on the same two CPUs). page_ms: from the
// button let go to the start of the grid's cells (the way of the click, the
// handler, the relayout, the left panel, the grid's frame); the rest is the
// cells, the scroll bars and the frame's way to the screen. Without an X
// display (the offscreen platform) the step is not measured.
const ProjectData& Opened()
{
    static const ProjectData d = [] {
        ProjectData saved = Data();
        ProjectData loaded;
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.fpl"));
        if (!SaveProject(saved, path) || !LoadProject(loaded, path, QString()))
            std::abort();
        return loaded;
    }();
    return d;
}

// The X server the program's windows are on: a connection of its own for
// the mouse, as a mouse's events come from outside the program, and the
// program's connection for the answer that says the frame is drawn.
class XServer {
public:
    XServer()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            return;
        program_ = x11->connection();
        mouse_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mouse_) != 0) {
            xcb_disconnect(mouse_);
            mouse_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(mouse_)).data->root;
    }
    ~XServer()
    {
        if (mouse_ != nullptr)
            xcb_disconnect(mouse_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool Available() const { return mouse_ != nullptr; }
    // The mouse's left button pressed (or let go) over the middle of
    // `widget`, sent to its window.
    void Button(const QWidget* widget, bool press) const
    {
        const QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, widget->rect().center());
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        xcb_button_press_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        e.detail = 1;
        e.time = XCB_CURRENT_TIME;
        e.root = root_;
        e.event = xcb_window_t(window->winId());
        e.root_x = int16_t(global.x());
        e.root_y = int16_t(global.y());
        e.event_x = int16_t(at.x());
        e.event_y = int16_t(at.y());
        e.state = press ? 0 : XCB_BUTTON_MASK_1;
        e.same_screen = 1;
        // No event mask: the event goes to the program that made the window.
        xcb_send_event(mouse_, 0, e.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(mouse_);
    }
    // Returns when the server has done all the program sent it before.
    void Answered() const { std::free(xcb_get_input_focus_reply(program_, xcb_get_input_focus(program_), nullptr)); }

private:
    xcb_connection_t* program_ = nullptr;
    xcb_connection_t* mouse_ = nullptr;
    xcb_window_t root_ = 0;
};

// What Qt paints: every widget's paint events, and among them when the
// grid's cells start to be painted.
class Painted : public QObject {
public:
    Painted(const QElapsedTimer& clock, const QWidget* cells) : clock_(clock), cells_(cells) {}
    int Widgets = 0;
    int Cells = 0;
    qint64 CellsNs = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++Widgets;
            if (o == cells_) {
                ++Cells;
                CellsNs = clock_.nsecsElapsed();
            }
        }
        return false;
    }

private:
    const QElapsedTimer& clock_;
    const QWidget* cells_;
};

struct ZoomPage {
    explicit ZoomPage(const XServer& server) : server(server), data(Opened())
    {
        window.setGeometry(0, 0, 1280, 1024);
        page = std::make_unique<TimetablePage>(data, edit, &window);
        page->setGeometry(window.rect());
        window.show();
        page->PageShown();
        painted = std::make_unique<Painted>(clock, page->StringGrid2->viewport());
        QCoreApplication::instance()->installEventFilter(painted.get());
        Settle();
        ScrollTo(100, 400);
    }
    ~ZoomPage() { QCoreApplication::instance()->removeEventFilter(painted.get()); }
    ZoomPage(const ZoomPage&) = delete;
    ZoomPage& operator=(const ZoomPage&) = delete;
    // Everything Qt has to do, the posted repaints included.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void ScrollTo(int top, int left)
    {
        page->StringGrid2->SetTopRow(top);
        page->StringGrid2->SetLeftCol(left);
        Settle();
    }
    // Qt's events handled once (`wait`: asleep until there are some, as the
    // program waits for the user, not taking a CPU from the server and Qt's
    // threads); where it painted, it has sent the frame to the server by
    // then, and the frame is shown when the server answers.
    void Pass(bool wait)
    {
        const int before = painted->Widgets;
        QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        if (painted->Widgets != before) {
            server.Answered();
            shownNs = clock.nsecsElapsed();
        }
    }
    struct Timed {
        double Ms = 0;
        double PageMs = 0;
        bool Shown = false;
    };
    // A click and the frame after it: the button pressed, and once it shows
    // it is down, let go; timed from the button let go until the frame with
    // the grid's new cells, and whatever Qt paints with it, is on the screen.
    Timed Click(QAbstractButton* button)
    {
        // Wakes the waits should the server not deliver.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        giveUp.start(2000);
        clock.start();
        server.Button(button, true);
        while (!button->isDown() && giveUp.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Settle();
        const int before = painted->Cells;
        giveUp.start(2000);
        clock.start();
        shownNs = -1;
        server.Button(button, false);
        while (painted->Cells == before && giveUp.isActive())
            Pass(true);
        for (int i = 0; i < 3; ++i)
            Pass(false);
        return {double(shownNs) / 1e6, double(painted->CellsNs) / 1e6, painted->Cells != before && shownNs >= 0};
    }
    const XServer& server;
    QElapsedTimer clock;
    ProjectData data;
    PlanEditState edit;
    QWidget window;
    std::unique_ptr<TimetablePage> page;
    std::unique_ptr<Painted> painted;
    qint64 shownNs = -1;
};

void BM_ZoomClickFrame(benchmark::State& state)
{
    const int tenths = int(state.range(0));
    const bool seen = state.range(1) != 0;
    const int idleMs = int(state.range(2));
    const XServer server;
    if (!server.Available()) {
        state.SkipWithError("no X display: the step is measured on xcb (scripts/bench.sh runs it under Xvfb)");
        return;
    }
    double worst = 0, page = 0;
    for (auto _ : state) {
        ZoomPage p(server);
        QAbstractButton* out = p.page->SpeedButton27;
        QAbstractButton* in = p.page->SpeedButton26;
        // Down a tenth a click, to the zoom before `tenths` (cold) or to
        // 0.4 and back up to the zoom before it (seen).
        for (int z = 9; z >= (seen ? 4 : tenths + 1); --z) {
            p.Click(out);
            p.ScrollTo(1 + (z * 37) % 150, (z * 97) % 800);
            p.ScrollTo(100, 400);
        }
        for (int z = 5; seen && z < tenths; ++z)
            p.Click(in);
        QThread::msleep(idleMs);
        const ZoomPage::Timed t = p.Click(seen ? in : out);
        if (!t.Shown || p.page->ZoomTenths() != tenths) {
            state.SkipWithError("the clicks reached another zoom, or no frame was shown");
            break;
        }
        worst = std::max(worst, t.Ms);
        page = std::max(page, t.PageMs);
        state.SetIterationTime(t.Ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
    state.counters["page_ms"] = page;
    state.counters["goal_ms"] = 16;
}
void ZoomClickSteps(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"zoom", "seen", "idle_ms"});
    for (const int idle : {0, 500}) {
        for (int z = 9; z >= 4; --z)
            b->Args({z, 0, idle});
        for (int z = 5; z <= 10; ++z)
            b->Args({z, 1, idle});
    }
}
BENCHMARK(BM_ZoomClickFrame)->Apply(ZoomClickSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Child mode: the first frame this process paints, at zoom `tenths`; the
// milliseconds it took on stdout.
int FirstFrameChild(int tenths, bool varied)
{
    const ProjectData& d = varied ? VariedNames() : Data();
    PlanEditState edit;
    const FrameLook options(tenths);
    QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    PlanCellPainter cells;
    PaintFrame(image, cells, d, edit, options, 100, 400);
    std::printf("%f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

void BM_FirstFrameInNewProcess(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-frame"), QString::number(state.range(0)), QString::number(state.range(1))});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the painting child failed");
            break;
        }
        state.SetIterationTime(child.readAllStandardOutput().trimmed().toDouble() / 1000.0);
    }
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_FirstFrameInNewProcess)
    ->Args({10, 0})
    ->Args({4, 0})
    ->Args({10, 1})
    ->Args({4, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    // Text needs a GUI application; the zoom clicks a window on the X
    // display DISPLAY names (xcb), or with none on the offscreen platform,
    // unless QT_QPA_PLATFORM names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    // Side-by-side work as the program runs it.
    const quib::InstalledSideBySidePool sideBySide;
    if (argc > 3 && std::strcmp(argv[1], "--first-frame") == 0)
        return quib::FirstFrameChild(std::atoi(argv[2]), std::atoi(argv[3]) != 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
