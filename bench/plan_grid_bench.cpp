// Painting the timetable grid over the largest timetable the data model
// allows: 20 cohorts of 50 entries (40 classes and 10 elective groups each)
// = 1000 columns, 30 lesson hours = 210 rows, nine cells in ten holding a
// lesson. One frame paints the visible area of a 1280 x 1024 screen's grid
// (the column headers with their column error sums included) into an image,
// the way the grid widget paints only the cells it shows.
// Goal: under 16 ms a frame at zoom 1.0 and at zoom 0.4.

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

constexpr int ClassesPerCohort = 40;
constexpr int ElectivesPerCohort = MaxClassesPerCohort - ClassesPerCohort;

ProjectData LargestTimetable()
{
    ProjectData d;
    std::mt19937 random(2002);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };

    for (int s = 0; s < 40; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QStringLiteral("Przedmiot %1").arg(s);
        d.Subjects.append(subject);
    }
    for (int t = 0; t < MaxTeachers; ++t) {
        Tnauczyciel teacher;
        teacher.Surname = QStringLiteral("Nauczyciel %1").arg(t);
        teacher.QualificationCount = 8;
        for (int q = 1; q < 8; ++q)
            teacher.Qualifications[q] = (t + q * 5) % 40;
        for (int day = 1; day <= 8; ++day) {
            teacher.StartTime[day] = TimeOfDayValue(7, 30);
            teacher.EndTime[day] = TimeOfDayValue(16 + t % 4, 0);
        }
        d.Teachers.append(teacher);
    }
    for (int r = 0; r < 300; ++r) {
        Tsala room;
        room.Available = r % 17 != 0;
        room.PreparedFor = r % 5 == 0 ? r % 40 + 1 : 0;
        room.Capacity = 20 + r % 15;
        room.Symbol = QString::number(100 + r);
        d.Rooms.append(room);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= ClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QString(QChar(u'a' + (k - 1) % 26)) + QString::number(k);
            cls.StudentCount = 25 + k % 8;
            cohort.append(cls);
        }
        for (int e = 0; e < ElectivesPerCohort; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("F%1").arg(e);
            group.Profiles[0] = e % 40 + 1;
            group.ProfileCount = 1;
            // Every class of the cohort is a member: the longest member scans.
            for (int k = 1; k <= ClassesPerCohort; ++k)
                group.Curriculum[k - 1] = MemberCode(c, k);
            group.CurriculumCount = ClassesPerCohort;
            group.StudentCount = 30;
            cohort.append(group);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < LessonHourSlots; ++h) {
        d.LessonHours[h].Start = TimeOfDayValue(7, 0) + h * TimeOfDayValue(0, 25);
        d.LessonHours[h].End = d.LessonHours[h].Start + TimeOfDayValue(0, 20);
    }
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);

    // Class columns nine in ten filled; elective columns rarely (a lesson of
    // an elective group would refuse the class hours at once, cutting the
    // check short).
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int col = 0; col < d.Plan[r].size(); ++col) {
            const bool elective = col >= d.ClassColumnCount;
            if (elective ? pick(100) != 0 : pick(10) == 0)
                continue;
            Tkomorka& cell = d.Plan[r][col];
            const int weeks = pick(10) == 0 ? 2 : 1;
            cell.Rotation = weeks;
            for (int w = 1; w <= weeks; ++w) {
                cell.Weeks[w].Subject = pick(40) + 1;
                cell.Weeks[w].Room = pick(300) + 1;
                cell.Weeks[w].Teacher = pick(MaxTeachers) + 1;
            }
        }
    }
    return d;
}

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
