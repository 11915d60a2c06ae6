#pragma once
// How the timetable grid looks: the zoom and the cell sizes it gives, the
// decision of how one cell is painted (colours, texts, hatching, frames,
// error triangles) and the painting of that decision with a QPainter. The
// decision is pure data, so every case can be tested without a window; the
// grid widget and the benchmark both paint through PlanCellPainter.

#include "school/ProjectData.h"
#include "timetable/PlanEditState.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFont;

namespace quib {

class PlanView;

// --- zoom ---

// The zoom is kept in whole tenths, so eleven steps of 0.1 land on 2.0
// exactly.
inline constexpr int MinPlanZoomTenths = 4;
inline constexpr int MaxPlanZoomTenths = 20;
inline constexpr int NormalPlanZoomTenths = 10;
int ClampPlanZoom(int tenths);
// base x tenths / 10 rounded to the nearest integer, halves to even.
int ZoomedSize(int base, int tenths);

struct PlanZoomLayout {
    int LeftDayWidth = 0;    // left panel column 0
    int LeftLessonWidth = 0; // left panel column 1
    int LeftPanelWidth = 0;
    int RowHeight = 0;
    int ColumnWidth = 0;
    int CellButtonHeight = 0; // the "..." button in the selected cell
    int CellButtonWidth = 0;
    int TeacherColumnWidth = 0; // the teachers' timetable grid
};
// The sizes at a clamped zoom for the cell size in force.
PlanZoomLayout ComputePlanZoom(int tenths, int baseColumnWidth);

// --- the grid's drawing options ---

// What the grid's painting takes beyond the shared view (whose zoom and
// room switch it reads from the PlanView it is given).
struct PlanGridDrawOptions {
    qint32 BaseColumnWidth = 70;
    bool ShowUnassigned = true; // checkbox3: blue triangles
    bool ShowMismatch = true;   // checkbox4: red triangles
    bool ColouredCells = false; // "Kolorowe komórki"
};

// Narrow cells show no "..." and no room numbers.
inline constexpr int DetailColumnWidth = 50;

// --- the paint decision of one cell ---

namespace plancolour {
inline const QColor Outline{235, 235, 235};
inline const QColor Highlight{203, 254, 204};
inline const QColor PaleGreen{237, 255, 236};
inline const QColor Pink{255, 236, 236};
inline const QColor HeaderElective{255, 255, 217};
inline const QColor Lesson{214, 214, 214};
inline const QColor ElectiveLesson{223, 223, 204};
inline const QColor WeekCross{255, 176, 176};
inline const QColor Silver{192, 192, 192};
inline const QColor Grey{128, 128, 128};
inline const QColor SundayRed{255, 40, 40};
inline const QColor LeftPanelGrey{243, 243, 243};
} // namespace plancolour

enum class CellHatch {
    None,
    WeekForward, // grey diagonals: the shown week of the cycle is empty
    WeekCross,   // light red cross: the shown week lies beyond the rotation
    DragForward, // a dragged lesson cannot be dropped here
};

enum class CellFrame { None, Grey, Silver, DottedGrey };

// Every field takes part in the key of the painter's kept cell pictures
// (SameCellPaint in PlanGridPaint.cpp): a new field must be added there.
struct CellPaint {
    QColor Fill = Qt::white;
    CellFrame Frame = CellFrame::None;

    // Row 0.
    bool Header = false;
    QString HeaderText;
    qint32 ColumnErrorCount = 0; // the column's ErrorCount, to be stored

    // An empty cell: the busy member class of an elective group (small
    // silver) and the elective that takes the class (silver, fitted).
    QString MemberText;
    QString SilverText;
    int SilverFontHeight = 1;

    // A lesson in the shown week slot.
    bool HasLesson = false;
    bool LessonEdges = false; // the grey line along the top and left edges
    QColor TextColour = Qt::black;
    QString SubjectText;
    QString RoomText; // " 101", or empty
    int LessonFontHeight = 1;
    // Not 0: the subject is centred in the cell's first SubjectSpan pixels,
    // left of the room (set where the texts are fitted to the cell).
    int SubjectSpan = 0;

    QString Ellipsis; // "..." for wide cells, empty for narrow ones

    bool BlueTriangle = false; // no room or no teacher
    bool RedTriangle = false;  // a parameter that does not fit
    bool WhiteTriangleOutline = false;
    bool SilverTopLine = false;

    CellHatch Hatch = CellHatch::None;

    // The move check's marker: ClashMarkElective red, ClashMarkRoomTeacher blue.
    qint32 ClashFrame = ClashMarkNone;

