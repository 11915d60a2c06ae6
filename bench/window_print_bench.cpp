// A click on a print option with the general timetable (kind 1) of the
// largest project shown on the print page (BM_PrintOptionClick/<option>):
// the page as the program shows it, on the offscreen platform, after the
// first build has shown the printout. The time is the click and the events
// it leaves, the thumbnails painted again included; click_to_page_ms is
// the click to the preview's page painted again. Goal: under 100 ms for
// every option of the kind, in the two-core run of scripts/bench.sh too.
// The same rebuild without a click, every page of the printout drawn into
// the page document (BM_PrintOptionClick_FullRebuild), is reported beside it.

#include "LargestTimetable.h"
#include "platform/SideBySide.h"
#include "platform/ui/PrintPreview.h"
#include "printing/Printouts.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "school/Messages.h"
#include "school/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QMap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace quib {
namespace {

class MemorySettings : public SettingsStore {
public:
    QString Read(const QString& name) override { return values_.value(name); }
    void Write(const QString& name, const QString& value) override { values_[name] = value; }

private:
    QMap<QString, QString> values_;
};

class NoMessages : public MessageService {
public:
    int ShowMessageOk(const QString&) override { return AnswerFirst; }
    int AskYesNo(const QString&) override { return AnswerSecond; }
    int AskTwoButtons(const QString&, const QString&, const QString&) override { return AnswerSecond; }
    QString AskNumber(const QString&, const QString&) override { return QString::number(AskNumberCancelled); }
    bool InputQueryDialog(const QString&, const QString&, QString&) override { return false; }
};

struct Fixture {
    Fixture()
    {
        InstallSettingsStore(&settings);
        InstallMessageService(&messages);
        d = bench::LargestPrintProject();
        window.setGeometry(0, 0, 1280, 1024);
        page = new PrintPage(d, PrintPageHost{}, &window);
        page->setGeometry(window.rect());
        window.show();
        d.PrintKind = PrintGeneralTimetable;
        page->PageShown();
        page->BuildPrintout();
        Paint();
    }
    void Paint()
    {
        page->Preview->viewport()->repaint();
        page->ikony->repaint();
        QCoreApplication::processEvents();
    }
    MemorySettings settings;
    NoMessages messages;
    ProjectData d;
    QWidget window;
    PrintPage* page = nullptr;
};

// Made at first use, gone before the application (its windows may not
// outlive it).
std::unique_ptr<Fixture>& Held()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& Shared()
{
    if (!Held())
        Held() = std::make_unique<Fixture>();
    return *Held();
}

QCheckBox* OptionOf(const TOpcje_druku& o, int n)
{
    switch (n) {
    case 0:
        return o.CheckBox9; // "Drukuj kolor przedmiotu"
    case 1:
        return o.CheckBox11; // "Drukuj numery sali"
    default:
        return o.CheckBox18; // "Dodaj skrót sali "
    }
}

void BM_PrintOptionClick(benchmark::State& state)
{
    Fixture& f = Shared();
    QCheckBox* box = OptionOf(*f.page->Options, int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    double click = 0, rest = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        // The click rebuilds the printout and paints the page in view.
        box->click();
        const Clock::time_point t1 = Clock::now();
        // What the event loop paints next: the thumbnails.
        QCoreApplication::processEvents();
        const Clock::time_point t2 = Clock::now();
        click += ms(t0, t1);
        rest += ms(t1, t2);
    }
    const double n = double(state.iterations());
    state.counters["click_to_page_ms"] = click / n;
    state.counters["thumbnails_ms"] = rest / n;
    // Back as it was, for the next option.
    if (state.iterations() % 2 == 1) {
        box->click();
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = f.page->Document().PageCount();
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_PrintOptionClick)->DenseRange(0, 2)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintOptionClick_FullRebuild(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        BuildPrintout(f.d, f.page->Options->Options(), f.page->Document(), f.page->TeacherPlan());
        for (int p = 1; p <= f.page->Document().PageCount(); ++p)
            benchmark::DoNotOptimize(f.page->Document().Page(p).Ops.size());
    }
}
BENCHMARK(BM_PrintOptionClick_FullRebuild)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quib

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Side-by-side work as the program runs it.
    const quib::InstalledSideBySidePool sideBySide;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quib::Held().reset();
    return 0;
}
