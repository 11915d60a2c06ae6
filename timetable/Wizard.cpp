#include "timetable/Wizard.h"

#include "school/Messages.h"
#include "school/Settings.h"
#include "school/TextHelpers.h"
#include "timetable/PlanAccess.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quib {
namespace {

constexpr int WeekSlots = 4;

// --- settings ---

struct NumberSetting {
    const char* name;
    qint32 WizardOptions::*field;
    qint32 fallback, low, high;
};
const NumberSetting NumberSettings[] = {
    {"KreatorO6", &WizardOptions::LatestStart, 6, 0, WizardLatestStartMax},
    {"KreatorO7", &WizardOptions::MaxPerDay, 9, WizardMaxPerDayMin, WizardMaxPerDayMax},
    {"KreatorO8", &WizardOptions::MaxGaps, 0, 0, WizardMaxGapsMax},
};

// A check box's setting. Most store "1" when checked and read any value but
// "0" as checked; the inverted ones store "0" when checked and read only
// "0" as checked.
struct FlagSetting {
    const char* name;
    bool inverted;
};
// Index i: the flag FlagOf(options, i).
const FlagSetting FlagSettings[] = {
    {"KreatorO1", true},  {"KreatorO2", true},  {"KreatorO3", false}, {"KreatorO4", false},
    {"KreatorO5", false}, {"KreatorO9", false}, {"Kreator10", false}, {"Kreator11", false},
    {"Kreator12", false}, {"Kreator13", false}, {"Kreator14", true},  {"Kreator15", true},
};

bool& FlagOf(WizardOptions& o, int i)
{
    switch (i) {
    case 0: return o.AllowOutsideHours;
    case 1: return o.AllowSmallRooms;
    case 2: return o.QualifiedOnly;
    case 3: return o.SuitableRoomsOnly;
    case 4: return o.ClearFirst;
    default: return o.Days[size_t(i - 5)];
    }
}

// --- the search ---

using plan::ColumnClass;
using plan::ColumnOfClass;
using plan::ColumnRange;

using plan::CellAt;

bool IsClassColumn(const ProjectData& d, int column)
{
    return column >= 0 && column < std::min<qsizetype>(d.ClassColumnCount, d.PlanColumns.size());
}

bool EveryMemberHasAColumn(const ProjectData& d, const Tklasa& group)
{
    const int count = std::clamp(group.CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const qint32 code = group.Curriculum[i];
        if (code < 1)
            continue;
        const MemberClass m = DecodeMemberCode(code);
        // A code that names no class is no member, as the rules read it.
        if (m.Cohort < 1 || m.Cohort > d.Cohorts.size() || m.ClassIndex < 1
            || m.ClassIndex > d.Cohorts[m.Cohort - 1].size())
            continue;
        if (ColumnOfClass(d, m.Cohort, m.ClassIndex, ColumnRange::ClassColumns) < 0)
            return false;
    }
    return true;
}

// The subjects (Subjects indexes) to try in a cell of `column`, in order.
QList<int> CandidateSubjects(const ProjectData& d, int subject, int column)
{
    QList<int> subjects;
    const Tklasa* k = ColumnClass(d, column);
    if (!k)
        return subjects;
    const int subjectCount = int(d.Subjects.size());
    if (subject >= 0) {
        if (subject < subjectCount)
            subjects.append(subject);
        return subjects;
    }
    if (!IsClassColumn(d, column)) {
        // An elective group's curriculum holds its member classes; what it
        // teaches is its own subject, and only once every member has a column.
        const int own = k->Profiles[0] - 1;
        if (own >= 0 && own < subjectCount && EveryMemberHasAColumn(d, *k))
            subjects.append(own);
        return subjects;
    }

    std::vector<int> placed(size_t(subjectCount) + 1, 0);
    for (const PlanRow& row : d.Plan) {
        if (column >= row.size())
            continue;
        for (int w = 1; w <= WeekSlots; ++w) {
            const qint32 s = row[column].Weeks[w].Subject;
            if (s >= 1 && s <= subjectCount)
                ++placed[size_t(s)];
        }
    }
    const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
    for (int i = 0; i < count; ++i) {
        const int s = k->Curriculum[i];
        if (s < 0 || s >= subjectCount || k->Hours[i] <= 0)
            continue;
        if (k->Hours[i] - placed[size_t(s) + 1] > 0)
            subjects.append(s);
    }
    return subjects;
}

// Swaps every entry for which `first` holds to the front of [from, end);
// returns the end of that front group.
template <typename Pred>
qsizetype SwapToFront(QList<qint32>& list, qsizetype from, Pred first)
{
    qsizetype front = from;
    for (qsizetype i = from; i < list.size(); ++i) {
        if (first(list[i])) {
            std::swap(list[i], list[front]);
            ++front;
        }
    }
    return front;
}

// The candidate lists of the subjects met in one run: teachers and rooms do
// not change while it lasts.
class CandidateCache {
public:
    CandidateCache(const ProjectData& d, const LessonPickOptions& options)
        : d_(d)
        , options_(options)
        , entries_(size_t(d.Subjects.size()))
    {
    }

