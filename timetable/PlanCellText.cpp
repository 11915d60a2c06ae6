// Fitting a cell's texts: measuring them, shortening them to the cell and
// drawing them, each text measured and shaped once and kept by the painter.
//
// The measure is the grid's own, a text put together from its characters
// and kerned pairs, each shaped by Qt once, because Qt's alone misses the
// frame goal (16 ms) where a cold frame holds many texts of its own: the
// cold frame of the largest timetable with names as schools give them, at
// zoom 0.4 on two cores (plan_grid_bench, medians of three runs on a shared
// machine), takes 8-12 ms with this measure, 35-38 ms with each text
// measured by QFontMetricsF and laid out by QTextLayout, 22-28 ms with only
// the fitting's widths Qt's and 17-23 ms with only the drawing Qt's. At
// zoom 1.0 Qt's alone would do (8.5-12 ms against 3-5.5 ms). The widths and
// pixels are the same either way (the tests compare them), so the measure
// buys speed alone.
#include "timetable/PlanCellKept.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QStringBuilder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quib {

using namespace plancell;

namespace {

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

QHash<MeasureKey, int>& KeptWidths(QHash<MeasureKey, int>& widths)
{
    if (widths.size() >= MaxKeptWidths)
        widths.clear();
    return widths;
}

KeptPieces& SharedPieces(KeptPieces& pieces)
{
    if (pieces.Count >= MaxKeptWidths) {
        pieces.ByHeight.clear();
        pieces.Kerning.clear();
        pieces.Count = 0;
    }
    return pieces;
}

// A full table starts afresh, before a text is put together: never while
// one is, as that holds its characters' entries.
void TrimShapes(KeptShapes& shapes)
{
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

const ShapedChar& ShapeChar(KeptShapes& shapes, int fontKey, QChar c, const QFont& font)
{
    std::unordered_map<quint64, ShapedChar>& chars = shapes.Chars;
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

const ShapedPair& ShapePair(KeptShapes& shapes, int fontKey, QChar a, QChar b, const QFont& font)
{
    std::unordered_map<quint64, ShapedPair>& pairs = shapes.Pairs;
    const quint64 key = quint64(quint32(fontKey)) << 32 | quint64(a.unicode()) << 16 | b.unicode();
    auto it = pairs.find(key);
    if (it != pairs.end())
        return it->second;
    ShapedPair shaped;
    const ShapedChar& first = ShapeChar(shapes, fontKey, a, font);
    const ShapedChar& second = ShapeChar(shapes, fontKey, b, font);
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
void LearnPairs(KeptShapes& shapes, int fontKey, QStringView text, const QFont& font)
{
    if (text.size() < 3)
        return;
    for (const QChar c : text)
        if (!ShapeChar(shapes, fontKey, c, font).Plain)
            return;
    const ShapedChar& first = ShapeChar(shapes, fontKey, text[0], font);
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
        const ShapedChar& c = ShapeChar(shapes, fontKey, text[i], font);
        if (glyphs[i] != c.Glyph || c.Font != first.Font || positions[i].y() != first.Ascent)
            return;
    }
    const qint64 last = qRound64(positions.back().x() * 64);
    if (last + ShapeChar(shapes, fontKey, text.back(), font).Advance != qRound64(layout.lineAt(0).horizontalAdvance() * 64))
        return;
    std::unordered_map<quint64, ShapedPair>& pairs = shapes.Pairs;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const quint64 key
            = quint64(quint32(fontKey)) << 32 | quint64(text[i].unicode()) << 16 | text[i + 1].unicode();
        const qint64 advance = qRound64(positions[i + 1].x() * 64) - qRound64(positions[i].x() * 64);
        pairs.try_emplace(key, ShapedPair{true, advance});
    }
}

// The pairs of each character of `text` with `next` ("t." of "Mat...",
// "a." of "Ma..."), which fitting the text before a tail starting with
// `next` asks for one start after another: learned from one text of them
// all ("M.a.t.e..."), not from each start shaped with the tail.
void LearnJoins(KeptShapes& shapes, int fontKey, QStringView text, QChar next, const QFont& font)
{
    QVarLengthArray<QChar, 128> joins;
    bool known = true;
    for (const QChar c : text) {
        joins.append(c);
        joins.append(next);
        const quint64 key = quint64(quint32(fontKey)) << 32 | quint64(c.unicode()) << 16 | next.unicode();
        known = known && shapes.Pairs.count(key) != 0;
    }
    if (!known)
        LearnPairs(shapes, fontKey, QStringView(joins.constData(), joins.size()), font);
}

// The pair of text[i] and text[i + 1], from what the text shows where it
// is new (`learned`: the text was shaped whole already), else shaped alone.
const ShapedPair& PairIn(KeptShapes& shapes, int fontKey, QStringView text, qsizetype i, const QFont& font, bool& learned)
{
    std::unordered_map<quint64, ShapedPair>& pairs = shapes.Pairs;
    const quint64 key = quint64(quint32(fontKey)) << 32 | quint64(text[i].unicode()) << 16 | text[i + 1].unicode();
    auto it = pairs.find(key);
    if (it != pairs.end())
        return it->second;
    if (!learned) {
        learned = true;
        LearnPairs(shapes, fontKey, text, font);
        it = pairs.find(key);
        if (it != pairs.end())
            return it->second;
    }
    return ShapePair(shapes, fontKey, text[i], text[i + 1], font);
}

// The advance of a text put together from its characters, in 64ths of a
// pixel; false where it must be shaped whole.
bool ComposedAdvance(KeptShapes& shapes, int fontKey, QStringView text, const QFont& font, qint64& advance)
{
    bool learned = false;
    TrimShapes(shapes);
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ShapedChar& c = ShapeChar(shapes, fontKey, text[i], font);
        if (!c.Plain)
            return false;
        if (i + 1 == text.size()) {
            x += c.Advance;
            break;
        }
        const ShapedPair& pair = PairIn(shapes, fontKey, text, i, font, learned);
        if (!pair.Plain)
            return false;
        x += pair.Advance;
    }
    advance = x;
    return true;
}

// The text put together from its characters, false where it must be shaped whole.
bool ComposeText(KeptShapes& shapes, ComposedLine& line, int fontKey, const QString& text, const QFont& font)
{
    TrimShapes(shapes);
    bool learned = false;
    line.Glyphs.clear();
    line.Positions.clear();
    QRawFont raw;
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ShapedChar& c = ShapeChar(shapes, fontKey, text[i], font);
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
        const ShapedPair& pair = PairIn(shapes, fontKey, text, i, font, learned);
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

QHash<LaidOutKey, std::shared_ptr<LaidOutText>>& KeptLayouts(QHash<LaidOutKey, std::shared_ptr<LaidOutText>>& layouts)
{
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

QHash<FitKey, QString>& KeptFits(QHash<FitKey, QString>& fits)
{
    if (fits.size() >= MaxKeptFits)
        fits.clear();
    return fits;
}

QHash<LessonFitKey, PlanCellPainter::LessonFit>& KeptLessonFits(QHash<LessonFitKey, PlanCellPainter::LessonFit>& fits)
{
    if (fits.size() >= MaxKeptFits)
        fits.clear();
    return fits;
}

} // namespace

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
    QHash<MeasureKey, int>& widths = KeptWidths(kept_->Widths);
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
    // Qt's measure alone: the whole text asked of QFontMetricsF, once.
    if (shaping_.QtMeasures)
        return PieceWidth(text, height);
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
    KeptShapes& shapes = kept_->Shapes;
    KeptPieces& kept = SharedPieces(kept_->Pieces);
    PieceWidths& widths = kept.ByHeight[height];
    const std::u16string_view view(text.utf16(), size_t(text.size()));
    auto it = widths.find(view);
    if (it != widths.end())
        return it->second;
    const QFont& font = Font(height);
    // QFontMetricsF gives Qt's 64ths of a pixel exactly as a double.
    qint64 width = 0;
    if (shaping_.QtMeasures || !ComposedAdvance(shapes, height * 2, text, font, width))
        width = qRound64(fonts_->ByKey.at(height * 2).ExactMetrics.horizontalAdvance(text.toString()) * 64);
    widths.emplace(std::u16string(view), width);
    ++kept.Count;
    return width;
}

qint64 PlanCellPainter::PairKerning(QChar a, QChar b, int height)
{
    const quint64 key = quint64(quint32(height)) << 32 | quint64(a.unicode()) << 16 | b.unicode();
    std::unordered_map<quint64, qint64>& kerning = SharedPieces(kept_->Pieces).Kerning;
    auto it = kerning.find(key);
    if (it != kerning.end())
        return it->second;
    const QString pair = QString(a) + b;
    const qint64 adjustment = PieceWidth(pair, height) - PieceWidth(QStringView(pair).left(1), height)
        - PieceWidth(QStringView(pair).mid(1), height);
    kerning.emplace(key, adjustment);
    return adjustment;
}

qint64 PlanCellPainter::RoomWidth(const QString& room, int height)
{
    // Every lesson of a frame asks for its room's width, and a frame shows
    // each room many times over: one look-up, not one for each piece.
    QHash<MeasureKey, qint64>& widths = kept_->RoomWidths;
    if (widths.size() >= MaxKeptWidths)
        widths.clear();
    MeasureKey key{height, room};
    auto it = widths.constFind(key);
    if (it == widths.constEnd())
        it = widths.insert(std::move(key), ExactWidth(room, height));
    return *it;
}

int PlanCellPainter::RoundedWidth(qint64 sixtyFourths)
{
    // As QFontMetrics rounds a width: to the nearest pixel, halves upwards.
    return int((sixtyFourths + 32) >> 6);
}

void PlanCellPainter::DrawText(QPainter& p, const QRect& rect, int flags, const QString& text, int height, bool bold)
{
    KeptShapes& shapes = kept_->Shapes;
    const QFont& font = Font(height, bold);
    if (!PlainLine(p, text) || (flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) != 0
        || (flags & Qt::AlignVCenter) == 0 || (flags & (Qt::AlignRight | Qt::AlignHCenter)) == 0
        || (flags & (Qt::AlignJustify | Qt::AlignAbsolute | Qt::AlignLeft)) != 0) {
        p.setFont(font);
        p.drawText(rect, flags, text);
        return;
    }
    const int fontKey = std::max(1, height) * 2 + (bold ? 1 : 0);
    ComposedLine& composed = kept_->Line;
    const LaidOutText* whole = nullptr;
    qreal width = 0;
    qreal advance = 0;
    qreal lineHeight = 0;
    if (!shaping_.QtLaysOut && ComposeText(shapes, composed, fontKey, text, font)) {
        width = composed.Width;
        advance = composed.Advance;
        lineHeight = composed.Height;
    } else {
        QHash<LaidOutKey, std::shared_ptr<LaidOutText>>& layouts = KeptLayouts(kept_->Layouts);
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

CellPaint PlanCellPainter::FitTexts(const CellPaint& paint, int width)
{
    if (paint.SilverText.isEmpty() && !paint.HasLesson)
        return paint;
    CellPaint shown = paint;
    if (!paint.SilverText.isEmpty()) {
        QHash<FitKey, QString>& fits = KeptFits(kept_->Fits);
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
    QHash<LessonFitKey, PlanCellPainter::LessonFit>& fits = KeptLessonFits(kept_->LessonFits);
    const LessonFitKey key{height,
                           width,
                           subject,
                           ellipsis,
                           room.isEmpty() ? 0 : RoomWidth(room, height),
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
    KeptShapes& shapes = kept_->Shapes;
    // Every width compared is that of a start of the subject followed by a
    // tail ("  101", "101", "...101"). Where every character and pair
    // composes, the width is that of its characters and pairs added up
    // (which is ExactWidth's sum, word by word): the start's pairs summed
    // once for all, its pair with the tail, and the tail's width. Else the
    // text is measured as it is.
    const int fontKey = height * 2;
    const QFont& font = Font(height);
    std::vector<qint64> starts(size_t(subject.size()) + 1, 0); // starts[k]: the pairs within subject.left(k)
    const bool compose = !shaping_.QtMeasures;
    bool subjectComposes = compose;
    bool learned = false;
    for (qsizetype i = 0; subjectComposes && i + 1 < subject.size(); ++i) {
        const ShapedPair& pair = PairIn(shapes, fontKey, subject, i, font, learned);
        subjectComposes = ShapeChar(shapes, fontKey, subject[i], font).Plain && pair.Plain;
        starts[size_t(i) + 2] = starts[size_t(i) + 1] + pair.Advance;
    }
    subjectComposes = subjectComposes && (subject.isEmpty() || ShapeChar(shapes, fontKey, subject.back(), font).Plain);
    struct Tail {
        QStringView Text;
        bool Composes = false;
        qint64 Width = 0;
    };
    auto tailOf = [&](QStringView text) {
        Tail tail{text};
        tail.Composes = compose && ComposedAdvance(shapes, fontKey, text, font, tail.Width);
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
                return RoundedWidth(starts[size_t(k)] + ShapeChar(shapes, fontKey, subject[k - 1], font).Advance);
            bool joinLearned = false;
            const ShapedPair& join = PairIn(shapes, fontKey, text.View(), k - 1, font, joinLearned);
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
    if (subjectComposes && probe.Composes && !probe.Text.isEmpty())
        LearnJoins(shapes, fontKey, subject, probe.Text.front(), font);
    fit.Cut = true;
    fit.Kept = LongestFittingStart(subject.size(), [&](qsizetype n) { return measure(n, probe) < room14; });
    return fit;
}

} // namespace quib
