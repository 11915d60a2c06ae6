#pragma once
// The canvas every printout draws on, in millimetres from the page's top-left
// corner. The canvas keeps the font, pen and brush; text is measured by one
// TextMeasurer, so what a printout lays out is the same on the preview, on
// the printer and in the tests. Drawing goes to a subclass: the page
// document records it, the QPainter canvas paints it, the null canvas drops it.

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

namespace quib {

// A colour as the settings store it: red + 256 x green + 65536 x blue.
using ColourRef = quint32;
inline constexpr ColourRef ColourBlack = 0;
inline constexpr ColourRef ColourWhite = 0xFFFFFF;

// Style bits, as the print font setting stores them.
inline constexpr int FontItalic = 1;
inline constexpr int FontBold = 2;
inline constexpr int FontStrikeOut = 4;
inline constexpr int FontUnderline = 8;

struct PrintFont {
    QString Face = QStringLiteral("Times New Roman");
    int Size = 9;                 // points
    ColourRef Colour = ColourBlack;
    int Style = 0;                // FontItalic | FontBold | ...
    int Angle = 0;                // tenths of a degree, counter-clockwise (900: text runs upwards)
    friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

// Pen widths are in tenths of a millimetre: 1 is a hairline, 7 a heavy frame.
struct CanvasPen {
    ColourRef Colour = ColourBlack;
    int Width = 1;
    bool Clear = false;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};
inline constexpr double PenWidthUnitMm = 0.1;

struct CanvasBrush {
    ColourRef Colour = ColourWhite;
    bool Clear = false;
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

// Text metrics in millimetres at a font.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double TextWidth(const PrintFont& font, const QString& text) const = 0;
    // The width of a piece of a text, exactly as TextWidth gives it for the
    // piece on its own: fitting a text to a width measures its starts
    // without building each of them as a text.
    virtual double PieceWidth(const PrintFont& font, QStringView piece) const
    {
        return TextWidth(font, piece.toString());
    }
    // The line height of the font (the same for every text, as the printouts expect).
    virtual double TextHeight(const PrintFont& font) const = 0;
    // The longest start of `text` (its length in characters) that, followed
    // by `suffix`, is narrower than `limit`: halving between 0 and the whole
    // text, as a longer start is never narrower. The whole text is tried
    // only when text + suffix is narrower.
    virtual qsizetype LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                         double limit) const;

protected:
    // The halving of LongestStartBefore over the widths of the starts
    // followed by the suffix, widthOf(k) for a start of k characters.
    template <typename WidthOf>
    static qsizetype HalveStarts(qsizetype length, double limit, WidthOf widthOf)
    {
        qsizetype lo = 0;
        qsizetype hi = length - 1;
        if (widthOf(length) < limit)
            hi = length;
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (widthOf(mid) < limit)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }
};

// The program's measurer: Qt's font metrics at one fixed reference
// resolution, whatever screen or printer the pages later go to.
class FontTextMeasurer : public TextMeasurer {
public:
    static constexpr int ReferenceDpi = 600;
    FontTextMeasurer();
    ~FontTextMeasurer() override;
    double TextWidth(const PrintFont& font, const QString& text) const override;
    // A piece whose width is the sum of its characters' is summed and not
    // kept; any other is measured as TextWidth measures it.
    double PieceWidth(const PrintFont& font, QStringView piece) const override;
    double TextHeight(const PrintFont& font) const override;
    // The width of a start of a text with the suffix is measured once and
    // kept, so fitting the same text again measures nothing.
    qsizetype LongestStartBefore(const PrintFont& font, const QString& text, const QString& suffix,
                                 double limit) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// The one shared instance the program measures with.
const TextMeasurer& StandardTextMeasurer();

enum class TextBoxKind { Centred, Wrapped };

// One recorded drawing operation.
struct DrawOp {
    enum Kind { Text, Rect, Line, TextBox };
    Kind Type = Text;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // Text: (X1, Y1) the top-left corner
    QString String;
    TextBoxKind BoxKind = TextBoxKind::Centred;
    PrintFont Font;
    CanvasPen Pen;
    CanvasBrush Brush;
    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

} // namespace quib

// A page holds thousands of operations: growing its list moves them as
// bytes instead of copying every text and font and freeing the old ones.
Q_DECLARE_TYPEINFO(quib::PrintFont, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(quib::DrawOp, Q_RELOCATABLE_TYPE);

namespace quib {

// What a canvas carries from one drawing to the next.
struct CanvasState {
    PrintFont Font;
    CanvasPen Pen;
    CanvasBrush Brush;
    double PenX = 0, PenY = 0;
    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

class PageCanvas {
public:
    explicit PageCanvas(const TextMeasurer& measurer) : measurer_(&measurer) {}
    virtual ~PageCanvas() = default;

    const PrintFont& Font() const { return font_; }
    void SetFont(const PrintFont& font) { font_ = font; }
    void SetFontSize(int points) { font_.Size = points; }
    const CanvasPen& Pen() const { return pen_; }
    CanvasPen& Pen() { return pen_; }
    const CanvasBrush& Brush() const { return brush_; }
    CanvasBrush& Brush() { return brush_; }
    CanvasState State() const { return {font_, pen_, brush_, penX_, penY_}; }
    void SetState(const CanvasState& state)
    {
        font_ = state.Font;
        pen_ = state.Pen;
        brush_ = state.Brush;
        penX_ = state.PenX;
        penY_ = state.PenY;
    }

    double TextWidth(const QString& text) const { return measurer_->TextWidth(font_, text); }
    double PieceWidth(QStringView piece) const { return measurer_->PieceWidth(font_, piece); }
    double TextHeight(const QString& = {}) const { return measurer_->TextHeight(font_); }
    const TextMeasurer& Measurer() const { return *measurer_; }

    // The text with its top-left corner at (x, y); with an angle the text
    // turns about that corner.
    void TextOut(double x, double y, const QString& text);
    // Outlined with the pen, filled with the brush unless the brush is clear.
    void Rectangle(double x1, double y1, double x2, double y2);
    void MoveTo(double x, double y) { penX_ = x; penY_ = y; }
    void LineTo(double x, double y);
    // A framed box holding the text: centred both ways on one line, or
    // broken into lines at word boundaries from the top-left.
    void TextBox(double x1, double y1, double x2, double y2, const QString& text, TextBoxKind kind);

protected:
    virtual void Draw(const DrawOp& op) = 0;
    // The operation handed over: a canvas that keeps operations takes it
    // without copying its texts.
    virtual void Take(DrawOp&& op) { Draw(op); }

private:
    DrawOp Op(DrawOp::Kind kind) const;

    const TextMeasurer* measurer_;
    PrintFont font_;
    CanvasPen pen_;
    CanvasBrush brush_;
    double penX_ = 0, penY_ = 0;
};

// Drops everything drawn (measuring still works).
class NullCanvas : public PageCanvas {
public:
    using PageCanvas::PageCanvas;
    int OpCount() const { return count_; }

protected:
    void Draw(const DrawOp&) override { ++count_; }

private:
    int count_ = 0;
};

// Appends everything drawn to a list of operations.
class RecordingCanvas : public PageCanvas {
public:
    using PageCanvas::PageCanvas;
    void SetTarget(QList<DrawOp>* target) { target_ = target; }

protected:
    void Draw(const DrawOp& op) override
    {
        if (target_)
            target_->append(op);
    }
    void Take(DrawOp&& op) override
    {
        if (target_)
            target_->append(std::move(op));
    }

private:
    QList<DrawOp>* target_ = nullptr;
};

} // namespace quib

