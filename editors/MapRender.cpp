/*
 * Paints a plan as layers into an image and draws the feedback figure over a picture. RenderMap
 * goes from wall outlines through wall cores and openings to dotted centre lines, then to end
 * squares and the selection box, so the order of its loops decides what covers what. Positions
 * pass through the editor's ToScreen, while line widths are scaled by the zoom here. Lines go
 * through Segment, which clips them to the device first, because plan coordinates can lie far
 * outside the picture.
 */
#include "editors/MapRender.h"

#include "school/LineClip.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace quib {

namespace {

constexpr int EndSquare = 3;      // pixels each side of an element's end
constexpr int SelectionMargin = 6; // pixels round the selected ends

// The part of segment a-b inside `area`.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& area)
{
    // The span holds two fractions of the way from a to b, so 0.25 and 0.75 keep the middle half.
    const std::optional<ClipSpan> span =
        ClipLine(a.x(), a.y(), b.x(), b.y(), ClipArea{area.left(), area.top(), area.right(), area.bottom()});
    if (!span)
        return false;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // The old start is kept because a is overwritten before b is worked out from it.
    const QPointF start = a;
    a = QPointF(start.x() + span->From * dx, start.y() + span->From * dy);
    b = QPointF(start.x() + span->To * dx, start.y() + span->To * dy);
    return true;
}

QRectF Area(const QPaintDevice& device, double margin)
{
    return QRectF(-margin, -margin, device.width() + 2 * margin, device.height() + 2 * margin);
}

// A line, or a dot where both ends fall on one point.
void Segment(QPainter& painter, QPointF a, QPointF b)
{
    // The margin exceeds the pen's width, so the round cap at a clipped end falls outside the
    // picture and the line seems to run on.
    const double margin = painter.pen().widthF() + 2;
    if (a == b) {
        if (Area(*painter.device(), margin).contains(a))
            painter.drawPoint(a);
        return;
    }
    if (ClipSegment(a, b, Area(*painter.device(), margin)))
        painter.drawLine(a, b);
}

// A width rounded down to 0 still draws: Qt treats a zero-width pen as cosmetic, one pixel wide.
QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setStyle(style);
    pen.setCapStyle(Qt::RoundCap); // as the platform's wide pens end
    return pen;
}

double Clamp(double v, double low, double high)
{
    return std::min(std::max(v, low), high);
}

bool KnownKind(qint32 kind)
{
    return kind >= MapWall && kind <= MapStairs;
}

} // namespace