    const QList<qint32>& Teachers(int subject) { return Entry(subject).teachers; }
    const QList<qint32>& Rooms(int subject) { return Entry(subject).rooms; }

private:
    struct Lists {
        bool built = false;
        QList<qint32> teachers;
        QList<qint32> rooms;
    };
    Lists& Entry(int subject)
    {
        Lists& e = entries_[size_t(subject)];
        if (!e.built) {
            e.built = true;
            e.teachers = OrderCandidateTeachers(d_, subject, options_.QualifiedOnly);
            // Never a room that is not available.
            for (qint32 room : OrderCandidateRooms(d_, subject, options_.SuitableRoomsOnly))
                if (d_.Rooms[room - 1].Available != 0)
                    e.rooms.append(room);
        }
        return e;
    }

    const ProjectData& d_;
    LessonPickOptions options_;
    std::vector<Lists> entries_;
};

// Who and what the other columns of one plan row hold, for the candidate
// pairs of one cell: the move check's passes over the row for a new lesson's
// teacher and room, answered without going over the row again for every
// pair. Rooms and teachers are numbers (index + 1); the marks of a row carry
// the row's stamp, so nothing is cleared between cells.
class RowBusy {
public:
    explicit RowBusy(const ProjectData& d)
        : roomStamp_(size_t(d.Rooms.size()) + 1, 0)
        , roomWeeks_(size_t(d.Rooms.size()) + 1, 0)
        , teacherStamp_(size_t(d.Teachers.size()) + 1, 0)
    {
    }

    // The lessons of every column of plan row `planRow` but `column`.
    void Collect(const ProjectData& d, int planRow, int column)
    {
        ++stamp_;
        const PlanRow& cells = d.Plan[planRow];
        const qsizetype rooms = qsizetype(roomStamp_.size()) - 1;
        const qsizetype teachers = qsizetype(teacherStamp_.size()) - 1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i == column)
                continue;
            for (int j = 1; j <= WeekSlots; ++j) {
                const Tlekcja& other = cells[i].Weeks[j];
                if (!other.HasLesson())
                    continue;
                if (other.Room >= 1 && other.Room <= rooms) {
                    const size_t r = size_t(other.Room);
                    if (roomStamp_[r] != stamp_) {
                        roomStamp_[r] = stamp_;
                        roomWeeks_[r] = 0;
                    }
                    roomWeeks_[r] |= LessonWeeks(cells[i], j);
                }
                if (other.Teacher >= 1 && other.Teacher <= teachers)
                    teacherStamp_[size_t(other.Teacher)] = stamp_;
            }
        }
    }

    // Another column has a lesson in room `room` in one of `weeks`.
    bool RoomTaken(qint32 room, CycleWeeks weeks) const
    {
        const size_t r = size_t(room);
        return roomStamp_[r] == stamp_ && (roomWeeks_[r] & weeks) != 0;
    }
    // Another column has a lesson with teacher `teacher` in any week.
    bool TeacherTaken(qint32 teacher) const { return teacherStamp_[size_t(teacher)] == stamp_; }

private:
    quint32 stamp_ = 0;
    std::vector<quint32> roomStamp_;
    std::vector<CycleWeeks> roomWeeks_;
    std::vector<quint32> teacherStamp_;
};

// The rotation with which the automatic pick writes a lesson into the cell:
// the cell's own, 1 when it has none.
qint32 WrittenRotation(const Tkomorka* cell) { return cell && cell->Rotation != 0 ? cell->Rotation : 1; }