    // The block frame of a block being moved.
    bool BlockTop = false;
    bool BlockBottom = false;
    bool BlockSides = false;
};

// The paint decision for grid cell (column, gridRow) of StringGrid2 at the
// given cell size. `selected`: the grid shows the cell as selected. Every
// reference is checked: a cell outside the plan paints as an empty cell.
CellPaint BuildCellPaint(const ProjectData& d, const PlanEditState& state, const PlanView& view,
                         const PlanGridDrawOptions& options,
                                 int column, int gridRow, bool selected, int rowHeight);

struct LeftPanelPaintSpec;

// How a text is measured: its width in pixels at a font height.
using TextMeasure = std::function<int(const QString& text, int fontHeight)>;

// The text drops characters from its end until text + ellipsis + suffix is
// narrower than maxWidth; it then carries the ellipsis. A text that fits
// stays whole.
QString FitCellText(const QString& text, const QString& ellipsis, const QString& suffix, int maxWidth,
                    int fontHeight, const TextMeasure& measure);

struct LessonTextLayout {
    QString Centred;    // drawn centred in the cell
    QString RightAlign; // drawn right-aligned, RoomRight pixels from the right edge
    // Not 0: Centred is centred in the cell's first CentredSpan pixels, the
    // space left of the room, as centred over the cell it would reach the room.
    int CentredSpan = 0;
};
// Where a cell's lesson texts go: the timetable grid's margins, or the
// split dialog's.
struct LessonTextMargins {
    int Spare = 14;          // apart only while narrower than the cell less this
    int RoomRight = 6;       // the room's right edge from the cell's
    bool ExtraBlank = true;  // a blank before the room's own when testing them apart
};
// Subject and room (with its leading blank) inside a cell `columnWidth`
// wide: the room right-aligned when both fit with room to spare, else one
// shortened text centred.
LessonTextLayout LayoutLessonText(const QString& subject, const QString& room, const QString& ellipsis,
                                  int columnWidth, int fontHeight, const TextMeasure& measure,
                                  const LessonTextMargins& margins = {});

// A cell of a frame of the grid: its place, the grid cell it shows and
// whether the grid shows it selected.
struct PlanFrameCell {
    QRect Rect;
    int Column = 0;
    int GridRow = 0;
    bool Selected = false;
};

struct PlanCellKept;
// The most a painter keeps of cell pictures, its band painters' included:
// each of the bands keeps its share, and a share that is full starts afresh.
inline constexpr qsizetype MaxPlanKeptCellBytes = 48 * 1024 * 1024;

// How a painter measures and lays out its texts. The grid's own way (both
// false): each text put together from its characters and their kerned
// pairs, each shaped once and kept. QtMeasures: each width the fitting
// compares asked of QFontMetricsF for the whole text; QtLaysOut: each text
// drawn laid out whole by QTextLayout (kept once laid out). Every way gives
// the same widths and pixels; Qt's are kept only so that the benchmark and
// the tests can weigh them against the grid's own.
struct CellTextShaping {
    bool QtMeasures = false;
    bool QtLaysOut = false;
};


// Paints decisions into their cells' places, in the order the grid paints a
// cell. It keeps the fonts of every height it has used, so a frame of
// thousands of cells resolves each font once, and the pictures, fits and
// shapes it has made, for the next frame. The family is the program's
// Tahoma.
class PlanCellPainter {
public:
    explicit PlanCellPainter(CellTextShaping shaping = {});
    ~PlanCellPainter();
    PlanCellPainter(const PlanCellPainter&) = delete;
    PlanCellPainter& operator=(const PlanCellPainter&) = delete;

