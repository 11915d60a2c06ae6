#include "platform/PageDocument.h"
#include "platform/PrintFonts.h"
#include "platform/PrintService.h"
#include "printing/Printouts.h"
#include "support/ui/ReferencePagePainting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quib {
namespace {

// The box of every pixel that is not white.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QImage Paint(const RecordedPage& page, const PageSetup& setup, double pixelsPerMm)
{
    QImage image(int(setup.PageWidth() * pixelsPerMm), int(setup.PageHeight() * pixelsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintRecordedPage(painter, page, setup, pixelsPerMm);
    return image;
}

// The painter keeps the Qt font of the operation before; a page whose
// operations change face, size, style, colour and angle in turn must paint
// exactly as each operation painted by a painter of its own.
TEST(PaintRecordedPage, AKeptFontPaintsAsAFreshOne)
{
    PageDocument doc;
    PageCanvas& c = doc.Canvas();
    const PrintFont fonts[] = {{QStringLiteral("Times New Roman"), 9, ColourBlack, 0, 0},
                               {QStringLiteral("Times New Roman"), 9, ColourBlack, FontBold, 0},
                               {QStringLiteral("Times New Roman"), 14, 0x0000FF, FontBold, 0},
                               {QStringLiteral("Arial"), 14, 0x0000FF, FontItalic, 0},
                               {QStringLiteral("Arial"), 14, ColourBlack, FontItalic, 900},
                               {QStringLiteral("Tahoma"), 7, ColourBlack, FontUnderline, 0},
                               {QStringLiteral("Tahoma"), 7, ColourBlack, 0, 0}};
    double y = 5;
    for (int round = 0; round < 2; ++round) {
        for (const PrintFont& f : fonts) {
            c.SetFont(f);
            c.TextOut(10, y, QStringLiteral("Zażółć gęślą jaźń 12:45"));
            c.TextBox(120, y, 180, y + 8, QStringLiteral("Plan lekcji"), TextBoxKind::Centred);
            y += 9;
        }
    }
    const PageSetup& setup = doc.Setup();
    for (const double scale : {0.5, 2.0, 6.0}) {
        const QImage kept = Paint(doc.Page(1), setup, scale);
        QImage fresh(kept.size(), QImage::Format_RGB32);
        fresh.fill(Qt::white);
        QPainter painter(&fresh);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.fillRect(QRectF(0, 0, setup.PageWidth() * scale, setup.PageHeight() * scale), Qt::white);
        for (const DrawOp& op : doc.Page(1).Ops) {
            QPainterCanvas one(painter, scale);
            one.Replay(op);
        }
        painter.end();
        EXPECT_EQ(kept, fresh) << scale;
    }
}

// A page of what the printouts draw: texts at faces, sizes, styles, colours
// and angles, texts a laid-out line must leave to the painter (tabs, a
// soft hyphen, right-to-left, characters of fallback fonts), framed boxes
// of both kinds, filled and clear frames at pen widths, lines.
RecordedPage MixedPage()
{
    PageDocument doc;
    PageCanvas& c = doc.Canvas();
    const PrintFont fonts[] = {{QStringLiteral("Times New Roman"), 9, ColourBlack, 0, 0},
                               {QStringLiteral("Times New Roman"), 9, ColourBlack, FontBold, 0},
                               {QStringLiteral("Arial"), 14, 0x0000FF, FontItalic, 0},
                               {QStringLiteral("Arial"), 11, ColourBlack, 0, 900},
                               {QStringLiteral("Arial"), 8, 0x008000, FontBold | FontItalic, 450},
                               {QStringLiteral("Tahoma"), 7, ColourBlack, FontUnderline, 0},
                               {QStringLiteral("Tahoma"), 7, ColourBlack, FontStrikeOut, 0},
                               {QStringLiteral("Times New Roman"), 1, ColourBlack, 0, 0},
                               {QStringLiteral("Times New Roman"), 72, 0x4080C0, 0, 0}};
    const QString texts[] = {QStringLiteral("Zażółć gęślą jaźń 12:45"),
                             QStringLiteral("Matematyka s.101"),
                             QStringLiteral("Jęz. pol..."),
                             QStringLiteral(" odstęp  przed i po "),
                             QStringLiteral("fi ffl AV To"),
                             QStringLiteral("tab\tulator"),
                             QStringLiteral("nowa\nlinia"),
                             QString::fromUtf8("dzie\u00ADlenie"),
                             QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd abc"),
                             QString::fromUtf8("\u2192 \u6f22\u5b57 \u2603"),
                             QString::fromUtf8("\U0001F600 uśmiech"),
                             QString()};
    double y = 3;
    for (const PrintFont& f : fonts) {
        c.SetFont(f);
        for (const QString& text : texts) {
            c.TextOut(4 + std::fmod(y * 7.3, 60), y, text);
            y += 2.1;
        }
        c.Pen().Width = 1 + int(y) % 7;
        c.Pen().Clear = int(y) % 5 == 0;
        c.Brush().Clear = int(y) % 3 == 0;
        c.Brush().Colour = 0xC0E0FF;
        c.TextBox(120, y - 20, 190, y - 12, texts[int(y) % 4], TextBoxKind::Centred);
        c.TextBox(120, y - 10, 150, y + 4, QStringLiteral("Plan zajęć dla nauczyciela"), TextBoxKind::Wrapped);
        c.Rectangle(100.25, y - 24, 118.6, y - 3.3);
        c.MoveTo(2, y);
        c.LineTo(205, y + 3.7);
    }
    return doc.Page(1);
}

QImage PaintedBy(bool reference, const RecordedPage& page, const PageSetup& setup, double pixelsPerMm,
                 TextLayouts* layouts = nullptr)
{
    // As the thumbnails paint: moved to a cell and clipped to it.
    const QSize size(int(setup.PageWidth() * pixelsPerMm) + 10, int(setup.PageHeight() * pixelsPerMm) + 10);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    painter.translate(3, 5);
    painter.setClipRect(0, 0, size.width() - 7, size.height() - 9);
    if (reference)
        test::ReferencePaintRecordedPage(painter, page, setup, pixelsPerMm);
    else
        PaintRecordedPage(painter, page, setup, pixelsPerMm, layouts);
    return image;
}

// The page painted now, with texts laid out once or not, first and again
// from the laid-out texts kept, paints the pixels painting each operation
// on a state of its own painted, at the thumbnails' scale and the
// preview's zooms.
TEST(PaintRecordedPage, PaintsWhatEachOperationPaintedAloneDid)
{
    const RecordedPage page = MixedPage();
    PageSetup setup;
    TextLayouts layouts;
    for (const double scale : {20.0 / 210, 44.0 / 210, 0.5, 96 / 25.4, 2 * 96 / 25.4, 6.0}) {
        SCOPED_TRACE(scale);
        const QImage want = PaintedBy(true, page, setup, scale);
        EXPECT_EQ(PaintedBy(false, page, setup, scale), want) << "without laid-out texts";
        EXPECT_EQ(PaintedBy(false, page, setup, scale, &layouts), want) << "laying the texts out";
        EXPECT_EQ(PaintedBy(false, page, setup, scale, &layouts), want) << "from the laid-out texts";
    }
    // What cannot be laid out once is left to the painter, what can is kept.
    const QFont font = ToQFont(PrintFont{}, FontTextMeasurer::ReferenceDpi);
    const double ascent = QFontMetricsF(font).ascent();
    EXPECT_NE(layouts.Line(font, ascent, QStringLiteral("Matematyka")), nullptr);
    EXPECT_EQ(layouts.Line(font, ascent + 1, QStringLiteral("Matematyka 2")), nullptr) << "another baseline";
    EXPECT_EQ(layouts.Line(font, ascent, QStringLiteral("tab\tulator")), nullptr);
    QFont underlined = font;
    underlined.setUnderline(true);
    EXPECT_EQ(layouts.Line(underlined, ascent, QStringLiteral("Matematyka")), nullptr);
}

TEST(PageDocument, PagesClearAddAndChoose)
{
    PageDocument doc;
    EXPECT_EQ(doc.PageCount(), 1);
    doc.Canvas().TextOut(1, 1, QStringLiteral("a"));
    doc.AddPage();
    doc.AddPage();
    EXPECT_EQ(doc.CurrentPage(), 3);
    doc.SetCurrentPage(2);
    doc.Canvas().TextOut(1, 1, QStringLiteral("b"));
    doc.SetCurrentPage(9); // ignored
    doc.Canvas().TextOut(1, 1, QStringLiteral("c"));
    EXPECT_EQ(doc.Page(1).Ops.size(), 1);
    EXPECT_EQ(doc.Page(2).Ops.size(), 2);
    EXPECT_TRUE(doc.Page(3).Ops.isEmpty());
    doc.ClearPages();
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.CurrentPage(), 1);
    EXPECT_TRUE(doc.Page(1).Ops.isEmpty());
}

TEST(TextMeasurer, TheNamedFacesAreServedAndMeasureAlike)
{
    EXPECT_EQ(ServingFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(ServingFontFamily(QStringLiteral("Tahoma")), QStringLiteral("DejaVu Sans"));
    const TextMeasurer& m = StandardTextMeasurer();
    const PrintFont small{QStringLiteral("Times New Roman"), 9};
    PrintFont large = small;
    large.Size = 18;
    const double w9 = m.TextWidth(small, QStringLiteral("Matematyka"));
    // Times New Roman 9 pt: "Matematyka" is about 15 mm wide, a line about 3.6 mm high.
    EXPECT_GT(w9, 12);
    EXPECT_LT(w9, 19);
    EXPECT_NEAR(m.TextWidth(large, QStringLiteral("Matematyka")), 2 * w9, 0.05 * w9);
    EXPECT_NEAR(m.TextHeight(small), 9 * 25.4 / 72 * 1.15, 0.6);
    PrintFont bold = small;
    bold.Style = FontBold;
    EXPECT_GT(m.TextWidth(bold, QStringLiteral("Matematyka")), w9);
    PrintFont turned = small;
    turned.Angle = 900;
    EXPECT_DOUBLE_EQ(m.TextWidth(turned, QStringLiteral("Matematyka")), w9) << "the angle does not change the width";
}

// Today's measuring, kept beside the measurer that sums advances: every
// text shaped whole by Qt at the reference resolution.
class ShapingMeasurer : public TextMeasurer {
public:
    double TextWidth(const PrintFont& font, const QString& text) const override
    {
        if (text.isEmpty())
            return 0;
        return QFontMetricsF(ToQFont(font, FontTextMeasurer::ReferenceDpi)).horizontalAdvance(text) * 25.4
            / FontTextMeasurer::ReferenceDpi;
    }
    double TextHeight(const PrintFont& font) const override
    {
        return QFontMetricsF(ToQFont(font, FontTextMeasurer::ReferenceDpi)).height() * 25.4
            / FontTextMeasurer::ReferenceDpi;
    }
};

// The measurer sums the advances of the characters where the font's shaping
// gives the same; it must give exactly what shaping the whole text gives:
// for texts with ligatures (DejaVu's "fi", "fl", "ff", "ffi"), marks,
// controls, a tab, characters the font lacks, characters outside Latin and
// beyond the 16-bit range, in every face the printouts name, shape and
// size, and so must the longest start before "..." at every limit.
TEST(TextMeasurer, SummedWidthsAreExactlyTheShapedWidths)
{
    const QStringList texts = {
        QStringLiteral("Przedmiot rozszerzony nr 7 z ćwiczeniami"), QStringLiteral("Wiśniewska-Brzęczyszczykiewicz"),
        QStringLiteral("Geografia"), QStringLiteral("Filozofia"), QStringLiteral("offline effi ffl fj"),
        QStringLiteral("1kl12  Matematyka"), QStringLiteral("s.A-117"), QStringLiteral("a\tb"),
        QString::fromUtf8("e\u0301tude"), QString::fromUtf8("mi\u00ADna"), QString::fromUtf8("Zaj\u0119cia \u00A0 x"),
        QString::fromUtf8("\u0416\u0443\u0440\u043D\u0430\u043B \u03A9\u03B2"), QString::fromUtf8("\u6F22\u5B57 abc"),
        QString::fromUtf8("x \U0001F600 y"), QStringLiteral("W.A.V.E. ... fi..."), QStringLiteral("i"),
        QStringLiteral("ŁÓDŹ żółć ĘĄŚŃ"), QStringLiteral("(3/4) 100% #7; \"a\" 'b' [c] {d} | e ~ f")};
    const QStringList suffixes = {QStringLiteral("..."), QString(), QStringLiteral("fi")};
    ShapingMeasurer shaping;
    for (const QString& face : {QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                                QStringLiteral("Courier New")}) {
        for (const int style : {0, FontBold | FontItalic}) {
            for (const int size : {1, 9, 40}) {
                const PrintFont font{face, size, ColourBlack, style, 0};
                // A new measurer for each font and one kept across texts.
                FontTextMeasurer summing;
                for (int round = 0; round < 2; ++round) {
                    for (const QString& text : texts) {
                        const double exact = shaping.TextWidth(font, text);
                        ASSERT_EQ(summing.TextWidth(font, text), exact)
                            << face.toStdString() << " " << style << " " << size << " " << text.toStdString();
                        for (const QString& suffix : suffixes) {
                            for (double limit = -1; limit < exact + 6; limit += exact / 6 + 0.07) {
                                ASSERT_EQ(summing.LongestStartBefore(font, text, suffix, limit),
                                          shaping.LongestStartBefore(font, text, suffix, limit))
                                    << face.toStdString() << " " << style << " " << size << " "
                                    << text.toStdString() << " + " << suffix.toStdString() << " < " << limit;
                            }
                        }
                    }
                }
                EXPECT_EQ(summing.TextHeight(font), shaping.TextHeight(font));
            }
        }
    }
}

// The program's measurer without its kept fits: every probe measured again.
class ProbingMeasurer : public TextMeasurer {
public:
    double TextWidth(const PrintFont& font, const QString& text) const override
    {
        return StandardTextMeasurer().TextWidth(font, text);
    }
    double TextHeight(const PrintFont& font) const override { return StandardTextMeasurer().TextHeight(font); }
};

// Kept fits give what measuring every probe gives, at every width, font and
// text, whether the text is new or met before.
TEST(TextMeasurer, KeptFitsEqualMeasuringEveryProbe)
{
    ProbingMeasurer probing;
    NullCanvas real(StandardTextMeasurer());
    NullCanvas probed(probing);
    const QStringList texts = {QStringLiteral("Przedmiot rozszerzony nr 7 z ćwiczeniami"),
                               QStringLiteral("Wychowanie fizyczne"), QStringLiteral("WWWWWWWWWW"),
                               QStringLiteral("i"), QStringLiteral("Język polski")};
    const QStringList rooms = {QString(), QStringLiteral("s.A-117"), QStringLiteral("101")};
    int cut = 0;
    for (int round = 0; round < 2; ++round) {
        for (const int size : {5, 9, 14}) {
            for (const QString& face : {QStringLiteral("Times New Roman"), QStringLiteral("Arial")}) {
                PrintFont font;
                font.Face = face;
                font.Size = size;
                real.SetFont(font);
                probed.SetFont(font);
                for (const QString& text : texts)
                    for (const QString& room : rooms)
                        for (double w = 2; w <= 60; w += 1.5) {
                            const QString a = FitWithEllipsis(real, text, room, w);
                            ASSERT_EQ(a, FitWithEllipsis(probed, text, room, w))
                                << text.toStdString() << " " << room.toStdString() << " " << w;
                            cut += a.endsWith(QStringLiteral("...")) ? 1 : 0;
                        }
            }
        }
    }
    EXPECT_GT(cut, 500);

    // More texts than are kept: the ones past the full table are probed
    // as they come, and give the same fits.
    PrintFont font;
    real.SetFont(font);
    probed.SetFont(font);
    for (int i = 0; i < 6000; ++i) {
        const QString text = QStringLiteral("Klasa %1  Przedmiot rozszerzony").arg(i);
        const QString room = QStringLiteral("12");
        ASSERT_EQ(FitWithEllipsis(real, text, room, 20), FitWithEllipsis(probed, text, room, 20)) << i;
    }
}

TEST(QPainterCanvas, TextFillsWhatWasMeasuredAtAnyResolution)
{
    PageDocument doc;
    PageSetup setup;
    setup.PaperWidth = 60;
    setup.PaperHeight = 30;
    doc.SetSetup(setup);
    PageCanvas& c = doc.Canvas();
    c.SetFont(PrintFont{QStringLiteral("Arial"), 12});
    const QString text = QStringLiteral("HHHHHHHHHH");
    c.TextOut(5, 5, text);
    const double measured = c.TextWidth(text);
    for (double pixelsPerMm : {4.0, 12.0}) {
        SCOPED_TRACE(pixelsPerMm);
        const QRect ink = InkBox(Paint(doc.Page(1), setup, pixelsPerMm));
        ASSERT_FALSE(ink.isNull());
        // Side bearings keep the ink a little inside the advance.
        EXPECT_NEAR(ink.width() / pixelsPerMm, measured, 0.06 * measured);
        EXPECT_NEAR(ink.left() / pixelsPerMm, 5, 0.6);
        EXPECT_GT(ink.top() / pixelsPerMm, 5) << "the text hangs from its top-left corner";
    }

    // Turned by 90 degrees the text runs upwards from its point.
    doc.ClearPages();
    PrintFont turned = c.Font();
    turned.Angle = 900;
    c.SetFont(turned);
    c.TextOut(10, 28, QStringLiteral("HHHH"));
    const QRect ink = InkBox(Paint(doc.Page(1), setup, 8));
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.top() / 8.0, 28 - 0.8 * c.TextWidth(QStringLiteral("HHHH")));
    EXPECT_LE(ink.bottom() / 8.0, 28.2);
    EXPECT_GT(ink.height(), ink.width());
}

TEST(PrintFont, AnySizeConvertsWithoutOverflow)
{
    // At 600 dpi a point is 8 1/3 pixels; sizes below 1 draw as 1 point and
    // sizes past the largest drawn one as that one.
    const int largest = int(std::lround(MaxDrawnFontPoints * 600 / 72.0));
    struct Case {
        int points;
        int pixels;
    };
    const Case cases[] = {
        {12, 100},
        {0, 8},
        {-1, 8},
        {std::numeric_limits<int>::min(), 8},
        {3579140, largest},
        {std::numeric_limits<int>::max(), largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        PrintFont font;
        font.Size = c.points;
        EXPECT_EQ(ToQFont(font, FontTextMeasurer::ReferenceDpi).pixelSize(), c.pixels);
        EXPECT_EQ(ToQFont(font, 72).pixelSize(), std::clamp(c.points, 1, MaxDrawnFontPoints));
        FontTextMeasurer measurer;
        const double height = measurer.TextHeight(font);
        EXPECT_TRUE(std::isfinite(height) && height > 0);
    }
}

TEST(PdfPrintService, OneFilePerJobAndFailuresReported)
{
    QTemporaryDir folder;
    PageDocument doc;
    doc.AddPage();
    doc.AddPage();
    doc.SetTitle(QStringLiteral("Quib - Lista klas"));
    PdfPrintService service(folder.path());
    ASSERT_TRUE(service.Print(doc, 2, 3));
    ASSERT_EQ(service.Jobs().size(), 1);
    EXPECT_EQ(service.Jobs()[0].Pages, 2);
    EXPECT_TRUE(QFileInfo::exists(service.Jobs()[0].File));
    EXPECT_FALSE(service.Print(doc, 4, 4)) << "no such page";
    PdfPrintService nowhere(folder.filePath(QStringLiteral("brak/folderu")));
    EXPECT_FALSE(nowhere.Print(doc, 1, 1));
    EXPECT_TRUE(nowhere.Jobs().isEmpty());
}

} // namespace
} // namespace quib