// Every pair (teacher, room) tried asks the move check in direct mode about
// the cell, with a subject in week slot 1 while it asks. The answer splits
// in two: what does not depend on the pair (the elective refusals, and the
// clashes of the room and teacher the cell still names) comes from one move
// check with no teacher and no room of its own; the clashes of the pair's
// teacher and room with the other columns come from the row's marks, which
// compare the weeks in which the lessons take place as the move check's
// passes do (LessonWeeks).
LessonPick Pick(ProjectData& d, CandidateCache& cache, RowBusy& busy, int subject, const LessonPickOptions& options,
                int column, int planRow, qint32 writtenRotation)
{
    LessonPick none;
    Tkomorka* cell = CellAt(d, planRow, column);
    const Tklasa* k = ColumnClass(d, column);
    if (!cell || !k)
        return none;
    const QList<int> subjects = CandidateSubjects(d, subject, column);
    PlanEditState scratch; // the clash marker of a search is nobody's business
    bool checked = false;
    bool cellTeacherClash = false, cellRoomClash = false;
    CycleWeeks movedWeeks = 0;

    for (const int s : subjects) {
        const QList<qint32>& teachers = cache.Teachers(s);
        const QList<qint32>& rooms = cache.Rooms(s);
        qsizetype t = 0, q = 0;
        while (t < teachers.size() && q < rooms.size()) {
            const qint32 teacher = teachers[t];
            const qint32 room = rooms[q];
            if (!checked) {
                checked = true;
                // The lesson is checked for the weeks in which it will take
                // place as written: an emptied cell keeps its rotation, but
                // the sweep writes a weekly lesson into it.
                const qint32 kept = cell->Weeks[1].Subject;
                const qint32 keptRotation = cell->Rotation;
                cell->Weeks[1].Subject = 1;
                cell->Rotation = writtenRotation;
                // Numbers past the lists name no teacher and no room.
                const MoveCheckResult check = CheckMoveConflicts(d, scratch, -int(d.Teachers.size() + 1),
                                                                 -int(d.Rooms.size() + 1), planRow, column);
                movedWeeks = CellLessonWeeks(*cell);
                cell->Weeks[1].Subject = kept;
                cell->Rotation = keptRotation;
                // Only a pick for a named subject reaches an elective group
                // with a member lacking its column; it says so and goes on.
                if (check.Unprepared)
                    ShowMessageOk(UnpreparedElectiveMoveText());
                // Whatever refuses the cell refuses it for every subject.
                if (!check.Message.isEmpty())
                    return none;
                cellTeacherClash = check.TeacherClash != 0;
                cellRoomClash = check.RoomClash != 0;
                busy.Collect(d, planRow, column);
            }

            bool teacherClash = cellTeacherClash || busy.TeacherTaken(teacher);
            if (s == 0 && k->FormTutor != teacher)
                teacherClash = true;
            bool roomClash = cellRoomClash || busy.RoomTaken(room, movedWeeks);
            if (teacherClash) {
                ++t;
            } else if (!options.AllowOutsideHours && !IsTeacherWorkingAt(d, teacher - 1, planRow + 1)) {
                ++t;
                teacherClash = true;
            }
            if (roomClash) {
                ++q;
            } else if (!options.AllowSmallRooms && d.Rooms[room - 1].Capacity < k->StudentCount) {
                ++q;
                roomClash = true;
            }
            if (!teacherClash && !roomClash)
                return {true, s + 1, room, teacher};
        }
    }
    return none;
}

// --- the sweep ---

bool HasLesson(const ProjectData& d, int planRow, int column)
{
    return planRow >= 0 && planRow < d.Plan.size() && column < d.Plan[planRow].size()
        && d.Plan[planRow][column].Weeks[1].HasLesson();
}

// Some week slot of the cell holds a lesson.
bool HoldsAnyLesson(const Tkomorka& cell)
{
    for (int w = 1; w <= WeekSlots; ++w)
        if (cell.Weeks[w].HasLesson())
            return true;
    return false;
}

// One day of one column; returns the lessons placed.
int SweepDay(ProjectData& d, CandidateCache& cache, RowBusy& busy, const WizardOptions& o,
             const LessonPickOptions& pick, int column, int day)
{
    const int hours = d.HoursPerDay;
    const int base = day * hours;
    int lessons = 0;  // on the day, the ones already there included
    int last = 0;     // the day's last hour with a lesson, 0 none
    for (int h = 1; h <= hours; ++h) {
        if (HasLesson(d, base + h - 1, column)) {
            ++lessons;
            last = h;
        }
    }

    int placed = 0;
    bool gapRun = false, seen = false;
    int n = 0;
    for (int h = 1; h <= hours; ++h) {
        const int r = base + h - 1;
        if (r >= d.Plan.size() || column >= d.Plan[r].size())
            break;
        const bool here = HasLesson(d, r, column);
        if (h > 1 && !here && HasLesson(d, r - 1, column))
            gapRun = true;
        if (gapRun)
            ++n;
        if (here)
            seen = true;
        const bool candidate = (seen || h - 1 <= o.LatestStart) && n <= o.MaxGaps + 1 && lessons < o.MaxPerDay
            && !here && last < h;
        // The sweep writes a weekly lesson: an hour whose week 1 is empty but
        // which keeps a later week's lesson (its week 1 deleted) would run
        // that lesson in other weeks, unchecked, so it is left as it is.
        if (!candidate || HoldsAnyLesson(d.Plan[r][column]))
            continue;
        const LessonPick found = Pick(d, cache, busy, -1, pick, column, r, 1);
        if (!found.Found)
            continue;
        Tkomorka& cell = d.Plan[r][column];
        cell.Rotation = 1;
        cell.Weeks[1].Subject = found.Subject;
        cell.Weeks[1].Room = found.Room;
        cell.Weeks[1].Teacher = found.Teacher;
        ++lessons;
        ++placed;
        last = h;
    }
    return placed;
}

} // namespace

