/*
 * Adds, copies and deletes cohorts, classes and elective groups, and keeps in step what refers to
 * an entry by its position: students, the member codes of groups and the timetable columns. A
 * command that reshapes a surviving plan first checks and asks, then takes a PlanColumnsKeeper
 * while the old numbering still holds, edits the data, and ends with Apply and a function from new
 * positions to old ones. The selection in CurrentCohort and CurrentClass counts from 1, with 0 for
 * none, while the lists are indexed from 0. The last functions carry a class's curriculum through
 * a clipboard that the caller owns.
 */
#include "editors/ClassStructure.h"

#include "records/StudentOps.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/TextHelpers.h"
#include "school/Win1250.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanModel.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>

namespace quib {

namespace {

const QString NoPlanForInsert = QStringLiteral("Nie można wstawić klasy, poniewarz plan nie został przygotowany!");
const QString NoPlanForDelete = QStringLiteral("Nie można usunąć klasy, poniewarz plan nie został przygotowany!");
// The two answers about the students of a deleted class. Delete is passed as the second button, so
// the callers compare the answer with AnswerSecond.
const QString Keep = QStringLiteral("&Zachowaj");
const QString Delete = QStringLiteral("&Usuń");

// An entry of the structure: cohort and class index, both from 1.
struct EntryKey {
    int Cohort = 0;
    int ClassIndex = 0;
};

// Packs a position into one hash key, for example cohort 2, class 3 gives 2051. Keys stay distinct
// only while class indexes are below 1024.
quint32 KeyCode(int cohort, int classIndex) { return quint32(cohort) * 1024u + quint32(classIndex); }

// Where a column of the new structure takes its lessons from: the entry it
// was before the change, or nothing for a new, empty column.
using ColumnOrigin = std::function<std::optional<EntryKey>(EntryKey)>;

// Keeps every column's lessons with its class or group across a change of
// the structure: taken before the change, applied after it.
class PlanColumnsKeeper {
public:
    // Copies the whole plan and notes which column each entry had. It has to be built before any
    // entry is inserted or removed, because the positions it records are the ones ColumnOrigin
    // answers with.
    explicit PlanColumnsKeeper(const ProjectData& d) : plan_(d.Plan)
    {
        for (qsizetype i = 0; i < d.PlanColumns.size(); ++i)
            oldIndex_.insert(KeyCode(d.PlanColumns[i].Cohort, d.PlanColumns[i].ClassIndex), int(i));
    }

