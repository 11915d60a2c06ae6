// The timetable wizard on realistic schools of 10, 40 and 160 classes (the
// benchmark's argument): cohorts of 10 classes with 2 elective groups each,
// 2 teachers and 1.25 rooms a class, 15 subjects, 10 lesson hours a day,
// Monday to Friday, 30 lessons a week per class, the default criteria.
// Goals: a run on 160 classes within 0.3 s, the time growing about as the
// square of the school (about 16 times per 4 times the classes, not 64),
// with the window's events processed at least every 100 ms
// (longest_gap_ms). Reports the share of the required lessons placed. The
// plan check that closes a run is measured beside it; it has no goal of
// its own in the table and is kept under 50 ms on the largest timetable
// (plan_rules_bench).

#include "school/ProjectData.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanCheck.h"
#include "timetable/PlanModel.h"
#include "timetable/Wizard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

namespace quib {
namespace {

constexpr int ClassesPerCohort = 10;
constexpr int HoursADay = 10;
// Weekly hours of subjects 1..14 (subject 0, the form period, has 1): 30 in all.
constexpr int WeeklyHours[15] = {1, 5, 4, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0};

ProjectData RealisticSchool(int classes)
{
    const int CohortCount = classes / ClassesPerCohort;
    const int TeacherCount = 2 * classes;
    const int RoomCount = classes + classes / 4;
    ProjectData d;
    std::mt19937 random(2026);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };

    const char* names[15] = {"Godz. wych.", "Matematyka", "Język polski", "Język angielski", "Historia",
                             "Fizyka", "Chemia", "Biologia", "Geografia", "Wychowanie fizyczne",
                             "Informatyka", "Muzyka", "Plastyka", "Religia", "Język niemiecki"};
    for (const char* name : names) {
        Tprzedmiot s;
        s.ShortName = QString::fromUtf8(name);
        d.Subjects.append(s);
    }

    // Teachers in proportion to the hours of their subject, each with a
    // second subject; most work 07:30-16:30, some until 13:00 only.
    int demand = 0;
    for (int s = 1; s < 15; ++s)
        demand += WeeklyHours[s];
    QList<int> primaries;
    for (int s = 1; s < 15; ++s) {
        const int n = std::max(1, (WeeklyHours[s] * TeacherCount + demand / 2) / demand);
        for (int i = 0; i < n; ++i)
            primaries.append(s);
    }
    while (primaries.size() < TeacherCount)
        primaries.append(1 + pick(9));
    primaries.resize(TeacherCount);
    for (int t = 0; t < TeacherCount; ++t) {
        Tnauczyciel teacher;
        teacher.Surname = QStringLiteral("Nauczyciel %1").arg(t + 1);
        QList<int> q{0, primaries[t], 1 + pick(14)};
        std::sort(q.begin(), q.end());
        q.erase(std::unique(q.begin(), q.end()), q.end());
        for (qsizetype i = 0; i < q.size(); ++i)
            teacher.Qualifications[i] = q[i];
        teacher.QualificationCount = qint32(q.size());
        const bool partTime = t % 9 == 0;
        for (int day = 1; day <= 8; ++day) {
            teacher.StartTime[day] = TimeOfDayValue(7, 30);
            teacher.EndTime[day] = partTime ? TimeOfDayValue(13, 0) : TimeOfDayValue(16, 30);
        }
        d.Teachers.append(teacher);
    }

    // Three rooms in ten prepared for the subjects that need them (15 of 50
    // at 40 classes), the others general.
    const int prepared[] = {5, 6, 7, 9, 9, 10, 10, 11, 12, 3, 3, 1, 1, 2, 8};
    const int preparedRooms = RoomCount * 3 / 10;
    for (int r = 0; r < RoomCount; ++r) {
        Tsala room;
        room.Symbol = QString::number(101 + r);
        room.Available = r % 50 != 7;
        room.Capacity = 30 + r % 5;
        room.PreparedFor = r < preparedRooms ? prepared[r % 15] + 1 : 0;
        d.Rooms.append(room);
    }

    for (int c = 1; c <= CohortCount; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= ClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QString(QChar(u'a' + k - 1));
            cls.StudentCount = 24 + pick(9);
            for (int s = 0; s < 15; ++s) {
                if (WeeklyHours[s] == 0)
                    continue;
                cls.Curriculum[cls.CurriculumCount] = s;
                cls.Hours[cls.CurriculumCount] = WeeklyHours[s];
                ++cls.CurriculumCount;
            }
            cls.FormTutor = ((c - 1) * ClassesPerCohort + k - 1) % TeacherCount + 1;
            cohort.append(cls);
        }
        for (int e = 0; e < 2; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("fak%1").arg(e + 1);
            group.Profiles[0] = (e == 0 ? 14 : 10) + 1;
            group.ProfileCount = 1;
            for (int k = 1 + e * 5; k <= 5 + e * 5; ++k) {
                group.Curriculum[group.CurriculumCount] = MemberCode(c, k);
                group.Hours[group.CurriculumCount] = 4;
                ++group.CurriculumCount;
                group.StudentCount += 4;
            }
            cohort.append(group);
        }
        d.Cohorts.append(cohort);
    }