WizardOptions ReadWizardOptions()
{
    WizardOptions o;
    for (const NumberSetting& s : NumberSettings) {
        const qint32 value = ParseNonNegativeInt(ReadSetting(QLatin1String(s.name)));
        o.*s.field = value == NotANumber ? s.fallback : std::clamp(value, s.low, s.high);
    }
    for (int i = 0; i < int(std::size(FlagSettings)); ++i) {
        const QString value = ReadSetting(QLatin1String(FlagSettings[i].name));
        bool& flag = FlagOf(o, i);
        if (value.isEmpty())
            continue; // the default stands
        flag = FlagSettings[i].inverted ? value == QLatin1String("0") : value != QLatin1String("0");
    }
    return o;
}

void SaveWizardOptions(const WizardOptions& options)
{
    WizardOptions o = options;
    for (const NumberSetting& s : NumberSettings)
        WriteSetting(QLatin1String(s.name), QString::number(o.*s.field));
    for (int i = 0; i < int(std::size(FlagSettings)); ++i) {
        const bool checked = FlagOf(o, i);
        const bool stored = FlagSettings[i].inverted ? !checked : checked;
        WriteSetting(QLatin1String(FlagSettings[i].name), stored ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

QList<qint32> OrderCandidateTeachers(const ProjectData& d, int subject, bool qualifiedOnly)
{
    QList<qint32> list;
    for (int i = 0; i < d.Teachers.size(); ++i)
        list.append(i + 1);
    auto teacher = [&d](qint32 number) -> const Tnauczyciel& { return d.Teachers[number - 1]; };
    const qsizetype qualified = SwapToFront(list, 0, [&](qint32 number) {
        const Tnauczyciel& t = teacher(number);
        const int used = std::clamp(t.QualificationCount, 0, MaxQualifications);
        return std::find(t.Qualifications.begin(), t.Qualifications.begin() + used, subject)
            != t.Qualifications.begin() + used;
    });
    if (qualifiedOnly) {
        list.resize(qualified);
        return list;
    }
    SwapToFront(list, qualified, [&](qint32 number) { return teacher(number).QualificationCount == 0; });
    return list;
}

QList<qint32> OrderCandidateRooms(const ProjectData& d, int subject, bool suitableOnly)
{
    QList<qint32> list;
    for (int i = 0; i < d.Rooms.size(); ++i)
        list.append(i + 1);
    auto room = [&d](qint32 number) -> const Tsala& { return d.Rooms[number - 1]; };
    const qsizetype prepared =
        SwapToFront(list, 0, [&](qint32 number) { return room(number).PreparedFor == subject + 1; });
    const qsizetype general =
        SwapToFront(list, prepared, [&](qint32 number) { return room(number).PreparedFor == 0; });
    if (suitableOnly)
        list.resize(general);
    return list;
}

LessonPick PickLessonForCell(ProjectData& d, int subject, const LessonPickOptions& options, int column, int planRow)
{
    CandidateCache cache(d, options);
    RowBusy busy(d);
    const Tkomorka* cell = CellAt(d, planRow, column);
    return Pick(d, cache, busy, subject, options, column, planRow, WrittenRotation(cell));
}

namespace {

// The lessons the class columns still lack when a run starts: each
// curriculum entry's weekly hours less the week slots of the column holding
// its subject, as the search counts them.
int LessonsToPlace(const ProjectData& d, int classColumns)
{
    const int subjectCount = int(d.Subjects.size());
    qint64 total = 0;
    std::vector<int> placed;
    for (int c = 0; c < classColumns; ++c) {
        const Tklasa* k = ColumnClass(d, c);
        if (!k || !IsClassColumn(d, c))
            continue;
        placed.assign(size_t(subjectCount) + 1, 0);
        for (const PlanRow& row : d.Plan) {
            if (c >= row.size())
                continue;
            for (int w = 1; w <= WeekSlots; ++w) {
                const qint32 s = row[c].Weeks[w].Subject;
                if (s >= 1 && s <= subjectCount)
                    ++placed[size_t(s)];
            }
        }
        const int count = std::clamp(k->CurriculumCount, 0, MaxCurriculum);
        for (int i = 0; i < count; ++i) {
            const int s = k->Curriculum[i];
            if (s >= 0 && s < subjectCount && k->Hours[i] > 0)
                total += std::max(0, k->Hours[i] - placed[size_t(s) + 1]);
        }
    }
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

} // namespace

QString WizardProgressText(int placed, int toPlace)
{
    if (placed < toPlace)
        return QStringLiteral("Postęp kreatora ") + QString::number(qint64(std::max(placed, 0)) * 100 / toPlace)
            + QStringLiteral("%, Esc - Anuluj");
    return QStringLiteral("Postęp 100% - Zamykanie kreatora");
}

WizardResult RunTimetableWizard(ProjectData& d, const WizardOptions& options, const WizardHooks& hooks,
                                WizardStop stop)
{
    WizardResult result;
    if (options.ClearFirst) {
        const bool clear = hooks.ConfirmClear ? hooks.ConfirmClear()
                                              : AskYesNo(QString::fromUtf8(WizardClearQuestion)) == AnswerFirst;
        if (!clear)
            return result;
        ClearWholePlan(d);
    }
    if (hooks.ShowProgress)
        hooks.ShowProgress(QString());
    const int rows = int(d.Plan.size());
    if (rows == 0) {
        result.Outcome = WizardOutcome::EmptyPlan;
        return result;
    }

    const LessonPickOptions pick{options.SuitableRoomsOnly, options.QualifiedOnly, options.AllowSmallRooms,
                                 options.AllowOutsideHours};
    CandidateCache cache(d, pick);
    RowBusy busy(d);
    const int classColumns = int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
    // The run ends at the first sweep that places nothing, which no count
    // of sweeps foretells: the progress counts the lessons placed.
    const int toPlace = LessonsToPlace(d, classColumns);
    QString shown;
    auto showProgress = [&hooks, &shown](const QString& text) {
        shown = text;
        if (hooks.ShowProgress)
            hooks.ShowProgress(text);
    };
    int pass = 0, sweepInPass = 0;
    if (hooks.ResetCancel)
        hooks.ResetCancel();
    for (;;) {
        ++result.Sweeps;
        showProgress(WizardProgressText(result.Placed, toPlace));
        int placed = 0;
        if (++sweepInPass == rows) {
            sweepInPass = 0;
            ++pass;
        }
        for (int c = 0; c < classColumns; ++c) {
            for (int day = 0; day < PlanDayCount; ++day)
                if (options.Days[size_t(day)])
                    placed += SweepDay(d, cache, busy, options, pick, c, day);
            if (hooks.KeepResponsive)
                hooks.KeepResponsive();
        }
        result.Placed += placed;
        if (placed == 0 && (pass > 4 || stop == WizardStop::Early)) {
            result.Outcome = WizardOutcome::Finished;
            const QString closing = WizardProgressText(toPlace, toPlace);
            if (shown != closing)
                showProgress(closing);
            return result;
        }
        if (hooks.CancelRequested && hooks.CancelRequested()) {
            result.Outcome = WizardOutcome::Cancelled;
            return result;
        }
    }
}

bool AutoPickLessonForCell(ProjectData& d, int column, int planRow)
{
    Tkomorka* cell = CellAt(d, planRow, column);
    if (!cell)
        return false;
    if (cell->Weeks[1].HasLesson()) {
        ShowMessageOk(QStringLiteral("Operacja doboru przedmiotu dostępna jest tylko dla pustych komórek."));
        return false;
    }
    const LessonPick found = PickLessonForCell(d, -1, LessonPickOptions{}, column, planRow);
    if (!found.Found)
        return false;
    cell = CellAt(d, planRow, column);
    cell->Rotation = WrittenRotation(cell);
    cell->Weeks[1].Subject = found.Subject;
    cell->Weeks[1].Room = found.Room;
    cell->Weeks[1].Teacher = found.Teacher;
    cell->Weeks[1].IsElective = IsClassColumn(d, column) ? 0 : 1;
    return true;
}

} // namespace quib
