#include "timetable/PlanGridPaint.h"
#include "timetable/PlanCellKept.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include "platform/SideBySide.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QRect>
#include <QStringBuilder>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {

using namespace plancell;

namespace {

void DrawTriangle(QPainter& p, const QPointF& corner, qreal dx, qreal dy, const QColor& fill, const QColor& outline)
{
    QPainterPath path;
    path.moveTo(corner);
    path.lineTo(corner.x() + dx, corner.y());
    path.lineTo(corner.x(), corner.y() + dy);
    path.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

// Whether the painter puts whole pixels where it is told, so that a line or
// frame one pixel wide can be filled as a rectangle, and a picture copied in
// place of a shape, with the very pixels the pen would give: the raster
// engine, moved by whole pixels at most.
bool PixelExact(QPainter& p)
{
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

// The one-pixel frame along the edges of `rect`, as drawRect of the rectangle
// one pixel smaller draws it with a solid pen.
void FillFrame(QPainter& p, const QRect& rect, const QColor& colour)
{
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    p.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), colour);
    p.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), colour);
}

// The error triangles' right angles: the blue one (`down`) at the bottom
// right, its legs up and to the left, the red one at the top left.
QPoint TriangleCorner(const QRect& rect, bool down)
{
    return down ? QPoint(rect.right() - 4, rect.bottom() - 4) : QPoint(rect.left() + 2, rect.top() + 2);
}

int TriangleLeg(const QRect& rect) { return rect.height() / 3; }

// A triangle a pixel clear of its cell's edges has the same pixels wherever
// the cell stands; one the cell cuts does not, as the cut moves the edges
// the path is filled between.
bool TriangleInside(const QRect& rect, bool down)
{
    const QPoint corner = TriangleCorner(rect, down);
    const int reach = down ? -TriangleLeg(rect) : TriangleLeg(rect);
    return rect.adjusted(1, 1, -1, -1).contains(QRect(corner, corner + QPoint(reach, reach)).normalized());
}

// A triangle inside its cell is copied, else drawn.
void PaintTriangle(QHash<TriangleKey, QImage>& kept, QPainter& p, const QRect& rect, bool exact, bool down,
                   const QColor& fill, const QColor& outline)
{
    const QPoint corner = TriangleCorner(rect, down);
    const int leg = TriangleLeg(rect);
    const int reach = down ? -leg : leg;
    if (!exact || !TriangleInside(rect, down)) {
        DrawTriangle(p, corner, reach, reach, fill, outline);
        return;
    }
    const TriangleKey key{leg, down, fill.rgba(), outline.rgba()};
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) {
        // The pen reaches a pixel beyond the legs.
        const int margin = leg + 2;
        QImage picture(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter q(&picture);
        DrawTriangle(q, QPointF(margin, margin), reach, reach, fill, outline);
        q.end();
        it = kept.insert(key, picture);
    }
    const int margin = (it->width() - 1) / 2;
    p.drawImage(corner - QPoint(margin, margin), *it);
}

} // namespace

