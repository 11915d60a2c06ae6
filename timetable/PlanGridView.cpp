#include "timetable/PlanGridView.h"

#include "school/SchoolNames.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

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
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {
namespace {

using plan::CellAt;
using plan::ClassAt;
using plan::ColumnClass;
using plan::IsElectiveColumn;
using plan::RoomOf;
using plan::ShownSlot;
using plan::SubjectOf;

constexpr int WeekSlots = 4;

QColor FromWindowsColour(qint32 colour)
{
    const quint32 c = quint32(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

// The longest start (0..length characters) that still fits, found by
// halving: a longer start is never narrower, so `fits` holds up to a point
// and not after it. 0 when no start fits.
template <typename Fits>
qsizetype LongestFittingStart(qsizetype length, Fits fits)
{
    qsizetype lo = 0;
    qsizetype hi = length;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// A font whose lines are `height` pixels high (ascent and descent), as the
// cell sizes were measured; Tahoma, else a font of the same build.
QFont CellFont(int height, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, height * 85 / 100));
    font.setBold(bold);
    return font;
}

} // namespace

// --- zoom ---

int ClampPlanZoom(int tenths) { return std::clamp(tenths, MinPlanZoomTenths, MaxPlanZoomTenths); }

int ZoomedSize(int base, int tenths)
{
    const long long n = static_cast<long long>(base) * tenths;
    long long q = n / 10;
    const long long r = std::llabs(n % 10);
    const int sign = n < 0 ? -1 : 1;
    if (r > 5 || (r == 5 && (std::llabs(q) % 2) == 1))
        q += sign;
    return int(q);
}

PlanZoomLayout ComputePlanZoom(int tenths, int baseColumnWidth)
{
    const int z = ClampPlanZoom(tenths);
    PlanZoomLayout l;
    l.LeftDayWidth = ZoomedSize(76, z);
    l.LeftLessonWidth = ZoomedSize(82, z);
    l.LeftPanelWidth = l.LeftDayWidth + l.LeftLessonWidth;
    l.RowHeight = ZoomedSize(21, z);
    l.ColumnWidth = ZoomedSize(baseColumnWidth, z);
    l.CellButtonHeight = l.RowHeight - 4;
    l.CellButtonWidth = l.RowHeight - 2;
    l.TeacherColumnWidth = l.ColumnWidth + 40;
    return l;
}

// --- the paint decision ---

CellPaint BuildCellPaint(const ProjectData& d, const PlanEditState& state, const PlanViewOptions& options,
                                 int column, int gridRow, bool selected, int rowHeight)
{
    CellPaint paint;
    const int zoom = ClampPlanZoom(options.ZoomTenths);
    paint.Ellipsis = options.BaseColumnWidth >= DetailColumnWidth ? QStringLiteral("...") : QString();
    paint.SilverFontHeight = std::max(1, rowHeight - ZoomedSize(8, zoom) - 2);
    paint.LessonFontHeight = std::max(1, rowHeight - ZoomedSize(6, zoom) - 2);
    const int planRow = gridRow - 1;

    // Highlight, block and drag fills.
    bool highlighted = selected && state.BlockState == BlockNone;
    if (gridRow >= 1 && column == state.BlockColumn) {
        if (state.BlockState == BlockSelecting || state.BlockState == BlockSelected) {
            if (Between(planRow, state.BlockFirstRow, state.BlockLastRow))
                highlighted = true;
        } else if (state.BlockState == BlockMoving) {
            const int first = std::min(state.BlockFirstRow, state.BlockLastRow);
            const int length = std::abs(state.BlockLastRow - state.BlockFirstRow) + 1;
            if (planRow >= first && planRow < first + length)
                paint.Fill = plancolour::PaleGreen;
            const int target = state.BlockTargetRow;
            if (planRow >= target && planRow < target + length) {
                highlighted = true;
                paint.BlockSides = true;
                paint.BlockTop = planRow == target;
                paint.BlockBottom = planRow == target + length - 1;
            }
        }
    }
    const bool dragMoved = state.DraggingLesson == 1 && state.DragMoved != 0;
    const bool inSourceLine = column == state.DragSourceColumn || gridRow == state.DragSourceRow;
    if (dragMoved && inSourceLine)
        paint.Fill = plancolour::PaleGreen;
    if (state.SplitDialogRow >= 0 && planRow == state.SplitDialogRow)
        paint.Fill = plancolour::PaleGreen;
    bool pink = false;
    if (highlighted) {
        pink = dragMoved && !inSourceLine;
        paint.Fill = pink ? plancolour::Pink : plancolour::Highlight;
        paint.Frame = CellFrame::Grey;
    }

    // Column header.
    if (gridRow == 0) {
        paint.Header = true;
        if (IsElectiveColumn(d, column))
            paint.Fill = plancolour::HeaderElective;
        paint.HeaderText = PlanColumnHeader(d, column);
        qint32 unassigned = 0;
        qint32 mismatch = 0;
        for (int r = 0; r < d.Plan.size(); ++r) {
            const CellErrorCounts e = CountCellErrors(d, r + 1, column);
            unassigned += e.UnassignedCount;
            mismatch += e.MismatchCount;
        }
        paint.ColumnErrorCount = unassigned + mismatch;
        paint.BlueTriangle = unassigned > 0 && options.ShowUnassigned;
        paint.RedTriangle = mismatch > 0 && options.ShowMismatch;
        paint.SilverTopLine = true;
        return paint;
    }
    if (gridRow < 1)
        return paint;

    const Tkomorka* cell = CellAt(d, planRow, column);
    const int shown = ShownSlot(d);
    const bool hasLesson = cell && cell->Weeks[shown].HasLesson();

    // The silver texts of an empty cell; a lesson would cover them.
    if (cell && !hasLesson) {
        if (IsElectiveColumn(d, column)) {
            QString message;
            const MembersBusy busy = CheckElectiveMembersBusy(d, column, gridRow, message);
            if (busy.Busy && busy.BusyCohort >= 1) {
                const Tklasa* k = ClassAt(d, busy.BusyCohort, busy.BusyClassIndex);
                paint.MemberText = QString::number(busy.BusyCohort) + (k ? k->Symbol.str() : QString());
            }
        }
        const ElectiveClash clash = CheckElectiveClash(d, column, planRow, false);
        if (!clash.Clear) {
            if (IsElectiveColumn(d, column)) {
                paint.SilverText = QStringLiteral("Inna klasa");
            } else {
                const Tklasa* group = ColumnClass(d, clash.ClashColumn);
                const Tprzedmiot* subject = group ? SubjectOf(d, group->Profiles[0]) : nullptr;
                paint.SilverText = subject ? subject->ShortName.str() : QStringLiteral("bez profilu");
            }
        }
    }

    if (hasLesson) {
        const Tlekcja& slot = cell->Weeks[shown];
        const bool ownDragCell = state.DraggingLesson == 1 && column == state.DragSourceColumn
            && gridRow == state.DragSourceRow;
        paint.HasLesson = true;
        if (highlighted) {
            if (!pink)
                paint.Fill = plancolour::Highlight;
            paint.Frame = ownDragCell ? CellFrame::DottedGrey : CellFrame::Silver;
        } else {
            paint.Fill = plancolour::Lesson;
            const Tprzedmiot* subject = SubjectOf(d, slot.Subject);
            if (options.ColouredCells && subject)
                paint.Fill = FromWindowsColour(subject->Colour);
            if (slot.IsElective == 1)
                paint.Fill = plancolour::ElectiveLesson;
            if (dragMoved && !inSourceLine)
                paint.Hatch = CellHatch::DragForward;
            if (ownDragCell) {
                paint.Fill = plancolour::Highlight;
                paint.Frame = CellFrame::DottedGrey;
            }
        }
        paint.LessonEdges = true;
        if (state.DraggingLesson == 1) {
            const Tkomorka* source = CellAt(d, state.DragSourceRow - 1, state.DragSourceColumn);
            if (source && source->Weeks[shown].Subject == slot.Subject)
                paint.TextColour = Qt::blue;
        }
        if (const Tprzedmiot* subject = SubjectOf(d, slot.Subject))
            paint.SubjectText = subject->ShortName.str();
        const Tsala* room = RoomOf(d, slot.Room);
        if (options.ShowRooms && room && options.BaseColumnWidth >= DetailColumnWidth)
            paint.RoomText = QLatin1Char(' ') % room->Symbol.str(); // one allocation, not two
    }

    const CellErrorCounts errors = CountCellErrors(d, gridRow, column);
    paint.BlueTriangle = errors.UnassignedCount > 0 && options.ShowUnassigned;
    paint.RedTriangle = errors.MismatchCount > 0 && options.ShowMismatch;
    paint.WhiteTriangleOutline = options.ColouredCells;

    // Alternate weeks: the shown slot is empty while another holds a lesson.
    if (cell && shown > 1 && !hasLesson) {
        bool other = false;
        for (int w = 1; w <= WeekSlots; ++w)
            other = other || (w != shown && cell->Weeks[w].HasLesson());
        if (other)
            paint.Hatch = shown <= cell->Rotation ? CellHatch::WeekForward : CellHatch::WeekCross;
    }

    const bool marking = (state.BlockMouseDown == 1 && state.BlockState == BlockMoving) || dragMoved;
    if (marking && state.ClashMarkKind != ClashMarkNone && column == state.ClashMarkColumn
        && gridRow == state.ClashMarkRow)
        paint.ClashFrame = state.ClashMarkKind;
    return paint;
}

QString FitCellText(const QString& text, const QString& ellipsis, const QString& suffix, int maxWidth,
                    int fontHeight, const TextMeasure& measure)
{
    if (measure(text + suffix, fontHeight) < maxWidth)
        return text;
    // The longest start that fits with the ellipsis and the suffix, none
    // when nothing does: a longer start is never narrower, so halving finds
    // the start that dropping one character after another would stop at.
    const qsizetype kept = LongestFittingStart(
        text.size(), [&](qsizetype n) { return measure(text.left(n) + ellipsis + suffix, fontHeight) < maxWidth; });
    return text.left(kept) + ellipsis;
}

LessonTextLayout LayoutLessonText(const QString& subject, const QString& room, const QString& ellipsis,
                                  int columnWidth, int fontHeight, const TextMeasure& measure,
                                  const LessonTextMargins& margins)
{
    LessonTextLayout layout;
    const int room14 = columnWidth - margins.Spare;
    const QString apart = margins.ExtraBlank ? subject + QLatin1Char(' ') + room : subject + room;
    if (!room.isEmpty() && measure(apart, fontHeight) < room14) {
        layout.Centred = subject;
        layout.RightAlign = room;
        // Centred over the cell the subject ends at (width + subject) / 2;
        // past the room's start, subject and room would read as one word.
        const int roomStart = columnWidth - margins.RoomRight - measure(room, fontHeight);
        if (columnWidth + measure(subject, fontHeight) > 2 * roomStart)
            layout.CentredSpan = roomStart;
        return layout;
    }
    if (room.isEmpty() && measure(subject, fontHeight) < room14) {
        layout.Centred = subject;
        return layout;
    }
    layout.Centred = FitCellText(subject, ellipsis, room, room14, fontHeight, measure) + room;
    return layout;
}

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

// The error triangles of a cell, drawn once each into a picture with a
// transparent surround and copied: a triangle well inside its cell has the
// same pixels wherever it stands.
struct TriangleKey {
    int Leg = 0;
    bool Down = false; // the right angle at the bottom right, else top left
    QRgb Fill = 0;
    QRgb Outline = 0;
    bool operator==(const TriangleKey&) const = default;
};

size_t qHash(const TriangleKey& k, size_t seed = 0) { return qHashMulti(seed, k.Leg, k.Down, k.Fill, k.Outline); }

QHash<TriangleKey, QImage>& KeptTriangles()
{
    thread_local QHash<TriangleKey, QImage> triangles;
    return triangles;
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
void PaintTriangle(QPainter& p, const QRect& rect, bool exact, bool down, const QColor& fill, const QColor& outline)
{
    const QPoint corner = TriangleCorner(rect, down);
    const int leg = TriangleLeg(rect);
    const int reach = down ? -leg : leg;
    if (!exact || !TriangleInside(rect, down)) {
        DrawTriangle(p, corner, reach, reach, fill, outline);
        return;
    }
    QHash<TriangleKey, QImage>& kept = KeptTriangles();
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

struct PlanCellPainter::Fonts {
    struct Entry {
        QFont Font;
        QFontMetrics Metrics;
        QFontMetricsF ExactMetrics;
    };
    std::map<int, Entry> ByKey;
    std::vector<QPen> Pens; // as setPen(colour) makes them
    // New cell pictures are painted here, by one painter kept open for them
    // all: opening a painter costs more than painting a cell.
    QImage Scratch;
    std::unique_ptr<QPainter> ScratchPainter;
};

namespace {

// Fitting a text measures it once for every character it loses, and every
// measure shapes the whole text again: at a small zoom a frame measured tens
// of thousands of texts. A fit depends on nothing but its texts, the width
// and the font height (the family list is fixed), so its result is kept and
// shared by every painter of the thread; no data, zoom or setting change can
// make a kept result wrong.
struct FitKey {
    int FontHeight = 0;
    int Width = 0;
    QString Text;
    QString Ellipsis;
    bool operator==(const FitKey&) const = default;
};

size_t qHash(const FitKey& k, size_t seed = 0) { return qHashMulti(seed, k.FontHeight, k.Width, k.Text, k.Ellipsis); }

// A lesson's fit is kept by its subject but not by its room: a room text
// starts with a blank, so every text the fit measures is a start of the
// subject (with the ellipsis or a blank) followed by the room, and its width
// is the start's, the room's and the kerning where the two meet. The fit
// depends on the room's width and first character alone, so all rooms of one
// width fit a subject once between them.
struct LessonFitKey {
    int FontHeight = 0;
    int Width = 0;
    QString Subject;
    QString Ellipsis;
    qint64 RoomWidth = 0; // in 64ths of a pixel
    char16_t RoomFront = 0;
    bool HasRoom = false;
    bool operator==(const LessonFitKey&) const = default;
};

size_t qHash(const LessonFitKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.FontHeight, k.Width, k.Subject, k.Ellipsis, k.RoomWidth, k.RoomFront, k.HasRoom);
}

// Far more than the subjects times the room widths of the largest timetable
// at every zoom; a full table starts afresh rather than grow without end.
constexpr qsizetype MaxKeptFits = 200000;


// A text's width at a cell font depends on nothing but the text and the
// height (the family list is fixed): the widths measured while fitting are
// kept as well, as the starts that fitting probes recur over many cells
// ("Mat..." beside every room number).
struct MeasureKey {
    int Height = 0;
    QString Text;
    bool operator==(const MeasureKey&) const = default;
};

size_t qHash(const MeasureKey& k, size_t seed = 0) { return qHashMulti(seed, k.Height, k.Text); }

constexpr qsizetype MaxKeptWidths = 200000;

QHash<MeasureKey, int>& KeptWidths()
{
    thread_local QHash<MeasureKey, int> widths;
    if (widths.size() >= MaxKeptWidths)
        widths.clear();
    return widths;
}

// The widths of words and blanks in 64ths of a pixel, by font height, found
// by the text's view without copying it.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>{}(v); }
};
using PieceWidths = std::unordered_map<std::u16string, qint64, ViewHash, std::equal_to<>>;

struct KeptPieces {
    std::map<int, PieceWidths> ByHeight;
    std::unordered_map<quint64, qint64> Kerning; // by height and pair of characters
    qsizetype Count = 0;
};

KeptPieces& SharedPieces()
{
    thread_local KeptPieces pieces;
    if (pieces.Count >= MaxKeptWidths) {
        pieces.ByHeight.clear();
        pieces.Kerning.clear();
        pieces.Count = 0;
    }
    return pieces;
}

// A text drawn into a cell that cannot be put together from its characters
// is shaped whole once per font and kept laid out, as drawText would lay it
// out each time it is drawn.
struct LaidOutKey {
    int FontKey = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    QString Text;
    bool operator==(const LaidOutKey&) const = default;
};

size_t qHash(const LaidOutKey& k, size_t seed = 0) { return qHashMulti(seed, k.FontKey, int(k.Direction), k.Text); }

// A text shaped whole, kept laid out.
struct LaidOutText {
    QTextLayout Layout;
    qreal Width = 0;   // the line's natural width
    qreal Advance = 0; // the line's advance
    qreal Height = 0;
};

// A text put together from its characters (see ComposeText): the glyphs at
// their places along the baseline, drawn at the baseline's start. Made
// afresh for each text into the same arrays, as a frame's texts are mostly
// drawn once, into its cell's kept picture.
struct ComposedLine {
    std::vector<quint32> Glyphs;
    std::vector<QPointF> Positions;
    QGlyphRun Run; // over the arrays
    qreal Width = 0;
    qreal Advance = 0;
    qreal Height = 0;
    qreal Ascent = 0;
};

ComposedLine& ScratchLine()
{
    thread_local ComposedLine line;
    return line;
}

// A frame at a small zoom draws a couple of thousand distinct texts ("M...
// sg12", "F... A3"), each shaped whole at a cost far above drawing it. In
// Latin text as the cells hold it shaping gives each character its own
// glyph and moves a glyph only by the kerning of the pair it ends, so a
// text is put together from its characters and their pairs, each shaped
// once: a character that shapes to one glyph of the cell font at the
// baseline's start, a pair that shapes to the characters' two glyphs, the
// second placed by the first's kerned advance and advancing as alone. A
// text with any other character or pair is shaped whole. The tests draw
// both ways over the zooms' fonts and compare the pixels.
struct ShapedChar {
    bool Plain = false;
    quint32 Glyph = 0;
    qint64 Advance = 0;   // in 64ths of a pixel, as Qt keeps positions
    qint64 Overshoot = 0; // of the ink past the advance, into the natural width
    qreal Ascent = 0;
    qreal Height = 0;
    QRawFont Font;
    bool Inkless = false; // a blank: its glyph draws nothing, so it is left out of the run
};

struct ShapedPair {
    bool Plain = false;
    qint64 Advance = 0; // the first character's, kerned
};

struct KeptShapes {
    std::unordered_map<quint64, ShapedChar> Chars; // by font key and character
    std::unordered_map<quint64, ShapedPair> Pairs; // by font key and both characters
};

KeptShapes& SharedShapes()
{
    thread_local KeptShapes shapes;
    return shapes;
}

// A full table starts afresh, before a text is put together: never while
// one is, as that holds its characters' entries.
void TrimShapes()
{
    KeptShapes& shapes = SharedShapes();
    if (shapes.Chars.size() + shapes.Pairs.size() >= 200000) {
        shapes.Chars.clear();
        shapes.Pairs.clear();
    }
}

// One line of text laid out at (0, 0) as the cells lay it out.
void LayOutLine(QTextLayout& layout, const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

const ShapedChar& ShapeChar(int fontKey, QChar c, const QFont& font)
{
    std::unordered_map<quint64, ShapedChar>& chars = SharedShapes().Chars;
    const quint64 key = quint64(quint32(fontKey)) << 16 | c.unicode();
    auto it = chars.find(key);
    if (it != chars.end())
        return it->second;
    ShapedChar shaped;
    if (!c.isSurrogate() && !c.isMark() && c.isPrint()) {
        QTextLayout layout;
        LayOutLine(layout, QString(c), font, Qt::LeftToRight);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1 && runs[0].positions()[0].x() == 0) {
            const QTextLine line = layout.lineAt(0);
            shaped.Plain = true;
            shaped.Glyph = runs[0].glyphIndexes()[0];
            shaped.Font = runs[0].rawFont();
            shaped.Advance = qRound64(line.horizontalAdvance() * 64);
            shaped.Overshoot = qRound64(line.naturalTextWidth() * 64) - shaped.Advance;
            shaped.Ascent = runs[0].positions()[0].y();
            shaped.Height = line.height();
            if (c.isSpace()) {
                const QImage ink = shaped.Font.alphaMapForGlyph(shaped.Glyph, QRawFont::PixelAntialiasing);
                shaped.Inkless = shaped.Font.pathForGlyph(shaped.Glyph).isEmpty()
                    && (ink.isNull() || ink.width() == 0 || ink.height() == 0);
            }
        }
    }
    return chars.emplace(key, std::move(shaped)).first->second;
}

const ShapedPair& ShapePair(int fontKey, QChar a, QChar b, const QFont& font)
{
    std::unordered_map<quint64, ShapedPair>& pairs = SharedShapes().Pairs;
    const quint64 key = quint64(quint32(fontKey)) << 32 | quint64(a.unicode()) << 16 | b.unicode();
    auto it = pairs.find(key);
    if (it != pairs.end())
        return it->second;
    ShapedPair shaped;
    const ShapedChar& first = ShapeChar(fontKey, a, font);
    const ShapedChar& second = ShapeChar(fontKey, b, font);
    if (first.Plain && second.Plain && first.Font == second.Font) {
        const QChar both[2] = {a, b};
        QTextLayout layout;
        LayOutLine(layout, QString(both, 2), font, Qt::LeftToRight);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() == 1 && runs[0].glyphIndexes() == QList<quint32>{first.Glyph, second.Glyph}
            && runs[0].rawFont() == first.Font && runs[0].positions()[0] == QPointF(0, first.Ascent)
            && runs[0].positions()[1].y() == first.Ascent) {
            const qint64 advance = qRound64(runs[0].positions()[1].x() * 64);
            if (advance + second.Advance == qRound64(layout.lineAt(0).horizontalAdvance() * 64)) {
                shaped.Plain = true;
                shaped.Advance = advance;
            }
        }
    }
    return pairs.emplace(key, shaped).first->second;
}

// Shaping a pair costs about what shaping a whole word does, and a new text
// brings several new pairs at once ("Mat...", "A12"): the text is shaped
// whole once and keeps each pair it shows as that pair shaped alone shows
// it, where the text shapes to its characters' own glyphs on one baseline
// and its last character advances as alone. In Latin fonts a pair's
// kerning moves its first glyph's advance alone, which is what makes a
// pair's advance the same in a text and alone; the tests compare texts put
// together so with the same texts shaped whole.
void LearnPairs(int fontKey, QStringView text, const QFont& font)
{
    if (text.size() < 3)
        return;
    for (const QChar c : text)
        if (!ShapeChar(fontKey, c, font).Plain)
            return;
    const ShapedChar& first = ShapeChar(fontKey, text[0], font);
    QTextLayout layout;
    LayOutLine(layout, text.toString(), font, Qt::LeftToRight);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != first.Font)
        return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != text.size() || positions.size() != text.size() || positions[0] != QPointF(0, first.Ascent))
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ShapedChar& c = ShapeChar(fontKey, text[i], font);
        if (glyphs[i] != c.Glyph || c.Font != first.Font || positions[i].y() != first.Ascent)
            return;
    }
    const qint64 last = qRound64(positions.back().x() * 64);
    if (last + ShapeChar(fontKey, text.back(), font).Advance != qRound64(layout.lineAt(0).horizontalAdvance() * 64))
        return;
    std::unordered_map<quint64, ShapedPair>& pairs = SharedShapes().Pairs;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const quint64 key
            = quint64(quint32(fontKey)) << 32 | quint64(text[i].unicode()) << 16 | text[i + 1].unicode();
        const qint64 advance = qRound64(positions[i + 1].x() * 64) - qRound64(positions[i].x() * 64);
        pairs.try_emplace(key, ShapedPair{true, advance});
    }
}

