#pragma once
// Operations on the students and grade scales that other parts of the
// program call: removing a student, moving and counting the students of a
// class, the standard grade scales and the reading of a subject's scale link.

#include "school/ProjectData.h"

namespace quib {

// Removes student index (0-based); an index outside the list does nothing.
void DeleteStudent(ProjectData& d, int index);

// Every student of class (fromCohort, fromClass) moves to (toCohort,
// toClass); all numbers from 1, (0, 0) means without class.
void MoveStudentsOfClass(ProjectData& d, int fromCohort, int fromClass, int toCohort, int toClass);

// The number of students of class (cohort, classIndex), both from 1.
int CountStudentsInClass(const ProjectData& d, int cohort, int classIndex);

// Makes the grade scales exactly the two standard ones; subjects keep their links.
void RestoreStandardGradeScales(ProjectData& d);

// The scale number a subject's grade link names, without the obligatory
// flag (it may name a scale that does not exist).
constexpr int GradeLinkScaleNumber(qint32 gradeLink)
{
    return gradeLink > ObligatorySubjectFlag - 1 ? gradeLink - ObligatorySubjectFlag : gradeLink;
}

constexpr bool GradeLinkIsObligatory(qint32 gradeLink) { return gradeLink > ObligatorySubjectFlag - 1; }

// The subject's scale number (1 = GradeScales entry 0), or 0 when the subject
// has no scale: a link to 0 or to a number above the number of scales, or a
// subject index outside the list.
int SubjectScaleNumber(const ProjectData& d, int subjectIndex);

// True when the subject's grade decides promotion; false for an index
// outside the list.
bool IsObligatorySubject(const ProjectData& d, int subjectIndex);

} // namespace quib
