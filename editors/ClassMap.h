#pragma once
// The class map of the classes page: one row of boxes per cohort, one box
// per class or elective group. Its geometry, hit tests, painting into the
// cached bitmap, the pointer handling (press, range drag, pan, release,
// double click), the scroll ranges and the enabled state of the class menu.

#include "school/ProjectData.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace quib {

inline constexpr int ClassBoxWidth = 40;
inline constexpr int ClassBoxHeight = 30;
inline constexpr int ClassBoxStepX = 45;
inline constexpr int ClassBoxStepY = 35;
inline constexpr int ClassMapTop = 8;
inline constexpr int PressedShift = 2;
inline constexpr int ClassLabelWidth = 33;

// The frame colour of each school (0 the main school, k school k).
extern const std::array<QColor, 16> SchoolColours;

// The map's own state.
struct ClassMapState {
    qint32 ClassMapScrollX = 0;
    qint32 ClassMapScrollY = 0;
    qint32 ClassMapExtentX = 0;
    qint32 ClassMapExtentY = 0;
    bool ClassMapPanning = false;
    qint32 ClassMapPanStartX = 0;
    qint32 ClassMapPanStartY = 0;
    bool ClassRangeDragArmed = false;
    bool ClassRangeShown = false;
    qint32 ClassRangeAnchorCohort = 0;
    qint32 ClassRangeAnchorClass = 0;
    qint32 ClassRangeCornerCohort = 0;
    qint32 ClassRangeCornerClass = 0;
    qint32 ClassRangeMinCohort = 0;
    qint32 ClassRangeMinClass = 0;
    qint32 ClassRangeMaxCohort = 0;
    qint32 ClassRangeMaxClass = 0;
    bool ClassBoxPressed = false;
};

// What the drawing needs beyond the data.
struct ClassMapDrawOptions {
    bool SchoolFrames = false;       // "Podział" is down
    bool ChosenCohortScope = false;  // the print options' scope "Wybrany rocznik"
};

// Entry k (from 0) of cohort c (from 0): its box's top left corner.
QPoint ClassBoxOrigin(const ClassMapState& s, int c, int k);
// The strict hit test: inside on all four sides, the edges excluded.
bool InClassBox(QPoint origin, int x, int y);

struct ClassPosition {
    int Cohort = 0;     // from 1
    int ClassIndex = 0; // from 1
    friend bool operator==(const ClassPosition&, const ClassPosition&) = default;
};
// The existing entry under the point.
std::optional<ClassPosition> HitClassBox(const ProjectData& d, const ClassMapState& s, int x, int y);
// The box position under the point in any cohort row, positions 1 to 51,
// whether or not the row has an entry there.
std::optional<ClassPosition> HitBoxPosition(const ProjectData& d, const ClassMapState& s, int x, int y);

// How one box is drawn.
struct ClassBoxLook {
    QColor Fill;
    int Shift = 0;
    bool SchoolFrame = false;
    QColor FrameColour;
    bool Hatched = false;
};
ClassBoxLook ClassBoxLookOf(const ProjectData& d, const ClassMapState& s, const ClassMapDrawOptions& o, int c, int k);

// The range normalised from its anchor and corner.
void NormaliseClassRange(ClassMapState& s);
// The drawn width and height of the map without the offsets.
void ComputeClassMapExtents(const ProjectData& d, ClassMapState& s, const ClassMapDrawOptions& o);

// The label of a box: "1a" for a class, "Ang kl.2" for a group.
QString ClassBoxLabel(const ProjectData& d, int c, int k);
// A text cut to `width` pixels: characters go from the end until the text
// with "..." fits (at least one goes), then "..." is appended; a text that
// fits is kept whole.
QString CutLabel(const QString& text, const std::function<int(const QString&)>& measure, int width = ClassLabelWidth);

// Paints the whole map into the bitmap (its size is the paint box's),
// recomputing the range and the extents.
void DrawClassMap(QImage& bitmap, const ProjectData& d, ClassMapState& s, const ClassMapDrawOptions& o);

// Scroll bar ranges: the extent less the box size; a negative range gives a
// disabled bar of range 0.
struct ClassMapScrollBars {
    bool HorizontalEnabled = false;
    int HorizontalMaximum = 0;
    bool VerticalEnabled = false;
    int VerticalMaximum = 0;
};
ClassMapScrollBars ClassMapScrollRanges(const ClassMapState& s, int width, int height);

// Pans by (dx, dy), clamped on each axis: a map that fits stays inside the
// box, a larger one leaves no empty space beside it.
void PanClassMap(ClassMapState& s, int dx, int dy, int width, int height);

// A press on the map.
enum class ClassMapPressResult {
    PickCancelled,   // a right press while a pick waits: the pick ends
    PickRefused,     // a group pressed during a pick: the message has been shown
    PickMade,        // a class pressed during a pick: the release ends it
    BoxPressed,      // an entry became the selection
    PanStarted,      // a press on empty space
};
struct ClassMapPress {
    ClassMapPressResult Result = ClassMapPressResult::PanStarted;
    bool SelectionChanged = false;
};
ClassMapPress PressClassMap(ProjectData& d, ClassMapState& s, bool rightButton, int x, int y);

// A pointer move; `leftOnly` is true when the left button alone is held
// and no modifier key. Redraw says the map needs painting; RangeStarted
// that the range has just appeared (the class tool turns to it).
struct ClassMapMove {
    bool Redraw = false;
    bool RangeStarted = false;
    bool ScrollBarsMoved = false;
};
ClassMapMove MoveOnClassMap(const ProjectData& d, ClassMapState& s, bool leftOnly, int x, int y, int width,
                            int height);

// The release: true when it ends a pick.
bool ReleaseClassMap(const ProjectData& d, ClassMapState& s);

// A structure command drops the range, the pan and the drag.
void ResetClassMapPointer(ClassMapState& s);

// The class menu items of the page.
struct ClassMenuStates {
    bool Copy = false;     // "Kopiuj przedmioty"
    bool Paste = false;    // "Wklej przedmioty"
    bool Delete = false;   // "Usuń"
    bool Curriculum = false; // "Ustal przedmioty"
};
ClassMenuStates ClassMenuStatesFor(const ProjectData& d, int page, int clipboardCount);

// The class tool's school choice: "Wybierz szkołę", the school's name (or
// "Szkoła bez nazwy"), then for a complex its schools.
QStringList SchoolChoiceItems(const ProjectData& d);

} // namespace quib
