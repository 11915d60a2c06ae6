// The wizard's search against the reference: the search as it was first
// built, which asks the move check about every (teacher, room) pair it
// tries. The wizard answers most of those questions from what it knows of
// the row; both must fill every school cell for cell alike, and the
// automatic pick of every cell must agree.

#include "timetable/Wizard.h"

#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace quib {
namespace {

// --- the reference search ---

namespace reference {

constexpr int WeekSlots = 4;

// Plan columns store cohort and class numbers from 1, hence the two subtractions. A number outside
// its list gives null, which callers take as a column with nothing to place. The pointer goes into
// d.Cohorts and holds only while that list is unchanged.
const Tklasa* ColumnClass(const ProjectData& d, int column)
{
    if (column < 0 || column >= d.PlanColumns.size())
        return nullptr;
    const Tkolumna& c = d.PlanColumns[column];
    if (c.Cohort < 1 || c.Cohort > d.Cohorts.size())
        return nullptr;
    const auto& entries = d.Cohorts[c.Cohort - 1];
    if (c.ClassIndex < 1 || c.ClassIndex > entries.size())
        return nullptr;
    return &entries[c.ClassIndex - 1];
}

bool IsClassColumn(const ProjectData& d, int column)
{
    return column >= 0 && column < std::min<qsizetype>(d.ClassColumnCount, d.PlanColumns.size());
}

// An elective group's Curriculum holds member codes instead of subjects. Codes that name no
// existing class are passed over, so a group without one valid member gives true; a real member
// class without a class column gives false.
bool EveryMemberHasAColumn(const ProjectData& d, const Tklasa& group)
{
    const int count = std::clamp(group.CurriculumCount, 0, MaxCurriculum);
    const int classColumns = int(std::min<qsizetype>(d.ClassColumnCount, d.PlanColumns.size()));
    for (int i = 0; i < count; ++i) {
        const qint32 code = group.Curriculum[i];
        if (code < 1)
            continue;
        const MemberClass m = DecodeMemberCode(code);
        if (m.Cohort < 1 || m.Cohort > d.Cohorts.size() || m.ClassIndex < 1
            || m.ClassIndex > d.Cohorts[m.Cohort - 1].size())
            continue;
        bool found = false;
        for (int c = 0; c < classColumns && !found; ++c)
            found = d.PlanColumns[c].Cohort == m.Cohort && d.PlanColumns[c].ClassIndex == m.ClassIndex;
        if (!found)
            return false;
    }
    return true;
}

// Gives zero-based subjects in the order to try them. A subject from 0 up is returned as asked,
// whatever the curriculum says; a negative one lets the column decide: an elective group offers
// its own subject, a class what its curriculum still lacks.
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
        const int own = k->Profiles[0] - 1;
        if (own >= 0 && own < subjectCount && EveryMemberHasAColumn(d, *k))
            subjects.append(own);
        return subjects;
    }
    // Plan cells store subjects from 1, so the counts need one extra element. Each filled week
    // slot counts as a whole lesson: one in week 1 and one in week 2 use up two weekly hours.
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
        // With 5 hours and 3 slots placed the subject stays a candidate; more slots than hours
        // give a negative rest and drop it.
        if (k->Hours[i] - placed[size_t(s) + 1] > 0)
            subjects.append(s);
    }
    return subjects;
}

