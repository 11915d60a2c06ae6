#pragma once
// What a plan cell painter keeps from frame to frame: the keys and stores of
// its fitted texts and shaped characters (PlanCellText.cpp) and of its cell
// pictures (PlanGridPaint.cpp). Only those two files include it.

#include "timetable/PlanGridPaint.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quib {
namespace plancell {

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

inline size_t qHash(const FitKey& k, size_t seed = 0) { return qHashMulti(seed, k.FontHeight, k.Width, k.Text, k.Ellipsis); }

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

inline size_t qHash(const LessonFitKey& k, size_t seed = 0)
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

inline size_t qHash(const MeasureKey& k, size_t seed = 0) { return qHashMulti(seed, k.Height, k.Text); }

constexpr qsizetype MaxKeptWidths = 200000;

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

// A text drawn into a cell that cannot be put together from its characters
// is shaped whole once per font and kept laid out, as drawText would lay it
// out each time it is drawn.
struct LaidOutKey {
    int FontKey = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    QString Text;
    bool operator==(const LaidOutKey&) const = default;
};

inline size_t qHash(const LaidOutKey& k, size_t seed = 0) { return qHashMulti(seed, k.FontKey, int(k.Direction), k.Text); }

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

inline size_t qHash(const TriangleKey& k, size_t seed = 0) { return qHashMulti(seed, k.Leg, k.Down, k.Fill, k.Outline); }

inline bool SameCellPaint(const CellPaint& a, const CellPaint& b)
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

// A picture's size and how the target it is copied to paints (pixel format,
// hints, direction).
struct PictureTarget {
    QSize Size;
    QImage::Format Format = QImage::Format_Invalid;
    int Hints = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    bool operator==(const PictureTarget&) const = default;
};

// A kept picture depends on nothing but the decision and its target, so it
// never goes stale.
struct CellKey {
    CellPaint Paint;
    PictureTarget Target;
    size_t Hash = 0; // of all the above, made once: every cell of a frame looks its picture up
    bool operator==(const CellKey& o) const
    {
        return Hash == o.Hash && Target == o.Target && SameCellPaint(Paint, o.Paint);
    }
};

// Most of a decision's texts are empty, and hashing an empty text costs
// what hashing a short one does.
inline size_t MixText(size_t h, const QString& text) { return text.isEmpty() ? h * 31 : qHashMulti(h, text); }

inline size_t CellKeyHash(const CellKey& k)
{
    const CellPaint& c = k.Paint;
    const quint64 flags = quint64(c.Header) | quint64(c.HasLesson) << 1 | quint64(c.LessonEdges) << 2
        | quint64(c.BlueTriangle) << 3 | quint64(c.RedTriangle) << 4 | quint64(c.WhiteTriangleOutline) << 5
        | quint64(c.SilverTopLine) << 6 | quint64(c.BlockTop) << 7 | quint64(c.BlockBottom) << 8
        | quint64(c.BlockSides) << 9 | quint64(c.Frame) << 10 | quint64(c.Hatch) << 14
        | quint64(k.Target.Direction) << 18 | quint64(quint32(c.ClashFrame)) << 20
        | quint64(quint32(k.Target.Format)) << 32 | quint64(quint32(k.Target.Hints)) << 40;
    const quint64 colours = quint64(c.Fill.rgba()) << 32 | c.TextColour.rgba();
    const quint64 sizes = quint64(quint16(k.Target.Size.width())) | quint64(quint16(k.Target.Size.height())) << 16
        | quint64(quint16(c.LessonFontHeight)) << 32 | quint64(quint16(c.SilverFontHeight)) << 48;
    size_t h = qHashMulti(0, flags, colours, sizes, c.SubjectSpan, c.ColumnErrorCount);
    for (const QString* text : {&c.HeaderText, &c.MemberText, &c.SilverText, &c.SubjectText, &c.RoomText, &c.Ellipsis})
        h = MixText(h, *text);
    return h;
}

inline size_t qHash(const CellKey& k, size_t seed = 0) { return k.Hash ^ seed; }

// What lies under a lesson's texts on the scratch image.
struct UnderKey {
    QSize Size;
    QRgb Fill = 0;
    int Frame = 0;
    bool Edges = false;
    QImage::Format Format = QImage::Format_Invalid;
    bool operator==(const UnderKey&) const = default;
};

inline size_t qHash(const UnderKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Size.width(), k.Size.height(), k.Fill, k.Frame, k.Edges, int(k.Format));
}

// Far more than a screen of the largest cells; a full store starts afresh.
constexpr qsizetype MaxKeptCellBytes = MaxPlanKeptCellBytes;

