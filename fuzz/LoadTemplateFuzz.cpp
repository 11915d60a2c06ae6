// Feeds arbitrary bytes to the template file (.fwz) reader, and what it
// accepts to the serial-document build for a chosen student and for none,
// on the screen and for the printer. Besides never crashing or running on:
// whatever it accepts must write back to a file that reads to the same bytes
// (bytes, not fields, so that a field that is no number raises no false
// alarm), the drawing must stay bounded and on the sheet, and the template
// as the drawing left it (auto-sized edges) must still be readable.

#include "platform/PageDocument.h"
#include "platform/PrintFonts.h"
#include "printing/SerialDocument.h"
#include "printing/SerialTemplate.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quib;

// Text measured by its length, as the tests measure it: the real fonts would
// look up every face name the fuzzer makes up.
class LengthMetrics : public TextMeasurer {
public:
    double TextWidth(const PrintFont& font, const QString& text) const override
    {
        return double(text.size()) * std::clamp(font.Size, 1, MaxDrawnFontPoints) * 0.2;
    }
    double TextHeight(const PrintFont& font) const override
    {
        return std::clamp(font.Size, 1, MaxDrawnFontPoints) * 0.4;
    }
};

// Students to fill the fields with: subjects on the standard scale, grades
// of every kind a field meets.
ProjectData School()
{
    ProjectData d;
    for (const char* name : {"Godz. wych.", "Matematyka", "Fizyka"}) {
        Tprzedmiot s;
        s.ShortName = QString::fromUtf8(name);
        s.GradeScale = 1;
        d.Subjects.append(s);
    }
    d.GradeScales = {Tskala{}};
    Tocena five;
    five.Symbol = QStringLiteral("5");
    five.FullName = QStringLiteral("bardzo dobry");
    Tocena one;
    one.Symbol = QStringLiteral("1");
    one.FullName = QStringLiteral("niedostateczny");
    d.GradeScaleGrades = {{five, one}};
    Tuczen s;
    s.FirstName = QStringLiteral("Jan");
    s.Surname = QStringLiteral("Kowalski");
    s.Address = QStringLiteral("ul. Polna 1\r\nŁódź");
    s.Sex = 1;
    s.SubjectIds = {1, 2, 0};
    s.Grades = {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("1")};
    d.Students = {s};
    return d;
}

bool OnReach(double v, double size) { return std::isfinite(v) && v >= -size && v <= 2 * size; }

// The recorded page within bounds, painted as far as it needs no font
// (lines and frames, the geometry a field controls), every font converted.
void CheckAndPaint(const PageDocument& document, QImage& image)
{
    const PageSetup& sheet = document.Setup();
    QPainter painter(&image);
    for (int page = 1; page <= document.PageCount(); ++page) {
        const QList<DrawOp>& ops = document.Page(page).Ops;
        if (ops.size() > 100000)
            std::abort(); // drawing no longer bounded by the sheet
        QPainterCanvas canvas(painter, double(image.width()) / sheet.PageWidth(), StandardTextMeasurer());
        for (const DrawOp& op : ops) {
            (void)ToQFont(op.Font, FontTextMeasurer::ReferenceDpi);
            if (op.Type == DrawOp::Text)
                continue;
            if (!OnReach(op.X1, sheet.PageWidth()) || !OnReach(op.X2, sheet.PageWidth())
                || !OnReach(op.Y1, sheet.PageHeight()) || !OnReach(op.Y2, sheet.PageHeight()))
                std::abort(); // a frame or line far off the sheet
            if (op.Type != DrawOp::TextBox)
                canvas.Replay(op);
        }
    }
}

void Draw(const Tswiadestwo& t, bool withStudent, bool printing, QImage& image)
{
    static const LengthMetrics metrics;
    ProjectData d = School();
    d.DocTemplate = t;
    if (withStudent)
        d.DocDataRange = {0};
    SerialDocState s;
    s.Printing = printing;
    PageDocument document(metrics);
    BuildSerialDocument(d, s, document);
    CheckAndPaint(document, image);
    // What the drawing wrote into the template (auto-sized edges, texts)
    // must still be a template the program can read back.
    Tswiadestwo after;
    if (ParseTemplateFile(EncodeTemplateFile(d.DocTemplate), after) != TemplateFileRead::Ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Tswiadestwo t;
    if (ParseTemplateFile(bytes, t) != TemplateFileRead::Ok)
        return 0;
    const QByteArray written = EncodeTemplateFile(t);
    Tswiadestwo again;
    if (ParseTemplateFile(written, again) != TemplateFileRead::Ok)
        std::abort(); // a file we wrote ourselves was refused
    if (EncodeTemplateFile(again) != written)
        std::abort(); // it reads back to other bytes

    static QImage image(105, 149, QImage::Format_RGB32);
    Draw(t, false, false, image);
    Draw(t, true, false, image);
    Draw(t, true, true, image);
    return 0;
}
