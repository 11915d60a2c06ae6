#pragma once
// The editor of the one subject list that serves as subjects, class profiles
// and teacher qualifications. Names, colours, the obligatory flag and the
// grade scale are edited on d.SubjectDrafts and reach d.Subjects only on Ok;
// adding and deleting act on both at once, so they survive a cancel.

#include "school/ProjectData.h"

#include <QString>
#include <QStringList>

namespace quib {

class ProjectEvents;

// The working copy: one draft per subject.
void OpenSubjectDrafts(ProjectData& d);
// Ok: every draft replaces its subject; the drafts are emptied.
void AcceptSubjectDrafts(ProjectData& d);
// Anuluj: the drafts are dropped.
void DiscardSubjectDrafts(ProjectData& d);

inline constexpr int MaxSubjectShortName = 100;
inline constexpr int MaxSubjectFullNameEdit = 254;

QString FormPeriodRenameWarning();
QString DuplicateProfileMessage();
QString FormPeriodDeleteMessage();

// "Nowy przedmiot/profil": asks for the name; a new name is appended to the
// drafts and to the subjects. Returns the new index, or -1 (empty or taken).
int AddProfileEntry(ProjectData& d);
// "Usuń przedmiot/profil": refuses row 0, asks, and on "&Tak" deletes the
// subject from the project and its draft. True when deleted.
bool DeleteProfileEntry(ProjectData& d, int row, ProjectEvents* events = nullptr);
// "Zmień krótką nazwę" / "Zmień pełną nazwę": row 0 warns first, then asks.
// True when the draft's name was (re)stored.
bool RenameProfileShortName(ProjectData& d, int row);
bool RenameProfileFullName(ProjectData& d, int row);

// The obligatory flag and the grade scale of a draft.
bool DraftObligatory(const Tprzedmiot& s);
int DraftScaleNumber(const Tprzedmiot& s);
void SetDraftObligatory(ProjectData& d, int row, bool obligatory);
void SetDraftScale(ProjectData& d, int row, int scale);

// "Bez skali ocen" and every grade scale's name.
QStringList ProfileScaleComboItems(const ProjectData& d);
// The scale's name for a row, "Bez skali ocen" for 0 or a number past the scales.
QString ProfileScaleName(const ProjectData& d, const Tprzedmiot& s);

// What a double click does, by the x of the last press in the list.
enum class ProfileClickAction { Colour, ShortName, FullName };
ProfileClickAction ProfileDoubleClickAction(int x);

} // namespace quib
