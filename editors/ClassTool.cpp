/*
 * Edits classes and elective groups directly in the ProjectData and asks its questions through the
 * message routines. Entries are found by cohort and class number, both from 1, or through the
 * current selection. A group uses the same record as a class: its Curriculum holds member codes,
 * its Hours the students taken from each member, and Profiles[0] its kind counted from 1. Adding a
 * member passes the duplicate and capacity checks, the count question and the plan clash checks
 * before the group is written. A group's StudentCount is derived and follows its members when
 * SumElectiveMembers runs.
 */
#include "editors/ClassTool.h"

#include "editors/SubjectDeletion.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/SchoolNames.h"
#include "school/TextHelpers.h"
#include "timetable/PlanAccess.h"

#include <algorithm>
#include <limits>

namespace quib {

namespace {

using plan::CellAt;

bool HasWeekOneLesson(const ProjectData& d, int row, int column)
{
    const Tkomorka* cell = CellAt(d, row, column);
    return cell && cell->Weeks[1].HasLesson();
}

// The group's placed hour: the last row whose cell holds a week-1 lesson.
int PlacedRow(const ProjectData& d, int column)
{
    // Scanning from the bottom makes the first hit the last row: with week 1 lessons in rows 3 and
    // 7 the answer is 7. An empty plan skips the loop and gives -1.
    for (int row = int(d.Plan.size()) - 1; row >= 0; --row) {
        if (HasWeekOneLesson(d, row, column))
            return row;
    }
    return -1;
}

// The stored count is clamped before it serves as a loop bound, so a count of -3 reads no member
// and one that is too large stops at MaxMembers.
int MemberCount(const Tklasa& group)
{
    return std::clamp(group.CurriculumCount, 0, MaxMembers);
}

bool HasMember(const Tklasa& group, qint32 code)
{
    for (int i = 0; i < MemberCount(group); ++i) {
        if (group.Curriculum[size_t(i)] == code)
            return true;
    }
    return false;
}

const Tklasa* MemberClassOf(const ProjectData& d, qint32 code)
{
    // Slots cleared by RemoveElectiveMember hold 0, so this test keeps them away from
    // DecodeMemberCode.
    if (code <= 0)
        return nullptr;
    const MemberClass m = DecodeMemberCode(code);
    return plan::ClassAt(d, m.Cohort, m.ClassIndex);
}

} // namespace

QString ElectiveSubtitle(int cohort) { return QStringLiteral("dla klas ") + CohortOrdinal(cohort); }

// Numbers count from 1 and the lists from 0: cohort 2, class 3 is d.Cohorts[1][2]. The pointer
// leads into the list itself, so writes through it change the project, and it must not be kept
// once entries are added or removed.
Tklasa* EntryAt(ProjectData& d, int cohort, int classIndex)
{
    if (cohort < 1 || cohort > d.Cohorts.size())
        return nullptr;
    QList<Tklasa>& entries = d.Cohorts[cohort - 1];
    if (classIndex < 1 || classIndex > entries.size())
        return nullptr;
    return &entries[classIndex - 1];
}

Tklasa* SelectedEntryOf(ProjectData& d)
{
    return EntryAt(d, d.CurrentCohort, d.CurrentClass);
}

int ToolSchoolNumber(const ProjectData& d, const Tklasa& entry)
{
    // Outside a complex the School field is ignored, whatever number it holds.
    if (d.SchoolInfo.IsComplex == 0)
        return 0;
    return entry.School;
}

QString ToolSchoolText(const ProjectData& d, const Tklasa& entry)
{
    const int school = ToolSchoolNumber(d, entry);
    if (school > 0) {
        // A school number past the list names no school.
        return school <= MaxComplexSchools ? d.SchoolInfo.Schools[size_t(school - 1)].str() : QString();
    }
    const QString name = d.SchoolInfo.Name.str();
    return name.isEmpty() ? QStringLiteral("Szkoła bez nazwy") : name;
}

// --- class panel ---

bool FitEntryToTool(const ProjectData& d, Tklasa& entry)
{
    // One reference serves both cases, so the comparison and the write below work for either
    // field. A kind counts subjects from 1, so d.Subjects.size() itself is valid: with 20 subjects
    // 20 stays and 21 becomes 0. A student count moves to the nearest limit instead, 0 to 1 and
    // 12000 to 9999.
    qint32& value = entry.IsElectiveGroup != 0 ? entry.Profiles[0] : entry.StudentCount;
    const qint32 fitted = entry.IsElectiveGroup != 0
        ? (value >= 0 && value <= d.Subjects.size() ? value : 0)
        : std::clamp(value, qint32(MinClassStudents), qint32(MaxClassStudents));
    if (fitted == value)
        return false;
    value = fitted;
    return true;
}

void StoreEntrySymbol(ProjectData& d, const QString& text)
{
    if (Tklasa* entry = SelectedEntryOf(d))
        entry->Symbol = text.left(MaxClassSymbol);
}

bool SymbolNeedsRestore(const QString& text)
{
    // Blanks are trimmed for this test only; StoreEntrySymbol keeps them in the stored symbol.
    return text.trimmed().isEmpty();
}

QString ReservedProfileMessage()
{
    return QStringLiteral("Ten profil jest zarezerwowany i nie można go przyporządkować żadnej z klas.");
}

QString TooManyProfilesMessage()
{
    return QStringLiteral("Maksymalna ilość przypisanych profili do klasy nie może być większa od 32.");
}

ProfileTickResult StoreClassProfiles(ProjectData& d, int focused, const QList<bool>& ticked)
{
    // Tested before the entry is touched, so a click on item 0 leaves the stored profiles as they
    // were.
    if (focused == 0) {
        ShowMessageOk(ReservedProfileMessage());
        return ProfileTickResult::Reserved;
    }
    Tklasa* entry = SelectedEntryOf(d);
    if (!entry)
        return ProfileTickResult::Stored;
    // The list is rebuilt from nothing: ticks at 1 and 4 give Profiles 1, 4 and a count of 2.
    // Slots past the count keep old values, so readers must stop at ProfileCount. The values are
    // subject indexes from 0, unlike a group's Profiles[0].
    entry->ProfileCount = 0;
    for (int i = 0; i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        if (entry->ProfileCount >= MaxProfiles) {
            ShowMessageOk(TooManyProfilesMessage());
            return ProfileTickResult::TooMany;
        }
        entry->Profiles[size_t(entry->ProfileCount)] = i;
        ++entry->ProfileCount;
    }
    return ProfileTickResult::Stored;
}

QString DuplicateProfileOrQualificationMessage()
{
    return QStringLiteral("Wpisana nazwa profilu/kwalifikacji już istnieje. Wprowadź inną nazwę.");
}

void AppendNewSubject(ProjectData& d, const QString& name)
{
    Tprzedmiot s;
    s.ShortName = name.left(100);
    s.FullName = name;
    s.GradeScale = 1;
    s.Colour = PickSubjectColour(d);
    d.Subjects.append(s);
}

namespace {

// Shared by the two add commands, which differ in the caption. The duplicate check comes before
// the append, so a refused name leaves the subject list as it was. The new subject is the last
// one: with 30 subjects before, its index is 30.
int AddNamedProfile(ProjectData& d, const QString& caption)
{
    QString name;
    InputQueryDefault(caption, QStringLiteral("Wprowadź nazwę nowego profilu"), QString(), name);
    if (name.isEmpty())
        return -1;
    if (FindSubjectByName(d, name) >= 0) {
        ShowMessageOk(DuplicateProfileOrQualificationMessage());
        return -1;
    }
    AppendNewSubject(d, name);
    return int(d.Subjects.size()) - 1;
}

} // namespace

int AddClassProfile(ProjectData& d)
{
    return AddNamedProfile(d, QStringLiteral("Nowy profil klasy"));
}

int AddTeacherProfile(ProjectData& d)
{
    return AddNamedProfile(d, QStringLiteral("Nowy profil/kwalifikacje nauczyciela "));
}

bool RenameClassProfile(ProjectData& d, int item)
{
    if (item <= 0 || item >= d.Subjects.size())
        return false;
    Tprzedmiot& s = d.Subjects[item];
    const QString old = s.ShortName.str();
    QString name;
    InputQueryDefault(QStringLiteral("Zmień nazwę profilu klasy"),
                      QStringLiteral("Wprowadź nową nazwę dla zaznaczonego profilu"), old, name);
    if (name.isEmpty())
        return false;
    // Cut before the search, so the name compared is the very name that gets stored.
    name = name.left(80);
    // The subject's own name is no clash.
    s.ShortName = QString();
    if (FindSubjectByName(d, name) >= 0) {
        // The name blanked above must be put back on this path, or a refused rename would leave
        // the subject without a short name.
        s.ShortName = old;
        ShowMessageOk(QStringLiteral("Wpisana nazwa profilu już istnieje. Wprowadź inną nazwę."));
        return false;
    }
    s.ShortName = name;
    return true;
}

bool DeleteProfileOrQualification(ProjectData& d, int item, ProjectEvents* events)
{
    if (item < 0 || item >= d.Subjects.size())
        return false;
    if (item == 0) {
        ShowMessageOk(
            QStringLiteral("Nie można usunąć tej pozycji ponieważ, każdy z nauczycieli powinien mieć możliwość "
                           "prowadzenia Godziny Wychowawczej z klasą, którą prowadzi."));
        return false;
    }
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć profil/kwalifikacje z powyższej listy?")) != AnswerFirst)
        return false;
    DeleteSubject(d, item, events);
    return true;
}

CurriculumCopy CopyCurriculum(const Tklasa& entry)
{
    CurriculumCopy copy;
    copy.Count = std::clamp(entry.CurriculumCount, 0, MaxCurriculum);
    copy.Subjects = entry.Curriculum;
    copy.Hours = entry.Hours;
    return copy;
}

void RestoreCurriculum(Tklasa& entry, const CurriculumCopy& copy)
{
    entry.CurriculumCount = copy.Count;
    entry.Curriculum = copy.Subjects;
    entry.Hours = copy.Hours;
    // The entries past the count keep nothing of the dialog's work.
    for (int i = std::clamp(copy.Count, 0, MaxCurriculum); i < MaxCurriculum; ++i) {
        entry.Curriculum[size_t(i)] = 0;
        entry.Hours[size_t(i)] = 0;
    }
}

QString CurriculumRowName(const ProjectData& d, const Tklasa& entry, int row)
{
    if (row < 0 || row >= std::clamp(entry.CurriculumCount, 0, MaxCurriculum))
        return {};
    const int subject = entry.Curriculum[size_t(row)];
    return subject >= 0 && subject < d.Subjects.size() ? d.Subjects[subject].ShortName.str() : QString();
}

QString CurriculumRowHours(const Tklasa& entry, int row)
{
    if (row < 0 || row >= std::clamp(entry.CurriculumCount, 0, MaxCurriculum))
        return {};
    return QString::number(entry.Hours[size_t(row)]) + QLatin1Char('x');
}

// --- elective panel ---

std::optional<QString> AskElectiveSymbol(const ProjectData& d, const QString& current)
{
    for (;;) {
        QString typed;
        InputQueryDefault(QStringLiteral("Nowy fakultet - grupa"), QStringLiteral("Wprowadź symbol fakultetu"), current,
                          typed);
        // Cut first, so the tests below see the symbol as it would be stored: a longer text whose
        // first 10 characters equal the current symbol counts as unchanged.
        const QString symbol = typed.left(MaxClassSymbol);
        if (symbol.isEmpty() || symbol == current)
            return std::nullopt;
        if (!ElectiveNameExists(d, symbol))
            return symbol;
        ShowMessageOk(QStringLiteral("Fakultet o nazwie ") + symbol
                      + QStringLiteral(" już istniej wprowadź inną nazwę."));
    }
}

int FindEntryColumn(const ProjectData& d, int cohort, int classIndex, bool elective)
{
    return plan::ColumnOfClass(d, cohort, classIndex,
                               elective ? plan::ColumnRange::ElectiveColumns : plan::ColumnRange::ClassColumns);
}

bool ChangeElectiveKind(ProjectData& d, int cohort, int classIndex, int item)
{
    Tklasa* group = EntryAt(d, cohort, classIndex);
    if (!group || item < 0 || item > d.Subjects.size())
        return false;
    // The column is needed before anything is written: without it the lessons could not follow the
    // kind, so the group keeps its old one.
    const int column = FindEntryColumn(d, cohort, classIndex, true);
    if (column < 0) {
        ShowMessageOk(QStringLiteral("Plan nie został przygotowany do zmiany profilu."));
        return false;
    }
    // One lesson in weeks 1 to 4 is enough to need the question, so the row loop ends at the first
    // row that has one.
    bool placed = false;
    for (int row = 0; row < d.Plan.size() && !placed; ++row) {
        if (const Tkomorka* cell = CellAt(d, row, column)) {
            for (int w = 1; w <= 4; ++w)
                placed = placed || cell->Weeks[size_t(w)].HasLesson();
        }
    }
    if (placed && item == 0
        && AskYesNo(
               QStringLiteral("Zmiana profilu spowoduje usunięcie z planu lekcji zaznaczonego fakultetu. Czy chcesz "
                              "kontynuować?"))
            != AnswerFirst)
        return false;
    // Every lesson of the group follows its kind, wherever it stands.
    for (int row = 0; row < d.Plan.size(); ++row) {
        if (Tkomorka* cell = CellAt(d, row, column)) {
            for (int w = 1; w <= 4; ++w) {
                // Empty weeks are skipped, since writing the item there would put lessons into the
                // plan that it did not have.
                if (cell->Weeks[size_t(w)].HasLesson())
                    cell->Weeks[size_t(w)].Subject = item;
            }
        }
    }
    group->Profiles[0] = item;
    return true;
}

MemberRow ElectiveMemberRow(const ProjectData& d, const Tklasa& group, int member)
{
    MemberRow row;
    // A bad index and a code that names no class both return the row still marked invalid, so
    // callers test Valid before they use the text.
    if (member < 0 || member >= MemberCount(group))
        return row;
    const qint32 code = group.Curriculum[size_t(member)];
    const Tklasa* k = MemberClassOf(d, code);
    if (!k)
        return row;
    row.Valid = true;
    row.ClassText = QString::number(DecodeMemberCode(code).Cohort) + k->Symbol.str();
    row.Count = group.Hours[size_t(member)];
    return row;
}

QString MemberCountText(qint32 count)
{
    return QStringLiteral("Liczba uczniów:") + QString::number(count);
}

qint32 SumElectiveMembers(const ProjectData& d, Tklasa& group)
{
    // Summed in 64 bits, because many 32-bit counts together could overflow, and clamped on the
    // way back. Members with 12 and 15 students give 27; a negative total is stored as 0.
    qint64 sum = 0;
    for (int i = 0; i < MemberCount(group); ++i) {
        if (MemberClassOf(d, group.Curriculum[size_t(i)]))
            sum += group.Hours[size_t(i)];
    }
    group.StudentCount = qint32(std::clamp<qint64>(sum, 0, std::numeric_limits<qint32>::max()));
    return group.StudentCount;
}

std::optional<qint32> AskMemberStudentCount(qint32 bound, const QString& defaultText)
{
    for (;;) {
        const qint32 typed = ParseNonNegativeInt(AskNumber(
            QStringLiteral("Wpisz ile uczniów z tej klasy ma zostać przypisanych do fakultetu:"), defaultText));
        // The cancel value is tested first, as it is the one way out without a number. With a
        // bound of 25, typing 26 brings the message and another round, while 25 is returned. A
        // caller therefore gets neither 0 nor more than the bound.
        if (typed == AskNumberCancelled)
            return std::nullopt;
        if (typed == 0 || typed == NotANumber)
            continue;
        if (typed > bound) {
            ShowMessageOk(
                QStringLiteral("Nie można przypisać tylu uczniów ponieważ w wybranej klasie znajduję się ich tylko ")
                + QString::number(bound));
            continue;
        }
        return typed;
    }
}

bool CanAddMember(const Tklasa& group)
{
    // At MaxMembers - 1 one more member still fits, at MaxMembers it is refused. AddPickedMember
    // relies on this check for its array index.
    if (group.CurriculumCount >= MaxMembers) {
        ShowMessageOk(QStringLiteral("Nie można przypisać więcej niż 128 klas do jednego fakultetu."));
        return false;
    }
    return true;
}

bool RemoveElectiveMember(Tklasa& group, int member)
{
    const int count = MemberCount(group);
    if (member < 0 || member >= count)
        return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć z listy zaznaczoną pozycję?")) != AnswerFirst)
        return false;
    // Codes and student counts move together, because slot i of both arrays describes one member.
    // Removing member 1 of 4 moves members 2 and 3 down, clears slot 3 and leaves a count of 3.
    for (int i = member; i + 1 < count; ++i) {
        group.Curriculum[size_t(i)] = group.Curriculum[size_t(i + 1)];
        group.Hours[size_t(i)] = group.Hours[size_t(i + 1)];
    }
    group.Curriculum[size_t(count - 1)] = 0;
    group.Hours[size_t(count - 1)] = 0;
    group.CurriculumCount = count - 1;
    return true;
}

bool ClearElectiveMembers(Tklasa& group)
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz wyczyścić całą listę?")) != AnswerFirst)
        return false;
    // The old codes stay in their slots; the member routines stop at MemberCount and so no longer
    // see them.
    group.CurriculumCount = 0;
    return true;
}