// The pair of text[i] and text[i + 1], from what the text shows where it
// is new (`learned`: the text was shaped whole already), else shaped alone.
const ShapedPair& PairIn(int fontKey, QStringView text, qsizetype i, const QFont& font, bool& learned)
{
    std::unordered_map<quint64, ShapedPair>& pairs = SharedShapes().Pairs;
    const quint64 key = quint64(quint32(fontKey)) << 32 | quint64(text[i].unicode()) << 16 | text[i + 1].unicode();
    auto it = pairs.find(key);
    if (it != pairs.end())
        return it->second;
    if (!learned) {
        learned = true;
        LearnPairs(fontKey, text, font);
        it = pairs.find(key);
        if (it != pairs.end())
            return it->second;
    }
    return ShapePair(fontKey, text[i], text[i + 1], font);
}

// The advance of a text put together from its characters, in 64ths of a
// pixel; false where it must be shaped whole.
bool ComposedAdvance(int fontKey, QStringView text, const QFont& font, qint64& advance)
{
    bool learned = false;
    TrimShapes();
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ShapedChar& c = ShapeChar(fontKey, text[i], font);
        if (!c.Plain)
            return false;
        if (i + 1 == text.size()) {
            x += c.Advance;
            break;
        }
        const ShapedPair& pair = PairIn(fontKey, text, i, font, learned);
        if (!pair.Plain)
            return false;
        x += pair.Advance;
    }
    advance = x;
    return true;
}

