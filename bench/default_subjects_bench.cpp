// A new project over a long "defprofil.txt": every new project, every
// refused start file and every 1.0 file reads it. Goal: time grows with the
// number of lines, not with its square (5,000 lines once took 11 s and
// 70,000 did not finish); 70,000 lines well under a second. Past what a
// project can hold nothing more is read: a million lines cost what 65,534 do.

#include "project/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace quib {
namespace {

void BM_ResetProjectDefaultSubjects(benchmark::State& state)
{
    const int lines = int(state.range(0));
    QTemporaryDir folder;
    QByteArray bytes = QByteArrayLiteral("Standardowe profile\r\n");
    for (int i = 0; i < lines; ++i)
        bytes += "Przedmiot " + QByteArray::number(i) + ":Przedmiot numer " + QByteArray::number(i) + "\r\n";
    QFile file(QDir(folder.path()).filePath(QStringLiteral("defprofil.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write defprofil.txt");
        return;
    }
    file.close();
    for (auto _ : state) {
        ProjectData d;
        ResetProject(d, folder.path());
        benchmark::DoNotOptimize(d.Subjects.size());
    }
    state.SetComplexityN(lines);
}

} // namespace
} // namespace quib

BENCHMARK(quib::BM_ResetProjectDefaultSubjects)
    ->Arg(20)
    ->Arg(5000)
    ->Arg(70000)
    ->Arg(1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
