#pragma once
// The project data set: everything of one school year that the main window
// holds. Routines take it by reference; there is no global instance.

#include "school/MapRecords.h"
#include "school/TemplateRecords.h"
#include "school/StudentRecords.h"
#include "school/Records.h"
#include "school/PlanRecords.h"

#include <QList>

namespace quib {

struct ProjectData {
    // Stored in the project file.
    QList<Tnauczyciel> Teachers;
    QList<Tprzedmiot> Subjects;            // entry 0: the form period
    QList<QList<Tklasa>> Cohorts;          // cohort n is entry n - 1
    PlanTable Plan;                        // rows of cells, one cell per PlanColumns entry
    QList<Tgodzina> LessonHours = QList<Tgodzina>(LessonHourSlots);
    QList<Tsala> Rooms;
    QList<Tuczen> Students;
    SchoolInfoBlock SchoolInfo;
    Tswiadestwo DocTemplate;
    QList<Tmapa> SchoolMaps;
    QList<Tskala> GradeScales;
    QList<QList<Tocena>> GradeScaleGrades; // parallel to GradeScales

    // Derived or working state, never stored.
    qint32 LessonHourCount = 0;
    qint32 HoursPerDay = 12;
    QList<Tkolumna> PlanColumns;
    qint32 ClassColumnCount = 0;
    PlanTable PlanBackup;
    QList<qint32> TeacherOrder;
    QList<qint32> QualificationSortKeys;
    QList<Tprzedmiot> SubjectDrafts;
    qint32 CurrentMapIndex = -1;
    qint32 ShownWeek = 1;
    qint32 CurrentCohort = 0; // from 1, 0 none
    qint32 CurrentClass = 0;  // from 1, 0 none
    qint32 ClassMapMode = 0;
    qint32 PrintKind = 1;
    QList<qint32> DocDataRange;
    qint32 DocDataPos = 0;
};

} // namespace quib