// The text put together from its characters, false where it must be shaped whole.
bool ComposeText(ComposedLine& line, int fontKey, const QString& text, const QFont& font)
{
    TrimShapes();
    bool learned = false;
    line.Glyphs.clear();
    line.Positions.clear();
    QRawFont raw;
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ShapedChar& c = ShapeChar(fontKey, text[i], font);
        if (!c.Plain)
            return false;
        if (i == 0) {
            raw = c.Font;
            line.Ascent = c.Ascent;
            line.Height = c.Height;
        }
        if (!c.Inkless) {
            line.Glyphs.push_back(c.Glyph);
            line.Positions.push_back(QPointF(x / 64.0, 0));
        }
        if (i + 1 == text.size()) {
            line.Advance = x / 64.0 + c.Advance / 64.0;
            line.Width = (x + c.Advance + c.Overshoot) / 64.0;
            break;
        }
        const ShapedPair& pair = PairIn(fontKey, text, i, font, learned);
        if (!pair.Plain)
            return false;
        x += pair.Advance;
    }
    line.Run.setRawFont(raw);
    line.Run.setRawData(line.Glyphs.data(), line.Positions.data(), int(line.Glyphs.size()));
    return true;
}

// A laid-out text keeps its glyphs (a kilobyte or two): far more texts than
// a screen at the smallest zoom shows, a few megabytes at most.
constexpr qsizetype MaxKeptLayouts = 6000;

