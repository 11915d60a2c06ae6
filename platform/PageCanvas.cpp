#include "platform/PageCanvas.h"

#include "platform/PrintFonts.h"

#include <QFontMetricsF>
#include <QHash>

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
    Draw(op);
}

void PageCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    DrawOp op = Op(DrawOp::Rect);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    Draw(op);
}

void PageCanvas::LineTo(double x, double y)
{
    DrawOp op = Op(DrawOp::Line);
    op.X1 = penX_;
    op.Y1 = penY_;
    op.X2 = x;
    op.Y2 = y;
    Draw(op);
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
    Draw(op);
}

// --- measuring ---

qsizetype TextMeasurer::LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                           double limit) const
{
    return HalveStarts(text.size(), limit, [&](qsizetype k) { return TextWidth(font, text.left(k) + suffix); });
}

struct FontTextMeasurer::Cache {
    struct Entry {
        QFontMetricsF Metrics;
        QHash<QString, double> Widths;
        // Per text, the widths of its starts of 0 .. all characters followed
        // by StartsSuffix, -1 for a start not measured yet.
        QString StartsSuffix;
        QHash<QString, QList<double>> Starts;
        qsizetype StartsMissed = 0; // texts not kept since the table filled
    };
    // The teachers' general timetable of the largest school fits some 40,000
    // texts and probes some 60,000 starts; tables that hold a whole printout
    // measure each text and start once (a few tens of MB at most).
    static constexpr qsizetype MaxKeptStarts = 50000;
    static constexpr qsizetype MaxKeptWidths = 150000;
    QHash<QString, Entry*> Fonts;
    PrintFont LastFont;
    Entry* Last = nullptr;
    ~Cache() { qDeleteAll(Fonts); }

    Entry& For(const PrintFont& font)
    {
        // Most calls measure at the font of the call before. The angle and
        // the colour do not change the metrics along the text.
        constexpr int shape = FontBold | FontItalic;
        if (Last && font.Size == LastFont.Size && (font.Style & shape) == (LastFont.Style & shape)
            && font.Face == LastFont.Face)
            return *Last;
        const QString key = font.Face + QLatin1Char('/') + QString::number(font.Size) + QLatin1Char('/')
            + QString::number(font.Style & shape);
        Entry*& entry = Fonts[key];
        if (!entry)
            entry = new Entry{QFontMetricsF(ToQFont(font, FontTextMeasurer::ReferenceDpi)), {}, {}, {}, 0};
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
    const double mm = entry.Metrics.horizontalAdvance(text) * 25.4 / ReferenceDpi;
    entry.Widths.insert(text, mm);
    return mm;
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
    return cache_->For(font).Metrics.height() * 25.4 / ReferenceDpi;
}

const TextMeasurer& StandardTextMeasurer()
{
    static const FontTextMeasurer measurer;
    return measurer;
}

} // namespace quib
