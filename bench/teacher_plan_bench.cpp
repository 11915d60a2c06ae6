// The teacher timetables and the block move over the largest project the
// data model allows: 500 teachers, 20 cohorts of 50 entries (40 classes and
// 10 elective groups each) = 1000 columns, 30 lesson hours = 210 rows, nine
// class cells in ten holding a lesson, one in ten of them over two weeks.
// Goal: BuildTeacherPlan under 50 ms; the memory of TeacherPlan is reported.

#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanDrag.h"
#include "timetable/PlanModel.h"
#include "timetable/TeacherPlan.h"

#include <benchmark/benchmark.h>

#include <random>

namespace quib {
namespace {

constexpr int ClassesPerCohort = 40;
constexpr int ElectivesPerCohort = MaxClassesPerCohort - ClassesPerCohort;

ProjectData LargestProject()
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
        d.Teachers.append(teacher);
    }
    for (int r = 0; r < 300; ++r) {
        Tsala room;
        room.Symbol = QString::number(100 + r);
        d.Rooms.append(room);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= ClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QString(QChar(u'a' + (k - 1) % 26)) + QString::number(k);
            cohort.append(cls);
        }
        for (int e = 0; e < ElectivesPerCohort; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("F%1").arg(e);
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

    // Teacher (7 x column + row) mod 500 gives every teacher two columns an
    // hour, so nobody reaches five lessons and the build runs to its end.
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int col = 0; col < d.Plan[r].size(); ++col) {
            if (col >= d.ClassColumnCount || pick(10) == 0)
                continue;
            Tkomorka& cell = d.Plan[r][col];
            const int weeks = pick(10) == 0 ? 2 : 1;
            cell.Rotation = weeks;
            for (int w = 1; w <= weeks; ++w) {
                cell.Weeks[w].Subject = pick(40) + 1;
                cell.Weeks[w].Room = pick(300) + 1;
                cell.Weeks[w].Teacher = (7 * col + r) % MaxTeachers + 1;
            }
        }
    }
    return d;
}

const ProjectData& Data()
{
    static const ProjectData d = LargestProject();
    return d;
}

void BM_BuildTeacherPlan(benchmark::State& state)
{
    const ProjectData& d = Data();
    TeacherPlanTable plan;
    for (auto _ : state) {
        const TeacherPlanResult result = BuildTeacherPlan(d, plan, false);
        if (!result.Complete)
            state.SkipWithError("the build stopped on a teacher with five lessons");
        benchmark::DoNotOptimize(plan);
    }
    // What the table holds: its cells and the list heads of its rows.
    const double bytes = double(plan.size()) * (double(d.Teachers.size()) * sizeof(Tkomorkanauczyciela)
                                                + double(sizeof(QList<Tkomorkanauczyciela>)));
    state.counters["TeacherPlanMiB"] = bytes / (1024.0 * 1024.0);
    state.counters["cells"] = double(plan.size()) * double(d.Teachers.size());
}
BENCHMARK(BM_BuildTeacherPlan)->Unit(benchmark::kMillisecond);

// One step of a block drag: the trial of six rows of a class column thirty
// rows further down, undone by putting the column back.
void BM_BlockTrial(benchmark::State& state)
{
    ProjectData d = Data();
    PlanEditState edit;
    PlanDragController drag(d, edit);
    edit.BlockColumn = 17;
    edit.BlockFirstRow = 40;
    edit.BlockLastRow = 45;
    edit.BlockTargetRow = 70;
    for (auto _ : state) {
        const bool clean = drag.MoveBlock(true);
        benchmark::DoNotOptimize(clean);
    }
}
BENCHMARK(BM_BlockTrial)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quib

BENCHMARK_MAIN();
