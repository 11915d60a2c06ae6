/*
 * Turns mouse presses, moves and releases into edits of the chosen plan and into a feedback
 * figure. Events arrive in surface pixels; ToMap converts them to plan units, and the drawing
 * tools then snap them to the grid. One state record carries a gesture along: the press fixes the
 * start point, moves drag the selected ends or refresh the figure, and the release settles the
 * selection or adds the wall. Doors and windows are added on the press. The plan is looked up anew
 * for each event, so PlanChanged must clear the gesture when the choice changes. Edits call
 * Redraw, which TakeRedraw reports once.
 */
#include "editors/MapEditor.h"

#include "editors/MapCommands.h"

#include <cmath>
#include <cstdlib>

namespace quib {

namespace {

constexpr qsizetype MaxElements = 0xFFFF; // the files count elements in 16 bits
constexpr int FeedbackSquare = 5;         // pixels each side of the wall's start

// Widened to 64 bits first, since the difference of two far-apart 32-bit coordinates can overflow.
qint64 Distance(qint32 a, qint32 b)
{
    return std::llabs(qint64(a) - qint64(b));
}

} // namespace

Tmapa* MapEditor::Plan()
{
    return ChosenMap(d_);
}

const Tmapa* MapEditor::Plan() const
{
    return ChosenMap(d_);
}

void MapEditor::Reset()
{
    s_ = MapEditorState();
    tool_ = MapToolChoice::Select;
    redraw_ = true;
}

// Ends gestures only: tool, zoom, pan and grid stay, and so do the selection flags stored in the
// plan's elements.
void MapEditor::ResetInteraction()
{
    s_.MapSelectState = 0;
    s_.MapWallPending = false;
    s_.MapButtonDown = false;
    s_.MapPanning = false;
    s_.MapHoverElement = 0;
    s_.DeleteEnabled = false;
    s_.MapBandShown = {};
}

void MapEditor::ChooseTool(MapToolChoice tool)
{
    tool_ = tool;
    switch (tool) {
    case MapToolChoice::Select:
        // Sorting changes the elements' positions, so a remembered hover number would name another
        // element; ResetInteraction below clears it.
        if (Tmapa* plan = Plan())
            SortMapElementsByKind(*plan);
        s_.MapDrawMode = 0;
        break;
    case MapToolChoice::JoinedWalls:
    case MapToolChoice::FreeWalls:
        s_.MapDrawMode = 1;
        s_.MapSnapToWalls = tool == MapToolChoice::JoinedWalls;
        s_.MapTool = MapWall;
        break;
    case MapToolChoice::Doors:
    case MapToolChoice::Windows:
        s_.MapDrawMode = 1;
        s_.MapSnapToWalls = false;
        s_.MapTool = tool == MapToolChoice::Doors ? MapDoor : MapWindow;
        break;
    }
    ResetInteraction();
    Redraw();
}

void MapEditor::PlanChanged()
{
    ResetInteraction();
    Redraw();
}

const Todcinek* MapEditor::HoveredElement() const
{
    // The hover may name an element of another plan or of a list since shortened.
    const Tmapa* plan = Plan();
    if (!plan || s_.MapHoverElement < 1 || s_.MapHoverElement > plan->Elements.size())
        return nullptr;
    return &plan->Elements[s_.MapHoverElement - 1];
}

// With no plan, or with 65535 elements already in it, the new element is dropped without a
// message.
void MapEditor::AppendElement(const Todcinek& e)
{
    Tmapa* plan = Plan();
    if (plan && plan->Elements.size() < MaxElements)
        plan->Elements.append(e);
}

void MapEditor::MousePress(Qt::MouseButton button, QPointF pos)
{
    Tmapa* plan = Plan();
    if (!plan)
        return;
    if (button == Qt::RightButton) {
        // With a wall half drawn, the right button cancels it instead of starting a pan.
        if (Drawing() && s_.MapWallPending) {
            s_.MapWallPending = false;
            s_.MapButtonDown = false;
            return;
        }
        s_.MapPanning = true;
        s_.MapPanLast = QPointF(RoundHalfEven(pos.x()), RoundHalfEven(pos.y()));
        return;
    }
    if (button != Qt::LeftButton)
        return;

    MapPoint point = ToMap(pos);
    if (Drawing()) {
        // Grid first, wall end second: an existing end may lie off the grid, and the new wall must
        // meet it exactly.
        point = SnapToGrid(point, s_.MapGridStep);
        if (s_.MapSnapToWalls)
            point = SnapToWallEnd(*plan, point);
    }
    // The second press of a wall drawn by two clicks must not move the start set by the first one.
    if (!(Drawing() && s_.MapWallPending)) {
        s_.MapButtonDown = true;
        s_.MapStartPoint = point;
    }

    // An opening copies its wall's end points and stores its own extent as distances along that
    // line. MapOpeningDistance was set by ShowFeedback on an earlier move, so the opening lands
    // where the figure showed it.
    if (OpeningTool() && !s_.MapWallPending && s_.MapSelectState == 0) {
        if (const Todcinek* wall = HoveredElement(); wall && !IsZeroLength(*wall)) {
            Todcinek opening;
            opening.Kind = s_.MapTool;
            opening.X1 = wall->X1;
            opening.Y1 = wall->Y1;
            opening.X2 = wall->X2;
            opening.Y2 = wall->Y2;
            opening.OpeningFrom = RoundToInt32(s_.MapOpeningDistance);
            opening.OpeningTo = RoundToInt32(OpeningWidth + s_.MapOpeningDistance);
            AppendElement(opening);
            // The opening is complete, so the release that follows finds no button down and only
            // redraws.
            s_.MapButtonDown = false;
            Redraw();
            return;
        }
    }

    if (!Drawing()) {
        // A press inside the selection's box, widened by the pick distance, starts moving the
        // selection; one outside drops to state 0 and picks afresh below.
        if (s_.MapSelectState == 1) {
            const bool inside = qint64(point.X) >= qint64(s_.MapSelectionMin.X) - MapEndPickDistance
                && qint64(point.X) <= qint64(s_.MapSelectionMax.X) + MapEndPickDistance
                && qint64(point.Y) >= qint64(s_.MapSelectionMin.Y) - MapEndPickDistance
                && qint64(point.Y) <= qint64(s_.MapSelectionMax.Y) + MapEndPickDistance;
            if (inside) {
                s_.MapSelectState = 2;
                // With the start on the grid, as the later positions are, each shift is a whole
                // number of grid steps.
                s_.MapStartPoint = SnapToGrid(s_.MapStartPoint, s_.MapGridStep);
            } else {
                s_.MapSelectState = 0;
            }
        }
        if (s_.MapSelectState == 0) {
            bool any = false;
            MapPoint last;
            auto near = [&](qint32 x, qint32 y) {
                return Distance(x, point.X) <= MapEndPickDistance && Distance(y, point.Y) <= MapEndPickDistance;
            };
            // Both flags of every element are rewritten, so a new pick also clears the old
            // selection. All ends near the press are taken, which lets walls that meet in a corner
            // move together.
            for (Todcinek& e : plan->Elements) {
                e.End1Selected = near(e.X1, e.Y1) ? 1 : 0;
                if (e.End1Selected) {
                    any = true;
                    last = {e.X1, e.Y1};
                }
                e.End2Selected = near(e.X2, e.Y2) ? 1 : 0;
                if (e.End2Selected) {
                    any = true;
                    last = {e.X2, e.Y2};
                }
            }
            if (any) {
                s_.MapSelectionMin = s_.MapSelectionMax = last;
                s_.MapSelectState = 2;
                s_.MapStartPoint = SnapToGrid(s_.MapStartPoint, s_.MapGridStep);
                Redraw();
            }
        }
    }

    if (s_.MapSelectState == 0) {
        // Reached when no end was picked. The hit is a 1-based number with 0 for none, hence the -
        // 1.
        if (const int hit = HitTestMapElement(*plan, point, true, true)) {
            const Todcinek& e = plan->Elements[hit - 1];
            s_.MapSelectionMin = s_.MapSelectionMax = {e.X1, e.Y1};
            s_.MapSelectState = 2;
            s_.MapStartPoint = SnapToGrid(s_.MapStartPoint, s_.MapGridStep);
            Redraw();
        }
    }
}

void MapEditor::MouseMove(QPointF pos, Qt::MouseButtons buttons)
{
    Tmapa* plan = Plan();
    if (!plan)
        return;
    if (s_.MapPanning) {
        // A release the surface never saw (a menu, another window) ends the pan.
        if (!(buttons & Qt::RightButton)) {
            EndPanning();
            return;
        }
        const QPointF at(RoundHalfEven(pos.x()), RoundHalfEven(pos.y()));
        // The pan is kept in screen pixels, so the pointer's shift is added without regard to
        // zoom.
        s_.MapPanX += at.x() - s_.MapPanLast.x();
        s_.MapPanY += at.y() - s_.MapPanLast.y();
        s_.MapPanLast = at;
        Redraw();
        return;
    }

    MapPoint point = ToMap(pos);
    if (OpeningTool()) {
        // Without a drag under way, the start point serves as the pointer's exact position;
        // ShowFeedback projects it on the hovered wall, so both values must be fresh before it
        // runs.
        s_.MapStartPoint = point;
        s_.MapHoverElement = HitTestMapElement(std::as_const(*plan), point, false);
    }
    if (Drawing())
        point = SnapToGrid(point, s_.MapGridStep);
    if (s_.MapButtonDown || Drawing())
        ShowFeedback(point);

    if (!Drawing() && s_.MapSelectState == 2 && s_.MapButtonDown) {
        point = SnapToGrid(point, s_.MapGridStep);
        const qint64 dx = qint64(point.X) - s_.MapStartPoint.X;
        const qint64 dy = qint64(point.Y) - s_.MapStartPoint.Y;
        // Movement within one grid cell changes nothing and needs no redraw.
        if (dx == 0 && dy == 0)
            return;
        for (Todcinek& e : plan->Elements) {
            if (e.End1Selected) {
                // The sum is formed in 64 bits and then limited to the 32-bit range, so a far drag
                // stops at the edge instead of wrapping round.
                e.X1 = SaturateToInt32(e.X1 + dx);
                e.Y1 = SaturateToInt32(e.Y1 + dy);
            }
            if (e.End2Selected) {
                e.X2 = SaturateToInt32(e.X2 + dx);
                e.Y2 = SaturateToInt32(e.Y2 + dy);
            }
        }
        s_.MapSelectionMin = {SaturateToInt32(s_.MapSelectionMin.X + dx), SaturateToInt32(s_.MapSelectionMin.Y + dy)};
        s_.MapSelectionMax = {SaturateToInt32(s_.MapSelectionMax.X + dx), SaturateToInt32(s_.MapSelectionMax.Y + dy)};
        // Moving the start along makes the next move apply only the further shift; otherwise the
        // whole distance would be added again each time.
        s_.MapStartPoint = point;
        Redraw();
    }
}

// Picks the figure from the button and tool: a line for a wall under way, a rectangle for a
// selection, a square where a wall would start, and an opening or a dot for doors and windows. It
// also records MapOpeningDistance, which the next press uses.
void MapEditor::ShowFeedback(MapPoint point)
{
    const Tmapa* plan = Plan();
    MapFeedback f;
    if (s_.MapButtonDown && Drawing()) {
        f = {MapFeedback::Line, ToScreen(s_.MapStartPoint.X, s_.MapStartPoint.Y), ToScreen(point.X, point.Y)};
    } else if (s_.MapButtonDown && s_.MapSelectState == 0) {
        f = {MapFeedback::Rectangle, ToScreen(s_.MapStartPoint.X, s_.MapStartPoint.Y), ToScreen(point.X, point.Y)};
    } else if (!s_.MapButtonDown && Drawing() && s_.MapTool == MapWall) {
        const MapPoint start = s_.MapSnapToWalls && plan ? SnapToWallEnd(*plan, point) : point;
        const QPointF at = ToScreen(start.X, start.Y);
        const QPointF side(FeedbackSquare, FeedbackSquare);
        f = {MapFeedback::Square, at - side, at + side};
    } else if (!s_.MapButtonDown && OpeningTool()) {
        const Todcinek* e = HoveredElement();
        const auto distance = e ? OpeningDistanceOnSegment(*e, s_.MapStartPoint) : std::nullopt;
        const auto from = distance ? PointAlongSegment(e->X1, e->Y1, e->X2, e->Y2, *distance) : std::nullopt;
        const auto to = distance ? PointAlongSegment(e->X1, e->Y1, e->X2, e->Y2, *distance + OpeningWidth)
                                 : std::nullopt;
        // Both ends must be found for the opening to be shown; otherwise a dot follows the pointer
        // and the stored distance stays unchanged.
        if (from && to) {
            s_.MapOpeningDistance = *distance;
            f = {MapFeedback::Opening, ToScreen(from->x(), from->y()), ToScreen(to->x(), to->y())};
        } else {
            const QPointF at = ToScreen(point.X, point.Y);
            f = {MapFeedback::Dot, at, at};
        }
    }
    s_.MapBandShown = f;
}

void MapEditor::MouseRelease(Qt::MouseButton button, QPointF pos)
{
    Tmapa* plan = Plan();
    if (!plan)
        return;
    if (button == Qt::RightButton) {
        if (s_.MapPanning)
            EndPanning();
        return;
    }
    if (button != Qt::LeftButton)
        return;

    MapPoint point = ToMap(pos);
    if (Drawing())
        point = SnapToGrid(point, s_.MapGridStep);
    // The press was already dealt with, as when it placed a door, or never reached the editor.
    if (!s_.MapButtonDown) {
        Redraw();
        return;
    }

    if (!Drawing()) {
        if (s_.MapSelectState == 2) {
            // The drag is over but its elements remain selected, so another press on them can move
            // them again.
            s_.MapSelectState = 1;
        } else {
            // Sorting the corners lets the rectangle be dragged in any direction.
            const qint64 left = qMin(s_.MapStartPoint.X, point.X), right = qMax(s_.MapStartPoint.X, point.X);
            const qint64 top = qMin(s_.MapStartPoint.Y, point.Y), bottom = qMax(s_.MapStartPoint.Y, point.Y);
            auto inside = [&](qint32 x, qint32 y) { return x >= left && x <= right && y >= top && y <= bottom; };
            bool any = false;
            MapPoint low, high;
            auto take = [&](qint32 x, qint32 y) {
                if (!any) {
                    low = high = {x, y};
                    any = true;
                    return;
                }
                // The box grows to span every selected end: (10, 20) and (50, 5) give low (10, 5)
                // and high (50, 20).
                low = {qMin(low.X, x), qMin(low.Y, y)};
                high = {qMax(high.X, x), qMax(high.Y, y)};
            };
            for (Todcinek& e : plan->Elements) {
                e.End1Selected = inside(e.X1, e.Y1) ? 1 : 0;
                e.End2Selected = inside(e.X2, e.Y2) ? 1 : 0;
                if (e.End1Selected)
                    take(e.X1, e.Y1);
                if (e.End2Selected)
                    take(e.X2, e.Y2);
            }
            if (any) {
                s_.MapSelectionMin = low;
                s_.MapSelectionMax = high;
            }
            s_.MapSelectState = any ? 1 : 0;
        }
    }
    s_.DeleteEnabled = s_.MapSelectState == 1;

    if (Drawing() && s_.MapTool == MapWall) {
        // With a grid step of 10, a release up to 15 units from the start on both axes is a click,
        // while 20 on either axis draws a wall.
        const qint64 click = s_.MapGridStep + 5;
        if (Distance(point.X, s_.MapStartPoint.X) <= click && Distance(point.Y, s_.MapStartPoint.Y) <= click) {
            // A click: the start stays and the next click ends the wall.
            s_.MapWallPending = true;
            // Leaves MapButtonDown set on purpose of the pending wall: ShowFeedback then goes on
            // drawing the line while the pointer moves with no button held.
            return;
        }
        Todcinek wall;
        wall.Kind = MapWall;
        wall.Reserved1 = 1;
        wall.Reserved3 = 8421504;
        wall.X1 = point.X;
        wall.Y1 = point.Y;
        wall.X2 = s_.MapStartPoint.X;
        wall.Y2 = s_.MapStartPoint.Y;
        AppendElement(wall);
        s_.MapWallPending = false;
    }
    s_.MapButtonDown = false;
    Redraw();
}

void MapEditor::EndPanning()
{
    if (!s_.MapPanning)
        return;
    s_.MapPanning = false;
    Redraw();
}

void MapEditor::DeleteSelected()
{
    Tmapa* plan = Plan();
    if (!plan)
        return;
    // Removal shifts the later elements down, so the hover number is cleared below along with the
    // selection.
    plan->Elements.removeIf([](const Todcinek& e) { return e.End1Selected || e.End2Selected; });
    s_.MapSelectState = 0;
    s_.MapButtonDown = false;
    s_.MapHoverElement = 0;
    s_.DeleteEnabled = false;
    Redraw();
}

// From 1.0 the steps end at 0.2, because the next would give 0; from 0.3 one more step reaches
// 0.1.
void MapEditor::ZoomOut()
{
    // The steps add up with rounding errors; a step landing a hair under 0.1 is still taken.
    if (s_.MapZoom - MapZoomStep >= MapZoomMin - 1e-9)
        s_.MapZoom -= MapZoomStep;
    Redraw();
}

void MapEditor::ZoomIn()
{
    s_.MapZoom += MapZoomStep;
    Redraw();
}

void MapEditor::ZoomOneToOne()
{
    s_.MapZoom = 1.0;
    Redraw();
}

// Only the zoom changes, to its smallest value; the pan is left alone, so the map's origin keeps
// its place on the surface.
void MapEditor::ZoomShowAll()
{
    s_.MapZoom = MapZoomMin;
    Redraw();
}

// Reading clears the request, so several changes between two calls lead to one drawing.
bool MapEditor::TakeRedraw()
{
    const bool r = redraw_;
    redraw_ = false;
    return r;
}

void MapEditor::Redraw()
{
    redraw_ = true;
    // The figure lies over the old picture and would be stale after the next one; the next move
    // sets it again.
    s_.MapBandShown = {};
}

QPointF MapEditor::ToScreen(double x, double y) const
{
    // At zoom 2 and pan 30, plan position 10 lands on pixel 50.
    return {RoundHalfEven(x * s_.MapZoom + s_.MapPanX), RoundHalfEven(y * s_.MapZoom + s_.MapPanY)};
}

// Undoes ToScreen apart from rounding: at zoom 0.1 neighbouring pixels are ten plan units apart.
// MapZoom must not be 0, since it is the divisor.
MapPoint MapEditor::ToMap(QPointF screen) const
{
    const double sx = RoundHalfEven(screen.x());
    const double sy = RoundHalfEven(screen.y());
    return {RoundToInt32((sx - s_.MapPanX) / s_.MapZoom), RoundToInt32((sy - s_.MapPanY) / s_.MapZoom)};
}

} // namespace quib
