#pragma once
// Deleting a subject: one list serves as subjects, class profiles and
// teacher qualifications, and every reference to its entries is brought
// into line with the shortened list in the same step.

#include "school/ProjectData.h"

namespace quib {

class ProjectEvents;

// Removes subject `index` (1 <= index < number of subjects; the callers
// refuse the form period and ask first) and renumbers every reference:
// references to it become "none" or go, later ones drop by one. A template
// field whose grade subject was the deleted one becomes automatic.
// The events, when given, hear of it before the data changes and after.
void DeleteSubject(ProjectData& d, int index, ProjectEvents* events = nullptr);

} // namespace quib