QHash<LaidOutKey, std::shared_ptr<LaidOutText>>& KeptLayouts()
{
    thread_local QHash<LaidOutKey, std::shared_ptr<LaidOutText>> layouts;
    if (layouts.size() >= MaxKeptLayouts)
        layouts.clear();
    return layouts;
}

// Whether drawing a kept layout gives what drawText gives: one line with
// nothing drawText would rewrite (line breaks, tabs, mnemonics, length
// variants) and no blank at its end (whether it counts is drawText's own
// choice), laid out left to right (as set, or as its first letter says).
bool PlainLine(QPainter& p, const QString& text)
{
    if (text.isEmpty() || text.back().isSpace() || p.transform().type() > QTransform::TxScale)
        return false;
    const Qt::LayoutDirection direction = p.layoutDirection();
    if (direction != Qt::LeftToRight && (direction != Qt::LayoutDirectionAuto || text.isRightToLeft()))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'&' || u == 0x9c || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

QHash<FitKey, QString>& KeptFits()
{
    thread_local QHash<FitKey, QString> fits;
    if (fits.size() >= MaxKeptFits)
        fits.clear();
    return fits;
}

QHash<LessonFitKey, PlanCellPainter::LessonFit>& KeptLessonFits()
{
    thread_local QHash<LessonFitKey, PlanCellPainter::LessonFit> fits;
    if (fits.size() >= MaxKeptFits)
        fits.clear();
    return fits;
}

} // namespace

PlanCellPainter::PlanCellPainter()
    : fonts_(std::make_unique<Fonts>())
{
}

PlanCellPainter::~PlanCellPainter() = default;

const QFont& PlanCellPainter::Font(int height, bool bold)
{
    const int key = std::max(1, height) * 2 + (bold ? 1 : 0);
    auto it = fonts_->ByKey.find(key);
    if (it == fonts_->ByKey.end()) {
        const QFont font = CellFont(height, bold);
        it = fonts_->ByKey.emplace(key, Fonts::Entry{font, QFontMetrics(font), QFontMetricsF(font)}).first;
    }
    return it->second.Font;
}

