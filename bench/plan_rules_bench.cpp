// The timetable rules over the largest timetable the data model allows:
// 20 cohorts of 50 entries (40 classes and 10 elective groups each) = 1000
// columns, 30 lesson hours = 210 rows, nine cells in ten holding a lesson.
// Goals: one move check (a drop target) well under 1 ms; the plan check of
// every column (the report "Sprawdź" and the wizard's closing report) under
// 50 ms. The cell errors, which the grid counts for every painted cell and
// column header, are reported for the paint goals of plan_grid_bench.

#include "LargestTimetable.h"
#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanCheck.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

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

// One drop target: a lesson of a class column moved to another hour.
void BM_MoveCheck_ClassTarget(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    for (auto _ : state) {
        MoveCheckResult r = CheckMoveConflicts(d, edit, 3, 17, 150, 17);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveCheck_ClassTarget)->Unit(benchmark::kMicrosecond);

// One drop target in an elective column: also the elective against elective
// test and the walk over the members.
void BM_MoveCheck_ElectiveTarget(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const int column = d.ClassColumnCount + 3;
    for (auto _ : state) {
        MoveCheckResult r = CheckMoveConflicts(d, edit, 3, column, 150, column);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveCheck_ElectiveTarget)->Unit(benchmark::kMicrosecond);

// The wizard's question for a new lesson (direct mode).
void BM_MoveCheck_Direct(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    for (auto _ : state) {
        MoveCheckResult r = CheckMoveConflicts(d, edit, -7, -9, 150, 17);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveCheck_Direct)->Unit(benchmark::kMicrosecond);

// Every one of the 210 targets of one column, as a drag down the column sees them.
void BM_MoveCheck_AllTargetsOfAColumn(benchmark::State& state)
{
    const ProjectData& d = Data();
    PlanEditState edit;
    const int rows = int(d.Plan.size());
    const int column = int(state.range(0));
    for (auto _ : state) {
        for (int tr = 0; tr < rows; ++tr) {
            MoveCheckResult r = CheckMoveConflicts(d, edit, 3, column, tr, column);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_MoveCheck_AllTargetsOfAColumn)->Arg(17)->Arg(803)->Unit(benchmark::kMillisecond);

// The cell errors of every cell: what painting the whole plan with its
// column error sums asks for.
void BM_CellErrors_AllCells(benchmark::State& state)
{
    const ProjectData& d = Data();
    const int rows = int(d.Plan.size());
    const int columns = int(d.PlanColumns.size());
    for (auto _ : state) {
        qint64 errors = 0;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const CellErrors e = CollectCellErrors(d, r, c);
                errors += e.UnassignedCount + e.MismatchCount;
            }
        }
        benchmark::DoNotOptimize(errors);
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_CellErrors_AllCells)->Unit(benchmark::kMillisecond);

// The errors of one column, as one column header's error sum asks for.
void BM_CellErrors_OneColumn(benchmark::State& state)
{
    const ProjectData& d = Data();
    const int rows = int(d.Plan.size());
    for (auto _ : state) {
        qint64 errors = 0;
        for (int r = 1; r <= rows; ++r) {
            const CellErrors e = CollectCellErrors(d, r, 17);
            errors += e.UnassignedCount + e.MismatchCount;
        }
        benchmark::DoNotOptimize(errors);
    }
}
BENCHMARK(BM_CellErrors_OneColumn)->Unit(benchmark::kMicrosecond);

// The plan check of every column of the largest timetable.
void BM_PlanCheck_AllColumns(benchmark::State& state)
{
    const ProjectData& d = Data();
    const int columns = int(d.PlanColumns.size());
    for (auto _ : state) {
        PlanCheckCounts counts = CountPlanErrors(d, 1, columns);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_PlanCheck_AllColumns)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quib

BENCHMARK_MAIN();