    // Reshapes the plan to the new structure, then fills every column from
    // its origin. A moved cell carries its lessons, rotation and split
    // state; the owner points stay with the cell's index; a cell beyond the
    // old row is entirely zero.
    void Apply(ProjectData& d, const ColumnOrigin& origin) const
    {
        // The reshape comes first because d.PlanColumns must already describe the new structure
        // when the sources are looked up below.
        ReshapePlan(d);
        // For each new column, the index of the old column that feeds it; -1 means the column gets
        // no lessons. An origin that had no column in the old plan also ends as -1.
        QList<int> source(d.PlanColumns.size(), -1);
        for (qsizetype j = 0; j < d.PlanColumns.size(); ++j) {
            const EntryKey key{d.PlanColumns[j].Cohort, d.PlanColumns[j].ClassIndex};
            if (const std::optional<EntryKey> from = origin(key))
                source[j] = oldIndex_.value(KeyCode(from->Cohort, from->ClassIndex), -1);
        }
        // Only rows present in both plans are refilled; further rows stay as ReshapePlan left
        // them.
        const qsizetype rows = std::min(d.Plan.size(), plan_.size());
        for (qsizetype r = 0; r < rows; ++r) {
            const PlanRow& oldRow = plan_[r];
            PlanRow& row = d.Plan[r];
            for (qsizetype j = 0; j < row.size(); ++j) {
                // Each cell is built afresh from the saved plan, never from the live one, so
                // columns can shift left or right without a cell being overwritten before it is
                // read.
                Tkomorka cell;
                // The owner is taken from old column j, the same index, while the lessons below
                // come from old column source[j]. Weeks are numbered 1 to 4 here.
                if (j < oldRow.size()) {
                    for (int w = 1; w <= 4; ++w)
                        cell.Weeks[w].OwnerClass = oldRow[j].Weeks[w].OwnerClass;
                }
                const int from = source[j];
                // The upper bound matters as well as the sign: an old row may be shorter than the
                // column list, and then the cell stays without lessons.
                if (from >= 0 && from < oldRow.size()) {
                    const Tkomorka& moved = oldRow[from];
                    for (int w = 1; w <= 4; ++w) {
                        cell.Weeks[w].Room = moved.Weeks[w].Room;
                        cell.Weeks[w].Subject = moved.Weeks[w].Subject;
                        cell.Weeks[w].Teacher = moved.Weeks[w].Teacher;
                        cell.Weeks[w].IsElective = moved.Weeks[w].IsElective;
                    }
                    cell.Rotation = moved.Rotation;
                    cell.SplitState = moved.SplitState;
                }
                row[j] = cell;
            }
        }
    }

private:
    PlanTable plan_;
    QHash<quint32, int> oldIndex_;
};

// True when both selection numbers name an existing entry. The cohort is tested before it is used
// as an index, so the order of the conditions must stay.
bool ValidSelection(const ProjectData& d)
{
    return d.CurrentCohort >= 1 && d.CurrentCohort <= d.Cohorts.size() && d.CurrentClass >= 1
        && d.CurrentClass <= d.Cohorts[d.CurrentCohort - 1].size();
}

// Visits the member codes of every elective group: `keep` says whether a
// code stays (a dropped member takes its student count along), `renumber`
// gives the code it becomes.
void EditMemberCodes(ProjectData& d, const std::function<bool(MemberClass)>& keep,
                     const std::function<qint32(qint32)>& renumber)
{
    for (QList<Tklasa>& cohort : d.Cohorts) {
        for (Tklasa& g : cohort) {
            if (g.IsElectiveGroup == 0)
                continue;
            // A stored count outside the array is clamped for the walk, so the loops stay within
            // Curriculum and Hours.
            const int used = std::clamp(g.CurriculumCount, 0, MaxCurriculum);
            int kept = 0;
            for (int p = 0; p < used; ++p) {
                const qint32 code = g.Curriculum[p];
                // An empty `keep` keeps every code and an empty `renumber` changes none. `keep` is
                // asked about the code as stored, before any renumbering.
                if (keep && !keep(DecodeMemberCode(code)))
                    continue;
                // Compacts in place: `kept` never passes `p`, so no unread code is overwritten.
                // With codes A, B, C and B dropped, the result is A, C, 0 and the count goes from
                // 3 to 2.
                g.Curriculum[kept] = renumber ? renumber(code) : code;
                g.Hours[kept] = g.Hours[p];
                ++kept;
            }
            for (int p = kept; p < used; ++p) {
                g.Curriculum[p] = 0;
                g.Hours[p] = 0;
            }
            if (kept != used)
                g.CurriculumCount = kept;
        }
    }
}

// Goes from the last student to the first, so a removal does not shift the ones still to be
// tested.
void DeleteStudentsWhere(ProjectData& d, const std::function<bool(const Tuczen&)>& condition)
{
    for (int i = int(d.Students.size()) - 1; i >= 0; --i) {
        if (condition(d.Students[i]))
            DeleteStudent(d, i);
    }
}

// `what` is UTF-8 and brings its own leading space, as in " klas.".
QString LimitText(int limit, const char* what)
{
    return QStringLiteral("Nie można wprowadzić więcej niż ") + QString::number(limit) + QString::fromUtf8(what);
}

// "Dodaj &klase" from its second step: a copy of the selected entry right
// after it. For an elective group the new column opens among the groups'
// columns, entirely empty, and the symbol is left to the caller.
bool InsertEntryAfterSelected(ProjectData& d, bool addingElective)
{
    const int s = d.CurrentCohort;
    const int p = d.CurrentClass;
    QList<Tklasa>& cohort = d.Cohorts[s - 1];
    const int n = int(cohort.size());
    // Both refusals come before the keeper and the first edit, so a refused insertion leaves
    // students, codes and entries untouched.
    if (n >= MaxClassesPerCohort) {
        ShowMessageOk(LimitText(MaxClassesPerCohort, " klas."));
        return false;
    }
    if (plan::ColumnOfClass(d, s, p) < 0) {
        ShowMessageOk(NoPlanForInsert);
        return false;
    }

    const PlanColumnsKeeper keeper(d);
    // Moves from the last class down, since each move needs its target number to be vacant. With 4
    // entries and p = 2, class 4 goes to 5 and then 3 to 4; the other way round, the students of 3
    // would join those of 4 and move on with them.
    for (int a = n; a >= p + 1; --a)
        MoveStudentsOfClass(d, s, a, s, a + 1);
    // Groups in any cohort may name the shifted classes, so all codes are visited. For p = 2 a
    // code for class 3 of cohort s becomes one for class 4, while codes for classes 1 and 2 stay.
    EditMemberCodes(d, {}, [s, p](qint32 code) {
        const MemberClass m = DecodeMemberCode(code);
        return m.Cohort == s && m.ClassIndex > p ? MemberCode(s, m.ClassIndex + 1) : code;
    });

    // Taken as a separate value because the insertion may relocate the list's elements. Inserting
    // at list index p gives the copy class number p + 1, directly after its source.
    Tklasa copy = cohort[p - 1];
    cohort.insert(p, copy);
    d.CurrentClass = p + 1;

    if (!addingElective) {
        const bool last = p + 1 == int(cohort.size());
        // From here cohort[p] is the new class and cohort[p + 1] the one that followed the source
        // before the insertion.
        if (last || cohort[p + 1].IsElectiveGroup == 0) {
            Tklasa& added = cohort[p];
            if (!added.Symbol.isEmpty())
                added.Symbol = NextClassSymbol(added.Symbol.str());
            if (!last) {
                Tklasa& next = cohort[p + 1];
                // Resolves a clash with the following class by an apostrophe: adding after "a" in
                // a, b gives a, b, b'. A symbol already at its capacity is left alone.
                if (next.Symbol.str() == added.Symbol.str() && next.Symbol.size() < next.Symbol.Capacity)
                    next.Symbol = next.Symbol.str() + QLatin1Char('\'');
            }
        }
    }

    // Maps new positions back to old ones: up to p nothing moved, p + 1 is the new entry and
    // starts empty, and a later one was one lower. For p = 2, new class 4 takes the lessons of old
    // class 3.
    keeper.Apply(d, [s, p](EntryKey key) -> std::optional<EntryKey> {
        if (key.Cohort != s || key.ClassIndex <= p)
            return key;
        if (key.ClassIndex == p + 1)
            return std::nullopt;
        return EntryKey{s, key.ClassIndex - 1};
    });
    return true;
}

// Asks again until the answer parses as a number; -1 reports a cancelled question, so callers test
// for a negative result.
int AskCohortCount()
{
    for (;;) {
        const qint32 n = ParseNonNegativeInt(
            AskNumber(QStringLiteral("Wprowadź ile nowych roczników ma zostać utworzonych"), QStringLiteral("7")));
        if (n == AskNumberCancelled)
            return -1;
        if (n != NotANumber)
            return n;
    }
}

// The symbol of a copied group: the source symbol followed by the smallest
// number that names no group yet. A long symbol gives up its end to the
// number, so the stored symbol is unique too.
QString NumberedElectiveSymbol(const ProjectData& d, const QString& source)
{
    // The cut length depends on the digits of the number: were the capacity 8, "Angielsk" with 12
    // would become "Angiel12".
    const int capacity = Tklasa().Symbol.Capacity;
    for (qint64 j = 1;; ++j) {
        const QString number = QString::number(j);
        const QString symbol = source.left(capacity - int(number.size())) + number;
        if (!ElectiveNameExists(d, symbol))
            return symbol;
    }
}

} // namespace

StructureButtons StructureButtonStates(const ProjectData& d)
{
    StructureButtons b;
    if (d.Cohorts.isEmpty())
        return b;
    b.DeleteAll = true;
    // The other commands act on the selection.
    const bool cohort = d.CurrentCohort >= 1 && d.CurrentCohort <= d.Cohorts.size();
    // These three need only a selected cohort; adding a class and deleting an entry also need a
    // valid class index.
    b.AddElective = b.Duplicate = b.DeleteCohort = cohort;
    b.AddClass = ValidSelection(d);
    // AddClass is tested first because it proves that CurrentCohort is a usable index.
    b.DeleteEntry = b.AddClass && d.Cohorts[d.CurrentCohort - 1].size() >= 2;
    return b;
}

// The pointer goes into d.Cohorts, so it must not be used after a command has changed the
// structure.
const Tklasa* SelectedEntry(const ProjectData& d)
{
    return ValidSelection(d) ? &d.Cohorts[d.CurrentCohort - 1][d.CurrentClass - 1] : nullptr;
}

QString NextClassSymbol(const QString& symbol)
{
    if (symbol.isEmpty())
        return symbol;
    const int code = UnicodeToWin1250(symbol.back());
    // A character outside the code page has no successor, and 0xFF is excluded because adding one
    // would wrap the byte to 0. Otherwise "1a" becomes "1b", and "z" (0x7A) becomes "{" (0x7B).
    if (code < 0 || code >= 0xFF)
        return symbol;
    QString next = symbol;
    next.back() = Win1250ToUnicode(quint8(code + 1));
    return next;
}

bool AddCohort(ProjectData& d, qint32 standardClassSize)
{
    if (d.Cohorts.size() >= MaxCohorts) {
        ShowMessageOk(LimitText(MaxCohorts, " roczników."));
        return false;
    }
    // A cohort is added only at the end, so existing entries keep their numbers and neither
    // students nor member codes need editing.
    const PlanColumnsKeeper keeper(d);
    const int n = int(d.Cohorts.size()) + 1;
    Tklasa k;
    k.Cohort = n;
    k.Symbol = QStringLiteral("a");
    k.StudentCount = standardClassSize;
    d.Cohorts.append(QList<Tklasa>{k});
    d.CurrentCohort = n;
    d.CurrentClass = 1;
    // Columns of the new cohort have no origin and start empty; the rest map to themselves.
    keeper.Apply(d, [n](EntryKey key) -> std::optional<EntryKey> {
        if (key.Cohort == n)
            return std::nullopt;
        return key;
    });
    return true;
}

bool AddClass(ProjectData& d)
{
    const Tklasa* selected = SelectedEntry(d);
    if (!selected)
        return false;
    // The new class is a copy of the selected entry, so starting from a group would produce
    // another group.
    if (selected->IsElectiveGroup != 0) {
        ShowMessageOk(QStringLiteral("Nie możesz wstawić nowej klasy jeśli zaznaczony jest fakultet."));
        return false;
    }
    return InsertEntryAfterSelected(d, false);
}

bool AddElectiveGroup(ProjectData& d)
{
    if (d.CurrentCohort < 1 || d.CurrentCohort > d.Cohorts.size())
        return false;
    QString symbol;
    for (;;) {
        QString typed;
        InputQueryDefault(QStringLiteral("Nowy fakultet - grupa"), QStringLiteral("Wprowadź symbol fakultetu"), {},
                          typed);
        // Converted and cut before the checks, so the name tested for duplicates is exactly the
        // one that will be stored. An empty result ends the command.
        symbol = ToWin1250Representable(typed).left(Tklasa().Symbol.Capacity);
        if (symbol.isEmpty()) {
            ShowMessageOk(QStringLiteral("Nowy fakultet nie został dodany."));
            return false;
        }
        if (!ElectiveNameExists(d, symbol))
            break;
        ShowMessageOk(QStringLiteral("Fakultet o nazwie ") + symbol
                      + QStringLiteral(" już istniej wprowadź inną nazwę."));
    }

    const int s = d.CurrentCohort;
    // Selects the cohort's last entry, so the shared insertion puts the group at the end and no
    // other entry is renumbered.
    d.CurrentClass = int(d.Cohorts[s - 1].size());
    if (!InsertEntryAfterSelected(d, true))
        return false;
    // The insertion has moved the selection to the new entry, so this is the copy now being turned
    // into a group. Its member count goes to 0, because the copied curriculum is not a member
    // list.
    Tklasa& group = d.Cohorts[s - 1][d.CurrentClass - 1];
    group.ProfileCount = 1;
    group.CurriculumCount = 0;
    group.IsElectiveGroup = 1;
    group.Symbol = symbol;
    // Profiles[0], the group's kind, keeps the value copied from the entry
    // before it; the class tool shows a value outside the kinds as none.
    group.StudentCount = 0;
    // The group was made as a class copy: its column now has to move among
    // the groups' columns, empty.
    PlanColumnsKeeper keeper(d);
    // This second keeper starts from the plan after the insertion and before the reshape that sees
    // IsElectiveGroup set. Positions do not change this time, only the order of columns, so every
    // other key maps to itself.
    const int added = d.CurrentClass;
    keeper.Apply(d, [s, added](EntryKey key) -> std::optional<EntryKey> {
        if (key.Cohort == s && key.ClassIndex == added)
            return std::nullopt;
        return key;
    });
    return true;
}

bool DuplicateCohort(ProjectData& d)
{
    const int s = d.CurrentCohort;
    if (s < 1 || s > d.Cohorts.size())
        return false;
    // The question is asked only when there are older cohorts to lose.
    if (d.Cohorts.size() > s
        && AskYesNo(QStringLiteral("Powielenie całego rocznika spowoduje usunięcie wszystkich starszych roczników.")
                    + QLatin1Char('\n') + QStringLiteral("Czy chcesz kontynuować?"))
            != AnswerFirst)
        return false;
    const int n = AskCohortCount();
    if (n < 0)
        return false;
    // Added in 64 bits so that a huge typed number cannot overflow and slip under the limit.
    // Copying cohort 3 seven times needs room for 10.
    if (qint64(s) + n > MaxCohorts) {
        ShowMessageOk(LimitText(MaxCohorts, " roczników."));
        return false;
    }

    const PlanColumnsKeeper keeper(d);
    // A copy of the list, not a reference, since resizing and appending to d.Cohorts may relocate
    // the cohorts.
    const QList<Tklasa> source = d.Cohorts[s - 1];
    d.Cohorts.resize(s);
    for (int c = 1; c <= n; ++c) {
        d.Cohorts.append(QList<Tklasa>());
        QList<Tklasa>& copy = d.Cohorts.last();
        for (const Tklasa& entry : source) {
            copy.append(entry);
            // The copies made so far are already in d, so they count as taken: duplicating a
            // cohort with the group "Ang" twice gives "Ang1" and "Ang2" if those names are free.
            if (entry.IsElectiveGroup != 0)
                copy.last().Symbol = NumberedElectiveSymbol(d, entry.Symbol.str());
        }
    }
    // Columns above cohort s start empty even where the old plan had a cohort of that number;
    // otherwise a copy would inherit the lessons of a discarded cohort.
    keeper.Apply(d, [s](EntryKey key) -> std::optional<EntryKey> {
        if (key.Cohort > s)
            return std::nullopt;
        return key;
    });
    return true;
}

bool DeleteSelectedEntry(ProjectData& d)
{
    if (!ValidSelection(d))
        return false;
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć aktywną klasę/grupę?")) != AnswerFirst)
        return false;
    const int s = d.CurrentCohort;
    const int e = d.CurrentClass;
    // A missing column means that the timetable has not been prepared, and the command stops
    // before anything is changed.
    if (plan::ColumnOfClass(d, s, e) < 0) {
        ShowMessageOk(NoPlanForDelete);
        return false;
    }
    bool deleteStudents = false;
    if (CountStudentsInClass(d, s, e) > 0) {
        // Only the button itself deletes: Esc or closing keeps the students.
        deleteStudents = AskTwoButtonsExplicit(
                             QStringLiteral("Usunięcie klasy spowoduje także usunięcie wszystkich uczniów z tej klasy. "
                                            "Czy chcesz zachować uczniów z tej klasy w bazie danych?"),
                             Keep, Delete)
            == AnswerSecond;
    }

    const PlanColumnsKeeper keeper(d);
    // The students of class e must leave first, deleted or moved to cohort 0, class 0, which
    // stands for no class. Otherwise the next loop would mix them with those of class e + 1.
    if (deleteStudents)
        DeleteStudentsWhere(d, [s, e](const Tuczen& st) { return st.Cohort == s && st.Class == e; });
    else
        MoveStudentsOfClass(d, s, e, 0, 0);
    QList<Tklasa>& cohort = d.Cohorts[s - 1];
    const int n = int(cohort.size());
    // Here the moves go upwards, the reverse of an insertion, because the vacant number lies
    // below: with e = 2, class 3 goes to 2 and then 4 to 3.
    for (int a = e + 1; a <= n; ++a)
        MoveStudentsOfClass(d, s, a, s, a - 1);
    // Codes of the deleted class vanish from the groups together with their student counts, and
    // codes of later classes in this cohort drop by one.
    EditMemberCodes(
        d, [s, e](MemberClass m) { return !(m.Cohort == s && m.ClassIndex == e); },
        [s, e](qint32 code) {
            const MemberClass m = DecodeMemberCode(code);
            return m.Cohort == s && m.ClassIndex > e ? MemberCode(s, m.ClassIndex - 1) : code;
        });

    cohort.removeAt(e - 1);
    // After the last entry is deleted the selection falls back to the new last one; otherwise it
    // stays on the number, which now names the following entry.
    if (d.CurrentClass > cohort.size())
        d.CurrentClass = int(cohort.size());
    // The inverse of the shift: with e = 2, new class 2 takes the column of old class 3.
    keeper.Apply(d, [s, e](EntryKey key) -> std::optional<EntryKey> {
        if (key.Cohort == s && key.ClassIndex >= e)
            return EntryKey{s, key.ClassIndex + 1};
        return key;
    });
    return true;
}

bool DeleteCohortAndOlder(ProjectData& d)
{
    const int s = d.CurrentCohort;
    if (s < 1 || s > d.Cohorts.size())
        return false;
    if (AskYesNo(QStringLiteral("Usunięcie aktywnego rocznika powoduje wykasowanie starszych roczników.")
                 + QLatin1Char('\n') + QStringLiteral("Czy chcesz kontynuować?"))
        != AnswerFirst)
        return false;
    bool withStudents = false;
    for (int k = s; k <= d.Cohorts.size(); ++k) {
        for (int l = 1; l <= d.Cohorts[k - 1].size(); ++l) {
            // All entries to be deleted are checked before the first change, so a missing column
            // cannot stop the command halfway.
            if (plan::ColumnOfClass(d, k, l) < 0) {
                ShowMessageOk(NoPlanForDelete);
                return false;
            }
            withStudents = withStudents || CountStudentsInClass(d, k, l) > 0;
        }
    }
    bool deleteStudents = false;
    if (withStudents) {
        deleteStudents =
            AskTwoButtonsExplicit(QStringLiteral("Usunięcie jednego lub więcej roczników spowoduje także usunięcie "
                                                 "wszystkich uczniów z tych roczników. Czy chcesz zachować uczniów z "
                                                 "tych roczników w bazie danych?"),
                                  Keep, Delete)
            == AnswerSecond;
    }

    const PlanColumnsKeeper keeper(d);
    if (deleteStudents) {
        // Students without a class have cohort 0 and s is at least 1, so they are not caught by
        // this condition.
        DeleteStudentsWhere(d, [s](const Tuczen& st) { return st.Cohort >= s; });
    } else {
        for (int k = s; k <= d.Cohorts.size(); ++k)
            for (int l = 1; l <= d.Cohorts[k - 1].size(); ++l)
                MoveStudentsOfClass(d, k, l, 0, 0);
    }
    // Only codes of the deleted cohorts are dropped; the remaining cohorts keep their numbers, so
    // nothing is renumbered.
    EditMemberCodes(d, [s](MemberClass m) { return m.Cohort < s; }, {});

    d.Cohorts.resize(s - 1);
    // The next younger cohort becomes the selection, with the class index limited to its size.
    // Deleting from cohort 1 leaves no cohort, and both numbers become 0.
    d.CurrentCohort = s - 1;
    if (d.CurrentCohort >= 1) {
        const int entries = int(d.Cohorts[d.CurrentCohort - 1].size());
        if (d.CurrentClass > entries)
            d.CurrentClass = entries;
    } else {
        d.CurrentClass = 0;
    }
    // Surviving entries keep their positions, so each column is its own origin; columns of deleted
    // entries are simply no longer asked for.
    keeper.Apply(d, [](EntryKey key) { return std::optional<EntryKey>(key); });
    return true;
}

bool DeleteAllCohorts(ProjectData& d)
{
    if (AskYesNo(QStringLiteral("Jeśli usuniesz wszystkie roczniki nigdy więcej nie będziesz mógł ich odzyskać.")
                 + QLatin1Char('\n') + QStringLiteral("Czy na pewno chcesz usunąć wszystkie roczniki?"))
        != AnswerFirst)
        return false;
    if (AskYesNo(QStringLiteral("Cały plan lekcji zostanie usunięty! - czy chcesz kontynuować?")) != AnswerFirst)
        return false;
    bool deleteStudents = false;
    if (!d.Students.isEmpty()) {
        deleteStudents =
            AskTwoButtonsExplicit(QStringLiteral("Usunięcie wszystkich klas spowoduje także usunięcie wszystkich "
                                                 "uczniów ze szkoły. Czy chcesz zachować uczniów w bazie danych?"),
                                  Keep, Delete)
            == AnswerSecond;
    }

    // The whole list is handled at once, as no class remains: either it is emptied or every
    // student is marked as having no class.
    if (deleteStudents) {
        d.Students.clear();
    } else {
        for (Tuczen& st : d.Students) {
            st.Cohort = 0;
            st.Class = 0;
        }
    }
    d.CurrentCohort = 0;
    d.CurrentClass = 0;
    d.Cohorts.clear();
    // No keeper is needed because no column survives. Columns and cells are cleared before the
    // reshape, so no old lesson is left in the rows.
    d.PlanColumns.clear();
    for (PlanRow& row : d.Plan)
        row.clear();
    ReshapePlan(d);
    return true;
}

void CopySubjects(const ProjectData& d, CurriculumClipboardData& clipboard)
{
    const Tklasa* k = SelectedEntry(d);
    // A group's Curriculum holds member codes, not subject indexes, so it is not copied. The
    // clipboard then keeps its earlier content.
    if (!k || k->IsElectiveGroup != 0)
        return;
    // Clearing first leaves zeros beyond Count instead of remnants of a longer earlier copy.
    clipboard = {};
    clipboard.Count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < clipboard.Count; ++i) {
        clipboard.Subjects[i] = k->Curriculum[i];
        clipboard.Hours[i] = k->Hours[i];
    }
}