// The pictures are kept on pages, a page for each size and pixel format
// with its pictures one below the other: a frame at a small zoom makes
// thousands of pictures, and an image of its own for each cost more to make
// and to free than to paint.
constexpr qsizetype KeptPageBytes = 256 * 1024;

struct KeptCells {
    QHash<CellKey, PlanCellPainter::PicturePlace> Pictures;
    std::vector<std::unique_ptr<QImage>> Pages;
    // The pages of a store that started afresh during a frame: the frame's
    // cells still show them, so they are freed once it has been painted.
    std::vector<std::unique_ptr<QImage>> Retired;
    struct OpenPage {
        QSize Size; // of its pictures
        QImage::Format Format = QImage::Format_Invalid;
        QImage* Page = nullptr;
        int Used = 0; // rows
    };
    std::vector<OpenPage> Open; // the page each size and format fills now
    qsizetype Bytes = 0;
    qsizetype Limit = MaxKeptCellBytes;
    // Room for a screen of the smallest cells from the start: a first frame
    // would otherwise move its pictures each time the table grows.
    KeptCells() { Pictures.reserve(4096); }
    void Clear()
    {
        Pictures.clear();
        Pictures.reserve(4096);
        for (std::unique_ptr<QImage>& page : Pages)
            Retired.push_back(std::move(page));
        Pages.clear();
        Open.clear();
        Bytes = 0;
    }
    // Room for a picture of `size` in `format`, the page's rows from the
    // place's top for it; a full page makes way for a new one.
    PlanCellPainter::PicturePlace Place(QSize size, QImage::Format format)
    {
        auto open = std::find_if(Open.begin(), Open.end(),
                                 [&](const OpenPage& o) { return o.Size == size && o.Format == format; });
        if (open != Open.end() && open->Used + size.height() > open->Page->height()) {
            Open.erase(open);
            open = Open.end();
        }
        if (open == Open.end()) {
            const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
            const int pictures = int(std::clamp<qsizetype>(KeptPageBytes / bytes, 1, 1024));
            auto page = std::make_unique<QImage>(size.width(), size.height() * pictures, format);
            if (page->isNull())
                throw std::bad_alloc();
            if (Bytes + page->sizeInBytes() > Limit)
                Clear();
            Bytes += page->sizeInBytes();
            Open.push_back(OpenPage{size, format, page.get(), 0});
            Pages.push_back(std::move(page));
            open = Open.end() - 1;
        }
        const PlanCellPainter::PicturePlace place{open->Page, QRect(QPoint(0, open->Used), size)};
        open->Used += size.height();
        return place;
    }
};

} // namespace plancell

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

// What a painter keeps from frame to frame: its own, used by one thread at
// a time, so no two painters share an entry. A new painter starts with none.
namespace plancell {

// A left panel cell's picture: what it shows on its target.
struct PanelKey {
    LeftPanelPaintSpec Paint;
    PictureTarget Target;
    bool operator==(const PanelKey&) const = default;
};

inline size_t qHash(const PanelKey& k, size_t seed = 0)
{
    const LeftPanelPaintSpec& p = k.Paint;
    return qHashMulti(seed, p.Fill.rgba(), p.Bold, p.Text, p.TextColour.rgba(), p.FontHeight, p.SilverTopLine,
                      p.SilverLeftLine, k.Target.Size.width(), k.Target.Size.height(), int(k.Target.Format),
                      k.Target.Hints, int(k.Target.Direction));
}

// Far more than the distinct cells of a left panel at every zoom (the days,
// the lesson hours, the header); a full store starts afresh.
constexpr qsizetype MaxKeptPanelCells = 2048;

} // namespace plancell

struct PlanCellKept {
    QHash<plancell::TriangleKey, QImage> Triangles;
    QHash<plancell::PanelKey, QImage> Panel;
    QHash<plancell::MeasureKey, int> Widths;
    QHash<plancell::MeasureKey, qint64> RoomWidths; // in 64ths of a pixel
    plancell::KeptPieces Pieces;
    plancell::ComposedLine Line;
    plancell::KeptShapes Shapes;
    QHash<plancell::LaidOutKey, std::shared_ptr<plancell::LaidOutText>> Layouts;
    QHash<plancell::FitKey, QString> Fits;
    QHash<plancell::LessonFitKey, PlanCellPainter::LessonFit> LessonFits;
    QHash<plancell::UnderKey, QImage> Unders;
    plancell::KeptCells Cells;
    // The painters of a frame's bands beyond the first, band k + 1 by
    // Bands[k] on thread k + 1 of the side-by-side pool every frame, so the
    // fonts and pictures each keeps are found again.
    std::vector<std::unique_ptr<PlanCellPainter>> Bands;
};

} // namespace quib
