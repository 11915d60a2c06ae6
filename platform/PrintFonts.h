#pragma once
// The print font as a Qt font, and the painter that draws recorded pages.
// The faces the printouts name are served by the fonts this system ships:
// "Times New Roman" by Liberation Serif, "Arial" by Liberation Sans (the same
// metrics), "Tahoma" by the system's sans-serif, DejaVu Sans.

#include "platform/PageCanvas.h"
#include "platform/PageDocument.h"

#include <QColor>
#include <QFont>
#include <QTransform>

#include <memory>

class QPainter;
class QTextLayout;

namespace quib {

QString ServingFontFamily(const QString& face);
// The largest size a font is drawn at, in points: a line of it is taller
// than any sheet (the print font itself stops at 400).
inline constexpr int MaxDrawnFontPoints = 1000;
// The font sized in pixels for a device of `dpi` dots per inch; a size below
// 1 point draws as 1 point, one above MaxDrawnFontPoints as that.
QFont ToQFont(const PrintFont& font, int dpi);

QColor ToQColor(ColourRef colour);
ColourRef FromQColor(const QColor& colour);

// Texts laid out once for painting again and again at the reference
// resolution's fonts (the thumbnails paint the same few hundred texts on
// every page). For the painters of one device, on one thread.
class TextLayouts {
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;
    // The one line of `text` at the painter's font, laid out as the
    // painter lays out a text it draws at a point; null where that
    // layout could draw otherwise (underline, strike-out, a baseline
    // other than `ascent`, a character that breaks or tabs).
    const QTextLayout* Line(const QFont& font, double ascent, const QString& text);

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

// Paints on a QPainter whose coordinates are device pixels at `pixelsPerMm`
// (origin at the page's top-left corner). Text is drawn with the reference
// resolution's font and scaled, so it fills exactly what was measured.
// The painter's state is saved when the canvas is made and given back when
// it goes; in between each operation sets what it draws with.
class QPainterCanvas : public PageCanvas {
public:
    QPainterCanvas(QPainter& painter, double pixelsPerMm, const TextMeasurer& measurer = StandardTextMeasurer(),
                   TextLayouts* layouts = nullptr);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;
    // Draws one recorded operation as recorded.
    void Replay(const DrawOp& op) { Draw(op); }

protected:
    void Draw(const DrawOp& op) override;

private:
    const QFont& UseFont(const PrintFont& font);
    void UsePage();

    QPainter& painter_;
    double scale_;
    // The painter's transform when the canvas was made, scaled to the
    // reference resolution: lines and frames are drawn at it, a text at it
    // moved (and turned) to its place.
    QTransform page_;
    bool atPage_ = false;
    // The painter holds font_ (set once per change of font, so Qt keeps
    // the font's engine rather than looking it up for every text).
    bool painterFont_ = false;
    TextLayouts* layouts_;
    // The Qt font of the last operation drawn, made from these fields.
    bool fontKnown_ = false;
    QString fontFace_;
    int fontSize_ = 0;
    int fontStyle_ = 0;
    QFont font_;
    double ascent_ = 0;
};

// Paints a recorded page (white paper first); with `layouts`, the texts
// are laid out once there.
void PaintRecordedPage(QPainter& painter, const RecordedPage& page, const PageSetup& setup, double pixelsPerMm,
                       TextLayouts* layouts = nullptr);

} // namespace quib
