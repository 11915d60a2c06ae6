// The help text "pomoc.rtf" read into a document with a layout, as the text
// boxes of the start page, the help window and the tutorial hold it. Goal:
// time grows with the file, not with the square of a paragraph's runs (20 KB
// of short formatted runs in one paragraph once held the main window for
// 57 s); a megabyte well under a second. The start page's section of a large
// help file: its time does not grow with what follows the section (a 20 MB
// file once held the start for 38 s). A start heading near the end of a
// large file, or missing: the reading stops at its bound, so the time is
// that of the bound, whatever the file's size (100 MB once kept the splash
// up 20 s and took 700 MB). What comes before the start heading costs its
// reading alone: 50,000 empty paragraphs before it (the bound's worth,
// BM_StartSectionAfterEmptyParagraphs) within the time of the bound's worth
// of ordinary text without the heading (BM_StartSectionPastTheBound/1 MB),
// as none of them reaches a document.

#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace quib {
namespace {

QByteArray Repeated(const QByteArray& piece, qint64 bytes)
{
    return "{\\rtf1\\ansi " + piece.repeated(qMax<qint64>(1, bytes / piece.size())) + "}";
}

void Read(benchmark::State& state, const QByteArray& rtf)
{
    for (auto _ : state) {
        QTextDocument document;
        document.documentLayout(); // a text box's document has its layout from the start
        benchmark::DoNotOptimize(ReadRtf(rtf, document));
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.SetComplexityN(rtf.size());
}

// One paragraph of formatted runs, "{\b x}{\i y}" over and over.
void BM_ReadRtfFormattedRunsInOneParagraph(benchmark::State& state)
{
    Read(state, Repeated("{\\b x}{\\i y}", state.range(0)));
}

// Bare paragraph marks.
void BM_ReadRtfEmptyParagraphs(benchmark::State& state)
{
    Read(state, Repeated("\\par ", state.range(0)));
}

// The help file a benchmark reads; false (the benchmark skipped) when it
// cannot be written.
bool WriteHelpFile(benchmark::State& state, const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the help file");
        return false;
    }
    return true;
}

// The start section at the head of a help file of range(0) bytes, loaded
// into a text box's document.
void BM_StartSectionOfALargeHelpFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pomoc.rtf"));
    if (!WriteHelpFile(state, path,
                       Repeated("Jak rozpocz\\'b9\\'e6 prac\\'ea z programem?\\par Najpierw nauczyciele.\\par\\par\\par "
                                    + QByteArray("\\par Dalszy tekst pomocy, {\\b kt\\'f3ry} nie jest potrzebny.")
                                          .repeated(qMax<qint64>(1, state.range(0) / 50)),
                                1)))
        return;
    const QString heading = QStringLiteral("Jak rozpocząć pracę z programem?");
    for (auto _ : state) {
        QTextDocument document;
        document.documentLayout();
        benchmark::DoNotOptimize(LoadHelpSection(path, heading, document));
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
    state.SetComplexityN(state.range(0));
}

// The start heading at the very end of a help file of range(0) bytes, or
// missing (range(1) = 0): the box stays empty.
void BM_StartSectionPastTheBound(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pomoc.rtf"));
    const QByteArray filler = QByteArray("Dalszy tekst pomocy, {\\b kt\\'f3ry} nie jest potrzebny.\\par ")
                                  .repeated(qMax<qint64>(1, state.range(0) / 60));
    if (!WriteHelpFile(state, path,
                       "{\\rtf1\\ansi " + filler
                           + (state.range(1) ? QByteArray("Jak rozpocz\\'b9\\'e6 prac\\'ea z programem?\\par Koniec.}")
                                             : QByteArray("}"))))
        return;
    const QString heading = QStringLiteral("Jak rozpocząć pracę z programem?");
    for (auto _ : state) {
        QTextDocument document;
        document.documentLayout();
        benchmark::DoNotOptimize(LoadHelpSection(path, heading, document));
    }
}

// The start heading after range(0) empty paragraphs, within the bound.
void BM_StartSectionAfterEmptyParagraphs(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pomoc.rtf"));
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray("\\par ").repeated(int(state.range(0)))
        + "Jak rozpocz\\'b9\\'e6 prac\\'ea z programem?\\par Najpierw nauczyciele.\\par\\par\\par Dalej.}";
    if (rtf.size() > MaxHelpFileBytes) {
        state.SkipWithError("the file is past the bound");
        return;
    }
    if (!WriteHelpFile(state, path, rtf))
        return;
    const QString heading = QStringLiteral("Jak rozpocząć pracę z programem?");
    for (auto _ : state) {
        QTextDocument document;
        document.documentLayout();
        if (LoadHelpSection(path, heading, document) != HelpSectionLoad::Loaded)
            state.SkipWithError("no section");
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

} // namespace
} // namespace quib

BENCHMARK(quib::BM_ReadRtfFormattedRunsInOneParagraph)
    ->Arg(20 << 10)
    ->Arg(1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(quib::BM_ReadRtfEmptyParagraphs)
    ->Arg(20 << 10)
    ->Arg(quib::MaxHelpFileBytes) // the most of a help file the program reads
    ->Arg(1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(quib::BM_StartSectionOfALargeHelpFile)
    ->Arg(1 << 20)
    ->Arg(20 << 20)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(quib::BM_StartSectionAfterEmptyParagraphs)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(quib::BM_StartSectionPastTheBound)
    ->Args({1 << 20, 1})
    ->Args({100 << 20, 1})
    ->Args({100 << 20, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