    for (int h = 0; h < HoursADay; ++h) {
        d.LessonHours[h].Start = TimeOfDayValue(8, 0) + h * TimeOfDayValue(0, 55);
        d.LessonHours[h].End = d.LessonHours[h].Start + TimeOfDayValue(0, 45);
    }
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);
    return d;
}

// Weekly hours of subjects 1..17 (subject 0, the form period, has 1): 32 in all.
constexpr int OtherWeeklyHours[18] = {1, 4, 5, 3, 2, 2, 2, 1, 2, 3, 1, 1, 1, 2, 1, 0, 1, 0};
constexpr int OtherClassesPerCohort = 8;

ProjectData OtherSchool(int classes)
{
    const int cohortCount = classes / OtherClassesPerCohort;
    const int teacherCount = classes * 8 / 5;
    const int roomCount = classes + classes / 10;
    ProjectData d;
    std::mt19937 random(4711);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };

    for (int s = 0; s < 18; ++s) {
        Tprzedmiot subject;
        subject.ShortName = s == 0 ? QStringLiteral("Wych.") : QStringLiteral("Przedm. %1").arg(s);
        d.Subjects.append(subject);
    }
    // Teachers by the hours of their subject, up to three more subjects
    // each; some start late, some end early, some do not work on Friday.
    int demand = 0;
    for (int s = 1; s < 18; ++s)
        demand += OtherWeeklyHours[s];
    QList<int> primaries;
    for (int s = 1; s < 18; ++s) {
        if (OtherWeeklyHours[s] == 0)
            continue;
        const int n = std::max(1, (OtherWeeklyHours[s] * teacherCount + demand / 2) / demand);
        for (int i = 0; i < n; ++i)
            primaries.append(s);
    }
    while (primaries.size() < teacherCount)
        primaries.append(1 + pick(14));
    primaries.resize(teacherCount);
    for (int t = 0; t < teacherCount; ++t) {
        Tnauczyciel teacher;
        teacher.Surname = QStringLiteral("Nauczyciel %1").arg(t + 1);
        QList<int> q{0, primaries[t]};
        for (int extra = pick(4); extra > 0; --extra)
            q.append(1 + pick(17));
        std::sort(q.begin(), q.end());
        q.erase(std::unique(q.begin(), q.end()), q.end());
        for (qsizetype i = 0; i < q.size(); ++i)
            teacher.Qualifications[i] = q[i];
        teacher.QualificationCount = qint32(q.size());
        const int shape = t % 7;
        for (int day = 1; day <= 8; ++day) {
            teacher.StartTime[day] = shape == 1 ? TimeOfDayValue(9, 40) : TimeOfDayValue(7, 45);
            teacher.EndTime[day] = shape == 2 ? TimeOfDayValue(12, 30) : TimeOfDayValue(15, 45);
            if (shape == 3 && day == 6)
                teacher.EndTime[day] = teacher.StartTime[day];
        }
        d.Teachers.append(teacher);
    }
    // Two rooms in five prepared, small ones among them.
    for (int r = 0; r < roomCount; ++r) {
        Tsala room;
        room.Symbol = QStringLiteral("s%1").arg(r + 1);
        room.Available = r % 31 != 4;
        room.Capacity = r % 6 == 0 ? 16 : 32;
        room.PreparedFor = r % 5 < 2 ? 1 + (r * 7) % 17 + 1 : 0;
        d.Rooms.append(room);
    }
    for (int c = 1; c <= cohortCount; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= OtherClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QString(QChar(u'a' + k - 1));
            cls.StudentCount = 18 + pick(14);
            for (int s = 0; s < 18; ++s) {
                if (OtherWeeklyHours[s] == 0)
                    continue;
                cls.Curriculum[cls.CurriculumCount] = s;
                cls.Hours[cls.CurriculumCount] = OtherWeeklyHours[s];
                ++cls.CurriculumCount;
            }
            cls.FormTutor = ((c - 1) * OtherClassesPerCohort + k - 1) % teacherCount + 1;
            cohort.append(cls);
        }
        for (int e = 0; e < 3; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("gr%1").arg(e + 1);
            group.Profiles[0] = (e == 0 ? 15 : e == 1 ? 17 : 3) + 1;
            group.ProfileCount = 1;
            for (int k = 1 + e * 2; k <= 3 + e * 2; ++k) {
                group.Curriculum[group.CurriculumCount] = MemberCode(c, k);
                group.Hours[group.CurriculumCount] = 2 + e;
                ++group.CurriculumCount;
                group.StudentCount += 5;
            }
            cohort.append(group);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < 8; ++h) {
        d.LessonHours[h].Start = TimeOfDayValue(8, 0) + h * TimeOfDayValue(0, 50);
        d.LessonHours[h].End = d.LessonHours[h].Start + TimeOfDayValue(0, 45);
    }
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);
    return d;
}

