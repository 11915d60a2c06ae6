#include "timetable/PlanRules.h"

#include "school/SchoolNames.h"
#include "timetable/ClashRules.h"
#include "timetable/PlanAccess.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "timetable/PlanModel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quib {
namespace {

using plan::CellAt;
using plan::ColumnClass;
using plan::ClassColumnLimit;
using plan::ColumnOfClass;
using plan::ColumnRange;
using plan::IsElectiveColumn;
using clash::ElectiveSubject;
using clash::ForEachMember;

constexpr int WeekSlots = 4;

// An elective rule's test: week slot 1 of the cell holds a lesson; or,
// asked about some weeks of the twelve, a lesson of the cell takes place in
// one of them.
bool HasLessonAt(const ProjectData& d, int planRow, int column, CycleWeeks weeks = 0)
{
    const Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell)
        return false;
    return weeks == 0 ? cell->Weeks[1].HasLesson() : (CellLessonWeeks(*cell) & weeks) != 0;
}

// The class column of every member of an elective group, as ColumnOfClass
// finds it (the first class column of that cohort and class index), in one
// pass over the class columns that ends once every member has its column;
// indexed by member code.
class MemberColumns {
public:
    template <typename ForEach>
    MemberColumns(const ProjectData& d, ForEach forEachMember)
    {
        const size_t size = size_t(MemberCode(int(d.Cohorts.size()), MaxClassesPerCohort)) + 1;
        if (size > small_.size()) {
            large_.assign(size, Unsought);
            columns_ = large_.data();
        } else {
            std::fill(small_.begin(), small_.begin() + qsizetype(size), Unsought);
            columns_ = small_.data();
        }
        int sought = 0;
        forEachMember([&](qint32 code) {
            if (columns_[size_t(code)] == Unsought) {
                columns_[size_t(code)] = -1;
                ++sought;
            }
            return false;
        });
        const int limit = ClassColumnLimit(d);
        for (int i = 0; i < limit && sought > 0; ++i) {
            const Tkolumna& c = d.PlanColumns[i];
            if (c.Cohort < 1 || c.Cohort > d.Cohorts.size() || c.ClassIndex < 1 || c.ClassIndex > MaxClassesPerCohort)
                continue;
            int& column = columns_[size_t(MemberCode(c.Cohort, c.ClassIndex))];
            if (column == -1) {
                column = i;
                --sought;
            }
        }
    }
    MemberColumns(const MemberColumns&) = delete;
    MemberColumns& operator=(const MemberColumns&) = delete;
    // The class column of a member; -1 when it has none.
    int Of(qint32 code) const { return columns_[size_t(code)]; }

private:
    static constexpr int Unsought = -2;
    std::array<int, size_t(MemberCode(MaxCohorts, MaxClassesPerCohort)) + 1> small_;
    std::vector<int> large_;
    int* columns_ = nullptr;
};

qint32 ValidRoom(const ProjectData& d, qint64 room) { return room >= 1 && room <= d.Rooms.size() ? qint32(room) : 0; }

qint32 ValidTeacher(const ProjectData& d, qint64 teacher)
{
    return teacher >= 1 && teacher <= d.Teachers.size() ? qint32(teacher) : 0;
}