int PlanCellPainter::Measure(const QString& text, int height)
{
    height = std::max(1, height);
    // A text with blanks is added up from its kept words.
    if (text.size() > 1 && text.contains(QLatin1Char(' ')))
        return RoundedWidth(ExactWidth(text, height));
    QHash<MeasureKey, int>& widths = KeptWidths();
    MeasureKey key{height, text};
    auto it = widths.constFind(key);
    if (it != widths.constEnd())
        return *it;
    const int width = RoundedWidth(ExactWidth(text, height));
    widths.insert(std::move(key), width);
    return width;
}

// A text's width in 64ths of a pixel, as Qt adds up its glyphs' advances.
// The texts a cell fits ("Matematyka 101", "Mate... 101") differ from cell
// to cell, their words far less: a text with blanks is measured as its
// words and blanks, each shaped once, plus the kerning of each pair of
// characters where a blank meets a word (the only way Latin fonts join
// glyphs across a blank). The sum is the very width shaping the whole text
// gives; the tests compare the two over the fonts' heights.
qint64 PlanCellPainter::ExactWidth(QStringView text, int height)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0 || text.size() == 1)
        return PieceWidth(text, height);
    qint64 width = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // A piece is a word or a single blank.
        qsizetype end = start + 1;
        if (text[start] != QLatin1Char(' '))
            while (end < text.size() && text[end] != QLatin1Char(' '))
                ++end;
        width += PieceWidth(text.mid(start, end - start), height);
        if (start > 0)
            width += PairKerning(text[start - 1], text[start], height);
        start = end;
    }
    return width;
}

qint64 PlanCellPainter::PieceWidth(QStringView text, int height)
{
    KeptPieces& kept = SharedPieces();
    PieceWidths& widths = kept.ByHeight[height];
    const std::u16string_view view(text.utf16(), size_t(text.size()));
    auto it = widths.find(view);
    if (it != widths.end())
        return it->second;
    const QFont& font = Font(height);
    // QFontMetricsF gives Qt's 64ths of a pixel exactly as a double.
    qint64 width = 0;
    if (!ComposedAdvance(height * 2, text, font, width))
        width = qRound64(fonts_->ByKey.at(height * 2).ExactMetrics.horizontalAdvance(text.toString()) * 64);
    widths.emplace(std::u16string(view), width);
    ++kept.Count;
    return width;
}

qint64 PlanCellPainter::PairKerning(QChar a, QChar b, int height)
{
    const quint64 key = quint64(quint32(height)) << 32 | quint64(a.unicode()) << 16 | b.unicode();
    std::unordered_map<quint64, qint64>& kerning = SharedPieces().Kerning;
    auto it = kerning.find(key);
    if (it != kerning.end())
        return it->second;
    const QString pair = QString(a) + b;
    const qint64 adjustment = PieceWidth(pair, height) - PieceWidth(QStringView(pair).left(1), height)
        - PieceWidth(QStringView(pair).mid(1), height);
    kerning.emplace(key, adjustment);
    return adjustment;
}

int PlanCellPainter::RoundedWidth(qint64 sixtyFourths)
{
    // As QFontMetrics rounds a width: to the nearest pixel, halves upwards.
    return int((sixtyFourths + 32) >> 6);
}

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

namespace {

bool SameCellPaint(const CellPaint& a, const CellPaint& b)
{
    return a.Fill == b.Fill && a.Frame == b.Frame && a.Header == b.Header && a.HeaderText == b.HeaderText
        && a.ColumnErrorCount == b.ColumnErrorCount && a.MemberText == b.MemberText && a.SilverText == b.SilverText
        && a.SilverFontHeight == b.SilverFontHeight && a.HasLesson == b.HasLesson && a.LessonEdges == b.LessonEdges
        && a.TextColour == b.TextColour && a.SubjectText == b.SubjectText && a.RoomText == b.RoomText
        && a.LessonFontHeight == b.LessonFontHeight && a.SubjectSpan == b.SubjectSpan && a.Ellipsis == b.Ellipsis
        && a.BlueTriangle == b.BlueTriangle
        && a.RedTriangle == b.RedTriangle && a.WhiteTriangleOutline == b.WhiteTriangleOutline
        && a.SilverTopLine == b.SilverTopLine && a.Hatch == b.Hatch && a.ClashFrame == b.ClashFrame
        && a.BlockTop == b.BlockTop && a.BlockBottom == b.BlockBottom && a.BlockSides == b.BlockSides;
}
// A field added to CellPaint must be compared above (and hashed below).
static_assert(sizeof(CellPaint) == 224, "compare and hash the new CellPaint field in SameCellPaint and qHash");

// A kept picture depends on nothing but the decision, the cell's size and how
// the target paints (pixel format, hints, direction), so it never goes stale.
struct CellKey {
    CellPaint Paint;
    QSize Size;
    QImage::Format Format = QImage::Format_Invalid;
    int Hints = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    size_t Hash = 0; // of all the above, made once: every cell of a frame looks its picture up
    bool operator==(const CellKey& o) const
    {
        return Hash == o.Hash && Size == o.Size && Format == o.Format && Hints == o.Hints
            && Direction == o.Direction && SameCellPaint(Paint, o.Paint);
    }
};

// Most of a decision's texts are empty, and hashing an empty text costs
// what hashing a short one does.
size_t MixText(size_t h, const QString& text) { return text.isEmpty() ? h * 31 : qHashMulti(h, text); }

size_t CellKeyHash(const CellKey& k)
{
    const CellPaint& c = k.Paint;
    const quint64 flags = quint64(c.Header) | quint64(c.HasLesson) << 1 | quint64(c.LessonEdges) << 2
        | quint64(c.BlueTriangle) << 3 | quint64(c.RedTriangle) << 4 | quint64(c.WhiteTriangleOutline) << 5
        | quint64(c.SilverTopLine) << 6 | quint64(c.BlockTop) << 7 | quint64(c.BlockBottom) << 8
        | quint64(c.BlockSides) << 9 | quint64(c.Frame) << 10 | quint64(c.Hatch) << 14 | quint64(k.Direction) << 18
        | quint64(quint32(c.ClashFrame)) << 20 | quint64(quint32(k.Format)) << 32 | quint64(quint32(k.Hints)) << 40;
    const quint64 colours = quint64(c.Fill.rgba()) << 32 | c.TextColour.rgba();
    const quint64 sizes = quint64(quint16(k.Size.width())) | quint64(quint16(k.Size.height())) << 16
        | quint64(quint16(c.LessonFontHeight)) << 32 | quint64(quint16(c.SilverFontHeight)) << 48;
    size_t h = qHashMulti(0, flags, colours, sizes, c.SubjectSpan, c.ColumnErrorCount);
    for (const QString* text : {&c.HeaderText, &c.MemberText, &c.SilverText, &c.SubjectText, &c.RoomText, &c.Ellipsis})
        h = MixText(h, *text);
    return h;
}

size_t qHash(const CellKey& k, size_t seed = 0) { return k.Hash ^ seed; }

// What lies under a lesson's texts on the scratch image.
struct UnderKey {
    QSize Size;
    QRgb Fill = 0;
    int Frame = 0;
    bool Edges = false;
    QImage::Format Format = QImage::Format_Invalid;
    bool operator==(const UnderKey&) const = default;
};

size_t qHash(const UnderKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Size.width(), k.Size.height(), k.Fill, k.Frame, k.Edges, int(k.Format));
}