bool PasteSubjects(ProjectData& d, const CurriculumClipboardData& clipboard)
{
    if (!ValidSelection(d))
        return false;
    Tklasa& k = d.Cohorts[d.CurrentCohort - 1][d.CurrentClass - 1];
    if (k.IsElectiveGroup != 0)
        return false;
    int count = 0;
    for (int i = 0; i < std::clamp(clipboard.Count, 0, MaxCurriculum); ++i) {
        const qint32 subject = clipboard.Subjects[i];
        // Skipped entries leave no gap, since `count` advances only on a stored one. With 4
        // subjects in the project, a clipboard of 5, 2 stores only 2, along with its hours.
        if (subject < 0 || subject >= d.Subjects.size())
            continue;
        k.Curriculum[count] = subject;
        k.Hours[count] = clipboard.Hours[i];
        ++count;
    }
    // The paste replaces the curriculum instead of adding to it, so an empty clipboard leaves the
    // class with no subjects.
    k.CurriculumCount = count;
    return true;
}

void RemoveSubjectFromClipboard(CurriculumClipboardData& clipboard, int subjectIndex)
{
    int kept = 0;
    for (int i = 0; i < std::clamp(clipboard.Count, 0, MaxCurriculum); ++i) {
        qint32 subject = clipboard.Subjects[i];
        if (subject == subjectIndex)
            continue;
        // Later subjects have moved down one place in the project's list. Deleting subject 4 turns
        // a clipboard of 1, 4, 6 into 1, 5 with Count 2, each entry keeping its hours.
        if (subject > subjectIndex)
            --subject;
        clipboard.Subjects[kept] = subject;
        clipboard.Hours[kept] = clipboard.Hours[i];
        ++kept;
    }
    clipboard.Count = kept;
}

} // namespace quib
