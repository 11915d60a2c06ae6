/*
 * Each setter works in the same order: bring the value into range where it has one, compare it
 * with the stored value, store it, then signal. A slot that calls the setter back with the same
 * value therefore ends there instead of looping.
 */
#include "timetable/PlanView.h"

#include "school/ProjectData.h"
#include "timetable/PlanGridPaint.h"

#include <algorithm>

namespace quib {

// Clamps only the view's own copy; the data set's ShownWeek keeps its value until SetWeek is
// called.
PlanView::PlanView(ProjectData& data, QObject* parent)
    : QObject(parent)
    , data_(data)
    , week_(std::clamp(int(data.ShownWeek), 1, 4))
    , zoomTenths_(NormalPlanZoomTenths)
{
}

void PlanView::SetWeek(int week)
{
    week = std::clamp(week, 1, 4);
    // Written even when the view already shows it: a routine may have moved
    // the data set's copy alone.
    data_.ShownWeek = week;
    if (week == week_)
        return;
    week_ = week;
    Q_EMIT WeekChanged();
}

void PlanView::SetZoomTenths(int tenths)
{
    tenths = ClampPlanZoom(tenths);
    if (tenths == zoomTenths_)
        return;
    zoomTenths_ = tenths;
    Q_EMIT ZoomChanged();
}

void PlanView::ZoomNormal() { SetZoomTenths(NormalPlanZoomTenths); }

void PlanView::SetRoomNumbersShown(bool shown)
{
    if (shown == roomNumbersShown_)
        return;
    roomNumbersShown_ = shown;
    Q_EMIT RoomNumbersShownChanged();
}

void PlanView::SetLeftPanelShown(bool shown)
{
    if (shown == leftPanelShown_)
        return;
    leftPanelShown_ = shown;
    Q_EMIT LeftPanelShownChanged();
}

} // namespace quib
