#pragma once
// The teachers of a project: the four orders of the teacher list, adding and
// deleting a teacher (with every reference to later teachers renumbered),
// qualifications and their names, and the texts the teachers page shows.
// Nothing here shows a message; the page does, with the texts below.

#include "school/ProjectData.h"
#include "school/SchoolNames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quib {

// Sort modes of the teacher list, in the order of its sort box.
enum TeacherSortMode { SortByTitle = 0, SortBySurname = 1, SortByFirstName = 2, SortByQualification = 3 };

// The items of the sort box, in mode order.
QStringList TeacherSortModeNames();

// Rebuilds d.TeacherOrder for the mode. Selection sorts, so equal keys end
// in the order their swaps leave them: by title the first of the highest
// titles is taken at each position; by name the last of the equal smallest
// names. By qualification: the surname order, then for each subject of
// d.QualificationSortKeys in turn its holders are swapped to the top.
void SortTeachers(ProjectData& d, int mode);

// The nine title texts in their order (TeacherTitleText of each).
QStringList TeacherTitleTexts();

// The name as the teacher list shows it: "first surname", or
// "surname first" when surnameFirst.
QString TeacherListName(const Tnauczyciel& t, bool surnameFirst);
// The list row's third line: "Staż pracy (w latach): " + seniority.
QString TeacherSeniorityText(const Tnauczyciel& t);

// The message when the list is full: "Nie można wprowadzić więcej niż 500 nauczycieli."
QString TeacherLimitMessage();
// The add dialog's message when a name is missing.
QString MissingTeacherNameMessage();

// A new teacher as the add dialog makes one: both names capitalised and cut
// to their fields, the form period as the only qualification, seniority 0,
// normal working hours 08:00-16:00 in every slot and no day ticked.
Tnauczyciel NewTeacher(int title, const QString& firstName, const QString& surname);

// Appends a new teacher; the index of the new record, or -1 when the list
// already holds MaxTeachers (nothing changes then). TeacherOrder is left for
// the caller's sort.
int AddTeacher(ProjectData& d, int title, const QString& firstName, const QString& surname);

// Removes teacher `teacher` (0-based). Form tutors of every class and group
// and the teacher of every week slot of every timetable cell: the deleted
// teacher becomes none, later teachers drop by one. Tutored-class lists stay
// (they name classes, not teachers); TeacherOrder is left for the caller's
// sort. Nothing happens for an index outside the list.
void DeleteTeacher(ProjectData& d, int teacher);

// The texts of the teachers page for its qualification rules.
QString ReservedQualificationMessage();
QString TooManyQualificationsMessage();
QString DuplicateQualificationMessage();

enum class QualificationClickResult {
    Reserved,  // the form period was clicked: nothing stored, the item goes back to ticked
    Stored,    // the ticked items are the teacher's qualifications now
    TooMany,   // more than 32 ticked: the first 32 were stored
};

// A click on item `clicked` of the qualification list, whose items stand for
// the subjects in order and whose ticks are `ticked` after the click.
QualificationClickResult ClickQualification(ProjectData& d, int teacher, int clicked, const QList<bool>& ticked);

enum class QualificationRenameResult {
    Unchanged, // the name was empty or the subject cannot be renamed here
    Renamed,
    Duplicate, // another subject has that name (ignoring case): the old name stays
};

// Renames subject `subject` from the qualification list: the text is cut to
// 80 characters; the form period (0) is never renamed here. Renaming to the
// subject's own name is accepted.
QualificationRenameResult RenameQualification(ProjectData& d, int subject, const QString& name);

// The form-tutor box of the class tool: "Brak wychowawcy", then one item per
// teacher in storage order (title, first name, " ", surname, " "), so the
// box index equals Tklasa::FormTutor.
QStringList TutorComboItems(const ProjectData& d);
// The elective-subject box of the class tool: "Nie zdefiniowano", then every
// subject's short name (box index = subject index + 1).
QStringList ElectiveSubjectComboItems(const ProjectData& d);

// A tutored class as the card lists it: cohort number and class symbol ("1a");
// empty when the pair names no class.
QString TutoredClassText(const ProjectData& d, const TutoredClass& pair);

// Where the form period of each class the teacher tutors stands in the
// timetable (the card's "Dodatkowe informacje"); lines end with "\n".
QString TutorLessonInfo(const ProjectData& d, int teacher);

// Screens at most this wide have no room for the form-period panel.
inline constexpr int TutorInfoMinScreenWidth = 801;

} // namespace quib
