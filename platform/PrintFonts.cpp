#include "platform/PrintFonts.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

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

// --- texts laid out once ---

namespace {

// Characters a text drawn at a point lays out as a line laid out once
// does: left to right, nothing that breaks, tabs, hides or joins.
bool PlainLine(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch.unicode() == 0xAD || ch.isSurrogate())
            return false;
        switch (ch.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirON:
        case QChar::DirWS:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

struct TextLayouts::Store {
    struct Font {
        QFont Key;
        QHash<QString, std::shared_ptr<const QTextLayout>> Lines;
    };
    std::vector<Font> Fonts;
    qsizetype Count = 0;
    // Enough for every text of a printout's pages in view many times over.
    static constexpr qsizetype Limit = 20000;
};

TextLayouts::TextLayouts() : store_(std::make_unique<Store>()) {}

TextLayouts::~TextLayouts() = default;

const QTextLayout* TextLayouts::Line(const QFont& font, double ascent, const QString& text)
{
    Store& s = *store_;
    Store::Font* entry = nullptr;
    for (Store::Font& f : s.Fonts)
        if (f.Key == font) {
            entry = &f;
            break;
        }
    if (!entry) {
        s.Fonts.push_back({font, {}});
        entry = &s.Fonts.back();
    }
    if (const auto known = entry->Lines.constFind(text); known != entry->Lines.cend())
        return known->get();
    if (s.Count >= Store::Limit) {
        s.Fonts.clear();
        s.Count = 0;
        s.Fonts.push_back({font, {}});
        entry = &s.Fonts.back();
    }
    std::shared_ptr<QTextLayout> layout;
    if (!font.underline() && !font.strikeOut() && !font.overline() && PlainLine(text)) {
        layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid())
            line.setLineWidth(1e6);
        layout->endLayout();
        // The painter writes a text at a point on the font's own baseline;
        // a line whose ascent is another (a character of a fallback font)
        // is left to it.
        if (layout->lineCount() != 1 || layout->lineAt(0).ascent() != ascent
            || layout->lineAt(0).textLength() != text.size())
            layout.reset();
    }
    entry->Lines.insert(text, layout);
    ++s.Count;
    return layout.get();
}

// --- the painter canvas ---

QPainterCanvas::QPainterCanvas(QPainter& painter, double pixelsPerMm, const TextMeasurer& measurer,
                               TextLayouts* layouts)
    : PageCanvas(measurer), painter_(painter), scale_(pixelsPerMm), layouts_(layouts)
{
    painter_.save();
    page_ = painter_.worldTransform();
    page_.scale(scale_ / ReferencePixelsPerMm, scale_ / ReferencePixelsPerMm);
}

QPainterCanvas::~QPainterCanvas()
{
    painter_.restore();
}

// A page draws most of its texts at a few fonts: the Qt font and its ascent
// are made once per change of face, size or style, and only for an
// operation that writes (lines and frames need no font).
const QFont& QPainterCanvas::UseFont(const PrintFont& font)
{
    if (!fontKnown_ || font.Face != fontFace_ || font.Size != fontSize_ || font.Style != fontStyle_) {
        font_ = ToQFont(font, FontTextMeasurer::ReferenceDpi);
        ascent_ = QFontMetricsF(font_).ascent();
        fontFace_ = font.Face;
        fontSize_ = font.Size;
        fontStyle_ = font.Style;
        fontKnown_ = true;
        painterFont_ = false;
    }
    if (!painterFont_) {
        painter_.setFont(font_);
        painterFont_ = true;
    }
    return font_;
}

void QPainterCanvas::UsePage()
{
    if (!atPage_) {
        painter_.setWorldTransform(page_);
        atPage_ = true;
    }
}

void QPainterCanvas::Draw(const DrawOp& op)
{
    auto px = [](double mm) { return mm * ReferencePixelsPerMm; };
    auto usePen = [&] {
        QPen pen(ToQColor(op.Pen.Colour));
        pen.setWidthF(std::max(1, op.Pen.Width) * PenWidthUnitMm * ReferencePixelsPerMm);
        pen.setStyle(op.Pen.Clear ? Qt::NoPen : Qt::SolidLine);
        painter_.setPen(pen);
    };
    auto useBrush = [&] {
        painter_.setBrush(op.Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(op.Brush.Colour)));
    };

    switch (op.Type) {
    case DrawOp::Text: {
        UseFont(op.Font);
        painter_.setPen(ToQColor(op.Font.Colour));
        // The same steps from the page's transform as a painter translated
        // and turned from it takes, so the text lands on the same pixels.
        QTransform at = page_;
        at.translate(px(op.X1), px(op.Y1));
        if (op.Font.Angle != 0)
            at.rotate(-op.Font.Angle / 10.0);
        painter_.setWorldTransform(at);
        atPage_ = false;
        if (const QTextLayout* line = layouts_ ? layouts_->Line(painter_.font(), ascent_, op.String) : nullptr)
            line->draw(&painter_, QPointF(0, 0));
        else
            painter_.drawText(QPointF(0, ascent_), op.String);
        break;
    }
    case DrawOp::Rect:
        UsePage();
        usePen();
        useBrush();
        painter_.drawRect(QRectF(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2))));
        break;
    case DrawOp::Line:
        UsePage();
        usePen();
        painter_.drawLine(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        break;
    case DrawOp::TextBox: {
        UsePage();
        const QRectF box(QPointF(px(op.X1), px(op.Y1)), QPointF(px(op.X2), px(op.Y2)));
        usePen();
        useBrush();
        painter_.drawRect(box);
        UseFont(op.Font);
        painter_.setPen(ToQColor(op.Font.Colour));
        if (op.BoxKind == TextBoxKind::Centred)
            painter_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, op.String);
        else
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, op.String);
        break;
    }
    }
}

void PaintRecordedPage(QPainter& painter, const RecordedPage& page, const PageSetup& setup, double pixelsPerMm,
                       TextLayouts* layouts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, setup.PageWidth() * pixelsPerMm, setup.PageHeight() * pixelsPerMm), Qt::white);
    QPainterCanvas canvas(painter, pixelsPerMm, StandardTextMeasurer(), layouts);
    for (const DrawOp& op : page.Ops)
        canvas.Replay(op);
    painter.restore();
}

} // namespace quib
