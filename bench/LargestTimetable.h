#pragma once
// The largest timetable the data model allows, for the benchmarks: 20
// cohorts of 50 entries (40 classes and 10 elective groups each) = 1000
// columns, 30 lesson hours = 210 rows, nine class cells in ten holding a
// lesson; the same every run.

#include "school/ProjectData.h"

namespace quib::bench {

ProjectData LargestTimetable();

// The same school for the printouts: long subject, room and teacher names,
// elective groups of four member classes each, teachers two columns apiece
// (never more than four lessons at an hour).
ProjectData LargestPrintProject();

} // namespace quib::bench
