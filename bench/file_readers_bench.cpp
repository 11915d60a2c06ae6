// The map file and the template file read from disk, each at two sizes.
// Goal: time grows with the file (both are read whole through the regular
// file check and then decoded once).

#include "editors/MapFile.h"
#include "printing/SerialTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace quib {
namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure. The file closes when it goes out of scope, so its buffered
    // bytes are handed over before the caller starts reading.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// state.range(0) plans of 10,000 walls each.
void BM_ImportMapFile(benchmark::State& state)
{
    Tmapa plan;
    plan.Name = QStringLiteral("Budynek");
    plan.Elements.resize(10000);
    // Gives the walls differing data, X2 running from 0 to 9999.
    for (qsizetype i = 0; i < plan.Elements.size(); ++i)
        plan.Elements[i].X2 = qint32(i);
    const QList<Tmapa> plans(state.range(0), plan);
    const QByteArray bytes = EncodeMapFile(plans, 0, plans.size());
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("plany.fms"));
    if (!WriteFile(path, bytes)) {
        state.SkipWithError("cannot write the map file");
        return;
    }
    for (auto _ : state) {
        // A fresh project for each pass, so plans imported by one pass cannot pile up and slow the
        // next. Its construction is part of the measured time.
        ProjectData d;
        benchmark::DoNotOptimize(ImportSchoolMaps(d, -1, path, ReplaceAll));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    // N is the file's size in bytes rather than the number of plans, so the linear fit is made
    // against what is actually read.
    state.SetComplexityN(bytes.size());
}

// A template of state.range(0) fields.
void BM_LoadTemplateFile(benchmark::State& state)
{
    Tswiadestwo t;
    t.Title = QStringLiteral("Świadectwo");
    t.Fields.resize(state.range(0));
    const QByteArray bytes = EncodeTemplateFile(t);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("wzor.fwz"));
    if (!WriteFile(path, bytes)) {
        state.SkipWithError("cannot write the template file");
        return;
    }
    for (auto _ : state) {
        Tswiadestwo loaded;
        // Checked on each pass, since a refused template would return early and pass for a fast
        // load.
        if (!LoadDocTemplate(loaded, path)) {
            state.SkipWithError("the template was refused");
            return;
        }
        benchmark::DoNotOptimize(loaded.Fields.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetComplexityN(bytes.size());
}

} // namespace
} // namespace quib

// 2 and 40 plans make 20,000 and 400,000 walls. The oN fit reports its error beside the
// coefficient, and a large error means the time does not follow the file size.
BENCHMARK(quib::BM_ImportMapFile)->Arg(2)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(quib::BM_LoadTemplateFile)->Arg(1000)->Arg(65535)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own options out of argv, so it must come before the run, which
    // obeys them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
