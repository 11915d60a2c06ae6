#pragma once
// The timetable's shape: rows per day from the lesson hours, one column per
// class and elective group.

#include "school/ProjectData.h"

namespace quib {

// The model half of rebuilding the timetable grid: HoursPerDay, the reshape
// of Plan keeping every cell's row and column, PlanColumns and
// ClassColumnCount.
void ReshapePlan(ProjectData& d);

} // namespace quib
