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
}

void QPainterCanvas::Draw(const DrawOp& op)
{
    painter_.save();
    painter_.scale(scale_ / ReferencePixelsPerMm, scale_ / ReferencePixelsPerMm);
    auto px = [](double mm) { return mm * ReferencePixelsPerMm; };
    QPen pen(ToQColor(op.Pen.Colour));
    pen.setWidthF(std::max(1, op.Pen.Width) * PenWidthUnitMm * ReferencePixelsPerMm);
    pen.setStyle(op.Pen.Clear ? Qt::NoPen : Qt::SolidLine);
    QBrush brush = op.Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(op.Brush.Colour));
    // A page draws most of its texts at a few fonts: the Qt font and its
    // ascent are made once per change of face, size or style, and only for
    // an operation that writes (lines and frames need no font).
    auto useFont = [&]() -> const QFont& {
        if (!fontKnown_ || op.Font.Face != fontFace_ || op.Font.Size != fontSize_ || op.Font.Style != fontStyle_) {
            font_ = ToQFont(op.Font, FontTextMeasurer::ReferenceDpi);
            ascent_ = QFontMetricsF(font_).ascent();
            fontFace_ = op.Font.Face;
            fontSize_ = op.Font.Size;
            fontStyle_ = op.Font.Style;
            fontKnown_ = true;
        }
        return font_;
    };

    switch (op.Type) {
    case DrawOp::Text: {
        painter_.setFont(useFont());
        painter_.setPen(ToQColor(op.Font.Colour));
        const double ascent = ascent_;
        painter_.translate(px(op.X1), px(op.Y1));
        if (op.Font.Angle != 0)
            painter_.rotate(-op.Font.Angle / 10.0);
        painter_.drawText(QPointF(0, ascent), op.String);
        break;
    }
    case DrawOp::Rect:
        painter_.setPen(pen);
        painter_.setBrush(brush);
        painter_.drawRect(QRectF(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2))));
        break;
    case DrawOp::Line:
        painter_.setPen(pen);
        painter_.drawLine(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        break;
    case DrawOp::TextBox: {
        const QRectF box(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        painter_.setPen(pen);
        painter_.setBrush(brush);
        painter_.drawRect(box);
        painter_.setFont(useFont());
        painter_.setPen(ToQColor(op.Font.Colour));
        if (op.BoxKind == TextBoxKind::Centred)
            painter_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, op.String);
        else
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, op.String);
        break;
    }
    }
    painter_.restore();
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
