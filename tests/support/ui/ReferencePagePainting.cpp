/*
 * Paints a recorded page by replaying its operations in order, each between its own save and
 * restore, so no pen, font or transform carries over to the next. Positions go from millimetres to
 * pixels at the reference resolution, and the painter's scale then takes those to the target size,
 * so fonts and pens are built the same way at every zoom.
 */
#include "support/ui/ReferencePagePainting.h"

#include "platform/PrintFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace quib::test {

namespace {

constexpr double ReferencePixelsPerMm = FontTextMeasurer::ReferenceDpi / 25.4;

void Draw(QPainter& painter, double scale, const DrawOp& op)
{
    painter.save();
    // Cancels the factor that px puts in: at 2 pixels per mm, a position of 10 mm is 10 *
    // ReferencePixelsPerMm before scaling and 20 after it.
    painter.scale(scale / ReferencePixelsPerMm, scale / ReferencePixelsPerMm);
    auto px = [](double mm) { return mm * ReferencePixelsPerMm; };
    QPen pen(ToQColor(op.Pen.Colour));
    // A width of 0 is raised to 1, since Qt draws a zero-width pen one device pixel wide whatever
    // the scale.
    pen.setWidthF(std::max(1, op.Pen.Width) * PenWidthUnitMm * ReferencePixelsPerMm);
    pen.setStyle(op.Pen.Clear ? Qt::NoPen : Qt::SolidLine);
    QBrush brush = op.Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(op.Brush.Colour));
    const QFont font = ToQFont(op.Font, FontTextMeasurer::ReferenceDpi);
    switch (op.Type) {
    case DrawOp::Text: {
        painter.setFont(font);
        painter.setPen(ToQColor(op.Font.Colour));
        const double ascent = QFontMetricsF(font).ascent();
        painter.translate(px(op.X1), px(op.Y1));
        // The angle is in tenths of a degree and counts anticlockwise, while QPainter turns
        // clockwise, hence the minus: 900 becomes -90 and the text runs upwards. Translating first
        // makes it turn about (X1, Y1).
        if (op.Font.Angle != 0)
            painter.rotate(-op.Font.Angle / 10.0);
        // drawText takes a baseline point, so going down by the ascent puts the top of the text at
        // (X1, Y1).
        painter.drawText(QPointF(0, ascent), op.String);
        break;
    }
    case DrawOp::Rect:
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawRect(QRectF(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2))));
        break;
    case DrawOp::Line:
        painter.setPen(pen);
        painter.drawLine(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        break;
    case DrawOp::TextBox: {
        const QRectF box(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawRect(box);
        painter.setFont(font);
        painter.setPen(ToQColor(op.Font.Colour));
        if (op.BoxKind == TextBoxKind::Centred)
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, op.String);
        else
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, op.String);
        break;
    }
    }
    painter.restore();
}

} // namespace

void ReferencePaintRecordedPage(QPainter& painter, const RecordedPage& page, const PageSetup& setup,
                                double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, setup.PageWidth() * pixelsPerMm, setup.PageHeight() * pixelsPerMm), Qt::white);
    for (const DrawOp& op : page.Ops)
        Draw(painter, pixelsPerMm, op);
    painter.restore();
}

} // namespace quib::test