QHash<UnderKey, QImage>& KeptUnders()
{
    thread_local QHash<UnderKey, QImage> unders;
    return unders;
}

// Far more than a screen of the largest cells; a full store starts afresh.
constexpr qsizetype MaxKeptCellBytes = 48 * 1024 * 1024;

struct KeptCells {
    QHash<CellKey, QImage> Pictures;
    qsizetype Bytes = 0;
    qsizetype Limit = MaxKeptCellBytes;
    // Room for a screen of the smallest cells from the start: a first frame
    // would otherwise move its pictures each time the table grows.
    KeptCells() { Pictures.reserve(4096); }
    void Clear()
    {
        Pictures.clear();
        Pictures.reserve(4096);
        Bytes = 0;
    }
};

KeptCells& SharedCells()
{
    thread_local KeptCells cells;
    return cells;
}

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
    if (target->devicePixelRatio() != 1.0 || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return target;
}

const QImage* KeepableTarget(QPainter& p, const QRect& rect, const CellPaint& paint)
{
    return KeepableCell(rect, paint) ? KeepingTarget(p) : nullptr;
}

void ClearKeptOfThisThread()
{
    SharedCells().Clear();
    KeptFits().clear();
    KeptLessonFits().clear();
    KeptWidths().clear();
    KeptPieces& pieces = SharedPieces();
    pieces.ByHeight.clear();
    pieces.Kerning.clear();
    pieces.Count = 0;
    KeptLayouts().clear();
    KeptShapes& shapes = SharedShapes();
    shapes.Chars.clear();
    shapes.Pairs.clear();
    KeptTriangles().clear();
    KeptUnders().clear();
}

} // namespace

void PlanCellPainter::DrawText(QPainter& p, const QRect& rect, int flags, const QString& text, int height, bool bold)
{
    const QFont& font = Font(height, bold);
    if (!PlainLine(p, text) || (flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) != 0
        || (flags & Qt::AlignVCenter) == 0 || (flags & (Qt::AlignRight | Qt::AlignHCenter)) == 0
        || (flags & (Qt::AlignJustify | Qt::AlignAbsolute | Qt::AlignLeft)) != 0) {
        p.setFont(font);
        p.drawText(rect, flags, text);
        return;
    }
    const int fontKey = std::max(1, height) * 2 + (bold ? 1 : 0);
    ComposedLine& composed = ScratchLine();
    const LaidOutText* whole = nullptr;
    qreal width = 0;
    qreal advance = 0;
    qreal lineHeight = 0;
    if (ComposeText(composed, fontKey, text, font)) {
        width = composed.Width;
        advance = composed.Advance;
        lineHeight = composed.Height;
    } else {
        QHash<LaidOutKey, std::shared_ptr<LaidOutText>>& layouts = KeptLayouts();
        const LaidOutKey key{fontKey, p.layoutDirection(), text};
        auto it = layouts.constFind(key);
        if (it == layouts.constEnd()) {
            auto laid = std::make_shared<LaidOutText>();
            LayOutLine(laid->Layout, text, font, key.Direction);
            const QTextLine line = laid->Layout.lineAt(0);
            laid->Width = line.naturalTextWidth();
            laid->Height = line.height();
            laid->Advance = line.horizontalAdvance();
            it = layouts.insert(key, std::move(laid));
        }
        whole = it->get();
        width = whole->Width;
        advance = whole->Advance;
        lineHeight = whole->Height;
    }
    // Placed as drawText places a line (the tests compare the pixels): the
    // horizontal offset rounded to whole device pixels for the bounds that
    // decide the clip, the line itself at the unrounded centre.
    const QRectF r(rect);
    const qreal yoff = (r.height() - lineHeight) / 2;
    qreal xoff = 0;
    qreal lineX = 0;
    if (flags & Qt::AlignRight) {
        xoff = r.width() - width;
        lineX = r.width() - advance;
    } else {
        xoff = (r.width() - width) / 2;
        const qreal scaleX = p.transform().m11();
        if (scaleX != 0)
            xoff = qRound(xoff * scaleX) / scaleX;
        lineX = (r.width() - advance) / 2;
    }
    const QRectF bounds(r.x() + xoff, r.y() + yoff, width, lineHeight);
    const bool clip = !r.contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    if (!whole) {
        // Where drawing the line would put the baseline's start: the line's
        // place cut to 64ths of a pixel towards zero, the ascent below it.
        auto cut = [](qreal v) { return int(v * 64) / 64.0; };
        if (!composed.Glyphs.empty())
            p.drawGlyphRun(QPointF(cut(r.x() + lineX), cut(r.y() + yoff) + composed.Ascent), composed.Run);
    } else {
        p.setFont(font);
        whole->Layout.lineAt(0).draw(&p, QPointF(r.x() + lineX, r.y() + yoff));
    }
    if (clip)
        p.restore();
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
    p.drawImage(rect.topLeft(),
                KeptPicture(std::move(shown), rect.size(), target->format(), p.renderHints(), p.layoutDirection()));
}

const QImage& PlanCellPainter::KeptPicture(CellPaint&& shown, QSize size, QImage::Format format,
                                           QPainter::RenderHints hints, Qt::LayoutDirection direction)
{
    KeptCells& kept = SharedCells();
    CellKey key{std::move(shown), size, format, int(hints), direction};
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
        const QImage picture = scratch.copy(place);
        if (kept.Bytes + picture.sizeInBytes() > kept.Limit)
            kept.Clear();
        kept.Bytes += picture.sizeInBytes();
        it = kept.Pictures.insert(std::move(key), picture);
    }
    return *it;
}

// --- a whole frame ---

namespace {

// Threads that make the bands of a frame beside the thread painting it: band
// k of every frame goes to helper k, so what a helper kept for its band is
// found there again in the next frame. They stay for the program's life.
class FrameHelpers {
public:
    static FrameHelpers& Instance()
    {
        static FrameHelpers helpers;
        return helpers;
    }
    // The helpers, once a frame has started them.
    static FrameHelpers* Started() { return started_; }
    ~FrameHelpers()
    {
        started_ = nullptr;
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    int Count() const { return int(threads_.size()); }
    // band(k) for every k from 1 to Count() on helper k, band(0) here; back
    // when all have ended. Gives whether band k ended without an exception.
    std::vector<char> Run(const std::function<void(int band)>& band)
    {
        // Frames of two painting threads take turns.
        const std::lock_guard turn(turn_);
        std::vector<char> ended(threads_.size() + 1, 1);
        {
            const std::lock_guard lock(mutex_);
            job_ = &band;
            ended_ = &ended;
            pending_ = Count();
            ++frame_;
        }
        wake_.notify_all();
        try {
            band(0);
        } catch (...) {
            ended[0] = 0;
        }
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        job_ = nullptr;
        ended_ = nullptr;
        return ended;
    }

private:
    FrameHelpers()
    {
        // Painting a frame's cells gains from every core a desktop has.
        const int helpers = int(std::clamp(std::thread::hardware_concurrency(), 1U, 8U)) - 1;
        for (int k = 1; k <= helpers; ++k) {
            try {
                threads_.emplace_back([this, k] { Work(k); });
            } catch (const std::system_error&) { // fewer helpers, or none: the painting thread does the rest
                break;
            }
        }
        started_ = this;
    }
    void Work(int k)
    {
        unsigned seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return ending_ || frame_ != seen; });
            if (ending_)
                return;
            seen = frame_;
            const std::function<void(int)>& band = *job_;
            lock.unlock();
            bool ok = true;
            try {
                band(k);
            } catch (...) {
                ok = false;
            }
            lock.lock();
            (*ended_)[size_t(k)] = ok ? 1 : 0;
            if (--pending_ == 0)
                done_.notify_one();
        }
    }

    std::mutex turn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    std::vector<char>* ended_ = nullptr;
    unsigned frame_ = 0;
    int pending_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
    static inline std::atomic<FrameHelpers*> started_{nullptr};
};

