#pragma once
// The names that the windows, the plan and the printouts share: days,
// cohorts, classes and teachers, each built in one place.

#include "school/ProjectData.h"

#include <QString>

namespace quib {

// "Poniedziałek" .. "Niedziela"; day 0 is Monday. Outside 0..6: empty.
QString DayName(int day);
// The genitive plural ordinals after "dla klas ": cohort 1 "pierwszych" ..
// cohort 10 "dziesiątych"; above 10 the number and "-stych".
QString CohortOrdinal(int cohort);
// The text of a teacher's title ("Pan ", "mgr " ...), empty when the number
// names none.
QString TeacherTitleText(int title);
// Title text, first name, a blank and the surname of teacher `teacher`
// (Teachers index + 1); empty when it names nobody.
QString TeacherDisplayName(const ProjectData& d, qint32 teacher);
// The cohort number and the class symbol ("1a"); the number alone when the
// class does not exist.
QString ClassName(const ProjectData& d, int cohort, int classIndex);

} // namespace quib
