#include "platform/PageCanvas.h"

#include "platform/PrintFonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <vector>

namespace quib {

DrawOp PageCanvas::Op(DrawOp::Kind kind) const
{
    DrawOp op;
    op.Type = kind;
    op.Font = font_;
    op.Pen = pen_;
    op.Brush = brush_;
    return op;
}

void PageCanvas::TextOut(double x, double y, const QString& text)
{
    DrawOp op = Op(DrawOp::Text);
    op.X1 = x;
    op.Y1 = y;
    op.String = text;
    Take(std::move(op));
}

void PageCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    DrawOp op = Op(DrawOp::Rect);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    Take(std::move(op));
}

void PageCanvas::LineTo(double x, double y)
{
    DrawOp op = Op(DrawOp::Line);
    op.X1 = penX_;
    op.Y1 = penY_;
    op.X2 = x;
    op.Y2 = y;
    Take(std::move(op));
    penX_ = x;
    penY_ = y;
}

void PageCanvas::TextBox(double x1, double y1, double x2, double y2, const QString& text, TextBoxKind kind)
{
    DrawOp op = Op(DrawOp::TextBox);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.String = text;
    op.BoxKind = kind;
    Take(std::move(op));
}

// --- measuring ---

qsizetype TextMeasurer::LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                           double limit) const
{
    return HalveStarts(text.size(), limit, [&](qsizetype k) { return TextWidth(font, text.left(k) + suffix); });
}

struct FontTextMeasurer::Cache {
    struct Entry {
        explicit Entry(const QFont& font) : Metrics(font), Height(Metrics.height()) {}

        QFontMetricsF Metrics;
        double Height;
        QHash<QString, double> Widths;
        // Per text, the widths of its starts of 0 .. all characters followed
        // by StartsSuffix, -1 for a start not measured yet.
        QString StartsSuffix;
        QHash<QString, QList<double>> Starts;
        qsizetype StartsMissed = 0; // texts not kept since the table filled

        // Without kerning or hinting a text's width is the sum of its
        // characters' advances, except where the font substitutes glyphs
        // (the ligatures "fi", "fl", "ff" of DejaVu): such a substitution
        // shows in the pair of characters it starts with. So a text whose
        // characters are all plain and whose every pair adds up is summed;
        // any other is shaped whole. Advances are in reference pixels, -1 for
        // a character that is not plain (not in the font, a mark, a control);
        // a pair is 1 when it adds up, 2 when it does not, 0 not tried yet.
        // Latin with its Polish letters is kept in flat tables.
        static constexpr char16_t Flat = 0x180;
        std::vector<double> FlatAdvances = std::vector<double>(Flat, -2.0);
        std::vector<quint8> FlatPairs = std::vector<quint8>(size_t(Flat) * Flat, 0);
        QHash<char16_t, double> Advances;
        QHash<quint32, bool> PairAdds;

        Q_DECL_COLD_FUNCTION double MeasureAdvance(QChar c) const
        {
            const bool plain = c.isPrint() && !c.isSurrogate() && !c.isMark()
                && c.category() != QChar::Other_Format && Metrics.inFont(c);
            return plain ? Metrics.horizontalAdvance(c) : -1.0;
        }
        double Advance(QChar c)
        {
            if (c.unicode() < Flat) {
                double& a = FlatAdvances[c.unicode()];
                if (a == -2.0)
                    a = MeasureAdvance(c);
                return a;
            }
            auto it = Advances.constFind(c.unicode());
            if (it != Advances.constEnd())
                return *it;
            return *Advances.insert(c.unicode(), MeasureAdvance(c));
        }
        Q_DECL_COLD_FUNCTION bool MeasurePair(QChar a, QChar b, double advanceA, double advanceB) const
        {
            const QChar pair[2] = {a, b};
            return Metrics.horizontalAdvance(QString(pair, 2)) == advanceA + advanceB;
        }
        bool PairAddsUp(QChar a, QChar b, double advanceA, double advanceB)
        {
            if (a.unicode() < Flat && b.unicode() < Flat) {
                quint8& known = FlatPairs[size_t(a.unicode()) * Flat + b.unicode()];
                if (known == 0)
                    known = MeasurePair(a, b, advanceA, advanceB) ? 1 : 2;
                return known == 1;
            }
            const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
            auto it = PairAdds.constFind(key);
            if (it != PairAdds.constEnd())
                return *it;
            return *PairAdds.insert(key, MeasurePair(a, b, advanceA, advanceB));
        }
        // The width in reference pixels as shaping the text gives it, summed
        // where that is exact; false where the text must be shaped.
        bool SummedWidth(QStringView text, double& pixels)
        {
            double sum = 0;
            double before = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const double advance = Advance(text[i]);
                if (advance < 0 || (i > 0 && !PairAddsUp(text[i - 1], text[i], before, advance)))
                    return false;
                // Advances are whole 64ths of a pixel: the sum is exact in any order.
                sum += advance;
                before = advance;
            }
            pixels = sum;
            return true;
        }
    };
    // The teachers' general timetable of the largest school shapes some
    // 40,000 texts and 60,000 starts where they do not sum; tables that
    // hold a whole printout shape each once (a few tens of MB at most).
    static constexpr qsizetype MaxKeptStarts = 50000;
    static constexpr qsizetype MaxKeptWidths = 150000;
    // One entry per face, size and shape; a printout uses a handful.
    struct Keyed {
        QString Face;
        int Size;
        int Shape;
        std::unique_ptr<Entry> Value;
    };
    std::vector<Keyed> Fonts;
    PrintFont LastFont;
    Entry* Last = nullptr;

    Entry& For(const PrintFont& font)
    {
        // Most calls measure at the font of the call before. The angle and
        // the colour do not change the metrics along the text.
        constexpr int shape = FontBold | FontItalic;
        if (Last && font.Size == LastFont.Size && (font.Style & shape) == (LastFont.Style & shape)
            && font.Face == LastFont.Face)
            return *Last;
        Entry* entry = nullptr;
        for (const Keyed& k : Fonts) {
            if (k.Size == font.Size && k.Shape == (font.Style & shape) && k.Face == font.Face) {
                entry = k.Value.get();
                break;
            }
        }
        if (!entry) {
            Fonts.push_back({font.Face, font.Size, font.Style & shape,
                             std::make_unique<Entry>(ToQFont(font, FontTextMeasurer::ReferenceDpi))});
            entry = Fonts.back().Value.get();
        }
        LastFont = font;
        Last = entry;
        return *entry;
    }
};