// A helper's own painter, made again after ClearKeptCellPaint as a page's
// first frame makes its painter.
std::unique_ptr<PlanCellPainter>& HelperPainterSlot()
{
    thread_local std::unique_ptr<PlanCellPainter> painter;
    return painter;
}

PlanCellPainter& HelperPainter()
{
    std::unique_ptr<PlanCellPainter>& painter = HelperPainterSlot();
    if (!painter) {
        // A helper keeps the pictures of its part of the frame.
        SharedCells().Limit = MaxKeptCellBytes / (FrameHelpers::Instance().Count() + 1);
        painter = std::make_unique<PlanCellPainter>();
    }
    return *painter;
}

} // namespace

void ClearKeptCellPaint()
{
    ClearKeptOfThisThread();
    if (FrameHelpers* helpers = FrameHelpers::Started()) {
        helpers->Run([](int k) {
            if (k > 0) {
                ClearKeptOfThisThread();
                HelperPainterSlot().reset();
            }
        });
    }
}

// One cell of a frame: its kept picture, or else the fitted decision to
// paint in its place.
struct PlanCellPainter::FramePiece {
    QImage Picture;
    CellPaint InPlace;
    bool Header = false;
    qint32 ColumnErrorCount = 0;
};

struct PlanCellPainter::FrameJob {
    const ProjectData& Data;
    const PlanEditState& State;
    const PlanViewOptions& Options;
    const std::vector<PlanFrameCell>& Cells;
    std::vector<FramePiece>& Pieces;
    QImage::Format Format;
    QPainter::RenderHints Hints;
    Qt::LayoutDirection Direction;
};

void PlanCellPainter::DecideBand(const FrameJob& job, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        const PlanFrameCell& cell = job.Cells[i];
        FramePiece& piece = job.Pieces[i];
        const CellPaint paint = BuildCellPaint(job.Data, job.State, job.Options, cell.Column, cell.GridRow,
                                               cell.Selected, cell.Rect.height());
        piece.Header = paint.Header;
        piece.ColumnErrorCount = paint.ColumnErrorCount;
        CellPaint shown = FitTexts(paint, cell.Rect.width());
        if (KeepableCell(cell.Rect, shown))
            piece.Picture = KeptPicture(std::move(shown), cell.Rect.size(), job.Format, job.Hints, job.Direction);
        else
            piece.InPlace = std::move(shown);
    }
}

