#pragma once
// A shared view of its own for painting tests: the zoom and the room
// switch the grid's paint decision reads from it.

#include "school/ProjectData.h"
#include "timetable/PlanGridPaint.h"
#include "timetable/PlanView.h"

namespace quib::test {

struct PlanViewAt {
    explicit PlanViewAt(int zoomTenths = NormalPlanZoomTenths, bool roomNumbersShown = true)
    {
        view.SetZoomTenths(zoomTenths);
        view.SetRoomNumbersShown(roomNumbersShown);
    }
    ProjectData data; // the view writes its week here, never into the data painted
    PlanView view{data};
};

} // namespace quib::test
