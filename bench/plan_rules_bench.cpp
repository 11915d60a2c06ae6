// The timetable rules over the largest timetable the data model allows:
// 20 cohorts of 50 entries (40 classes and 10 elective groups each) = 1000
// columns, 30 lesson hours = 210 rows, nine cells in ten holding a lesson.
// Goal: one move check (a drop target) well under 1 ms.

#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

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

} // namespace
} // namespace quib

BENCHMARK_MAIN();