std::vector<std::pair<int, qint32>> PlanCellPainter::PaintFrame(QPainter& p, const ProjectData& d,
                                                                const PlanEditState& state,
                                                                const PlanViewOptions& options,
                                                                const std::vector<PlanFrameCell>& cells)
{
    std::vector<std::pair<int, qint32>> headers;
    const QImage* target = KeepingTarget(p);
    if (!target) {
        for (const PlanFrameCell& cell : cells) {
            const CellPaint paint
                = BuildCellPaint(d, state, options, cell.Column, cell.GridRow, cell.Selected, cell.Rect.height());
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
    const FrameJob job{d, state, options, cells, pieces, target->format(), p.renderHints(), p.layoutDirection()};
    FrameHelpers& helpers = FrameHelpers::Instance();
    const size_t bands = size_t(helpers.Count()) + 1;
    // Each band takes a part of the header row, whose cells each add up
    // their column's errors, and a part of the rows below it.
    const size_t header = size_t(std::find_if(cells.begin(), cells.end(),
                                              [](const PlanFrameCell& c) { return c.GridRow != 0; })
                                 - cells.begin());
    const size_t body = cells.size() - header;
    auto decideBand = [&](PlanCellPainter& painter, size_t k) {
        painter.DecideBand(job, header * k / bands, header * (k + 1) / bands);
        painter.DecideBand(job, header + body * k / bands, header + body * (k + 1) / bands);
    };
    const std::vector<char> ended
        = helpers.Run([&](int k) { decideBand(k == 0 ? *this : HelperPainter(), size_t(k)); });
    // A band that failed on its thread is made again here, now alone.
    for (size_t k = 0; k < bands; ++k) {
        if (!ended[k])
            decideBand(*this, k);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const FramePiece& piece = pieces[i];
        if (piece.Header)
            headers.emplace_back(cells[i].Column, piece.ColumnErrorCount);
        if (!piece.Picture.isNull()) {
            // The picture covers the cell's rectangle and no more.
            p.drawImage(cells[i].Rect.topLeft(), piece.Picture);
        } else {
            p.save();
            p.setClipRect(cells[i].Rect);
            PaintFitted(p, cells[i].Rect, piece.InPlace);
            p.restore();
        }
    }
    return headers;
}

CellPaint PlanCellPainter::FitTexts(const CellPaint& paint, int width)
{
    if (paint.SilverText.isEmpty() && !paint.HasLesson)
        return paint;
    CellPaint shown = paint;
    if (!paint.SilverText.isEmpty()) {
        QHash<FitKey, QString>& fits = KeptFits();
        const FitKey key{paint.SilverFontHeight, width, paint.SilverText, paint.Ellipsis};
        auto it = fits.constFind(key);
        if (it == fits.constEnd()) {
            const TextMeasure measure = [this](const QString& text, int height) { return Measure(text, height); };
            it = fits.insert(key, FitCellText(paint.SilverText, paint.Ellipsis, QStringLiteral(" "), width - 8,
                                              paint.SilverFontHeight, measure));
        }
        shown.SilverText = *it;
    }
    if (paint.HasLesson) {
        LessonTextLayout layout
            = FitLessonText(paint.SubjectText, paint.RoomText, paint.Ellipsis, width, paint.LessonFontHeight);
        // The centred text goes in the subject's place, the right-aligned one
        // in the room's.
        shown.SubjectText = std::move(layout.Centred);
        shown.RoomText = std::move(layout.RightAlign);
        shown.SubjectSpan = layout.CentredSpan;
    }
    // Fitted, the ellipsis shows in the texts themselves.
    shown.Ellipsis.clear();
    return shown;
}

LessonTextLayout PlanCellPainter::FitLessonText(const QString& subject, const QString& room, const QString& ellipsis,
                                                int width, int height)
{
    height = std::max(1, height);
    const TextMeasure measure = [this](const QString& text, int h) { return Measure(text, h); };
    // A room text that does not start with a blank could join the subject's
    // last word: fitted as it is.
    if (!room.isEmpty() && room.front() != QLatin1Char(' '))
        return LayoutLessonText(subject, room, ellipsis, width, height, measure);
    QHash<LessonFitKey, PlanCellPainter::LessonFit>& fits = KeptLessonFits();
    const LessonFitKey key{height,
                           width,
                           subject,
                           ellipsis,
                           room.isEmpty() ? 0 : ExactWidth(room, height),
                           room.isEmpty() ? char16_t(0) : room.front().unicode(),
                           !room.isEmpty()};
    auto it = fits.constFind(key);
    if (it == fits.constEnd()) {
        // Fitted once with this room; the fit holds for the key's every room.
        it = fits.insert(key, FitLesson(subject, room, ellipsis, width, height));
    }
    LessonTextLayout layout;
    if (it->RoomApart) {
        layout.Centred = subject;
        layout.RightAlign = room;
        layout.CentredSpan = it->CentredSpan;
    } else if (it->Cut) {
        // Built in one piece: every lesson of a frame comes here.
        layout.Centred = QStringView(subject).left(it->Kept) % ellipsis % room;
    } else if (room.isEmpty()) {
        layout.Centred = subject;
    } else {
        layout.Centred = subject % room;
    }
    return layout;
}

namespace {

// Texts put together for measuring, without making a string of each.
class TextBuffer {
public:
    TextBuffer& Add(QStringView text)
    {
        chars_.append(text.data(), text.size());
        return *this;
    }
    QStringView View() const { return QStringView(chars_.constData(), chars_.size()); }
    void Clear() { chars_.clear(); }

private:
    QVarLengthArray<QChar, 128> chars_;
};

} // namespace

// The fit LayoutLessonText makes with Measure, as a LessonFit: the same
// widths compared in the same order, measured from views of the texts.
PlanCellPainter::LessonFit PlanCellPainter::FitLesson(QStringView subject, QStringView room, QStringView ellipsis,
                                                      int width, int height)
{
    // Every width compared is that of a start of the subject followed by a
    // tail ("  101", "101", "...101"). Where every character and pair
    // composes, the width is that of its characters and pairs added up
    // (which is ExactWidth's sum, word by word): the start's pairs summed
    // once for all, its pair with the tail, and the tail's width. Else the
    // text is measured as it is.
    const int fontKey = height * 2;
    const QFont& font = Font(height);
    std::vector<qint64> starts(size_t(subject.size()) + 1, 0); // starts[k]: the pairs within subject.left(k)
    bool subjectComposes = true;
    bool learned = false;
    for (qsizetype i = 0; subjectComposes && i + 1 < subject.size(); ++i) {
        const ShapedPair& pair = PairIn(fontKey, subject, i, font, learned);
        subjectComposes = ShapeChar(fontKey, subject[i], font).Plain && pair.Plain;
        starts[size_t(i) + 2] = starts[size_t(i) + 1] + pair.Advance;
    }
    subjectComposes = subjectComposes && (subject.isEmpty() || ShapeChar(fontKey, subject.back(), font).Plain);
    struct Tail {
        QStringView Text;
        bool Composes = false;
        qint64 Width = 0;
    };
    auto tailOf = [&](QStringView text) {
        Tail tail{text};
        tail.Composes = ComposedAdvance(fontKey, text, font, tail.Width);
        return tail;
    };
    TextBuffer text;
    auto measure = [&](qsizetype k, const Tail& tail) {
        text.Clear();
        text.Add(subject.left(k)).Add(tail.Text);
        if (subjectComposes && tail.Composes) {
            if (k == 0)
                return RoundedWidth(tail.Width);
            if (tail.Text.isEmpty())
                return RoundedWidth(starts[size_t(k)] + ShapeChar(fontKey, subject[k - 1], font).Advance);
            bool joinLearned = false;
            const ShapedPair& join = PairIn(fontKey, text.View(), k - 1, font, joinLearned);
            if (join.Plain)
                return RoundedWidth(starts[size_t(k)] + join.Advance + tail.Width);
        }
        return RoundedWidth(ExactWidth(text.View(), height));
    };
    const qsizetype whole = subject.size();
    LessonFit fit;
    fit.Kept = whole;
    const int room14 = width - 14;
    TextBuffer apartText;
    if (!room.isEmpty() && measure(whole, tailOf(apartText.Add(u" ").Add(room).View())) < room14) {
        fit.RoomApart = true;
        const int roomStart = width - 6 - RoundedWidth(ExactWidth(room, height));
        if (width + measure(whole, Tail{{}, true, 0}) > 2 * roomStart)
            fit.CentredSpan = roomStart;
        return fit;
    }
    if (room.isEmpty() && measure(whole, Tail{{}, true, 0}) < room14)
        return fit;
    // FitCellText(subject, ellipsis, room, room14) + room.
    if (measure(whole, tailOf(room)) < room14)
        return fit;
    TextBuffer probeTail;
    const Tail probe = tailOf(probeTail.Add(ellipsis).Add(room).View());
    fit.Cut = true;
    fit.Kept = LongestFittingStart(subject.size(), [&](qsizetype n) { return measure(n, probe) < room14; });
    return fit;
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
    QHash<UnderKey, QImage>& unders = KeptUnders();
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
        PaintTriangle(p, rect, exact, true, Qt::blue, outline);
    }
    if (paint.RedTriangle) {
        const QColor outline = paint.WhiteTriangleOutline ? QColor(Qt::white) : QColor(Qt::red);
        PaintTriangle(p, rect, exact, false, Qt::red, outline);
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

// --- the left panel ---

LeftPanelPaintSpec BuildLeftPanelSpec(const ProjectData& d, const PlanEditState& state, int column, int gridRow,
                                      const QString& dayText, const QString& lessonText, int rowHeight,
                                      int zoomTenths)
{
    LeftPanelPaintSpec paint;
    const int perDay = d.HoursPerDay > 0 ? d.HoursPerDay : 12;
    if (gridRow >= 1 && ((gridRow - 1) / perDay) % 2 == 1)
        paint.Fill = plancolour::LeftPanelGrey;
    if (gridRow >= 1 && state.SplitDialogRow >= 0 && gridRow - 1 == state.SplitDialogRow) {
        paint.Fill = plancolour::PaleGreen;
        paint.Bold = true;
    }
    paint.FontHeight = std::max(1, rowHeight - ZoomedSize(6, ClampPlanZoom(zoomTenths)) - 2);
    if (gridRow >= 1) {
        if (column == 1) {
            paint.Text = lessonText;
        } else if (column == 0) {
            bool ok = false;
            const int day = dayText.toInt(&ok);
            paint.Text = ok ? DayName(day) : QString();
            if (ok && day == PlanDayCount - 1)
                paint.TextColour = plancolour::SundayRed;
        }
    }
    paint.SilverTopLine = gridRow == 0;
    paint.SilverLeftLine = column == 0;
    return paint;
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
