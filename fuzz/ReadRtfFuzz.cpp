// Feeds arbitrary bytes to the rich-text reader that shows "pomoc.rtf" in
// the help window and, by sections, as the start page's and the tutorial's
// texts. Besides never crashing: a refused text leaves an empty document, and
// cutting out a section (by a heading of the help file, and by a heading
// taken from the text itself) keeps the document within what it held. The
// whole text is read into a document with a layout, as the text boxes hold
// it, so a reader that lays a paragraph out again for every run exceeds the
// per-input time limit of fuzz/run.sh on the long-paragraph seeds.

#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Section(const QByteArray& rtf, const QString& heading)
{
    QTextDocument document;
    if (!quib::ReadRtf(rtf, document))
        return;
    const qsizetype before = document.characterCount();
    if (quib::KeepHelpSection(document, heading) && document.characterCount() > before)
        std::abort(); // a section larger than the whole text
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)platform;

    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    document.documentLayout();
    if (!quib::ReadRtf(rtf, document)) {
        if (!document.isEmpty())
            std::abort(); // a refused text must leave nothing behind
        return 0;
    }
    const QString text = document.toPlainText();
    Section(rtf, QStringLiteral("Wstęp"));
    // A heading the text holds: its first line, and a piece from its middle.
    Section(rtf, text.section(QLatin1Char('\n'), 0, 0).left(40));
    if (text.size() > 8)
        Section(rtf, text.mid(text.size() / 2, 4));
    return 0;
}