bool EditMemberStudentCount(const ProjectData& d, Tklasa& group, int member)
{
    if (member < 0 || member >= MemberCount(group))
        return false;
    // A code that names no class has no bound to ask against.
    const Tklasa* k = MemberClassOf(d, group.Curriculum[size_t(member)]);
    if (!k)
        return false;
    const std::optional<qint32> count = AskMemberStudentCount(k->StudentCount);
    if (!count)
        return false;
    // Changes this member's share; the group's StudentCount follows when SumElectiveMembers is
    // called.
    group.Hours[size_t(member)] = *count;
    return true;
}

MemberPickResult AddPickedMember(ProjectData& d, int groupCohort, int groupClass, int pickedCohort, int pickedClass)
{
    // The selection returns to the group before the first check, so it holds on every way out, a
    // cancelled pick included.
    d.CurrentCohort = groupCohort;
    d.CurrentClass = groupClass;
    Tklasa* group = EntryAt(d, groupCohort, groupClass);
    const Tklasa* picked = EntryAt(d, pickedCohort, pickedClass);
    if (!group || !picked || (pickedCohort == groupCohort && pickedClass == groupClass))
        return MemberPickResult::Cancelled;
    const qint32 code = MemberCode(pickedCohort, pickedClass);
    // This and the capacity check come before the count question, so no number is asked for a
    // class that cannot join.
    if (HasMember(*group, code)) {
        ShowMessageOk(QStringLiteral("Wybrana klasa jest już przypisana do tego fakultetu."));
        return MemberPickResult::AlreadyMember;
    }
    if (!CanAddMember(*group))
        return MemberPickResult::Refused;
    const std::optional<qint32> count = AskMemberStudentCount(picked->StudentCount);
    if (!count)
        return MemberPickResult::CountCancelled;
    const int groupColumn = FindEntryColumn(d, groupCohort, groupClass, true);
    const int pickedColumn = FindEntryColumn(d, pickedCohort, pickedClass, false);
    if (groupColumn < 0 || pickedColumn < 0) {
        ShowMessageOk(QStringLiteral("Plan nie został przygotowany do dodania klasy."));
        return MemberPickResult::NoPlanColumn;
    }

    bool refusedByAnswer = false;
    bool refusedByOtherGroup = false;
    // The hour is taken once, before the group's lesson can be removed below. Asked again after
    // the removal, PlacedRow could give another row or -1, and the check against the other groups
    // would miss the intended hour. With -1 the group is not placed and both clash checks are
    // skipped.
    const int hour = PlacedRow(d, groupColumn);
    if (hour >= 0 && HasWeekOneLesson(d, hour, pickedColumn)) {
        if (AskYesNo(
                QStringLiteral("Wybrana klasa ma zajęcia o tej samej godzinie co fakultet.") + QLatin1Char('\n')
                + QStringLiteral("Czy chcesz chwilowo usunąć fakultet z planu lekcji i dodać tą klasę do fakultetu?"))
            == AnswerFirst) {
            // The pointer needs no test, because PlacedRow has just found a lesson in this very
            // cell.
            CellAt(d, hour, groupColumn)->Weeks[1].Subject = 0;
            ShowMessageOk(QStringLiteral("Fakultet został usunięty z planu lekcji."));
        } else {
            refusedByAnswer = true;
        }
    }
    if (hour >= 0) {
        // The elective columns start where the class columns end, and the clamp keeps the start
        // inside the list. With 12 class columns out of 15, columns 12 to 14 are looked at.
        const int classColumns = int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
        for (int c = classColumns; c < d.PlanColumns.size(); ++c) {
            if (c == groupColumn || !HasWeekOneLesson(d, hour, c))
                continue;
            const Tkolumna& column = d.PlanColumns[c];
            const Tklasa* other = EntryAt(d, column.Cohort, column.ClassIndex);
            // A clash needs both: the other group has a lesson at this hour and lists the picked
            // class by the same code. The loop goes on after a hit, so a second such group gets
            // its own message.
            if (!other || !HasMember(*other, code))
                continue;
            ShowMessageOk(
                QStringLiteral("Nie można przypisać klasy do tego fakultetu, ponieważ jest ona przypisana do innego "
                               "fakultetu o nazwie: ")
                + other->Symbol.str() + QStringLiteral(" kl.") + QString::number(column.Cohort)
                + QStringLiteral(" ,który jest prowadzony o tej samej godzinie."));
            refusedByOtherGroup = true;
        }
    }
    if (refusedByAnswer || refusedByOtherGroup) {
        // The lesson taken out on the user's yes stays out: the user was told
        // so, and the plan check shows the group as not placed.
        if (!refusedByOtherGroup)
            ShowMessageOk(QStringLiteral("Wybrana klasa nie została dodana do fakultetu."));
        return MemberPickResult::Refused;
    }
    // CanAddMember has passed, so this index is at most MaxMembers - 1, and a negative stored
    // count starts at 0. Code and student count go into the same slot.
    const int at = MemberCount(*group);
    group->Curriculum[size_t(at)] = code;
    group->Hours[size_t(at)] = *count;
    group->CurriculumCount = at + 1;
    SumElectiveMembers(d, *group);
    return MemberPickResult::Added;
}

// --- range panel ---

bool ChangeRangeSchool(ProjectData& d, const ClassMapState& s, int item)
{
    if (item <= 0)
        return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz zmienić dla zaznaczonych klas szkołę do której należą?"))
        != AnswerFirst)
        return false;
    for (int c = 1; c <= d.Cohorts.size(); ++c) {
        if (c < s.ClassRangeMinCohort || c > s.ClassRangeMaxCohort)
            continue;
        QList<Tklasa>& entries = d.Cohorts[c - 1];
        for (int k = 1; k <= entries.size(); ++k) {
            // Both bounds are inclusive and count from 1. Item 1 stores school 0, the main one,
            // and item 3 stores school 2.
            if (k >= s.ClassRangeMinClass && k <= s.ClassRangeMaxClass)
                entries[k - 1].School = item - 1;
        }
    }
    return true;
}

} // namespace quib