namespace {

// The raster image the painter draws on (a widget's backing store too), when
// a copied picture gives the very pixels painting in place would: no scaling,
// whole-pixel offsets, plain opaque drawing. Hatched cells are painted in
// place, as their pattern follows the target's brush origin, and so are
// cells too small for their triangles.
bool KeepableCell(const QRect& rect, const CellPaint& paint)
{
    return paint.Hatch == CellHatch::None && !rect.isEmpty() && rect.width() <= 1000 && rect.height() <= 1000
        && (!paint.BlueTriangle || TriangleInside(rect, true)) && (!paint.RedTriangle || TriangleInside(rect, false));
}

const QImage* KeepingTarget(QPainter& p)
{
    if (!PixelExact(p) || !p.paintEngine()->paintDevice()
        || p.paintEngine()->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const QImage* target = static_cast<const QImage*>(p.paintEngine()->paintDevice());
    // A picture's rows are copied byte by byte onto its page.
    if (target->devicePixelRatio() != 1.0 || target->depth() % 8 != 0 || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return target;
}

const QImage* KeepableTarget(QPainter& p, const QRect& rect, const CellPaint& paint)
{
    return KeepableCell(rect, paint) ? KeepingTarget(p) : nullptr;
}

} // namespace

PlanCellPainter::PlanCellPainter(CellTextShaping shaping)
    : shaping_(shaping), fonts_(std::make_unique<Fonts>()), kept_(std::make_unique<PlanCellKept>())
{
}

PlanCellPainter::~PlanCellPainter() = default;

void PlanCellPainter::ClearKept() { kept_ = std::make_unique<PlanCellKept>(); }


void PaintPlanCell(QPainter& painter, const QRect& rect, const CellPaint& paint)
{
    PlanCellPainter cells;
    cells.Paint(painter, rect, paint);
}

void PaintLeftPanelCell(QPainter& painter, const QRect& rect, const LeftPanelPaintSpec& paint)
{
    PlanCellPainter cells;
    cells.PaintLeftPanel(painter, rect, paint);
}


void PlanCellPainter::Paint(QPainter& p, const QRect& rect, const CellPaint& paint)
{
    // The picture shows the fitted texts, not the whole ones: at a small zoom
    // many lessons fit to one text ("P... 101"), and their cells are painted
    // once between them.
    CellPaint shown = FitTexts(paint, rect.width());
    const QImage* target = KeepableTarget(p, rect, shown);
    if (!target) {
        PaintFitted(p, rect, shown);
        return;
    }
    const PicturePlace picture
        = KeptPicture(std::move(shown), rect.size(), target->format(), p.renderHints(), p.layoutDirection());
    p.drawImage(rect.topLeft(), *picture.Page, picture.Rect);
    // No frame is being painted: a page retired here shows nowhere now.
    kept_->Cells.Retired.clear();
}

PlanCellPainter::PicturePlace PlanCellPainter::KeptPicture(CellPaint&& shown, QSize size, QImage::Format format,
                                                           QPainter::RenderHints hints, Qt::LayoutDirection direction)
{
    KeptCells& kept = kept_->Cells;
    CellKey key{std::move(shown), {size, format, int(hints), direction}};
    key.Hash = CellKeyHash(key);
    auto it = kept.Pictures.constFind(key);
    if (it == kept.Pictures.constEnd()) {
        QImage& scratch = fonts_->Scratch;
        if (scratch.format() != format || scratch.width() < size.width() || scratch.height() < size.height()) {
            fonts_->ScratchPainter.reset();
            scratch = QImage(std::max(size.width(), scratch.width()), std::max(size.height(), scratch.height()),
                             format);
            fonts_->ScratchPainter = std::make_unique<QPainter>(&scratch);
        }
        QPainter& cell = *fonts_->ScratchPainter;
        cell.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
        cell.setRenderHints(hints, true);
        cell.setLayoutDirection(direction);
        const QRect place(QPoint(0, 0), size);
        PaintFitted(cell, place, key.Paint, true);
        const PicturePlace picture = kept.Place(size, format);
        // The page is no other image's: its rows take the picture's as they
        // are, without a copy of the page.
        const size_t rowBytes = size_t(size.width()) * size_t(scratch.depth() / 8);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(picture.Page->scanLine(picture.Rect.top() + y), scratch.constScanLine(y), rowBytes);
        it = kept.Pictures.insert(std::move(key), picture);
    }
    return *it;
}

// --- a whole frame ---

// One cell of a frame: its kept picture, or else the fitted decision to
// paint in its place.
struct PlanCellPainter::FramePiece {
    PicturePlace Picture;
    CellPaint InPlace;
    bool Header = false;
    qint32 ColumnErrorCount = 0;
};

struct PlanCellPainter::FrameJob {
    const ProjectData& Data;
    const PlanEditState& State;
    const PlanView& View;
    const PlanGridDrawOptions& Options;
    const std::vector<PlanFrameCell>& Cells;
    const std::vector<int>& Bands; // the band of each cell
    std::vector<FramePiece>& Pieces;
    QImage::Format Format;
    QPainter::RenderHints Hints;
    Qt::LayoutDirection Direction;
};

void PlanCellPainter::DecideBand(const FrameJob& job, int band)
{
    for (size_t i = 0; i < job.Cells.size(); ++i) {
        if (job.Bands[i] != band)
            continue;
        const PlanFrameCell& cell = job.Cells[i];
        FramePiece& piece = job.Pieces[i];
        const CellPaint paint = BuildCellPaint(job.Data, job.State, job.View, job.Options, cell.Column,
                                               cell.GridRow, cell.Selected, cell.Rect.height());
        piece.Header = paint.Header;
        piece.ColumnErrorCount = paint.ColumnErrorCount;
        CellPaint shown = FitTexts(paint, cell.Rect.width());
        if (KeepableCell(cell.Rect, shown))
            piece.Picture = KeptPicture(std::move(shown), cell.Rect.size(), job.Format, job.Hints, job.Direction);
        else
            piece.InPlace = std::move(shown);
    }
}

namespace {

// A room's number with its bits mixed, so that neighbouring rooms (often
// named alike) spread over the bands.
quint32 MixedRoom(qint32 room)
{
    quint32 h = quint32(room);
    h = (h ^ (h >> 16)) * 0x45d9f3bu;
    h = (h ^ (h >> 16)) * 0x45d9f3bu;
    return h ^ (h >> 16);
}

// The band of each cell of a frame. A lesson held in a room goes by the
// room, not by where it stands: the lessons of a frame that share a room
// (and so its shapes, widths and fits) share a band, every frame the same,
// so no two bands shape, fit or paint the same rooms' texts, and a lesson's
// picture is found again in its band's store after a scroll. The header row
// and the other cells go by their place, a part of each to each band: a
// header adds up its column's errors, and the other cells show one of a few
// texts (a subject, "Inna klasa"), which would load one band with all the
// cells that show it.
std::vector<int> FrameBands(const ProjectData& d, const std::vector<PlanFrameCell>& cells, size_t bands)
{
    std::vector<int> band(cells.size(), 0);
    if (bands <= 1)
        return band;
    const size_t header = size_t(std::find_if(cells.begin(), cells.end(),
                                              [](const PlanFrameCell& c) { return c.GridRow != 0; })
                                 - cells.begin());
    const size_t body = cells.size() - header;
    const int shown = plan::ShownSlot(d);
    for (size_t i = 0; i < cells.size(); ++i) {
        const PlanFrameCell& cell = cells[i];
        const Tkomorka* c = cell.GridRow >= 1 ? plan::CellAt(d, cell.GridRow - 1, cell.Column) : nullptr;
        if (c && c->Weeks[shown].HasLesson() && plan::RoomOf(d, c->Weeks[shown].Room))
            band[i] = int(MixedRoom(c->Weeks[shown].Room) % bands);
        else
            band[i] = i < header ? int(i * bands / header) : int((i - header) * bands / body);
    }
    return band;
}

} // namespace

std::vector<std::pair<int, qint32>> PlanCellPainter::PaintFrame(QPainter& p, const ProjectData& d,
                                                                const PlanEditState& state,
                                                                const PlanView& view,
                                                                const PlanGridDrawOptions& options,
                                                                const std::vector<PlanFrameCell>& cells)
{
    std::vector<std::pair<int, qint32>> headers;
    const QImage* target = KeepingTarget(p);
    if (!target) {
        for (const PlanFrameCell& cell : cells) {
            const CellPaint paint
                = BuildCellPaint(d, state, view, options, cell.Column, cell.GridRow, cell.Selected,
                                 cell.Rect.height());
            if (paint.Header)
                headers.emplace_back(cell.Column, paint.ColumnErrorCount);
            p.save();
            p.setClipRect(cell.Rect);
            Paint(p, cell.Rect, paint);
            p.restore();
        }
        return headers;
    }
    std::vector<FramePiece> pieces(cells.size());
    const size_t bands = size_t(EveryThreadCount());
    const std::vector<int> cellBands = FrameBands(d, cells, bands);
    const FrameJob job{d, state, view, options, cells, cellBands, pieces, target->format(), p.renderHints(),
                       p.layoutDirection()};
    std::vector<std::unique_ptr<PlanCellPainter>>& helpers = kept_->Bands;
    // Each band keeps the pictures of its part of the frame, within its
    // share of the painter's bound.
    const qsizetype share = MaxKeptCellBytes / qsizetype(std::max<size_t>(bands, helpers.size() + 1));
    kept_->Cells.Limit = share;
    while (helpers.size() + 1 < bands)
        helpers.push_back(std::make_unique<PlanCellPainter>(shaping_));
    for (const std::unique_ptr<PlanCellPainter>& helper : helpers)
        helper->kept_->Cells.Limit = share;
    std::vector<char> ended(bands, 0);
    RunOnEveryThread([&](int k) {
        if (size_t(k) >= bands)
            return;
        try {
            (k == 0 ? *this : *helpers[size_t(k) - 1]).DecideBand(job, k);
            ended[size_t(k)] = 1;
        } catch (...) { // made again below
        }
    });
    // A band that failed on its thread, or found no thread, is made again
    // here, now alone.
    for (size_t k = 0; k < bands; ++k) {
        if (!ended[k])
            DecideBand(job, int(k));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const FramePiece& piece = pieces[i];
        if (piece.Header)
            headers.emplace_back(cells[i].Column, piece.ColumnErrorCount);
        if (piece.Picture.Page) {
            // The picture covers the cell's rectangle and no more.
            p.drawImage(cells[i].Rect.topLeft(), *piece.Picture.Page, piece.Picture.Rect);
        } else {
            p.save();
            p.setClipRect(cells[i].Rect);
            PaintFitted(p, cells[i].Rect, piece.InPlace);
            p.restore();
        }
    }
    // The pages of a store that started afresh during the frame are shown
    // no more.
    kept_->Cells.Retired.clear();
    for (const std::unique_ptr<PlanCellPainter>& helper : helpers)
        helper->kept_->Cells.Retired.clear();
    return headers;
}

qsizetype PlanCellPainter::KeptCellBytes() const
{
    qsizetype bytes = kept_->Cells.Bytes;
    for (const std::unique_ptr<PlanCellPainter>& helper : kept_->Bands)
        bytes += helper->KeptCellBytes();
    return bytes;
}

void PlanCellPainter::SetPen(QPainter& p, const QColor& colour)
{
    // setPen(colour) makes a pen each time to compare with the painter's; a
    // kept one, the painter's own, compares equal at once.
    const QColor c = colour.isValid() ? colour : QColor(Qt::black);
    std::vector<QPen>& pens = fonts_->Pens;
    auto it = std::find_if(pens.begin(), pens.end(), [&c](const QPen& pen) { return pen.color() == c; });
    if (it == pens.end()) {
        if (pens.size() >= 8)
            pens.clear();
        it = pens.insert(pens.end(), QPen(c));
    }
    p.setPen(*it);
}

void PlanCellPainter::PaintFitted(QPainter& p, const QRect& rect, const CellPaint& paint, bool scratch)
{
    // Nothing of a cell spills over its neighbours, as when it is copied. On
    // the scratch image only the cell's own rectangle is copied, and each
    // cell there starts by filling all of it, so a spill shows nowhere and
    // the clip and the saved state are left out.
    if (scratch) {
        p.setBrush(Qt::NoBrush);
    } else {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // Frames and lines are filled as rectangles where that gives the pen's
    // pixels: on whole pixels, in a cell of three pixels or more each way.
    const bool exact = PixelExact(p) && rect.width() >= 3 && rect.height() >= 3;
    const QRect inner = rect.adjusted(0, 0, -1, -1);
    const QRect inside = rect.adjusted(1, 1, -1, -1);
    // On the scratch image a lesson's fill, frame and edges, all that lies
    // under its texts, are copied from a picture of them: few cells differ
    // there, while most differ in their texts.
    const bool keptUnder = scratch && exact && paint.Fill.alpha() == 255 && paint.HasLesson && !paint.Header
        && paint.MemberText.isEmpty() && paint.SilverText.isEmpty() && paint.Hatch == CellHatch::None
        && paint.Frame != CellFrame::DottedGrey;
    QHash<UnderKey, QImage>& unders = kept_->Unders;
    UnderKey underKey;
    const QImage* under = nullptr;
    if (keptUnder) {
        underKey = UnderKey{rect.size(), paint.Fill.rgba(), int(paint.Frame), paint.LessonEdges,
                            fonts_->Scratch.format()};
        auto it = unders.constFind(underKey);
        if (it != unders.constEnd()) {
            under = &*it;
            p.drawImage(rect.topLeft(), *under);
        }
    }
    if (under) {
        // Copied above.
    } else if (exact && paint.Fill.alpha() == 255) {
        p.fillRect(rect, paint.Frame == CellFrame::Grey ? plancolour::Grey : plancolour::Outline);
        p.fillRect(inside, paint.Fill);
    } else {
        p.fillRect(rect, Qt::white);
        p.setPen(plancolour::Outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner);
        p.fillRect(inside, paint.Fill);
        if (paint.Frame == CellFrame::Grey) {
            p.setPen(plancolour::Grey);
            p.drawRect(inner);
        }
    }

    if (paint.Header) {
        SetPen(p, Qt::black);
        DrawText(p, rect, Qt::AlignCenter, paint.HeaderText, paint.LessonFontHeight);
    }
    if (!paint.MemberText.isEmpty()) {
        SetPen(p, plancolour::Silver);
        // Size 7: seven points at the screen's 96 dots an inch.
        DrawText(p, rect, Qt::AlignCenter, paint.MemberText, 10);
    }
    if (!paint.SilverText.isEmpty()) {
        SetPen(p, plancolour::Silver);
        DrawText(p, rect, Qt::AlignCenter, paint.SilverText, paint.SilverFontHeight);
    }

    if (paint.HasLesson && !under) {
        // A lesson covers what an empty cell shows; where nothing was drawn
        // over the opaque fill above, it stands as this fill would leave it.
        if (!exact || paint.Fill.alpha() != 255 || paint.Header || !paint.MemberText.isEmpty()
            || !paint.SilverText.isEmpty())
            p.fillRect(inside, paint.Fill);
        if (paint.Hatch == CellHatch::DragForward)
            p.fillRect(inside, QBrush(plancolour::Grey, Qt::FDiagPattern));
        if (paint.Frame == CellFrame::Silver) {
            if (exact) {
                FillFrame(p, rect, plancolour::Silver);
            } else {
                p.setPen(plancolour::Silver);
                p.drawRect(inner);
            }
        } else if (paint.Frame == CellFrame::DottedGrey) {
            p.setPen(QPen(plancolour::Grey, 1, Qt::DotLine));
            p.drawRect(inner);
        }
        if (paint.LessonEdges) {
            const QPoint corner(rect.left() + 1, rect.top() + 1);
            if (exact) {
                p.fillRect(QRect(corner, QPoint(rect.right() - 1, corner.y())), plancolour::Grey);
                p.fillRect(QRect(corner, QPoint(corner.x(), rect.bottom() - 1)), plancolour::Grey);
            } else {
                p.setPen(plancolour::Grey);
                p.drawLine(corner.x(), corner.y(), rect.right() - 1, corner.y());
                p.drawLine(corner.x(), corner.y(), corner.x(), rect.bottom() - 1);
            }
        }
        if (keptUnder) {
            if (unders.size() >= 256)
                unders.clear();
            unders.insert(underKey, fonts_->Scratch.copy(rect));
        }
    }
    if (paint.HasLesson) {
        SetPen(p, paint.TextColour);
        const QRect subjectRect = paint.SubjectSpan > 0 ? QRect(rect.topLeft(), QSize(paint.SubjectSpan, rect.height()))
                                                        : rect;
        DrawText(p, subjectRect, Qt::AlignCenter, paint.SubjectText, paint.LessonFontHeight);
        if (!paint.RoomText.isEmpty())
            DrawText(p, rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, paint.RoomText,
                     paint.LessonFontHeight);
    }

    if (paint.BlueTriangle) {
        const QColor outline = paint.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::blue);
        PaintTriangle(kept_->Triangles, p, rect, exact, true, Qt::blue, outline);
    }
    if (paint.RedTriangle) {
        const QColor outline = paint.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::red);
        PaintTriangle(kept_->Triangles, p, rect, exact, false, Qt::red, outline);
    }
    if (paint.SilverTopLine) {
        if (exact) {
            p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), plancolour::Silver);
        } else {
            p.setPen(plancolour::Silver);
            p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        }
    }

    if (paint.Hatch == CellHatch::WeekForward)
        p.fillRect(rect.adjusted(1, 1, -1, -1), QBrush(plancolour::Lesson, Qt::FDiagPattern));
    else if (paint.Hatch == CellHatch::WeekCross)
        p.fillRect(rect.adjusted(1, 1, -1, -1), QBrush(plancolour::WeekCross, Qt::DiagCrossPattern));

    if (paint.ClashFrame != ClashMarkNone) {
        const QColor colour = paint.ClashFrame == ClashMarkElective ? QColor(Qt::red) : QColor(Qt::blue);
        p.setPen(QPen(colour, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }

    if (paint.BlockSides || paint.BlockTop || paint.BlockBottom) {
        const QColor black(Qt::black);
        if (paint.BlockSides) {
            p.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), black);
            p.fillRect(QRect(rect.right() - 2, rect.top(), 3, rect.height()), black);
        }
        if (paint.BlockTop)
            p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 3), black);
        if (paint.BlockBottom)
            p.fillRect(QRect(rect.left(), rect.bottom() - 2, rect.width(), 3), black);
    }
    if (!scratch)
        p.restore();
}

