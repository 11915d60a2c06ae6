#pragma once
// The rules of the class tool window: the class's symbol, profiles and
// curriculum restore, an elective group's symbol, kind and member classes
// (with the checks of adding a member picked on the class map), the school
// of a range of classes, and the profile commands shared with the teachers
// page. Every routine writes straight into the data and asks its questions
// through the message routines; none of them shows a window.

#include "editors/ClassMap.h"
#include "editors/ClassStructure.h"
#include "school/ProjectData.h"

#include <QString>

#include <array>
#include <optional>

namespace quib {

class ProjectEvents;

// The genitive plural ordinals that follow "dla klas ", for cohorts 1 to 10
// (the 11th entry, "stych", is never used).
extern const std::array<const char*, 11> OrdinalWords;

// "dla klas pierwszych" ... "dla klas dziesiątych", "dla klas 11-stych".
QString ElectiveSubtitle(int cohort);

// The entry (cohort, classIndex), both from 1; nullptr when there is none.
Tklasa* EntryAt(ProjectData& d, int cohort, int classIndex);
Tklasa* SelectedEntryOf(ProjectData& d);

// The school shown under the entry: its number (0 the main school, always
// 0 outside a complex) and its name ("Szkoła bez nazwy" for an unnamed one).
int ToolSchoolNumber(const ProjectData& d, const Tklasa& entry);
QString ToolSchoolText(const ProjectData& d, const Tklasa& entry);
inline constexpr int ToolSchoolTextWidth = 148;

// --- class panel ---

inline constexpr int MaxClassSymbol = 10;
inline constexpr int MinClassStudents = 1;
inline constexpr int MaxClassStudents = 9999;

// The entry as the tool's controls can show it: a class's student count
// within MinClassStudents..MaxClassStudents, an elective group's kind an
// item of the kind list (0 when it names no subject). Only a damaged file
// holds anything else; the entry keeps what the tool shows. True when the
// entry changed.
bool FitEntryToTool(const ProjectData& d, Tklasa& entry);

// The symbol the edit holds becomes the entry's (its first 10 characters).
void StoreEntrySymbol(ProjectData& d, const QString& text);
// Leaving the symbol edit: an empty or blank text gives way to the symbol
// it held on entry.
bool SymbolNeedsRestore(const QString& text);

QString ReservedProfileMessage();
QString TooManyProfilesMessage();

enum class ProfileTickResult {
    Reserved, // item 0 was ticked: the caller unticks it; nothing stored
    TooMany,  // more than 32 ticks: the first 32 are stored
    Stored,
};
// The profile list of the selected class rebuilt from the ticks (one per
// subject, in list order); `focused` is the item the click was on.
ProfileTickResult StoreClassProfiles(ProjectData& d, int focused, const QList<bool>& ticked);

// "Wpisana nazwa profilu/kwalifikacji już istnieje. Wprowadź inną nazwę."
QString DuplicateProfileOrQualificationMessage();
// A new subject as every place makes one: the name as short name (cut to
// 100 characters) and full name, grade scale 1, a fresh colour. Appended.
void AppendNewSubject(ProjectData& d, const QString& name);
// "Nowy profil" of the class tool and "Nowy &profil" of the teachers page:
// asks for a name and appends it. The new index, or -1 (empty or taken).
int AddClassProfile(ProjectData& d);
int AddTeacherProfile(ProjectData& d);
// "Nazwa" of the class tool: asks and renames the subject's short name,
// refusing a name another subject has. True when the name changed.
bool RenameClassProfile(ProjectData& d, int item);
// "Usuń" of the class tool and "Usuń p&rofil" of the teachers page: item 0
// refused, then asks. True when the subject was deleted.
bool DeleteProfileOrQualification(ProjectData& d, int item, ProjectEvents* events = nullptr);

// The class's curriculum kept while the curriculum dialog runs, and put
// back after a cancel. A subject deleted meanwhile leaves the copy as it
// leaves every stored curriculum.
using CurriculumCopy = CurriculumClipboardData;
CurriculumCopy CopyCurriculum(const Tklasa& entry);
void RestoreCurriculum(Tklasa& entry, const CurriculumCopy& copy);

// The text of a curriculum row: the subject's short name and "4x".
QString CurriculumRowName(const ProjectData& d, const Tklasa& entry, int row);
QString CurriculumRowHours(const Tklasa& entry, int row);

// --- elective panel ---

inline constexpr int MaxMembers = MaxCurriculum;
inline constexpr char DefaultMemberStudentCount[] = "1";

// "Zmień": asks for a new symbol until it is new, empty or the same as
// before. The symbol to store, or nothing.
std::optional<QString> AskElectiveSymbol(const ProjectData& d, const QString& current);

// The kind list: item k (0 "Nie zdefiniowano", i subject i - 1) becomes the
// group's kind; its placed lessons take the new subject (0 takes them out,
// after a question). False when the record keeps its kind.
bool ChangeElectiveKind(ProjectData& d, int cohort, int classIndex, int item);

// The plan column of an entry among the class columns or among the elective
// columns: the last that names it, -1 when none.
int FindEntryColumn(const ProjectData& d, int cohort, int classIndex, bool elective);

// A member row: the class it names ("1a") and the students taken from it.
// A code that names no class gives an invalid row.
struct MemberRow {
    bool Valid = false;
    QString ClassText;
    qint32 Count = 0;
};
MemberRow ElectiveMemberRow(const ProjectData& d, const Tklasa& group, int member);
QString MemberCountText(qint32 count);
// The group's student count := the sum of its members' counts (a code that
// names no class counts nothing); gives the sum.
qint32 SumElectiveMembers(const ProjectData& d, Tklasa& group);

// The number question of a member: the count typed, or nothing after
// "Anuluj". 0 and no number ask again; more than `bound` is refused.
std::optional<qint32> AskMemberStudentCount(qint32 bound, const QString& defaultText = QLatin1String(DefaultMemberStudentCount));

// "Przypisz klasę": false with the message when the group is full.
bool CanAddMember(const Tklasa& group);
// "Usuń z listy", "Wyczyść listę", "Ilość uczniów": true when changed.
bool RemoveElectiveMember(Tklasa& group, int member);
bool ClearElectiveMembers(Tklasa& group);
bool EditMemberStudentCount(const ProjectData& d, Tklasa& group, int member);

// The end of a member pick: the selection goes back to the group, and the
// picked class is added after every check of its hour.
enum class MemberPickResult {
    Cancelled,      // the group itself: the pick was cancelled
    AlreadyMember,
    CountCancelled,
    NoPlanColumn,
    Refused,        // a clash at the group's hour
    Added,
};
MemberPickResult AddPickedMember(ProjectData& d, int groupCohort, int groupClass, int pickedCohort, int pickedClass);

// --- range panel ---

// The school choice: item 0 does nothing; item i gives every entry in the
// range school i - 1 after the question. True when changed.
bool ChangeRangeSchool(ProjectData& d, const ClassMapState& s, int item);

} // namespace quib
