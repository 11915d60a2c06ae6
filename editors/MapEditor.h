#pragma once
// The school map editor without its window: the view (zoom, pan), the tools,
// and what a press, a move and a release of the mouse do to the chosen plan.
// The window feeds it mouse positions in surface pixels and draws the plan
// with RenderMap when Redraw asks for it, and the feedback figure over it.

#include "editors/MapGeometry.h"
#include "school/ProjectData.h"

#include <QPointF>
#include <Qt>

namespace quib {

enum class MapToolChoice { Select, JoinedWalls, FreeWalls, Doors, Windows };

// The figure shown while drawing, in surface pixels; drawn over the plan
// with an inverting pen and gone with the next render.
struct MapFeedback {
    enum Kind { None, Line, Rectangle, Square, Opening, Dot };
    Kind Shape = None;
    QPointF A;
    QPointF B;
    friend bool operator==(const MapFeedback&, const MapFeedback&) = default;
};

inline constexpr double MapZoomStep = 0.2;
inline constexpr double MapZoomMin = 0.1;

struct MapEditorState {
    int MapGridStep = 10;
    double MapZoom = 1.0;
    double MapPanX = 0; // screen position of the map origin, whole pixels
    double MapPanY = 0;
    int MapDrawMode = 0; // 1 a drawing tool, 0 the select tool
    qint32 MapTool = MapWall;
    bool MapSnapToWalls = false;
    MapPoint MapStartPoint;
    bool MapButtonDown = false;
    bool MapWallPending = false;
    int MapSelectState = 0; // 0 nothing, 1 selection shown, 2 moving
    MapPoint MapSelectionMin;
    MapPoint MapSelectionMax;
    bool MapPanning = false;
    QPointF MapPanLast;
    int MapHoverElement = 0; // 1-based, 0 none
    double MapOpeningDistance = 0;
    MapFeedback MapBandShown;
    bool DeleteEnabled = false; // "Usuń" and the surface's menu
};

class MapEditor {
public:
    explicit MapEditor(ProjectData& d) : d_(d) {}

    MapEditorState& State() { return s_; }
    const MapEditorState& State() const { return s_; }
    // The chosen plan, or null.
    Tmapa* Plan();
    const Tmapa* Plan() const;

    // The view as the window is shown: every state value back to its start.
    void Reset();
    void ChooseTool(MapToolChoice tool);
    MapToolChoice Tool() const { return tool_; }
    // Another plan (or none) was chosen: selection, hover and drag end.
    void PlanChanged();

    void MousePress(Qt::MouseButton button, QPointF pos);
    void MouseMove(QPointF pos, Qt::MouseButtons buttons);
    void MouseRelease(Qt::MouseButton button, QPointF pos);
    // The surface's menu opens: a pan under way ends.
    void EndPanning();

    // "Usuń": every element with a selected end goes.
    void DeleteSelected();
    void ZoomOut();
    void ZoomIn();
    void ZoomOneToOne();
    void ZoomShowAll();

    // True once after anything that needs the plan drawn again.
    bool TakeRedraw();
    // Asks for the plan to be drawn (the feedback figure goes with it).
    void Redraw();

    QPointF ToScreen(double x, double y) const;
    MapPoint ToMap(QPointF screen) const;

private:
    bool Drawing() const { return s_.MapDrawMode == 1; }
    bool OpeningTool() const { return Drawing() && (s_.MapTool == MapDoor || s_.MapTool == MapWindow); }
    const Todcinek* HoveredElement() const;
    void ResetInteraction();
    void ShowFeedback(MapPoint point);
    void AppendElement(const Todcinek& e);

    ProjectData& d_;
    MapEditorState s_;
    MapToolChoice tool_ = MapToolChoice::Select;
    bool redraw_ = false;
};

} // namespace quib