void PlanCellPainter::PaintLeftPanelFrame(QPainter& p, const std::vector<std::pair<QRect, LeftPanelPaintSpec>>& cells)
{
    const QImage* target = KeepingTarget(p);
    QHash<PanelKey, QImage>& kept = kept_->Panel;
    for (const auto& [rect, paint] : cells) {
        if (!target || rect.isEmpty() || rect.width() > 1000 || rect.height() > 1000 || paint.Fill.alpha() != 255) {
            p.save();
            p.setClipRect(rect);
            PaintLeftPanel(p, rect, paint);
            p.restore();
            continue;
        }
        PanelKey key{paint, {rect.size(), target->format(), int(p.renderHints()), p.layoutDirection()}};
        auto it = kept.constFind(key);
        if (it == kept.constEnd()) {
            if (kept.size() >= MaxKeptPanelCells)
                kept.clear();
            // The cell's own fill covers its picture, as it covers the cell.
            QImage picture(rect.size(), target->format());
            QPainter cell(&picture);
            cell.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
            cell.setRenderHints(p.renderHints(), true);
            cell.setLayoutDirection(p.layoutDirection());
            PaintLeftPanel(cell, QRect(QPoint(0, 0), rect.size()), paint);
            cell.end();
            it = kept.insert(std::move(key), std::move(picture));
        }
        p.drawImage(rect.topLeft(), *it);
    }
}

void PlanCellPainter::PaintLeftPanel(QPainter& p, const QRect& rect, const LeftPanelPaintSpec& paint)
{
    p.save();
    p.fillRect(rect, paint.Fill);
    p.setPen(plancolour::Silver);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (!paint.Text.isEmpty()) {
        p.setPen(paint.TextColour);
        DrawText(p, rect, Qt::AlignCenter, paint.Text, paint.FontHeight, paint.Bold);
    }
    p.setPen(plancolour::Silver);
    if (paint.SilverTopLine)
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    if (paint.SilverLeftLine)
        p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    p.restore();
}

} // namespace quib