// The main grid's side of the clash rules: the places are the plan rows of
// the shown week; a lesson of another column meets the weeks asked for as
// its rotation makes it take place (LessonWeeks), while the elective rules
// look at week slot 1, or, given electiveWeeks, at the lessons taking place
// in those weeks of the twelve; a member class has its column among the
// class columns (found once for a member check), and one without stops a
// move check and a member check.
class PlanHours {
public:
    PlanHours(const ProjectData& d, PlanEditState* state, const MemberColumns* columns = nullptr,
              CycleWeeks electiveWeeks = 0)
        : d_(d)
        , state_(state)
        , columns_(columns)
        , electiveWeeks_(electiveWeeks)
    {
    }
    static constexpr bool UnplacedMemberStops = true;
    const ProjectData& Data() const { return d_; }
    template <typename Visit>
    void ForEachLesson(int planRow, int skipColumn, CycleWeeks weeks, Visit visit) const
    {
        ForEachLessonMeeting(d_, planRow, skipColumn, weeks, visit);
    }
    template <typename Visit>
    void ForEachElective(int planRow, Visit visit) const
    {
        for (int i = ClassColumnLimit(d_); i < d_.PlanColumns.size(); ++i) {
            if (!quib::HasLessonAt(d_, planRow, i, electiveWeeks_))
                continue;
            const Tklasa* group = ColumnClass(d_, i);
            if (group && visit(i, *group))
                return;
        }
    }
    const Tklasa* ClassOf(int column) const { return ColumnClass(d_, column); }
    qint32 ClassCode(int column) const
    {
        if (column < 0 || column >= d_.PlanColumns.size())
            return 0;
        return MemberCode(d_.PlanColumns[column].Cohort, d_.PlanColumns[column].ClassIndex);
    }
    bool IsElective(int column) const { return IsElectiveColumn(d_, column) && ColumnClass(d_, column); }
    int MemberColumn(qint32 code) const
    {
        if (columns_)
            return columns_->Of(code);
        const MemberClass m = DecodeMemberCode(code);
        return ColumnOfClass(d_, m.Cohort, m.ClassIndex, ColumnRange::ClassColumns);
    }
    bool HasLessonAt(int planRow, int column) const
    {
        return quib::HasLessonAt(d_, planRow, column, electiveWeeks_);
    }
    QString Header(int column) const { return PlanColumnHeader(d_, column); }
    void Mark(qint32 kind, int column, int planRow) const
    {
        if (!state_)
            return;
        state_->ClashMarkKind = kind;
        state_->ClashMarkColumn = column;
        state_->ClashMarkRow = planRow + 1;
    }

private:
    const ProjectData& d_;
    PlanEditState* state_;
    const MemberColumns* columns_;
    CycleWeeks electiveWeeks_;
};
static_assert(clash::ClashSite<PlanHours>);

using plan::ShownSlot;

// What the lessons of a moved cell bring to the move check. The lesson of
// the shown week keeps its room in every week in which the cell has a
// lesson and its teacher in every week; each other week slot's lesson
// brings its own room and teacher in the weeks in which it takes place, so
// no week of a rotation travels unchecked. What a deleted lesson left in a
// slot takes no part. In direct mode the cell does not move: only its shown
// slot's room and teacher take part, as they stand.
std::array<clash::MovedLesson, 4> MovedLessons(const ProjectData& d, const Tkomorka& cell, int shownSlot,
                                               bool direct)
{
    std::array<clash::MovedLesson, 4> lessons{};
    for (int w = 1; w <= WeekSlots; ++w) {
        const Tlekcja& slot = cell.Weeks[w];
        const bool shown = w == shownSlot;
        if (direct ? !shown : !slot.HasLesson())
            continue;
        clash::MovedLesson& lesson = lessons[size_t(w - 1)];
        lesson.Room = ValidRoom(d, slot.Room);
        lesson.Teacher = ValidTeacher(d, slot.Teacher);
        lesson.RoomWeeks = shown ? CellLessonWeeks(cell) : LessonWeeks(cell, w);
        lesson.TeacherWeeks = shown ? EveryWeek : lesson.RoomWeeks;
    }
    return lessons;
}

} // namespace

CycleWeeks RotationWeeks(int rotation, int week)
{
    if (week < 1 || week > WeekSlots)
        return 0;
    int r = rotation >= 1 && rotation <= WeekSlots ? rotation : 1;
    if (week > r)
        r = WeekSlots;
    CycleWeeks weeks = 0;
    for (int w = 1; w <= CycleWeekCount; ++w)
        if ((w - 1) % r + 1 == week)
            weeks |= CycleWeeks(1u << (w - 1));
    return weeks;
}