    // A cell is painted once into a picture of its own and copied wherever
    // a decision that shows the same (its texts fitted to the cell) is
    // painted again at the same size.
    void Paint(QPainter& painter, const QRect& rect, const CellPaint& paint);
    // Forgets the cell pictures, fits and shapes kept, so the next frame
    // starts as a new painter's first one does.
    void ClearKept();
    // The bytes of the cell pictures this painter and its band painters
    // keep: never more than MaxPlanKeptCellBytes, however long it paints.
    qsizetype KeptCellBytes() const;
    void PaintLeftPanel(QPainter& painter, const QRect& rect, const LeftPanelPaintSpec& paint);
    // The left panel's cells of a frame, each as PaintLeftPanel paints it
    // under a clip of its own: where the pictures can be kept, each cell is
    // painted once into a picture and copied wherever it shows again.
    void PaintLeftPanelFrame(QPainter& painter, const std::vector<std::pair<QRect, LeftPanelPaintSpec>>& cells);
    // A whole frame: each cell with BuildCellPaint's decision, painted in
    // the frame's order as Paint paints it under a clip of its own. Where the
    // pictures can be kept, the decisions, fits and new pictures are made
    // side by side (RunOnEveryThread), a band of the frame by each thread,
    // with a painter of this one's own for each band beyond the first, so
    // that the pictures and fits each band keeps are found again. Only this
    // thread paints into the target. Gives the header cells' column error
    // sums, (column, sum).
    std::vector<std::pair<int, qint32>> PaintFrame(QPainter& painter, const ProjectData& d,
                                                   const PlanEditState& state, const PlanView& view,
                                                   const PlanGridDrawOptions& options,
                                                   const std::vector<PlanFrameCell>& cells);

    // A font whose lines are `height` pixels high, and a text's width in it.
    const QFont& Font(int height, bool bold = false);
    int Measure(const QString& text, int height);
    // LayoutLessonText with Measure, kept: a lesson's texts fitted to a cell
    // `width` wide.
    LessonTextLayout FitLessonText(const QString& subject, const QString& room, const QString& ellipsis, int width,
                                   int height);
    // drawText(rect, flags, text) in that font: the text put together from
    // its characters, each shaped once and kept, or else shaped whole once
    // and kept.
    void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text, int height,
                  bool bold = false);

    // How the texts of any room of a width are laid out in a lesson's cell.
    struct LessonFit {
        bool RoomApart = false; // the subject centred, the room right-aligned
        int CentredSpan = 0;    // with the room apart: LessonTextLayout's
        bool Cut = false;       // the subject's first Kept characters, the ellipsis and the room, centred
        qsizetype Kept = 0;     // else the subject and the room centred
    };
    // A kept picture: `Rect` of one of the kept pages.
    struct PicturePlace {
        QImage* Page = nullptr;
        QRect Rect;
    };

private:
    LessonFit FitLesson(QStringView subject, QStringView room, QStringView ellipsis, int width, int height);
    qint64 ExactWidth(QStringView text, int height);
    qint64 PieceWidth(QStringView text, int height);
    qint64 RoomWidth(const QString& room, int height); // ExactWidth, kept by the room's text
    qint64 PairKerning(QChar a, QChar b, int height);
    static int RoundedWidth(qint64 sixtyFourths);
    // The decision with its texts fitted to a cell `width` wide: the silver
    // text as drawn, the lesson's centred text as SubjectText and its
    // right-aligned one as RoomText.
    CellPaint FitTexts(const CellPaint& paint, int width);
    // The kept picture of a decision FitTexts has fitted, painted on the
    // scratch image when there is none yet.
    PicturePlace KeptPicture(CellPaint&& shown, QSize size, QImage::Format format, QPainter::RenderHints hints,
                             Qt::LayoutDirection direction);
    struct FramePiece;
    struct FrameJob;
    // The decisions, fits and kept pictures of the cells of a frame in band
    // `band`.
    void DecideBand(const FrameJob& job, int band);
    // Paints a decision whose texts FitTexts has fitted; `scratch`: into the
    // kept painter's scratch image, of which only `rect` is copied.
    void PaintFitted(QPainter& painter, const QRect& rect, const CellPaint& paint, bool scratch = false);
    // setPen(colour), the pen kept.
    void SetPen(QPainter& painter, const QColor& colour);

    struct Fonts;
    CellTextShaping shaping_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<PlanCellKept> kept_;
};

// One cell with a painter of its own.
void PaintPlanCell(QPainter& painter, const QRect& rect, const CellPaint& paint);

// --- the left panel ---

struct LeftPanelPaintSpec {
    QColor Fill = Qt::white;
    bool Bold = false;
    QString Text;
    QColor TextColour = Qt::black;
    int FontHeight = 1;
    bool SilverTopLine = false;
    bool SilverLeftLine = false;
    bool operator==(const LeftPanelPaintSpec&) const = default;
};
// dayText and lessonText are the left panel's two texts of the row (the day
// number and the lesson label).
LeftPanelPaintSpec BuildLeftPanelSpec(const ProjectData& d, const PlanEditState& state, int column, int gridRow,
                                      const QString& dayText, const QString& lessonText, int rowHeight,
                                      int zoomTenths);
void PaintLeftPanelCell(QPainter& painter, const QRect& rect, const LeftPanelPaintSpec& paint);

} // namespace quib
