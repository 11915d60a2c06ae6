// The printouts over the largest project the data model allows: 20 cohorts
// of 50 entries (40 classes and 10 elective groups each) = 1000 columns,
// 7 days of 30 lesson hours, long subject, room and teacher names, the real
// text measurer, drawn on a canvas that keeps nothing.
// Goal: every printout under 250 ms the first time in a process, in the
// two-core run of scripts/bench.sh too, so the
// preview opens without a wait: BM_FirstPrintout/<kind> builds it into the
// page document the preview shows, in a new process of this program (a
// measurer and font caches that have measured nothing yet), and reports the
// build with the first page drawn, the page the preview opens on (a page
// document draws the others when they are first shown); all_pages_ms, the
// time to draw every other page after it, as printing does, is reported
// beside it. Kinds 2 and 6 are the sheet of the class and the teacher with
// the most lessons; kind 7 is the serial document of a template as large as
// a template file may be (65,535 text fields over four pages). The builds
// in one process (the same printout again in the same process, with a new
// measurer, every page drawn on a canvas that keeps nothing) and the class
// sheet of every class are reported beside them.

#include "LargestTimetable.h"
#include "platform/PageDocument.h"
#include "platform/SideBySide.h"
#include "printing/Printouts.h"
#include "printing/SerialDesigner.h"
#include "printing/SerialDocument.h"
#include "printing/SerialTemplate.h"
#include "school/ProjectData.h"
#include "school/Settings.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

struct Fixture {
    Fixture() : previous(InstallSettingsStore(&settings)), d(bench::LargestPrintProject())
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

// In this process again, every iteration with a new text measurer (its
// caches empty; Qt's own font caches are those of this process): kind 1,
// kind 5 and the class sheet of every class.
void BuildWithNewMeasurer(benchmark::State& state, int kind)
{
    Fixture& f = Shared();
    f.d.PrintKind = kind;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto measurer = std::make_unique<FontTextMeasurer>();
        NullSurface surface(*measurer);
        state.ResumeTiming();
        BuildPrintout(f.d, f.options, surface, f.teacherPlan);
        pages = surface.PageCount();
        state.PauseTiming();
        measurer.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void BM_GeneralTimetable(benchmark::State& state) { BuildWithNewMeasurer(state, PrintGeneralTimetable); }
BENCHMARK(BM_GeneralTimetable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TeachersTimetable(benchmark::State& state) { BuildWithNewMeasurer(state, PrintTeachersTimetable); }
BENCHMARK(BM_TeachersTimetable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClassSheetOfEveryClass(benchmark::State& state)
{
    Fixture& f = Shared();
    f.d.PrintKind = PrintClassTimetable;
    int sheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto measurer = std::make_unique<FontTextMeasurer>();
        NullSurface surface(*measurer);
        state.ResumeTiming();
        sheets = 0;
        for (int c = 1; c <= f.d.Cohorts.size(); ++c) {
            for (int k = 1; k <= ClassesPerCohort; ++k) {
                f.d.CurrentCohort = c;
                f.d.CurrentClass = k;
                BuildPrintout(f.d, f.options, surface, f.teacherPlan);
                sheets += surface.PageCount();
            }
        }
        state.PauseTiming();
        measurer.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = sheets;
}
BENCHMARK(BM_ClassSheetOfEveryClass)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sheets of kinds 2 and 6 show the first class and the busiest teacher.
void ChooseSheet(Fixture& f)
{
    f.d.CurrentCohort = 1;
    f.d.CurrentClass = 1;
    QList<int> lessons(f.d.Teachers.size());
    for (const PlanRow& row : f.d.Plan)
        for (const Tkomorka& cell : row)
            for (int w = 1; w <= cell.Rotation; ++w)
                if (cell.Weeks[w].Teacher > 0)
                    ++lessons[cell.Weeks[w].Teacher - 1];
    f.options.Teacher = int(std::max_element(lessons.begin(), lessons.end()) - lessons.begin());
}

// Child mode: builds printout `kind` once into a page document in this new
// process and writes the milliseconds it took, then the page count.
// A template of MaxSerialFields fixed texts, each its own, spread over four
// pages in rows of a certificate's lines.
Tswiadestwo LargestTemplate()
{
    Tswiadestwo t;
    t.Pages = 4;
    t.Title = QStringLiteral("Świadectwo ukończenia szkoły");
    t.Fields.reserve(MaxSerialFields);
    for (int i = 0; i < MaxSerialFields; ++i) {
        Tpole f;
        f.KindMet = DocFieldText;
        f.KindNotMet = DocFieldText;
        f.Condition = DocConditionAlways;
        f.Page = 1 + i % 4;
        const int slot = (i / 4) % 2000;
        f.Left = 10 + (slot % 4) * 48;
        f.Right = f.Left + 46;
        f.Top = 10 + (slot / 4) % 250 * 1.1;
        f.Bottom = f.Top + 5;
        f.TextMet = QStringLiteral("Zachowanie wzorowe, pole %1 ąęśćż").arg(i);
        f.TextNotMet = f.TextMet;
        t.Fields.append(f);
    }
    return t;
}

int FirstPrintoutChild(int kind)
{
    Fixture& f = Shared();
    ChooseSheet(f);
    f.d.PrintKind = kind;
    if (kind == PrintSerialDocuments)
        f.d.DocTemplate = LargestTemplate();
    PageDocument document(StandardTextMeasurer());
    QElapsedTimer timer;
    timer.start();
    if (kind == PrintSerialDocuments) {
        SerialDocState s;
        BuildSerialDocument(f.d, s, document);
    } else {
        BuildPrintout(f.d, f.options, document, f.teacherPlan);
    }
    benchmark::DoNotOptimize(document.Page(1).Ops.size());
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (int p = 2; p <= document.PageCount(); ++p)
        benchmark::DoNotOptimize(document.Page(p).Ops.size());
    const double rest = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%f %d %f\n", ms, document.PageCount(), rest);
    return 0;
}

void BM_FirstPrintout(benchmark::State& state)
{
    int pages = 0;
    double rest = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-printout"), QString::number(state.range(0))});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the printing child failed");
            break;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(out.value(0).toDouble() / 1000.0);
        pages = out.value(1).toInt();
        rest += out.value(2).toDouble();
    }
    state.counters["pages"] = pages;
    state.counters["all_pages_ms"] = rest / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["goal_ms"] = 250;
}
BENCHMARK(BM_FirstPrintout)
    ->DenseRange(PrintGeneralTimetable, PrintSerialDocuments)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    // The text measurer needs the font database, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Side-by-side work as the program runs it.
    const quib::InstalledSideBySidePool sideBySide;
    if (argc > 2 && std::strcmp(argv[1], "--first-printout") == 0)
        return quib::FirstPrintoutChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