CycleWeeks LessonWeeks(const Tkomorka& cell, int slot)
{
    return RotationWeeks(cell.Rotation, SlotWeek(cell, slot));
}

CycleWeeks CellLessonWeeks(const Tkomorka& cell)
{
    CycleWeeks weeks = 0;
    for (int w = 1; w <= WeekSlots; ++w)
        weeks |= LessonWeeks(cell, w);
    return weeks;
}

bool IsTeacherWorkingAt(const ProjectData& d, int teacher, int row)
{
    const int perDay = d.LessonHourCount;
    if (perDay <= 0 || row < 1 || teacher < 0 || teacher >= d.Teachers.size())
        return false;
    const int day = (row - 1) / perDay;
    const int lesson = (row - 1) % perDay;
    if (day >= PlanDayCount || lesson >= d.LessonHours.size())
        return false;

    const Tnauczyciel& t = d.Teachers[teacher];
    const int teacherStart = TimeOfDaySeconds(t.StartTime[day + 2]);
    const int teacherEnd = TimeOfDaySeconds(t.EndTime[day + 2]);
    const int lessonStart = TimeOfDaySeconds(d.LessonHours[lesson].Start);
    const int lessonEnd = TimeOfDaySeconds(d.LessonHours[lesson].End);
    return teacherStart <= lessonStart && teacherStart <= lessonEnd && teacherEnd >= lessonStart
        && teacherEnd >= lessonEnd;
}

namespace {

// The errors of a cell in their order: add(unassigned, line) for each, the
// line a function giving its text, so counting builds no text.
template <typename Add>
void VisitCellErrors(const ProjectData& d, int row, int column, Add add)
{
    const Tkomorka* cell = CellAt(d, row - 1, column);
    if (!cell)
        return;
    const Tklasa* owner = ColumnClass(d, column);

    for (int w = 1; w <= WeekSlots; ++w) {
        const Tlekcja& slot = cell->Weeks[w];
        if (!slot.HasLesson())
            continue;
        const qint32 room = ValidRoom(d, slot.Room);
        const qint32 teacher = ValidTeacher(d, slot.Teacher);

        if (room == 0)
            add(true, [] { return QStringLiteral(" - Nie przypisano numeru sali."); });
        if (teacher == 0)
            add(true, [] { return QStringLiteral(" - Nie przypisano nauczyciela prowadzącego."); });
        if (teacher > 0 && !IsTeacherWorkingAt(d, teacher - 1, row))
            add(false, [] { return QStringLiteral(" - Przypisany nauczyciel nie pracuje o tej godzinie."); });
        if (room > 0) {
            const Tsala& r = d.Rooms[room - 1];
            if (r.PreparedFor > 0 && r.PreparedFor != slot.Subject)
                add(false, [] { return QStringLiteral(" - Sala nie została przygotowana do prowadzenia przedmiotu."); });
            if (r.Available == 0)
                add(false, [] { return QStringLiteral(" - Sala jest niedostępna."); });
            if (owner && r.Capacity < owner->StudentCount)
                add(false, [] { return QStringLiteral(" - Liczba uczniów w klasie jest zbyt duża dla wybranej sali."); });
        }
        if (teacher > 0 && !TeacherHasQualification(d, teacher - 1, slot.Subject - 1))
            add(false, [] {
                return QStringLiteral(" - Kwalifikacje nauczyciela nie pozwalają prowadzić wybranego przedmiotu.");
            });
    }
}

} // namespace

CellErrors CollectCellErrors(const ProjectData& d, int row, int column)
{
    CellErrors e;
    VisitCellErrors(d, row, column, [&e](bool unassigned, auto line) {
        ++(unassigned ? e.UnassignedCount : e.MismatchCount);
        e.Text += QLatin1Char('\r');
        e.Text += line();
    });
    return e;
}

CellErrorCounts CountCellErrors(const ProjectData& d, int row, int column)
{
    CellErrorCounts e;
    VisitCellErrors(d, row, column,
                    [&e](bool unassigned, auto) { ++(unassigned ? e.UnassignedCount : e.MismatchCount); });
    return e;
}

