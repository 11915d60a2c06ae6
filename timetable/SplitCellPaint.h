#pragma once
// How the split dialog's grid looks: the decision of how one cell is painted
// (its ground, hatching, the selection, the lesson's box, the clash marker
// and the texts, cut to the cell) taken from the working copy. The decision
// is pure data, so every case can be tested without a window; the dialog
// only paints it.

#include "timetable/PlanGridPaint.h"
#include "timetable/SplitWorkingCopy.h"

#include <QColor>
#include <QString>

#include <functional>

namespace quib {

// What lies under the rest of the cell.
enum class SplitGround {
    None,          // nothing: the selection covers the cell
    White,
    SourceTint,    // pale green: the dragged lesson's column or week
    RotationCross, // white with silver cross hatching: a week beyond the column's rotation
};

enum class SplitCellKind {
    Outside,  // no working column: ground and outline only
    Header,   // row 0
    Rotation, // row 5
    Week,     // rows 1..4
};

// The fields in the order the cell is painted; every cell gets its light
// grey outline after the ground and the selection.
struct SplitCellPaint {
    SplitGround Ground = SplitGround::White;
    // The selected week slot: the inner rectangle filled, framed grey.
    bool Selected = false;
    QColor SelectedFill;

    SplitCellKind Kind = SplitCellKind::Outside;

    // Header: "klasa"/"fakultet" at the top, the name at the bottom.
    bool ElectiveHeader = false; // the pale yellow of an elective group
    QString HeaderKind;
    QString HeaderName;

    // Rotation row: red while the column carries a block code.
    QString RotationText;
    bool Blocked = false;

    // Week slot: the grey text of a slot an elective group takes, cut to the cell.
    QString TakenText;

    // Week slot: the lesson.
    bool HasLesson = false;
    QColor LessonFill;
    bool DragHatch = false;   // silver diagonals: no target for the dragged lesson
    bool SourceFrame = false; // the armed drag's source: a dotted grey box, else a silver one
    QString CentredText;      // the subject, or subject, "..." and room when they do not fit
    QString RightText;        // the room, right-aligned; empty once it went into CentredText
    // Not 0: CentredText is centred in the cell's first CentredSpan pixels,
    // left of the room, which centred over the cell it would reach.
    int CentredSpan = 0;

    // The move check's marker on this slot: ClashMarkElective red,
    // ClashMarkRoomTeacher blue.
    qint32 ClashFrame = ClashMarkNone;

    bool operator==(const SplitCellPaint&) const = default;
};

// The lesson texts' margins in the dialog's cells.
inline constexpr LessonTextMargins SplitLessonMargins{10, 4, false};

// The two fonts the decision measures texts in.
enum class SplitTextFont {
    Taken,  // the grey text of a taken slot
    Lesson, // the lesson's subject and room
};
// A text's width in pixels in one of them.
using SplitTextMeasure = std::function<int(const QString& text, SplitTextFont font)>;

// What the grid shows besides the working copy.
struct SplitGridView {
    int SelectedColumn = -1;
    int SelectedRow = -1;
    bool ColouredCells = false; // "Kolorowe komórki"
};

// The paint decision for grid cell (column, row) of the split grid, the cell
// `cellWidth` pixels wide. Rows: 0 header, 1..4 the weeks, 5 the rotation.
SplitCellPaint BuildSplitCellPaint(const SplitWorkingCopy& copy, const SplitGridView& view, int column, int row,
                                   int cellWidth, const SplitTextMeasure& measure);

} // namespace quib
