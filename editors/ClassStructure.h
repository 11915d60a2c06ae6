#pragma once
// The structure commands of the classes page: adding a cohort, a class or
// an elective group, duplicating a cohort, deleting a class or group, a
// cohort with the older ones, or everything; and the curriculum clipboard.
// Each asks its questions (through the message routines) before its first
// change, leaves the project as it was when it stops, and keeps students,
// member codes and timetable columns in step with the structure; each ends
// with the timetable reshaped.

#include "school/ProjectData.h"

#include <array>

namespace quib {

// The copied subjects and weekly hours of a class.
struct CurriculumClipboardData {
    qint32 Count = 0;
    std::array<qint32, MaxCurriculum> Subjects{};
    std::array<qint32, MaxCurriculum> Hours{};
};

// The enabled state of the page's command buttons, which follows from the
// data: with no cohort only "Dodaj &rocznik"; the commands on the selection
// only with one; "Usuń klasę/fakultet" only while the selected cohort has at
// least two entries, so a cohort never loses its last entry.
struct StructureButtons {
    bool AddCohort = true;   // "Dodaj &rocznik"
    bool AddClass = false;   // "Dodaj &klase"
    bool AddElective = false; // "Dodaj fakultet"
    bool Duplicate = false;  // "&Powiel rocznik"
    bool DeleteCohort = false; // "Usuń rocznik"
    bool DeleteEntry = false;  // "Usuń klasę/fakultet"
    bool DeleteAll = false;    // "Usuń wszystko"
};
StructureButtons StructureButtonStates(const ProjectData& d);

// The selected entry, or nullptr when the selection names none.
const Tklasa* SelectedEntry(const ProjectData& d);


// The next symbol of a class copied after another: the last character
// takes the next Windows-1250 code (a character at the end of the code page
// stays as it is).
QString NextClassSymbol(const QString& symbol);

// Each command returns true when the structure changed.
bool AddCohort(ProjectData& d, qint32 standardClassSize);
bool AddClass(ProjectData& d);
bool AddElectiveGroup(ProjectData& d);
bool DuplicateCohort(ProjectData& d);
bool DeleteSelectedEntry(ProjectData& d);
bool DeleteCohortAndOlder(ProjectData& d);
bool DeleteAllCohorts(ProjectData& d);

// "Kopiuj przedmioty" / "Wklej przedmioty" on the selected class. Pasting
// never stores an index that names no subject.
void CopySubjects(const ProjectData& d, CurriculumClipboardData& clipboard);
bool PasteSubjects(ProjectData& d, const CurriculumClipboardData& clipboard);
// A subject deleted after copying: the clipboard follows as a stored
// curriculum does (its entry goes, later ones drop by one).
void RemoveSubjectFromClipboard(CurriculumClipboardData& clipboard, int subjectIndex);

} // namespace quib
