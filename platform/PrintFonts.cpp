#include "platform/PrintFonts.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quib {

namespace {
constexpr double ReferencePixelsPerMm = FontTextMeasurer::ReferenceDpi / 25.4;
}

QString ServingFontFamily(const QString& face)
{
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (face.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return face;
}

QFont ToQFont(const PrintFont& font, int dpi)
{
    QFont f(ServingFontFamily(font.Face));
    // Sizes come from files and settings: worked out in doubles within the
    // drawn range, so no size overflows.
    const double points = std::clamp(double(font.Size), 1.0, double(MaxDrawnFontPoints));
    f.setPixelSize(std::max(1, int(std::lround(points * std::max(1, dpi) / 72.0))));
    f.setBold((font.Style & FontBold) != 0);
    f.setItalic((font.Style & FontItalic) != 0);
    f.setUnderline((font.Style & FontUnderline) != 0);
    f.setStrikeOut((font.Style & FontStrikeOut) != 0);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QColor ToQColor(ColourRef colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

ColourRef FromQColor(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return ColourRef(rgb.red()) + 256u * ColourRef(rgb.green()) + 65536u * ColourRef(rgb.blue());
}

QPainterCanvas::QPainterCanvas(QPainter& painter, double pixelsPerMm, const TextMeasurer& measurer)
    : PageCanvas(measurer), painter_(painter), scale_(pixelsPerMm)
{
    painter_.save();
    base_ = painter_.worldTransform();
    page_ = base_;
    page_.scale(scale_ / ReferencePixelsPerMm, scale_ / ReferencePixelsPerMm);
}

QPainterCanvas::~QPainterCanvas()
{
    painter_.restore();
}

// A page draws most of its texts at a few fonts: the Qt font and its ascent
// are made once per change of face, size or style, and only for an
// operation that writes (lines and frames need no font).
const QFont& QPainterCanvas::UseFont(const PrintFont& font)
{
    if (!fontKnown_ || font.Face != fontFace_ || font.Size != fontSize_ || font.Style != fontStyle_) {
        font_ = ToQFont(font, FontTextMeasurer::ReferenceDpi);
        ascent_ = QFontMetricsF(font_).ascent();
        fontFace_ = font.Face;
        fontSize_ = font.Size;
        fontStyle_ = font.Style;
        fontKnown_ = true;
        painterFont_ = false;
    }
    if (!painterFont_) {
        painter_.setFont(font_);
        painterFont_ = true;
    }
    return font_;
}

void QPainterCanvas::UsePage()
{
    if (!atPage_) {
        painter_.setWorldTransform(page_);
        atPage_ = true;
    }
}

void QPainterCanvas::Draw(const DrawOp& op)
{
    auto px = [](double mm) { return mm * ReferencePixelsPerMm; };
    auto usePen = [&] {
        QPen pen(ToQColor(op.Pen.Colour));
        pen.setWidthF(std::max(1, op.Pen.Width) * PenWidthUnitMm * ReferencePixelsPerMm);
        pen.setStyle(op.Pen.Clear ? Qt::NoPen : Qt::SolidLine);
        painter_.setPen(pen);
    };
    auto useBrush = [&] {
        painter_.setBrush(op.Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(op.Brush.Colour)));
    };

    switch (op.Type) {
    case DrawOp::Text: {
        UseFont(op.Font);
        painter_.setPen(ToQColor(op.Font.Colour));
        // The same steps from the page's transform as a painter translated
        // and turned from it takes, so the text lands on the same pixels.
        QTransform at = page_;
        at.translate(px(op.X1), px(op.Y1));
        if (op.Font.Angle != 0)
            at.rotate(-op.Font.Angle / 10.0);
        painter_.setWorldTransform(at);
        atPage_ = false;
        painter_.drawText(QPointF(0, ascent_), op.String);
        break;
    }
    case DrawOp::Rect:
        UsePage();
        usePen();
        useBrush();
        painter_.drawRect(QRectF(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2))));
        break;
    case DrawOp::Line:
        UsePage();
        usePen();
        painter_.drawLine(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        break;
    case DrawOp::TextBox: {
        UsePage();
        const QRectF box(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        usePen();
        useBrush();
        painter_.drawRect(box);
        UseFont(op.Font);
        painter_.setPen(ToQColor(op.Font.Colour));
        if (op.BoxKind == TextBoxKind::Centred)
            painter_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, op.String);
        else
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, op.String);
        break;
    }
    }
}

void PaintRecordedPage(QPainter& painter, const RecordedPage& page, const PageSetup& setup, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, setup.PageWidth() * pixelsPerMm, setup.PageHeight() * pixelsPerMm), Qt::white);
    QPainterCanvas canvas(painter, pixelsPerMm);
    for (const DrawOp& op : page.Ops)
        canvas.Replay(op);
    painter.restore();
}

} // namespace quib