ElectiveClash CheckElectiveClash(const ProjectData& d, int column, int planRow, bool moving)
{
    clash::ElectiveClashAt at = clash::CheckElectiveClashAt(PlanHours(d, nullptr), column, planRow, moving);
    ElectiveClash result;
    if (!at.Clear) {
        result.Clear = false;
        result.Message = std::move(at.Message);
        result.ClashColumn = at.ClashColumn;
        result.ClashRow = planRow;
    }
    return result;
}

MembersBusy CheckElectiveMembersBusy(const ProjectData& d, int column, int row, QString& message)
{
    MembersBusy result;
    if (column < ClassColumnLimit(d) || !message.isEmpty())
        return result;
    const Tklasa* group = ColumnClass(d, column);
    if (!group)
        return result;
    if (!ElectiveSubject(d, *group)) {
        message = QStringLiteral("Uwaga profil fakultetu nie został zdefiniowany.");
        return result;
    }
    // The grid asks this for every painted cell: the members' columns are
    // found in one pass.
    const MemberColumns columns(d, [&](auto visit) { ForEachMember(d, *group, visit); });
    const clash::BusyMember busy = clash::FindBusyMember(PlanHours(d, nullptr, &columns), *group, row - 1);
    if (busy.Unplaced || !busy.Busy)
        return result;
    message = QStringLiteral("Jedna z klas ma zajęcia.");
    result.Busy = true;
    result.BusyCohort = busy.Cohort;
    result.BusyClassIndex = busy.ClassIndex;
    return result;
}

void CheckMoveConflicts(const ProjectData& d, PlanEditState& state, int sourceRow, int sourceColumn, int targetRow,
                        int targetColumn, MoveCheckResult& result)
{
    int sr = sourceRow, sc = sourceColumn;
    const int tr = targetRow, tc = targetColumn;
    result.TeacherClash = 0;
    result.RoomClash = 0;
    result.Unprepared = false;
    state.ClashMarkKind = ClashMarkNone;

    const bool direct = sr < 0 || sc < 0;
    if (!direct && !(sc == tc && sr != tr))
        return;

    const int week = ShownSlot(d);
    clash::MoveEnds ends;
    if (direct) {
        sc = tc;
        sr = tr;
        // The new lesson takes place in every week in which the target
        // cell, which stands for it, has a lesson.
        const Tkomorka* target = CellAt(d, tr, tc);
        clash::MovedLesson& lesson = ends.Source[0];
        lesson.Room = ValidRoom(d, std::abs(qint64(sourceColumn)));
        lesson.Teacher = ValidTeacher(d, std::abs(qint64(sourceRow)));
        lesson.RoomWeeks = target ? CellLessonWeeks(*target) : 0;
        lesson.TeacherWeeks = EveryWeek;
    } else if (const Tkomorka* source = CellAt(d, sr, sc)) {
        ends.Source = MovedLessons(d, *source, week, false);
    }
    // In direct mode nothing moves: the target cell's room and teacher take
    // part as they stand, so the wizard never places a lesson beside a room
    // or teacher that the cell still names.
    if (const Tkomorka* target = CellAt(d, tr, tc))
        ends.Target = MovedLessons(d, *target, week, direct);
    ends.SourceAt = sr;
    ends.SourceColumn = sc;
    ends.TargetAt = tr;
    ends.TargetColumn = tc;
    clash::CheckMoveAt(PlanHours(d, &state), ends, result);
}

MoveCheckResult CheckMoveConflicts(const ProjectData& d, PlanEditState& state, int sourceRow, int sourceColumn,
                                   int targetRow, int targetColumn)
{
    MoveCheckResult result;
    CheckMoveConflicts(d, state, sourceRow, sourceColumn, targetRow, targetColumn, result);
    return result;
}