void RenderMap(QImage& bitmap, const Tmapa* plan, const MapEditor& editor)
{
    bitmap.fill(Qt::white);
    // A null image is refused here because a painter cannot be opened on it.
    if (!plan || bitmap.isNull())
        return;
    const MapEditorState& s = editor.State();
    QPainter painter(&bitmap);
    auto at = [&](double x, double y) { return editor.ToScreen(x, y); };
    const double zoom = s.MapZoom;

    // All wall outlines are drawn before any white core. The cores in the next loop then cut
    // through the outlines where walls meet and leave the joints open. At zoom 1 a 3-pixel black
    // line under a 1-pixel white one leaves a black edge on each side.
    painter.setPen(Pen(Qt::black, RoundHalfEven(zoom * 3)));
    for (const Todcinek& e : plan->Elements)
        if (e.Kind == MapWall)
            Segment(painter, at(e.X1, e.Y1), at(e.X2, e.Y2));

    // Cores and openings share one loop, so among them a later element of the list covers an
    // earlier one.
    for (const Todcinek& e : plan->Elements) {
        if (e.Kind == MapWall) {
            painter.setPen(Pen(Qt::white, RoundHalfEven(zoom * 1)));
            Segment(painter, at(e.X1, e.Y1), at(e.X2, e.Y2));
        } else if (e.Kind == MapDoor || e.Kind == MapWindow) {
            painter.setPen(Pen(e.Kind == MapDoor ? Qt::red : Qt::blue, RoundHalfEven(zoom * 6)));
            const auto to = PointAlongSegment(e.X1, e.Y1, e.X2, e.Y2, e.OpeningTo);
            const auto from = PointAlongSegment(e.X1, e.Y1, e.X2, e.Y2, e.OpeningFrom);
            // Both points come from the same segment and are missing together, when it has length
            // 0. Such a door or window is drawn as a dot to stay visible.
            if (to && from) {
                Segment(painter, at(to->x(), to->y()), at(from->x(), from->y()));
            } else {
                const QPointF end = at(e.X1, e.Y1);
                Segment(painter, end, end);
            }
        }
    }

    for (const Todcinek& e : plan->Elements) {
        if (e.Kind != MapWall && e.Kind != MapDoor && e.Kind != MapWindow)
            continue;
        // The line turns blue only with both ends selected; a single selected end shows in its
        // square alone.
        const bool selected = e.End1Selected && e.End2Selected;
        painter.setPen(Pen(selected ? Qt::blue : Qt::gray, 1, Qt::DotLine));
        Segment(painter, at(e.X1, e.Y1), at(e.X2, e.Y2));
    }

    // End squares and the selection box belong to draw mode 0; in other modes the picture is
    // finished here.
    if (s.MapDrawMode != 0)
        return;
    // The margin of 5 is the square's half size of 3 plus 2, so a square whose centre is just
    // outside still shows its visible part.
    const QRectF visible = Area(bitmap, EndSquare + 2);
    painter.setPen(Pen(Qt::black, 1));
    auto square = [&](double x, double y, bool selected) {
        const QPointF c = at(x, y);
        if (!visible.contains(c))
            return;
        const QRectF r(c.x() - EndSquare, c.y() - EndSquare, 2 * EndSquare, 2 * EndSquare);
        // MapEndColour has no alpha bits, but QColor built from a QRgb ignores alpha and is
        // opaque.
        painter.fillRect(r, selected ? QColor(Qt::blue) : QColor(MapEndColour));
        // A one-pixel outline covers one pixel more than its rectangle's width, so 5 is drawn
        // round the 6 filled pixels.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    for (const Todcinek& e : plan->Elements) {
        if (!KnownKind(e.Kind))
            continue;
        square(e.X1, e.Y1, e.End1Selected);
        square(e.X2, e.Y2, e.End2Selected);
    }
    if (s.MapSelectState != 0) {
        // Edges far off the picture are pulled in to just outside it.
        const QRectF area = Area(bitmap, SelectionMargin + 2);
        // The margin is added after the conversion to screen positions, so it stays 6 pixels at
        // every zoom.
        const QPointF low = at(s.MapSelectionMin.X, s.MapSelectionMin.Y) - QPointF(SelectionMargin, SelectionMargin);
        const QPointF high = at(s.MapSelectionMax.X, s.MapSelectionMax.Y) + QPointF(SelectionMargin, SelectionMargin);
        const QRectF box(QPointF(Clamp(low.x(), area.left(), area.right()), Clamp(low.y(), area.top(), area.bottom())),
                         QPointF(Clamp(high.x(), area.left(), area.right()),
                                 Clamp(high.y(), area.top(), area.bottom())));
        painter.setPen(Pen(Qt::blue, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

// Inverting makes drawing its own undo: a channel value of 200 becomes 55, and the same figure
// drawn again brings back 200. Whoever erases a figure this way must pass the same points. The
// painter's state is saved and restored, or later drawing would go on inverting.
void DrawMapFeedback(QPainter& painter, const MapFeedback& figure)
{
    if (figure.Shape == MapFeedback::None)
        return;
    painter.save();
    // White in difference mode inverts what lies under it.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setBrush(Qt::NoBrush);
    switch (figure.Shape) {
    case MapFeedback::None:
        break;
    case MapFeedback::Line:
        painter.setPen(Pen(Qt::white, 1));
        Segment(painter, figure.A, figure.B);
        break;
    case MapFeedback::Rectangle: {
        painter.setPen(Pen(Qt::white, 1));
        const QRectF area = Area(*painter.device(), 4);
        const QRectF box(QPointF(Clamp(figure.A.x(), area.left(), area.right()),
                                 Clamp(figure.A.y(), area.top(), area.bottom())),
                         QPointF(Clamp(figure.B.x(), area.left(), area.right()),
                                 Clamp(figure.B.y(), area.top(), area.bottom())));
        // B may lie left of or above A, as in a drag towards the upper left, so the box is put in
        // order before drawing.
        painter.drawRect(box.normalized());
        break;
    }
    case MapFeedback::Square: {
        const QRectF box = QRectF(figure.A, figure.B).normalized();
        if (Area(*painter.device(), 12).intersects(box))
            painter.fillRect(box, Qt::white);
        break;
    }
    case MapFeedback::Opening:
    case MapFeedback::Dot:
        painter.setPen(Pen(Qt::white, 10));
        // Opening and Dot share this path; Segment draws a point by itself when A and B are equal.
        Segment(painter, figure.A, figure.B);
        break;
    }
    painter.restore();
}

} // namespace quib