// Every pair goes through the move check in direct mode.
LessonPick Pick(ProjectData& d, int subject, const LessonPickOptions& options, int column, int planRow)
{
    LessonPick none;
    if (planRow < 0 || planRow >= d.Plan.size() || column < 0 || column >= d.Plan[planRow].size())
        return none;
    Tkomorka* cell = &d.Plan[planRow][column];
    const Tklasa* k = ColumnClass(d, column);
    if (!k)
        return none;
    PlanEditState scratch;
    for (const int s : CandidateSubjects(d, subject, column)) {
        const QList<qint32> teachers = OrderCandidateTeachers(d, s, options.QualifiedOnly);
        QList<qint32> rooms;
        // Unavailable rooms are still in the ordered list and have to go here: the walk below
        // tests capacity, not availability.
        for (qint32 room : OrderCandidateRooms(d, s, options.SuitableRoomsOnly))
            if (d.Rooms[room - 1].Available != 0)
                rooms.append(room);
        // The lists are walked side by side, not as a full product: a refused teacher moves t, a
        // refused room moves q, and neither goes back. With teacher 1 busy and room 1 free, the
        // next pair is teacher 2 with room 1. A pass that does not return moves at least one
        // index, so the loop ends.
        qsizetype t = 0, q = 0;
        while (t < teachers.size() && q < rooms.size()) {
            const qint32 teacher = teachers[t];
            const qint32 room = rooms[q];
            const qint32 kept = cell->Weeks[1].Subject;
            // The check has to see a lesson in the cell's first week, so a subject is put there
            // for the call. The old value returns before any exit below, which leaves the plan as
            // it was.
            cell->Weeks[1].Subject = 1;
            const MoveCheckResult check = CheckMoveConflicts(d, scratch, -teacher, -room, planRow, column);
            cell->Weeks[1].Subject = kept;
            // A message refuses the cell as a whole: no other teacher, room or subject is tried
            // after it.
            if (!check.Message.isEmpty())
                return none;
            bool teacherClash = check.TeacherClash != 0;
            // Subject 0 is the form period, open to the class tutor alone. Without a matching
            // tutor the teachers run out and the next subject gets its turn.
            if (s == 0 && k->FormTutor != teacher)
                teacherClash = true;
            bool roomClash = check.RoomClash != 0;
            // Working hours are asked only for a teacher who is otherwise free, so t moves at most
            // one step a pass. The question takes a zero-based teacher and a one-based row:
            // teacher 3 in plan row 0 is asked as (2, 1).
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

// Looks at week slot 1 alone. Rows outside the plan and columns past a row's end read as empty, so
// SweepDay may ask before its own range check.
bool HasLesson(const ProjectData& d, int planRow, int column)
{
    return planRow >= 0 && planRow < d.Plan.size() && column < d.Plan[planRow].size()
        && d.Plan[planRow][column].Weeks[1].HasLesson();
}

// Fills one column on one day and returns how many lessons it placed. Days count from 0: with 4
// hours a day, day 1 and hour 2 give row 4 + 2 - 1 = 5.
int SweepDay(ProjectData& d, const WizardOptions& o, const LessonPickOptions& pick, int column, int day)
{
    const int hours = d.HoursPerDay;
    const int base = day * hours;
    // Only hours beyond the day's latest lesson are filled, so a hole between two lessons already
    // there stays open.
    int lessons = 0, last = 0;
    for (int h = 1; h <= hours; ++h)
        if (HasLesson(d, base + h - 1, column)) {
            ++lessons;
            last = h;
        }
    int placed = 0, n = 0;
    // From the first free hour right after a lesson, n counts that hour and each later one,
    // without a reset when another lesson follows. With MaxGaps 0 an empty day takes hour 1, then
    // hour 2 at n = 1, and stops at hour 3 at n = 2; a later sweep adds one lesson at the end.
    bool gapRun = false, seen = false;
    for (int h = 1; h <= hours; ++h) {
        const int r = base + h - 1;
        if (r >= d.Plan.size() || column >= d.Plan[r].size())
            break;
        const bool here = HasLesson(d, r, column);
        if (h > 1 && !here && HasLesson(d, r - 1, column))
            gapRun = true;
        if (gapRun)
            ++n;
        // The hour was read before anything is placed in it, so a lesson of this sweep does not
        // set the flag. With LatestStart 1, a first lesson at hour 2 lets hour 3 follow only in
        // the next sweep.
        if (here)
            seen = true;
        if (!((seen || h - 1 <= o.LatestStart) && n <= o.MaxGaps + 1 && lessons < o.MaxPerDay && !here && last < h))
            continue;
        // An hour keeping a later week's lesson is not filled: the weekly
        // lesson's rotation would move that one into other weeks.
        bool keeps = false;
        for (int w = 2; w <= WeekSlots; ++w)
            keeps = keeps || d.Plan[r][column].Weeks[w].HasLesson();
        if (keeps)
            continue;
        const LessonPick found = Pick(d, -1, pick, column, r);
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

// The run without clearing, stopping at the first sweep that places nothing.
int Run(ProjectData& d, const WizardOptions& o)
{
    // The braces fill the options by position, so a changed field order would swap criteria
    // without a compile error.
    const LessonPickOptions pick{o.SuitableRoomsOnly, o.QualifiedOnly, o.AllowSmallRooms, o.AllowOutsideHours};
    const int classColumns = int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
    int total = 0;
    // A class goes through all its days before the next class starts, so earlier columns get first
    // choice of teachers and rooms. A sweep that leads to another has filled at least one empty
    // cell, which bounds the loop.
    for (;;) {
        int placed = 0;
        for (int c = 0; c < classColumns; ++c)
            for (int day = 0; day < PlanDayCount; ++day)
                if (o.Days[size_t(day)])
                    placed += SweepDay(d, o, pick, c, day);
        total += placed;
        if (placed == 0)
            return total;
    }
}

} // namespace reference

// --- generated schools ---

// A school of `classes` classes in cohorts of ten, each cohort with two
// elective groups of five member classes; two teachers and 1.25 rooms a
// class, some teachers part-time, some rooms prepared for a subject, some
// unavailable, 15 subjects for 30 lessons a week. With `prefilled`, a share
// of the plan already holds lessons, also in weeks 2 to 4 and in the
// elective columns, and some empty cells keep the room and teacher of a
// deleted lesson.
ProjectData School(int classes, unsigned seed, bool prefilled)
{
    ProjectData d;
    std::mt19937 random(seed);
    // The remainder is used rather than a library distribution, whose results may differ between
    // implementations; the engine's sequence is fixed by the standard. One more call shifts all
    // later values and so changes the school.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // These add up to 30. Subject 14 has no hours, so it enters no class curriculum; the first
    // elective group teaches it.
    const int weeklyHours[15] = {1, 5, 4, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0};
    for (int s = 0; s < 15; ++s) {
        Tprzedmiot subject;
        subject.ShortName = QStringLiteral("P%1").arg(s);
        d.Subjects.append(subject);
    }
    const int teachers = 2 * classes;
    for (int t = 0; t < teachers; ++t) {
        Tnauczyciel teacher;
        teacher.Surname = QStringLiteral("N%1").arg(t);
        QList<int> q{0, 1 + pick(14), 1 + pick(14)};
        if (t % 3 == 0)
            q.append(1 + t % 5);
        std::sort(q.begin(), q.end());
        q.erase(std::unique(q.begin(), q.end()), q.end());
        for (qsizetype i = 0; i < q.size(); ++i)
            teacher.Qualifications[i] = q[i];
        teacher.QualificationCount = qint32(q.size());
        const bool partTime = t % 9 == 0;
        for (int day = 1; day <= 8; ++day) {
            teacher.StartTime[day] = TimeOfDayValue(partTime && day % 2 ? 10 : 7, 30);
            teacher.EndTime[day] = partTime ? TimeOfDayValue(13, 0) : TimeOfDayValue(16, 30);
        }
        d.Teachers.append(teacher);
    }
    const int rooms = classes + classes / 4;
    for (int r = 0; r < rooms; ++r) {
        Tsala room;
        room.Symbol = QString::number(101 + r);
        room.Available = r % 13 != 7;
        room.Capacity = 26 + r % 8;
        room.PreparedFor = r % 3 == 0 ? 1 + pick(14) : 0;
        d.Rooms.append(room);
    }
    for (int c = 1; c <= std::max(1, classes / 10); ++c) {
        QList<Tklasa> cohort;
        const int inCohort = std::min(10, classes - (c - 1) * 10);
        for (int k = 1; k <= inCohort; ++k) {
            Tklasa cls;
            cls.Cohort = c;
            cls.Symbol = QString(QChar(u'a' + k - 1));
            cls.StudentCount = 24 + pick(9);
            for (int s = 0; s < 15; ++s) {
                if (weeklyHours[s] == 0)
                    continue;
                cls.Curriculum[cls.CurriculumCount] = s;
                cls.Hours[cls.CurriculumCount] = weeklyHours[s];
                ++cls.CurriculumCount;
            }
            if (pick(10) != 0)
                cls.FormTutor = ((c - 1) * 10 + k - 1) % teachers + 1;
            cohort.append(cls);
        }
        // The groups are appended after the classes, so the class numbers in the member codes stay
        // valid. The first group takes classes 1 to 5, the second 6 to 10.
        for (int e = 0; e < 2 && inCohort >= 5; ++e) {
            Tklasa group;
            group.Cohort = c;
            group.IsElectiveGroup = 1;
            group.Symbol = QStringLiteral("fak%1").arg(e + 1);
            group.Profiles[0] = (e == 0 ? 14 : 10) + 1;
            group.ProfileCount = 1;
            for (int k = 1 + e * 5; k <= std::min(inCohort, 5 + e * 5); ++k) {
                group.Curriculum[group.CurriculumCount] = MemberCode(c, k);
                group.Hours[group.CurriculumCount] = 4;
                ++group.CurriculumCount;
            }
            cohort.append(group);
        }
        d.Cohorts.append(cohort);
    }
    for (int h = 0; h < 10; ++h) {
        d.LessonHours[h].Start = TimeOfDayValue(8, 0) + h * TimeOfDayValue(0, 55);
        d.LessonHours[h].End = d.LessonHours[h].Start + TimeOfDayValue(0, 45);
    }
    d.LessonHourCount = CountDefinedLessonHours(d);
    ReshapePlan(d);
    if (prefilled) {
        for (PlanRow& row : d.Plan) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                Tkomorka& cell = row[c];
                const bool elective = c >= d.ClassColumnCount;
                // One roll decides: in a class column 0 to 14 gives a lesson and 15 to 19
                // leftovers; in an elective column the limits are 0 to 3 and 4 to 19.
                const int roll = pick(100);
                if (roll < (elective ? 4 : 15)) {
                    const int week = pick(3) == 0 ? 2 + pick(3) : 1;
                    cell.Rotation = week == 1 ? 1 : week;
                    cell.Weeks[week].Subject = 1 + pick(14);
                    cell.Weeks[week].Room = pick(6) == 0 ? 0 : 1 + pick(rooms);
                    cell.Weeks[week].Teacher = pick(6) == 0 ? 0 : 1 + pick(teachers);
                    cell.Weeks[week].IsElective = elective ? 1 : 0;
                } else if (roll < 20) {
                    cell.Weeks[1].Room = 1 + pick(rooms);
                    cell.Weeks[1].Teacher = 1 + pick(teachers);
                }
            }
        }
        d.ShownWeek = 1 + pick(4);
    }
    return d;
}

struct Variant {
    const char* name;
    bool prefilled;
    void (*change)(WizardOptions&);
};

// The tests choose variants by position, so a new order changes what they run; first plus count
// must stay within the table.
const Variant Variants[] = {
    {"the default criteria on an empty plan", false, [](WizardOptions&) {}},
    {"a plan already holding lessons", true, [](WizardOptions&) {}},
    {"any teacher, any room, at any hour, small rooms too", true,
     [](WizardOptions& o) {
         o.QualifiedOnly = false;
         o.SuitableRoomsOnly = false;
         o.AllowOutsideHours = true;
         o.AllowSmallRooms = true;
     }},
    {"gaps, a late start and the weekend", true,
     [](WizardOptions& o) {
         o.MaxGaps = 2;
         o.LatestStart = 3;
         o.MaxPerDay = 6;
         o.Days = {true, false, true, true, true, true, true};
     }},
};

// `count` variants of the table from `first`, the first `days` days of the
// week swept (the reference takes long on a large school).
void ExpectTheReferencePlan(int classes, unsigned seed, int first, int count, int days = PlanDayCount)
{
    for (const Variant& v : std::span(Variants).subspan(size_t(first), size_t(count))) {
        SCOPED_TRACE(testing::Message() << classes << " classes, " << v.name);
        WizardOptions o;
        o.ClearFirst = false;
        v.change(o);
        for (int day = days; day < PlanDayCount; ++day)
            o.Days[size_t(day)] = false;
        const ProjectData start = School(classes, seed, v.prefilled);
        ProjectData expected = start;
        const int placed = reference::Run(expected, o);
        ProjectData d = start;
        const WizardResult r = RunTimetableWizard(d, o, {}, WizardStop::Early);
        EXPECT_EQ(r.Placed, placed);
        ASSERT_EQ(d.Plan.size(), expected.Plan.size());
        for (qsizetype row = 0; row < d.Plan.size(); ++row)
            for (qsizetype c = 0; c < d.Plan[row].size(); ++c)
                ASSERT_EQ(d.Plan[row][c], expected.Plan[row][c]) << "row " << row << ", column " << c;
        // Two equal empty plans would pass the comparison above. Ten classes over seven days need
        // more than 70 lessons, even where the weekend is unchecked.
        EXPECT_GT(placed, classes * days) << "the school gets lessons at all";
    }
}

TEST(WizardReference, TenClassesGetTheReferencePlan) { ExpectTheReferencePlan(10, 11, 0, 4); }
TEST(WizardReference, FortyClassesGetTheReferencePlan) { ExpectTheReferencePlan(40, 12, 0, 2); }
// Mondays of a plan already holding lessons.
TEST(WizardReference, HundredSixtyClassesGetTheReferencePlan) { ExpectTheReferencePlan(160, 13, 1, 1, 1); }

// The automatic pick of every empty cell of a half-filled school, each
// subject and the whole curriculum, the elective columns included.
TEST(WizardReference, EveryCellPicksTheReferenceLesson)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    ProjectData d = School(20, 14, true);
    WizardOptions o;
    o.ClearFirst = false;
    // A low daily maximum keeps curriculum hours unplaced, so the picks below still have something
    // to find.
    o.MaxPerDay = 4;
    RunTimetableWizard(d, o, {});
    const LessonPickOptions variants[] = {{}, {false, false, true, true}};
    int found = 0;
    for (const LessonPickOptions& p : variants) {
        // The loops pass over no cell: filled ones are asked too, and both searches must agree
        // there as well.
        for (int row = 0; row < d.Plan.size(); ++row) {
            for (int c = 0; c < d.PlanColumns.size(); ++c) {
                // -1 asks for the whole curriculum, 0 for the form period, 3 for an ordinary
                // subject and 14 for the one no class curriculum contains.
                for (int subject : {-1, 0, 3, 14}) {
                    SCOPED_TRACE(testing::Message() << "row " << row << ", column " << c << ", subject " << subject);
                    // The wizard's search works on its own copy, so the comparison with d below
                    // shows a cell it failed to restore.
                    ProjectData mine = d;
                    const LessonPick a = PickLessonForCell(mine, subject, p, c, row);
                    const LessonPick b = reference::Pick(d, subject, p, c, row);
                    ASSERT_EQ(a.Found, b.Found);
                    ASSERT_EQ(a.Subject, b.Subject);
                    ASSERT_EQ(a.Room, b.Room);
                    ASSERT_EQ(a.Teacher, b.Teacher);
                    ASSERT_TRUE(mine.Plan == d.Plan) << "the search leaves the plan as it was";
                    found += a.Found ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

} // namespace
} // namespace quib