int RequiredLessons(const ProjectData& d)
{
    int required = 0;
    for (int c = 0; c < d.ClassColumnCount; ++c) {
        const Tklasa& k = d.Cohorts[d.PlanColumns[c].Cohort - 1][d.PlanColumns[c].ClassIndex - 1];
        for (int i = 0; i < k.CurriculumCount; ++i)
            required += std::max(0, k.Hours[i]);
    }
    return required;
}

const ProjectData& School(int classes, bool other = false)
{
    static std::map<std::pair<int, bool>, ProjectData> schools;
    auto it = schools.find({classes, other});
    if (it == schools.end())
        it = schools.emplace(std::pair{classes, other}, other ? OtherSchool(classes) : RealisticSchool(classes)).first;
    return it->second;
}

void RunOnce(benchmark::State& state, WizardStop stop, bool other = false)
{
    const ProjectData& school = School(int(state.range(0)), other);
    const int required = RequiredLessons(school);
    using Clock = std::chrono::steady_clock;
    int placed = 0, sweeps = 0;
    double longestGapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProjectData d = school;
        state.ResumeTiming();
        Clock::time_point last = Clock::now();
        auto tick = [&] {
            const Clock::time_point now = Clock::now();
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        WizardHooks hooks;
        hooks.ConfirmClear = [] { return true; };
        hooks.ShowProgress = [&](const QString&) { tick(); };
        hooks.KeepResponsive = tick;
        const WizardResult r = RunTimetableWizard(d, WizardOptions{}, hooks, stop);
        placed = r.Placed;
        sweeps = r.Sweeps;
        benchmark::DoNotOptimize(d.Plan);
    }
    state.counters["placed"] = placed;
    state.counters["required"] = required;
    state.counters["placed_share"] = double(placed) / required;
    state.counters["sweeps"] = sweeps;
    state.counters["longest_gap_ms"] = longestGapMs;
}

void BM_Wizard_RealisticSchool(benchmark::State& state)
{
    RunOnce(state, WizardStop::Early);
}
BENCHMARK(BM_Wizard_RealisticSchool)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_Wizard_OtherSchool(benchmark::State& state)
{
    RunOnce(state, WizardStop::Early, true);
}
BENCHMARK(BM_Wizard_OtherSchool)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

// 40 and 160 classes of the other school in turn, one run each per
// iteration: the time at 160 over the time at 40 (growth, at most 16 for
// growing as the square) and the time at 160 (goal 300 ms).
void BM_Wizard_OtherSchool_Growth(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double small = 0, large = 0;
    for (auto _ : state) {
        for (const int classes : {40, 160}) {
            ProjectData d = School(classes, true);
            WizardHooks hooks;
            hooks.ConfirmClear = [] { return true; };
            const Clock::time_point start = Clock::now();
            RunTimetableWizard(d, WizardOptions{}, hooks);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (classes == 40 ? small : large) += ms;
            benchmark::DoNotOptimize(d.Plan);
        }
    }
    state.counters["ms_40"] = small / double(state.iterations());
    state.counters["ms_160"] = large / double(state.iterations());
    state.counters["growth"] = large / small;
    state.counters["growth_goal"] = 16;
}
BENCHMARK(BM_Wizard_OtherSchool_Growth)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same plan by the literal stopping rule: five passes of 70 sweeps.
void BM_Wizard_RealisticSchool_LiteralStop(benchmark::State& state)
{
    RunOnce(state, WizardStop::Literal);
}
BENCHMARK(BM_Wizard_RealisticSchool_LiteralStop)->Arg(40)->Unit(benchmark::kMillisecond);

// The check report of every column that closes a run, on the filled school.
void BM_PlanCheck_AfterWizard(benchmark::State& state)
{
    ProjectData d = School(int(state.range(0)));
    WizardHooks hooks;
    hooks.ConfirmClear = [] { return true; };
    RunTimetableWizard(d, WizardOptions{}, hooks);
    const int columns = int(d.PlanColumns.size());
    for (auto _ : state) {
        PlanCheckCounts counts = CountPlanErrors(d, 1, columns);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_PlanCheck_AfterWizard)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// The automatic pick of one cell of a school already filled by the wizard.
void BM_PickLessonForCell_FilledSchool(benchmark::State& state)
{
    ProjectData d = School(40);
    WizardHooks hooks;
    hooks.ConfirmClear = [] { return true; };
    RunTimetableWizard(d, WizardOptions{}, hooks);
    for (auto _ : state) {
        LessonPick p = PickLessonForCell(d, -1, LessonPickOptions{}, 17, 9);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PickLessonForCell_FilledSchool)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quib

BENCHMARK_MAIN();