MoveCheckResult CheckKeptLessonInWeekOne(const ProjectData& d, int planRow, int column)
{
    MoveCheckResult result;
    const Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell || FoldedWeek(*cell) == 0 || !cell->Weeks[1].HasLesson())
        return result;
    // In week 1 the lesson takes place in the weeks of the twelve that come
    // back to week 1 of the cell's rotation; its room and teacher meet the
    // other columns' lessons of those weeks, and so do its class's students
    // (or its members') those of the elective groups and classes then.
    const CycleWeeks weeks = RotationWeeks(cell->Rotation, 1);
    clash::MoveEnds ends;
    ends.SourceAt = ends.TargetAt = planRow;
    ends.SourceColumn = ends.TargetColumn = column;
    const Tlekcja& kept = cell->Weeks[1];
    ends.Source[0] = {ValidRoom(d, kept.Room), ValidTeacher(d, kept.Teacher), weeks, weeks};
    clash::CheckMoveAt(PlanHours(d, nullptr, nullptr, weeks), ends, result);
    return result;
}

RoomSwapClash CheckRoomSwap(const PlanRow& cells, int a, int b, int slot)
{
    RoomSwapClash clash;
    if (a < 0 || b < 0 || a >= cells.size() || b >= cells.size() || a == b || slot < 1 || slot > WeekSlots)
        return clash;
    PlanRow after = cells;
    std::swap(after[a].Weeks[slot].Room, after[b].Weeks[slot].Room);
    for (const int moved : {a, b}) {
        const qint32 room = after[moved].Weeks[slot].Room;
        const CycleWeeks weeks = LessonWeeks(after[moved], slot);
        if (room <= 0)
            continue;
        for (int w = 1; w <= CycleWeekCount && clash.Room == 0; ++w) {
            const CycleWeeks week = CycleWeeks(1u << (w - 1));
            if ((weeks & week) == 0)
                continue;
            ForEachLessonMeeting(after, moved, week, [&](int column, const Tlekcja& other) {
                if (clash.Room == 0 && other.Room == room)
                    clash = {room, moved, column, w};
            });
        }
        if (clash.Room != 0)
            break;
    }
    return clash;
}

QString RoomSwapRefusalText(const RoomSwapClash& clash, const QString& room, const QString& moved,
                            const QString& other)
{
    return QStringLiteral("Nie można zamienić sal lekcyjnych, ponieważ w tygodniu %1 sala nr %2 byłaby zajęta "
                          "jednocześnie przez %3 i %4.")
        .arg(clash.Week)
        .arg(room, moved, other);
}

QString UnpreparedElectiveMoveText()
{
    return QStringLiteral("Plan nie został przygotowany dla przeniesienia fakultetu.");
}

MoveOutcome ClassifyMoveOutcome(const MoveCheckResult& result)
{
    MoveOutcome outcome;
    if (result.Unprepared) {
        outcome.Verdict = MoveVerdict::RefuseUnprepared;
        outcome.Text = UnpreparedElectiveMoveText();
    } else if (!result.Message.isEmpty()) {
        const QChar first = result.Message.front();
        if (first == QLatin1Char('!') || first == QLatin1Char('?')) {
            outcome.Verdict = MoveVerdict::RefuseWithText;
            outcome.Text = result.Message.mid(1);
            outcome.PreviewText = outcome.Text;
        } else {
            outcome.Verdict = MoveVerdict::RefuseElective;
            outcome.Text = QStringLiteral("Nie można przenieść w to miejsce przedmiotu, ponieważ dla tej klasy o tej "
                                          "godzinie jest prowadzony fakultet o nazwie: ")
                + result.Message;
            outcome.PreviewText =
                QStringLiteral("Nie można przenieść, ponieważ o tej godzinie jest prowadzony fakultet: ")
                + result.Message;
        }
    } else if (result.RoomClash != 0 || result.TeacherClash != 0) {
        outcome.Verdict = MoveVerdict::Ask;
        outcome.Text = QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?");
    }
    return outcome;
}

} // namespace quib