FontTextMeasurer::FontTextMeasurer() : cache_(std::make_unique<Cache>()) {}
FontTextMeasurer::~FontTextMeasurer() = default;

double FontTextMeasurer::TextWidth(const PrintFont& font, const QString& text) const
{
    if (text.isEmpty())
        return 0;
    Cache::Entry& entry = cache_->For(font);
    auto it = entry.Widths.constFind(text);
    if (it != entry.Widths.constEnd())
        return *it;
    // Keep the cache from growing without bound over long runs.
    if (entry.Widths.size() > Cache::MaxKeptWidths)
        entry.Widths.clear();
    double pixels = 0;
    if (!entry.SummedWidth(text, pixels))
        pixels = entry.Metrics.horizontalAdvance(text);
    const double mm = pixels * 25.4 / ReferenceDpi;
    entry.Widths.insert(text, mm);
    return mm;
}

double FontTextMeasurer::PieceWidth(const PrintFont& font, QStringView piece) const
{
    if (piece.isEmpty())
        return 0;
    // The same sum TextWidth finds for a text that sums, in the same order.
    double pixels = 0;
    if (cache_->For(font).SummedWidth(piece, pixels))
        return pixels * 25.4 / ReferenceDpi;
    return TextWidth(font, piece.toString());
}

qsizetype FontTextMeasurer::LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                               double limit) const
{
    Cache::Entry& entry = cache_->For(font);
    if (entry.StartsSuffix != suffix) {
        entry.Starts.clear();
        entry.StartsMissed = 0;
        entry.StartsSuffix = suffix;
    }
    auto it = entry.Starts.find(text);
    if (it == entry.Starts.end()) {
        // A full table keeps what it has: texts met once each (a teacher's
        // class and subject) are probed as they come, and only a long run
        // of them makes room for a new set of texts.
        if (entry.Starts.size() >= Cache::MaxKeptStarts) {
            if (++entry.StartsMissed < 4 * Cache::MaxKeptStarts)
                return TextMeasurer::LongestStartBefore(font, text, suffix, limit);
            entry.Starts.clear();
            entry.StartsMissed = 0;
        }
        it = entry.Starts.insert(text, QList<double>(text.size() + 1, -1.0));
        // Where the text and the suffix sum, every start followed by the
        // suffix sums too once the pair where they meet adds up: those
        // widths come from the running sums, nothing is built or shaped.
        double suffixPixels = 0;
        if (entry.SummedWidth(suffix, suffixPixels)) {
            QList<double>& widths = *it;
            const double suffixFirst = suffix.isEmpty() ? 0 : entry.Advance(suffix[0]);
            double start = 0;
            double before = 0;
            for (qsizetype k = 0; k <= text.size(); ++k) {
                if (k == 0 || suffix.isEmpty() || entry.PairAddsUp(text[k - 1], suffix[0], before, suffixFirst))
                    widths[k] = (start + suffixPixels) * 25.4 / ReferenceDpi;
                if (k == text.size())
                    break;
                const double advance = entry.Advance(text[k]);
                if (advance < 0 || (k > 0 && !entry.PairAddsUp(text[k - 1], text[k], before, advance)))
                    break;
                start += advance;
                before = advance;
            }
        }
    }
    // A start is measured the first time a fit probes it.
    QList<double>& widths = *it;
    return HalveStarts(text.size(), limit, [&](qsizetype k) {
        double& w = widths[k];
        if (w < 0)
            w = TextWidth(font, text.left(k) + suffix);
        return w;
    });
}

double FontTextMeasurer::TextHeight(const PrintFont& font) const
{
    return cache_->For(font).Height * 25.4 / ReferenceDpi;
}

const TextMeasurer& StandardTextMeasurer()
{
    static const FontTextMeasurer measurer;
    return measurer;
}

} // namespace quib
