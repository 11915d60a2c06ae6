// The printouts over the largest project the data model allows: 20 cohorts
// of 50 entries (40 classes and 10 elective groups each) = 1000 columns,
// 7 days of 30 lesson hours, long subject, room and teacher names, the real
// text measurer, drawn on a canvas that keeps nothing.
// Goal: the general timetable (kind 1, 668 pages) under 0.5 s, so the
// preview opens without a wait. The general timetable of the teachers
// (kind 5) and the class sheet (kind 2) of every class are reported beside
// it; they have no goal of their own.

#include "platform/PageDocument.h"
#include "printing/Printouts.h"
#include "school/ProjectData.h"
#include "school/Settings.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanModel.h"

#include <QGuiApplication>
#include <QMap>

#include <benchmark/benchmark.h>

#include <random>

namespace quib {
namespace {

constexpr int ClassesPerCohort = 40;

// Settings kept in memory: the cell sizes take their defaults, seven days.
class BenchSettings : public SettingsStore {
public:
    QString Read(const QString& name) override { return values_.value(name); }
    void Write(const QString& name, const QString& value) override { values_[name] = value; }

private:
    QMap<QString, QString> values_;
};

ProjectData LargestProject()
{
    ProjectData d;
    std::mt19937 random(2002);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    for (int s = 0; s < 40; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QString::fromUtf8("Przedmiot rozszerzony nr %1 z ćwiczeniami").arg(s);
        d.Subjects.append(subject);
    }
    for (int t = 0; t < MaxTeachers; ++t) {
        Tnauczyciel teacher;
        teacher.Title = quint16(t % 9);
        teacher.FirstName = QString::fromUtf8("Małgorzata Katarzyna");
        teacher.Surname = QString::fromUtf8("Wiśniewska-Brzęczyszczykiewicz %1").arg(t);
        d.Teachers.append(teacher);
    }
    for (int r = 0; r < 300; ++r) {
        Tsala room;
        room.Symbol = QStringLiteral("A-%1").arg(100 + r);
        d.Rooms.append(room);
    }
    for (int c = 1; c <= MaxCohorts; ++c) {
        QList<Tklasa> cohort;
        for (int k = 1; k <= MaxClassesPerCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QStringLiteral("kl%1").arg(k);
            if (k > ClassesPerCohort) {
                cls.IsElectiveGroup = 1;
                for (int m = 0; m < 4; ++m)
                    cls.Curriculum[size_t(m)] = MemberCode(c, (k - ClassesPerCohort - 1) * 4 + m + 1);
                cls.CurriculumCount = 4;
            }
            cohort.append(cls);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < LessonHourSlots; ++h) {
        d.LessonHours[h].Start = TimeOfDayValue(7 + h / 3, (h % 3) * 20);
        d.LessonHours[h].End = TimeOfDayValue(7 + h / 3, (h % 3) * 20 + 15);
    }
    d.LessonHourCount = LessonHourSlots;
    ReshapePlan(d);
    for (PlanRow& row : d.Plan) {
        for (qsizetype k = 0; k < row.size(); ++k) {
            Tkomorka& cell = row[k];
            if (pick(10) == 0)
                continue;
            const int weeks = pick(6) == 0 ? 2 : 1;
            cell.Rotation = weeks;
            for (int w = 1; w <= weeks; ++w) {
                cell.Weeks[w].Subject = pick(40) + 1;
                cell.Weeks[w].Room = pick(300) + 1;
                // Two columns a teacher: never more than four lessons at an hour.
                cell.Weeks[w].Teacher = int(k / 2) % MaxTeachers + 1;
            }
        }
    }
    return d;
}

struct Fixture {
    Fixture() : previous(InstallSettingsStore(&settings)), d(LargestProject())
    {
        options.WeekdayRange = 2;
        BuildTeacherPlan(d, teacherPlan, false);
    }
    ~Fixture() { InstallSettingsStore(previous); }
    BenchSettings settings;
    SettingsStore* previous;
    ProjectData d;
    PrintOptions options;
    TeacherPlanTable teacherPlan;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_GeneralTimetable(benchmark::State& state)
{
    Fixture& f = Shared();
    f.d.PrintKind = PrintGeneralTimetable;
    NullSurface surface(StandardTextMeasurer());
    for (auto _ : state) {
        BuildPrintout(f.d, f.options, surface, f.teacherPlan);
        benchmark::DoNotOptimize(surface.PageCount());
    }
    state.counters["pages"] = surface.PageCount();
    state.counters["ops"] = benchmark::Counter(surface.OpCount(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeneralTimetable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TeachersTimetable(benchmark::State& state)
{
    Fixture& f = Shared();
    f.d.PrintKind = PrintTeachersTimetable;
    NullSurface surface(StandardTextMeasurer());
    for (auto _ : state)
        BuildPrintout(f.d, f.options, surface, f.teacherPlan);
    state.counters["pages"] = surface.PageCount();
}
BENCHMARK(BM_TeachersTimetable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClassSheetOfEveryClass(benchmark::State& state)
{
    Fixture& f = Shared();
    f.d.PrintKind = PrintClassTimetable;
    NullSurface surface(StandardTextMeasurer());
    int sheets = 0;
    for (auto _ : state) {
        sheets = 0;
        for (int c = 1; c <= f.d.Cohorts.size(); ++c) {
            for (int k = 1; k <= ClassesPerCohort; ++k) {
                f.d.CurrentCohort = c;
                f.d.CurrentClass = k;
                BuildPrintout(f.d, f.options, surface, f.teacherPlan);
                sheets += surface.PageCount();
            }
        }
    }
    state.counters["pages"] = sheets;
}
BENCHMARK(BM_ClassSheetOfEveryClass)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    // The text measurer needs the font database, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
