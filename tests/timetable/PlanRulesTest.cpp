/*
 * Checks the rules that judge a timetable: whether a teacher works at an hour, what is wrong with
 * a cell, whether elective groups and classes collide, and whether a lesson may move. Most tests
 * build the school from School(), lay a few lessons into it, call one rule and compare its result;
 * CheckMoveConflicts also writes a clash marker into a PlanEditState, and ClassifyMoveOutcome
 * turns its result into a verdict and texts. Row arguments differ between the rules: the working,
 * cell error and busy member checks count plan rows from one, the elective clash and move checks
 * from zero. Stored teacher, room and subject numbers are one higher than the list index, with 0
 * for none.
 */
#include "timetable/PlanRules.h"

#include "school/TimeOfDay.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

namespace quib {
namespace {

// Passed to the fixture where a lesson has no teacher or room, or an elective group no subject.
constexpr int None = test::NoIndex;

// One millisecond as a fraction of a day, the unit in which times are stored.
constexpr double Ms = 1.0 / 86400000.0;

// ---------------------------------------------------------------------------
// IsTeacherWorkingAt

struct WorkingCase {
    const char* name;
    double teacherStart, teacherEnd;
    double lessonStart, lessonEnd;
    bool works;
};

TEST(TeacherWorking, WholeLessonWithinTheDayToTheSecond)
{
    const double t0800 = TimeOfDayValue(8, 0), t1400 = TimeOfDayValue(14, 0);
    // The close cases fix the precision. A day ending 0.3 ms before 14:00 still counts as
    // 14:00:00, one ending 600 ms before does not, and a lesson ending 700 ms after 14:00 is still
    // within that second. Plain rounding to the nearest second would fail the last one.
    const WorkingCase cases[] = {
        {"lesson inside the day", t0800, t1400, TimeOfDayValue(13, 10), TimeOfDayValue(13, 55), true},
        {"lesson running past the end", t0800, t1400, TimeOfDayValue(13, 40), TimeOfDayValue(14, 25), false},
        {"lesson starting before the day", t0800, t1400, TimeOfDayValue(7, 30), TimeOfDayValue(8, 15), false},
        {"both ends on the day's ends", t0800, t1400, t0800, t1400, true},
        {"end short of 14:00 by a fraction of a millisecond", t0800, t1400 - 0.3 * Ms, TimeOfDayValue(13, 15), t1400,
         true},
        {"end short of 14:00 by 600 ms", t0800, t1400 - 600 * Ms, TimeOfDayValue(13, 15), t1400, false},
        {"lesson ends 700 ms after the day: same second", t0800, t1400, TimeOfDayValue(13, 15), t1400 + 700 * Ms,
         true},
        {"whole-day parts ignored", 3.0 + t0800, 3.0 + t1400, 45000.0 + TimeOfDayValue(9, 0),
         TimeOfDayValue(9, 45), true},
        {"a day of 00:00-00:00 is no working day", 0, 0, TimeOfDayValue(9, 0), TimeOfDayValue(9, 45), false},
        {"unless the lesson is 00:00 too", 0, 0, 0, 0, true},
    };
    for (const WorkingCase& c : cases) {
        ProjectData d = test::SchoolFixture().FormPeriod().Teacher("Anna", "Nowak").Build();
        // The day arrays are indexed one above the weekday: 1 is the Monday to Friday range, 2 is
        // Monday, 3 is Tuesday.
        d.Teachers[0].StartTime[2] = c.teacherStart; // Monday
        d.Teachers[0].EndTime[2] = c.teacherEnd;
        d.LessonHours[0] = {c.lessonStart, c.lessonEnd, {}};
        d.LessonHourCount = 1;
        // The teacher is an index from zero, the row counts from one, so this asks about Anna in
        // the first lesson of Monday.
        EXPECT_EQ(IsTeacherWorkingAt(d, 0, 1), c.works) << c.name;
    }
}

TEST(TeacherWorking, DayFromTheRowByLessonHourCount)
{
    ProjectData d = test::SchoolFixture()
                        .FormPeriod()
                        .Teacher("Anna", "Nowak")
                        .DayHours(2, "08:00", "16:00") // Tuesday only
                        .StandardHours(3)
                        .Build();
    d.Teachers[0].StartTime[1] = TimeOfDayValue(0, 0); // the Monday-Friday range is not read
    d.Teachers[0].EndTime[1] = TimeOfDayValue(23, 0);
    d.HoursPerDay = 12; // stale: the rule divides by LessonHourCount
    // With three hours a day, (row - 1) / 3 is 1 for rows 4 to 6, which makes them Tuesday.
    // Dividing by the stale twelve would place all nine rows on Monday and give false throughout.
    const bool expected[] = {false, false, false, true, true, true, false, false, false};
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(IsTeacherWorkingAt(d, 0, row), expected[row - 1]) << "row " << row;

    EXPECT_FALSE(IsTeacherWorkingAt(d, 1, 4)) << "no such teacher";
    EXPECT_FALSE(IsTeacherWorkingAt(d, -1, 4));
    EXPECT_FALSE(IsTeacherWorkingAt(d, 0, 0));
    // Seven days of three lessons make 21 rows, so 22 is the first one past the week.
    EXPECT_FALSE(IsTeacherWorkingAt(d, 0, 22)) << "past Sunday";

    // The count is the divisor that turns a row into a day, so zero has to be answered before any
    // division.
    d.LessonHourCount = 0;
    EXPECT_FALSE(IsTeacherWorkingAt(d, 0, 4)) << "with no lesson hour nobody works";
}

// ---------------------------------------------------------------------------
// The school most rule tests run on.
//
// subjects: 0 form period, 1 Matematyka, 2 Fizyka, 3 Informatyka
// teachers: 0 Anna Nowak (Matematyka), 1 Jan Kowalski (Fizyka),
//           2 Ewa Lis (Informatyka, works Monday 12:00-16:00 only)
// rooms:    0 "101", 1 "102", 2 "lab" (10 places, not available, for Fizyka)
// columns:  0 1a, 1 1b, 2 1c, 3 E1 (1a 1b, Informatyka), 4 E2 (1b 1c,
//           Informatyka), 5 E3 (1a, no subject), 6 E4 (no members)
// 6 lesson hours from 08:00; plan row 0 is Monday lesson 1.
constexpr int C1a = 0, C1b = 1, C1c = 2, E1 = 3, E2 = 4, E3 = 5, E4 = 6;

test::SchoolFixture School()
{
    // Returned by value, so each test or table case changes a school of its own. ShapePlan comes
    // last because the rows depend on the hours and the columns on the classes; the lessons need
    // that table to be laid into. Group members are given as cohort, class and number of students,
    // so E1 has 10 + 10 = 20 students.
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {1})
        .Teacher("Jan", "Kowalski", {2})
        .Teacher("Ewa", "Lis", {3})
        .DayHours(1, "12:00", "16:00")
        .Room("101", 30)
        .Room("102", 30)
        .Room("lab", 10, false, 2)
        .Cohort()
        .Class("a", 25)
        .Class("b", 25)
        .Class("c", 25)
        .Elective("E1", 3, {{1, 1, 10}, {1, 2, 10}})
        .Elective("E2", 3, {{1, 2, 5}, {1, 3, 5}})
        .Elective("E3", None, {{1, 1, 5}})
        .Elective("E4", 3, {})
        .StandardHours(6)
        .ShapePlan();
    return f;
}

class Rules : public ::testing::Test {
protected:
    // Declared before install, which refers to it: members are built in this order and destroyed
    // in reverse, so the service outlives its installation.
    test::ScriptedMessageService messages;
    test::ScopedMessageService install{messages};
    // Fresh for each test but shared by the calls within one, so a marker stays until a later
    // check replaces or clears it.
    PlanEditState state;
};

// ---------------------------------------------------------------------------
// CollectCellErrors

struct CellCase {
    const char* name;
    std::function<void(test::SchoolFixture&)> lessons; // into cell (row 0, 1a) unless said
    int column;
    // Missing rooms and teachers are counted here, and the other five kinds of error under
    // mismatch.
    int unassigned;
    int mismatch;
    QStringList lines;
};

TEST_F(Rules, CellErrorsInOrderWithTheirTexts)
{
    const QString noRoom = QStringLiteral(" - Nie przypisano numeru sali.");
    const QString noTeacher = QStringLiteral(" - Nie przypisano nauczyciela prowadzącego.");
    const QString notWorking = QStringLiteral(" - Przypisany nauczyciel nie pracuje o tej godzinie.");
    const QString notPrepared = QStringLiteral(" - Sala nie została przygotowana do prowadzenia przedmiotu.");
    const QString unavailable = QStringLiteral(" - Sala jest niedostępna.");
    const QString tooSmall = QStringLiteral(" - Liczba uczniów w klasie jest zbyt duża dla wybranej sali.");
    const QString unqualified =
        QStringLiteral(" - Kwalifikacje nauczyciela nie pozwalają prowadzić wybranego przedmiotu.");

    const CellCase cases[] = {
        {"a sound lesson", [](auto& f) { f.Lesson(0, C1a, 1, 0, 0); }, C1a, 0, 0, {}},
        {"no room, no teacher", [](auto& f) { f.Lesson(0, C1a, 1); }, C1a, 2, 0, {noRoom, noTeacher}},
        {"all seven, in order, over two week slots",
         [](auto& f) {
             // Slot 1 has neither teacher nor room and gives the two unassigned errors; slot 2 has
             // both, and they give the five mismatches.
             f.Lesson(0, C1a, 1, None, None, 1);
             f.Lesson(0, C1a, 1, 2, 2, 2); // Ewa: not at 08:00, not Matematyka; lab: for Fizyka, closed, small
         },
         C1a, 2, 5, {noRoom, noTeacher, notWorking, notPrepared, unavailable, tooSmall, unqualified}},
        {"every week slot is read whatever the rotation",
         [](auto& f) {
             f.Lesson(0, C1a, 1, 0, 0, 1);
             f.Lesson(0, C1a, 1, 0, None, 4);
             // Rotation 1 uses a single week, yet the missing room in slot 4 is still reported.
             f.data().Plan[0][C1a].Rotation = 1;
         },
         C1a, 1, 0, {noRoom}},
        {"the room fits the subject it is prepared for", [](auto& f) { f.Lesson(0, C1a, 2, 1, 2); }, C1a, 0, 2,
         {unavailable, tooSmall}},
        {"the form period is every teacher's", [](auto& f) { f.Lesson(0, C1a, 0, 1, 0); }, C1a, 0, 0, {}},
        {"the elective group's own student count",
         [](auto& f) {
             // The lab is opened and its subject restriction removed, so that its ten places are
             // the only thing wrong with it.
             f.data().Rooms[2].Available = 1;
             f.data().Rooms[2].PreparedFor = 0;
             f.Lesson(0, E1, 3, 2, 2); // 20 students, 10 places
             // Ewa starts at 12:00 on Monday and this lesson is at 08:00. Midnight as her start
             // keeps the working-hours error out of the result.
             f.data().Teachers[2].StartTime[2] = 0;
         },
         E1, 0, 1, {tooSmall}},
        {"capacity equal to the class is enough",
         [](auto& f) {
             // Exactly the 25 students of 1a: the room is too small only when the class is larger
             // than the capacity.
             f.data().Rooms[0].Capacity = 25;
             f.Lesson(0, C1a, 1, 0, 0);
         },
         C1a, 0, 0, {}},
        {"a room or teacher without a subject is no lesson",
         [](auto& f) {
             f.Lesson(0, C1a, 1, 2, 2);
             // The subject decides whether a slot holds a lesson. Ewa and the lab would give
             // several errors here, but with subject 0 they are not looked at.
             f.data().Plan[0][C1a].Weeks[1].Subject = 0;
             // After the owner come room, subject and teacher, so this slot has room 3, subject -2
             // and teacher 3. A negative subject is no lesson either.
             f.data().Plan[0][C1a].Weeks[2] = {{}, 3, -2, 3, 0}; // a folded-week marker
         },
         C1a, 0, 0, {}},
        {"a room or teacher that names nothing counts as none",
         [](auto& f) {
             f.Lesson(0, C1a, 1);
             // There are three rooms and three teachers, so 99 and -4 name nobody. They are
             // reported as missing instead of being checked for a mismatch.
             f.data().Plan[0][C1a].Weeks[1].Room = 99;
             f.data().Plan[0][C1a].Weeks[1].Teacher = -4;
         },
         C1a, 2, 0, {noRoom, noTeacher}},
    };
    for (const CellCase& c : cases) {
        test::SchoolFixture f = School();
        c.lessons(f);
        const ProjectData d = f.Build();
        // Row 1 is Plan[0], where the lessons were laid; the column counts from zero.
        const CellErrors e = CollectCellErrors(d, 1, c.column);
        EXPECT_EQ(e.UnassignedCount, c.unassigned) << c.name;
        EXPECT_EQ(e.MismatchCount, c.mismatch) << c.name;
        // The counting variant must agree with the collecting one for each case, so a change to
        // one rule has to be made in both.
        const CellErrorCounts counts = CountCellErrors(d, 1, c.column);
        EXPECT_EQ(counts.UnassignedCount, c.unassigned) << c.name << ": counted";
        EXPECT_EQ(counts.MismatchCount, c.mismatch) << c.name << ": counted";
        QString text;
        // Each line is preceded by a carriage return, the first one included, so a text with
        // errors starts with a line break.
        for (const QString& line : c.lines)
            text += QLatin1Char('\r') + line;
        EXPECT_EQ(e.Text, text) << c.name;
    }
}

TEST_F(Rules, CellErrorsOfCellsOutsideThePlanAreNone)
{
    test::SchoolFixture f = School();
    f.Lesson(41, E4, 1);
    ProjectData d = f.Build();
    d.Plan[41].resize(2); // a row shorter than the columns
    d.PlanColumns.resize(3);
    // Rows count from one: 42 is the last, while 0, -3 and 43 do not exist. Row 42 in column E4
    // held a lesson until the row was cut to two cells, and column 0 of that row exists but is
    // empty.
    const std::pair<int, int> cells[] = {{42, 0}, {0, 7}, {0, -1}, {-3, 0}, {42, E4}, {43, 0}};
    for (const auto& [row, column] : cells) {
        const CellErrors e = CollectCellErrors(d, row, column);
        EXPECT_EQ(e.UnassignedCount + e.MismatchCount, 0);
        EXPECT_TRUE(e.Text.isEmpty());
    }
}

// ---------------------------------------------------------------------------
// CheckElectiveClash

const QString ElectiveTaken =
    QStringLiteral("Nie można wstawić fakultetu, ponieważ o tej godzinie już istnieje fakultet do którego jest "
                   "przyporządkowana ta sama klasa o nazwie: ");
const QString ClassTaken = QStringLiteral("Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, "
                                          "ponieważ niektórzy uczniowie uczęszczają na fakultet o nazwie: ");

struct ClashCase {
    const char* name;
    QList<int> electivesWithLesson; // columns with a lesson at row 2
    int column;
    // Set when a lesson is being moved. Class columns are then skipped, while elective groups are
    // checked all the same.
    bool moving;
    int clashColumn; // -1: no clash
    QString message;
};

TEST_F(Rules, ElectiveClashTable)
{
    // The two kinds of column choose differently among several clashes. For E1, both E2 (through
    // 1b) and E3 (through 1a) are in the way, and the first, E2, is named. For class 1a, both E1
    // and E3 are in the way, and the last, E3, is named.
    const ClashCase cases[] = {
        {"two groups sharing 1b", {E2}, E1, false, E2, ElectiveTaken + "1b"},
        {"no common member", {E2}, E3, false, -1, {}},
        {"the first group in column order", {E2, E3}, E1, false, E2, ElectiveTaken + "1b"},
        {"an elective is checked while moving too", {E2}, E1, true, E2, ElectiveTaken + "1b"},
        {"a group without members clashes with nothing", {E1, E2, E3}, E4, false, -1, {}},
        {"nor is it in anyone's way", {E4}, E1, false, -1, {}},
        {"no other group at that hour", {E1}, E1, false, -1, {}},
        {"class in a group having a lesson", {E1}, C1a, false, E1,
         ClassTaken + "E1 kl.1\rnazwa prowadzonego przedmiotu: Informatyka"},
        {"the last such group in column order, without subject", {E1, E3}, C1a, false, E3,
         ClassTaken + "E3 kl.1\rnazwa prowadzonego przedmiotu: nie ustalono."},
        {"a class is not checked while moving", {E1}, C1a, true, -1, {}},
        {"a class in no group having a lesson", {E1, E4}, C1c, false, -1, {}},
        {"no such column", {E1}, 9, false, -1, {}},
    };
    for (const ClashCase& c : cases) {
        test::SchoolFixture f = School();
        for (int column : c.electivesWithLesson)
            f.Lesson(2, column, 3, 2, 0);
        f.Lesson(3, E2, 3); // another hour never counts
        const ProjectData d = f.Build();
        const ElectiveClash clash = CheckElectiveClash(d, c.column, 2, c.moving);
        EXPECT_EQ(clash.Clear, c.clashColumn < 0) << c.name;
        EXPECT_EQ(clash.Message, c.message) << c.name;
        // Without a clash the position fields are left unchecked; only Clear and the message count
        // then.
        if (c.clashColumn >= 0) {
            EXPECT_EQ(clash.ClashColumn, c.clashColumn) << c.name;
            EXPECT_EQ(clash.ClashRow, 2) << c.name;
        }
    }
}

TEST_F(Rules, ElectiveClashIgnoresMembersThatNameNoClass)
{
    test::SchoolFixture f = School();
    f.Lesson(2, E2, 3);
    ProjectData d = f.Build();
    // Cohort 7 does not exist and cohort 1 has no class 40. Two equal codes must not pass for a
    // shared class when they name none.
    for (Tklasa* group : {&d.Cohorts[0][3], &d.Cohorts[0][4]}) { // E1 and E2 both list the same dangling codes
        group->Curriculum[0] = MemberCode(7, 1);
        group->Curriculum[1] = MemberCode(1, 40);
        group->CurriculumCount = 2;
    }
    d.Cohorts[0][3].Profiles[0] = 77; // a subject that is not there
    EXPECT_TRUE(CheckElectiveClash(d, E1, 2, false).Clear);

    // A real member, 1a, placed behind the two dangling ones: these are skipped and do not end the
    // search.
    d.Cohorts[0][3].Curriculum[2] = MemberCode(1, 1);
    d.Cohorts[0][3].CurriculumCount = 3;
    // Puts the edited data back into the fixture, whose Lesson call then works on it.
    f.data() = d;
    f.Lesson(5, E1, 3);
    const ElectiveClash clash = CheckElectiveClash(f.data(), C1a, 5, false);
    // E1 points to subject 77, which is not in the list, so the message treats it as not set.
    EXPECT_EQ(clash.Message, ClassTaken + "E1 kl.1\rnazwa prowadzonego przedmiotu: nie ustalono.");
}

// ---------------------------------------------------------------------------
// CheckElectiveMembersBusy

TEST_F(Rules, MembersBusyTable)
{
    struct Case {
        const char* name;
        QList<int> classesWithLesson; // at plan row 1
        int column;
        QString messageIn;
        bool busy;
        QString messageOut;
        int cohort, classIndex;
    };
    // Three results need care. With 1a and 1b both busy, the last, 1b, is reported. A message that
    // is already set ends the check at once, even if a member is busy. A group without a subject
    // gets the warning text and is not reported as busy, although 1a has a lesson.
    const Case cases[] = {
        {"a member has a lesson", {C1b}, E1, {}, true, QStringLiteral("Jedna z klas ma zajęcia."), 1, 2},
        {"the last busy member", {C1a, C1b}, E1, {}, true, QStringLiteral("Jedna z klas ma zajęcia."), 1, 2},
        {"a class that is no member", {C1c}, E1, {}, false, {}, -1, -1},
        {"a class column", {C1a}, C1a, {}, false, {}, -1, -1},
        {"a message already set", {C1b}, E1, "earlier", false, "earlier", -1, -1},
        {"a group without subject", {C1a}, E3, {}, false,
         QStringLiteral("Uwaga profil fakultetu nie został zdefiniowany."), -1, -1},
        {"a group without members", {C1a, C1b, C1c}, E4, {}, false, {}, -1, -1},
        {"no such column", {C1a}, 12, {}, false, {}, -1, -1},
    };
    for (const Case& c : cases) {
        test::SchoolFixture f = School();
        for (int column : c.classesWithLesson)
            f.Lesson(1, column, 1);
        f.Lesson(0, C1a, 1).Lesson(2, C1b, 1); // other hours never count
        const ProjectData d = f.Build();
        QString message = c.messageIn;
        // Row 2 is Plan[1], where the table's lessons are. The message goes in and out: it can
        // stop the check and it can be filled by it.
        const MembersBusy busy = CheckElectiveMembersBusy(d, c.column, 2, message);
        EXPECT_EQ(busy.Busy, c.busy) << c.name;
        EXPECT_EQ(message, c.messageOut) << c.name;
        EXPECT_EQ(busy.BusyCohort, c.cohort) << c.name;
        EXPECT_EQ(busy.BusyClassIndex, c.classIndex) << c.name;
    }
}

TEST_F(Rules, MembersBusyEndsAtAMemberWithoutClassColumn)
{
    test::SchoolFixture f = School();
    f.Lesson(1, C1a, 1).Lesson(1, C1b, 1);
    ProjectData d = f.Build();
    Tklasa& e1 = d.Cohorts[0][3];
    e1.Curriculum[1] = MemberCode(1, 6); // E3: an elective group, which has no class column
    // The members are now 1a, E3 and 1b. Both classes have a lesson at this hour, yet the result
    // is not busy: the member without a class column ends the check, and what was found before it
    // does not count.
    e1.Curriculum[2] = MemberCode(1, 2);
    e1.CurriculumCount = 3;
    QString message;
    EXPECT_FALSE(CheckElectiveMembersBusy(d, E1, 2, message).Busy);
    EXPECT_TRUE(message.isEmpty());
}

// A member's class column is the first one naming its class, wherever the
// class columns stand.
TEST_F(Rules, MembersBusyLooksAtEachMembersFirstClassColumn)
{
    for (const int lessonColumn : {C1a, C1c}) {
        test::SchoolFixture f = School();
        f.Lesson(1, lessonColumn, 1);
        ProjectData d = f.Build();
        // Together with the swap this gives the column order 1b, 1a, 1a. A lesson in the last
        // column belongs to 1a's second column and goes unnoticed, while one in the first is 1b's
        // and makes E1 busy.
        d.PlanColumns[C1c] = d.PlanColumns[C1a]; // 1a twice, 1c none
        std::swap(d.PlanColumns[C1a], d.PlanColumns[C1b]);
        QString message;
        const MembersBusy busy = CheckElectiveMembersBusy(d, E1, 2, message);
        // 1a's first column is now C1b; C1a holds 1b.
        EXPECT_EQ(busy.Busy, lessonColumn == C1a) << lessonColumn;
        if (busy.Busy) {
            EXPECT_EQ(busy.BusyCohort, 1);
            EXPECT_EQ(busy.BusyClassIndex, 2);
        }
    }
}

// ---------------------------------------------------------------------------
// CheckMoveConflicts

const QString Unprepared = QStringLiteral("Plan nie został przygotowany dla przeniesienia fakultetu.");

struct MoveCase {
    const char* name;
    std::function<void(test::SchoolFixture&)> setup;
    // Source row and column, then target row and column, all counted from zero.
    int sr, sc, tr, tc;
    // Stored numbers, one above the index: 1 is room 101 or Anna, 2 is room 102 or Jan, and 0
    // means no clash.
    qint32 roomClash, teacherClash;
    // The first character tells the cause: "!" for a clash between two elective groups, "?" for a
    // member class with a lesson. A class taken by an elective group gives the group's name
    // without such a sign.
    QString message;
    // Kind 1 marks an elective or member clash, 2 a room or teacher clash, 0 nothing. The marked
    // row counts from one, so a hit at target row 1 is marked as 2.
    qint32 markKind, markColumn, markRow;
};

TEST_F(Rules, MoveWithinAColumnTable)
{
    // Anna teaches 1a at row 0 in room 101 (room 1, teacher 1 as stored).
    const auto base = [](test::SchoolFixture& f) { f.Lesson(0, C1a, 1, 0, 0); };
    // A move is tried both ways, since the two cells change places: the source's room and teacher
    // at the target hour, and the target's at the source hour. Rooms are checked before teachers,
    // so when both clash in different columns the marker ends up on the teacher's. A message from
    // the elective checks outranks these clashes and sets both numbers to 0. When 1a and 1b are
    // both busy, the refused move of E1 names 1a, whereas CheckElectiveMembersBusy reports 1b.
    const MoveCase cases[] = {
        {"free hour", base, 0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"source room taken at the target hour",
         [&](auto& f) { base(f), f.Lesson(1, C1b, 2, 1, 0); }, 0, C1a, 1, C1a, 1, 0, {}, 2, C1b, 2},
        {"source teacher busy at the target hour",
         [&](auto& f) { base(f), f.Lesson(1, C1c, 2, 0, 1); }, 0, C1a, 1, C1a, 0, 1, {}, 2, C1c, 2},
        {"target room taken at the source hour",
         [&](auto& f) { base(f), f.Lesson(1, C1a, 2, 1, 1), f.Lesson(0, C1b, 2, 2, 1); }, 0, C1a, 1, C1a, 2, 0, {},
         2, C1b, 1},
        {"target teacher busy at the source hour",
         [&](auto& f) { base(f), f.Lesson(1, C1a, 2, 1, 1), f.Lesson(0, C1c, 2, 1, 2); }, 0, C1a, 1, C1a, 0, 2, {},
         2, C1c, 1},
        {"the last hit of the last pass is marked",
         [&](auto& f) { base(f), f.Lesson(1, C1b, 2, 2, 0), f.Lesson(1, C1c, 2, 0, 1); }, 0, C1a, 1, C1a, 1, 1, {},
         2, C1c, 2},
        {"a room used in week 3 of three elsewhere, moved lesson in week 1 of four: both in week 9",
         [&](auto& f) {
             // 1b uses room 102 in slot 1 and room 101 in slot 3 of three, that is in weeks 3, 6,
             // 9 and 12. The moved lesson falls in weeks 1, 5 and 9, so they share week 9.
             base(f), f.Lesson(1, C1b, 2, 1, 1, 1), f.Lesson(1, C1b, 2, 1, 0, 3);
             f.data().Plan[0][C1a].Rotation = 4; // week 1 of four only
         },
         0, C1a, 1, C1a, 1, 0, {}, 2, C1b, 2},
        {"a room used in week 3 of four elsewhere, moved lesson has no week 3",
         [&](auto& f) {
             base(f), f.Lesson(1, C1b, 2, 1, 1, 1), f.Lesson(1, C1b, 2, 1, 0, 3);
             // Weeks 1, 5 and 9 here against 3, 7 and 11 in 1b, once both cells have four weeks:
             // the two never meet.
             f.data().Plan[0][C1a].Rotation = 4; // week 1 of four only
             f.data().Plan[1][C1b].Rotation = 4;
         },
         0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"a room used in week 3 elsewhere, the moved lesson every week",
         [&](auto& f) { base(f), f.Lesson(1, C1b, 2, 1, 1, 1), f.Lesson(1, C1b, 2, 1, 0, 3); }, 0, C1a, 1, C1a, 1,
         0, {}, 2, C1b, 2},
        {"a room used in week 3 elsewhere, moved lesson has week 3",
         [&](auto& f) {
             base(f), f.Lesson(0, C1a, 1, 0, 1, 3), f.Lesson(1, C1b, 2, 1, 1, 1), f.Lesson(1, C1b, 2, 1, 0, 3);
         },
         0, C1a, 1, C1a, 1, 0, {}, 2, C1b, 2},
        {"a teacher busy in week 4 elsewhere",
         [&](auto& f) { base(f), f.Lesson(1, C1b, 2, 0, 1, 4); }, 0, C1a, 1, C1a, 0, 1, {}, 2, C1b, 2},
        {"the moved column itself is no clash",
         [&](auto& f) { base(f), f.Lesson(1, C1a, 2, 0, 0); }, 0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"a deleted lesson's room and teacher in the target cell",
         [&](auto& f) {
             base(f), f.Lesson(1, C1a, 2, 1, 1), f.Lesson(0, C1b, 2, 1, 1);
             // The target keeps Jan and room 102, which 1b uses at the source hour. Without this
             // line both would be reported; with no subject there is no lesson to move back.
             f.data().Plan[1][C1a].Weeks[1].Subject = 0;
         },
         0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"a deleted lesson's room and teacher in the source cell",
         [&](auto& f) {
             base(f), f.Lesson(1, C1b, 2, 0, 0);
             // The same for the source: Anna and room 101 stay in the cell and are taken at the
             // target hour, but no lesson goes with them.
             f.data().Plan[0][C1a].Weeks[1].Subject = 0;
         },
         0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"another column's leftovers are no lesson",
         [&](auto& f) {
             base(f), f.Lesson(1, C1b, 2, 0, 0);
             // Here the leftover stands in the way instead of moving: a subject below zero leaves
             // Anna and room 101 free.
             f.data().Plan[1][C1b].Weeks[1].Subject = -2;
         },
         0, C1a, 1, C1a, 0, 0, {}, 0, 0, 0},
        {"the class is taken by an elective group at the target hour",
         [&](auto& f) { base(f), f.Lesson(1, C1b, 2, 1, 0), f.Lesson(1, E1, 3, 2, 1); }, 0, C1a, 1, C1a, 0, 0,
         "E1 kl.1 profil:Informatyka", 1, E1, 2},
        {"the last such group, without subject",
         [&](auto& f) { base(f), f.Lesson(1, E1, 3, 2, 1), f.Lesson(1, E3, 3); }, 0, C1a, 1, C1a, 0, 0,
         "E3 kl.1 profil: nie ustalono.", 1, E3, 2},
        {"an elective group meeting another with a common member",
         [&](auto& f) { f.Lesson(0, E1, 3, 2, 1), f.Lesson(1, E2, 3, 1, 2); }, 0, E1, 1, E1, 0, 0,
         "!" + ElectiveTaken + "1b", 1, E2, 2},
        {"an elective group meeting a member class's lesson",
         [&](auto& f) { f.Lesson(0, E1, 3, 2, 1), f.Lesson(1, C1b, 1, 0, 1), f.Lesson(1, C1a, 1, 1, 0); }, 0, E1,
         1, E1, 0, 0,
         QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym czasie zajęcia. Jest to "
                        "klasa: 1a"),
         1, C1a, 2},
        {"an elective group moving to a free hour",
         [&](auto& f) { f.Lesson(0, E1, 3, 2, 1), f.Lesson(1, C1c, 1, 0, 0); }, 0, E1, 1, E1, 0, 0, {}, 0, 0, 0},
        {"an elective refusal drops the room and teacher clashes",
         [&](auto& f) { f.Lesson(0, E1, 3, 2, 1), f.Lesson(1, C1b, 1, 2, 1); }, 0, E1, 1, E1, 0, 0,
         QStringLiteral("?Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym czasie zajęcia. Jest to "
                        "klasa: 1b"),
         1, C1b, 2},
    };
    for (const MoveCase& c : cases) {
        test::SchoolFixture f = School();
        c.setup(f);
        const ProjectData d = f.Build();
        state = PlanEditState{};
        // Must be gone after a check that finds nothing, so the cases with mark kind 0 also prove
        // that the marker is cleared.
        state.ClashMarkKind = 2; // a stale marker from an earlier check
        const MoveCheckResult r = CheckMoveConflicts(d, state, c.sr, c.sc, c.tr, c.tc);
        EXPECT_EQ(r.RoomClash, c.roomClash) << c.name;
        EXPECT_EQ(r.TeacherClash, c.teacherClash) << c.name;
        EXPECT_EQ(r.Message, c.message) << c.name;
        EXPECT_EQ(state.ClashMarkKind, c.markKind) << c.name;
        if (c.markKind != 0) {
            EXPECT_EQ(state.ClashMarkColumn, c.markColumn) << c.name;
            EXPECT_EQ(state.ClashMarkRow, c.markRow) << c.name;
        }
    }
    // The rule only returns its findings; asking or telling the user is left to its caller.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// A lesson of rotation R in week slot j takes place in every week w of the
// four-week cycle with ((w - 1) mod R) + 1 = j: the room passes compare those
// weeks of both lessons, not slot with slot.
struct WeeksCase {
    const char* name;
    // Set on the cell after the lessons are laid, in place of what the fixture chose; the same
    // holds for the other cell's rotation.
    qint32 movedRotation;
    QList<int> movedSlots; // slots of the moved cell (1a, row 0) holding a lesson in room 101
    qint32 otherRotation;
    int otherSlot;         // the slot of 1b at row 1 holding its lesson
    int otherRoom;         // its room (0 = "101")
    bool clash;
};

TEST_F(Rules, RoomPassesCompareTheWeeksEachLessonTakesPlaceIn)
{
    // Rotations three and four repeat together only after twelve weeks, so a shorter comparison
    // would miss cases. Slot 4 of four falls in weeks 4, 8 and 12, slot 3 of three in 3, 6, 9 and
    // 12: they meet in week 12 alone. Slot 2 of four falls in 2, 6 and 10 and never meets the odd
    // weeks of slot 1 of two. A slot above its cell's rotation, such as 3 in a two-week cell,
    // stands for week 3 only.
    const WeeksCase cases[] = {
        {"weekly against week 2 of a two-week cell", 1, {1}, 2, 2, 0, true},
        {"weekly against week 4 of a four-week cell", 1, {1}, 4, 4, 0, true},
        {"weekly against week 1 of a two-week cell", 1, {1}, 2, 1, 0, true},
        {"weekly against another room", 1, {1}, 2, 2, 1, false},
        {"weeks 1 and 3 against weeks 2 and 4", 2, {1}, 2, 2, 0, false},
        {"weeks 1 and 3 against week 3 of a four-week cell", 2, {1}, 4, 3, 0, true},
        {"weeks 1 and 4 against weeks 2 and 4", 3, {1}, 2, 2, 0, true},
        {"weeks 1 and 4 against week 3 of a three-week cell", 3, {1}, 3, 3, 0, false},
        {"week 1 against weeks 1 and 3", 4, {1}, 2, 1, 0, true},
        {"week 1 against weeks 2 and 4", 4, {1}, 2, 2, 0, false},
        {"weeks 1 and 2 of a four-week cell against weeks 2 and 4", 4, {1, 2}, 2, 2, 0, true},
        {"week 1 against a weekly lesson", 4, {1}, 1, 1, 0, true},
        {"week 1 of four against week 2 of three: both in week 5", 4, {1}, 3, 2, 0, true},
        {"week 1 of four against week 3 of three: both in week 9", 4, {1}, 3, 3, 0, true},
        {"week 4 of four against week 3 of three: both in week 12 alone", 4, {4}, 3, 3, 0, true},
        {"week 2 of four against week 1 of two: never", 4, {2}, 2, 1, 0, false},
        {"a cell without rotation counts as weekly", 4, {1}, 0, 1, 0, true},
        {"a lesson beyond its cell's rotation keeps its own week", 2, {1}, 2, 3, 0, true},
        {"... and meets no other week", 4, {1}, 2, 3, 0, false},
    };
    for (const WeeksCase& c : cases) {
        // Pass 1: 1a's lesson moves from row 0 down to row 1, where 1b has
        // its lesson. Pass 2: the empty 1a cell of row 1 moves up to row 0,
        // so 1a's lesson (the target) goes to 1b's hour.
        for (const bool targetPass : {false, true}) {
            test::SchoolFixture f = School();
            for (int slot : c.movedSlots)
                f.Lesson(0, C1a, 1, 0, 0, slot);
            // Jan teaches here and Anna in 1a, so the teacher checks stay silent and the room
            // alone decides.
            f.Lesson(1, C1b, 2, 1, c.otherRoom, c.otherSlot);
            ProjectData d = f.Build();
            d.Plan[0][C1a].Rotation = c.movedRotation;
            d.Plan[1][C1b].Rotation = c.otherRotation;
            state = PlanEditState{};
            // The target pass starts from the empty cell at row 1, so the lesson is the one
            // displaced from row 0 to row 1. It must get the same answer as the direct move.
            const MoveCheckResult r = targetPass ? CheckMoveConflicts(d, state, 1, C1a, 0, C1a)
                                                 : CheckMoveConflicts(d, state, 0, C1a, 1, C1a);
            const std::string name = std::string(c.name) + (targetPass ? " (target)" : " (source)");
            EXPECT_EQ(r.RoomClash, c.clash ? 1 : 0) << name;
            EXPECT_EQ(r.TeacherClash, 0) << name;
            EXPECT_EQ(state.ClashMarkKind, c.clash ? ClashMarkRoomTeacher : ClashMarkNone) << name;
            if (c.clash) {
                EXPECT_EQ(state.ClashMarkColumn, C1b) << name;
                // In both directions the lesson in the way is 1b's at row 1, marked as 2.
                EXPECT_EQ(state.ClashMarkRow, 2) << name;
            }
        }
    }
}

// 1a's two-week cell has Jan in room 102 in week 2, where 1b has them at
// the target hour: whichever week is shown, the week-2 lesson clashes.
TEST_F(Rules, MoveChecksEveryWeekWhicheverIsShown)
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, 1, 0, 0, 1).Lesson(0, C1a, 2, 1, 1, 2).Lesson(1, C1b, 2, 1, 1, 2);
    ProjectData d = f.Build();
    for (const int shown : {1, 2}) {
        // Changes only what is displayed; the result has to be the same for both weeks.
        d.ShownWeek = shown;
        const MoveCheckResult r = CheckMoveConflicts(d, state, 0, C1a, 1, C1a);
        EXPECT_EQ(r.TeacherClash, 2) << "week " << shown << ": Jan is busy in week 2";
        EXPECT_EQ(r.RoomClash, 2) << "week " << shown;
        EXPECT_EQ(state.ClashMarkColumn, C1b);
    }
    // Week 1 of 1b's cell instead: weeks 1 and 3, which Jan's lesson never meets.
    d.Plan[1][C1b].Weeks[1] = d.Plan[1][C1b].Weeks[2];
    // 1b's lesson has gone from slot 2 to slot 1 and the cell stays a two-week one. Jan now
    // teaches there in the odd weeks, while his lesson in 1a falls in the even ones.
    d.Plan[1][C1b].Weeks[2] = {};
    d.ShownWeek = 1;
    const MoveCheckResult r = CheckMoveConflicts(d, state, 0, C1a, 1, C1a);
    EXPECT_EQ(r.TeacherClash, 0);
    EXPECT_EQ(r.RoomClash, 0);
}

TEST_F(Rules, SidewaysOrStandingStillIsNotChecked)
{
    test::SchoolFixture f = School();
    // Anna in room 101 everywhere, so a check that did run would have something to find.
    f.Lesson(0, C1a, 1, 0, 0).Lesson(1, C1b, 1, 0, 0).Lesson(0, C1b, 1, 0, 0);
    const ProjectData d = f.Build();
    // Sideways, diagonal and in place: the rule works only within one column and between two
    // different rows.
    const std::tuple<int, int, int, int> calls[] = {{0, C1a, 0, C1b}, {0, C1a, 1, C1b}, {0, C1a, 0, C1a}};
    for (const auto& [sr, sc, tr, tc] : calls) {
        state.ClashMarkKind = 2;
        MoveCheckResult r;
        r.TeacherClash = 5;
        r.RoomClash = 6;
        r.Message = "as given";
        // This form writes into a given result. An unchecked move keeps the message, but resets
        // both clash numbers and the marker, so old clashes are not mistaken for new ones.
        CheckMoveConflicts(d, state, sr, sc, tr, tc, r);
        EXPECT_EQ(r.Message, "as given");
        EXPECT_EQ(r.TeacherClash, 0);
        EXPECT_EQ(r.RoomClash, 0);
        EXPECT_EQ(state.ClashMarkKind, 0);
    }
}

TEST_F(Rules, ElectiveMoveWithAMemberWithoutColumnStopsAndSaysSo)
{
    test::SchoolFixture f = School();
    // E1 and 1c both have Ewa in room 101, which gives room clash 1 and teacher clash 3 before the
    // members are looked at.
    f.Lesson(0, E1, 3, 2, 0).Lesson(1, C1c, 1, 2, 0);
    ProjectData d = f.Build();
    d.Cohorts[0][3].Curriculum[0] = MemberCode(1, 7); // E4: no class column
    MoveCheckResult r = CheckMoveConflicts(d, state, 0, E1, 1, E1);
    EXPECT_TRUE(messages.Calls().isEmpty()) << "the rule shows nothing";
    // The missing column is reported by this flag with an empty message, so a caller reading the
    // message alone would take the move for a plain room and teacher clash.
    EXPECT_TRUE(r.Unprepared);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_EQ(r.RoomClash, 1) << "the clashes found before stay";
    EXPECT_EQ(r.TeacherClash, 3);
    const MoveOutcome outcome = ClassifyMoveOutcome(r);
    EXPECT_EQ(outcome.Verdict, MoveVerdict::RefuseUnprepared);
    EXPECT_EQ(outcome.Text, Unprepared);

    // A result used again for a check that ends normally loses the mark.
    d.Cohorts[0][3].Curriculum[0] = MemberCode(1, 1);
    CheckMoveConflicts(d, state, 0, E1, 1, E1, r);
    EXPECT_FALSE(r.Unprepared);
}

// In direct mode the source row and column carry the wanted teacher and room as negative stored
// numbers: -3, -1 asks for Ewa in room 101, and 0 leaves one of them out. The target is still a
// row and column counted from zero.
TEST_F(Rules, DirectModeAsksForANewLessonInTheTargetCell)
{
    // The wizard marks the target cell as holding a lesson while it asks.
    const auto wizardCell = [](ProjectData& d, int row, int column) { d.Plan[row][column].Weeks[1].Subject = 1; };

    test::SchoolFixture f = School();
    // 1b has Jan in room 102 in slot 1, and 1c has Anna in room 101 in slot 2 of two, that is in
    // the even weeks.
    f.Lesson(3, C1b, 2, 1, 1).Lesson(3, C1c, 2, 0, 0, 2);
    ProjectData d = f.Build();
    wizardCell(d, 3, C1a);

    // Jan (teacher 2) in room 102 (room 2): both are busy in 1b.
    MoveCheckResult r = CheckMoveConflicts(d, state, -2, -2, 3, C1a);
    EXPECT_EQ(r.TeacherClash, 2);
    EXPECT_EQ(r.RoomClash, 2);
    EXPECT_EQ(state.ClashMarkColumn, C1b);
    EXPECT_EQ(state.ClashMarkRow, 4);

    // Room 101 is used by 1c in week 2 only: a weekly lesson meets it, a
    // lesson in week 1 of four does not.
    r = CheckMoveConflicts(d, state, -3, -1, 3, C1a);
    EXPECT_EQ(r.RoomClash, 1);
    EXPECT_EQ(r.TeacherClash, 0);
    // The new lesson now falls in weeks 1, 5 and 9, none of them even, so room 101 is free for it.
    d.Plan[3][C1a].Rotation = 4;
    r = CheckMoveConflicts(d, state, -3, -1, 3, C1a);
    EXPECT_EQ(r.RoomClash, 0);
    EXPECT_EQ(r.TeacherClash, 0);
    // Back to a weekly lesson, which the following teacher checks rely on.
    d.Plan[3][C1a].Rotation = 0;
    // Anna teaches 1c in week 2: a teacher clashes in every week.
    r = CheckMoveConflicts(d, state, -1, -1, 3, C1a);
    EXPECT_EQ(r.TeacherClash, 1);

    // No room given (column 0), a teacher given: direct mode all the same.
    r = CheckMoveConflicts(d, state, -2, 0, 3, C1a);
    EXPECT_EQ(r.TeacherClash, 2);
    EXPECT_EQ(r.RoomClash, 0);

    // A room and teacher still set in the target cell's shown slot (its
    // subject deleted) take part in passes 2 and 4: Jan and room 102 are busy in 1b.
    d.Plan[3][C1a].Weeks[1].Subject = 0;
    // Stored numbers again: room 102 and Jan, the pair 1b has at this hour.
    d.Plan[3][C1a].Weeks[1].Room = 2;
    d.Plan[3][C1a].Weeks[1].Teacher = 2;
    r = CheckMoveConflicts(d, state, -3, -3, 3, C1a);
    EXPECT_EQ(r.TeacherClash, 2);
    EXPECT_EQ(r.RoomClash, 0) << "rooms count only in weeks the target cell holds a lesson";
    EXPECT_EQ(state.ClashMarkColumn, C1b);
    // With a subject in the slot again, the leftover room counts as well and is reported next.
    wizardCell(d, 3, C1a);
    r = CheckMoveConflicts(d, state, -3, -3, 3, C1a);
    EXPECT_EQ(r.RoomClash, 2);
    // Removes the leftover teacher and room and then marks the cell anew, so the checks below see
    // only the teacher and room they ask for.
    d.Plan[3][C1a].Weeks[1] = {};
    wizardCell(d, 3, C1a);

    // A teacher or room that names nothing is none.
    d.Plan[3][C1b].Weeks[1].Teacher = 40;
    // 1b's stored teacher is 40 as well, but the school has three teachers. Equal numbers must not
    // make a clash when they name nobody.
    r = CheckMoveConflicts(d, state, -40, -1, 3, C1a);
    EXPECT_EQ(r.TeacherClash, 0);

    // The class taken by an elective group: a message, so the lesson does not fit.
    f.data() = d;
    f.Lesson(3, E1, 3, 2, 2);
    // Ewa and the lab are in use by E1 at this hour, but 1a is a member of E1, so the elective
    // message is the answer.
    r = CheckMoveConflicts(f.data(), state, -3, -3, 3, C1a);
    EXPECT_EQ(r.Message, "E1 kl.1 profil:Informatyka");
    EXPECT_EQ(ClassifyMoveOutcome(r).Verdict, MoveVerdict::RefuseElective);
}

TEST_F(Rules, DamagedReferencesAreNeverFollowed)
{
    test::SchoolFixture f = School();
    f.Lesson(0, C1a, 1, 0, 0).Lesson(1, C1a, 1, 1, 1).Lesson(0, E1, 3, 2, 2).Lesson(1, E2, 3).Lesson(2, E3, 1);
    ProjectData d = f.Build();
    // Row 1 now ends after 1b, so E2's lesson there is gone although its column still exists.
    d.Plan[1].resize(2);                                  // a row shorter than the columns
    d.Cohorts[0][3].Curriculum[1] = MemberCode(30, 1);    // a member in no cohort
    d.Cohorts[0][3].Curriculum[2] = -7;
    d.Cohorts[0][3].CurriculumCount = 300;                // more members than the record holds
    d.Cohorts[0][4].Profiles[0] = 500;                    // a subject that is not there
    d.Cohorts[0][5].CurriculumCount = -1;
    d.Plan[0][C1b].Weeks[1] = {{}, 1000, 9999, 1000, 0};  // room, subject, teacher beyond their lists
    d.ShownWeek = 9;
    d.PlanColumns.append({5, 5, 0, 1});                   // a column naming no class

    // The loops start at -1 and go past both ends. Row 42 is the last for the rules that count
    // from one and already outside for those that count from zero, and 43 is outside for both.
    const int rows = int(d.Plan.size()) + 1;
    const int columns = int(d.PlanColumns.size()) + 1;
    for (int r = -1; r <= rows; ++r) {
        for (int c = -1; c <= columns; ++c) {
            // No result is compared in the loop; the calls have to come back for each position,
            // whether it exists or not.
            CollectCellErrors(d, r, c);
            CheckElectiveClash(d, c, r, false);
            // Declared anew for each call, since a message left from the one before would end the
            // check before it read anything.
            QString m;
            CheckElectiveMembersBusy(d, c, r, m);
            IsTeacherWorkingAt(d, c, r);
            CheckMoveConflicts(d, state, 0, c, r, c);
            CheckMoveConflicts(d, state, r, c, 1, c);
            CheckMoveConflicts(d, state, -1, -1, r, c);
        }
    }
    EXPECT_TRUE(CheckElectiveClash(d, E2, 1, false).Clear);
    QString m;
    EXPECT_FALSE(CheckElectiveMembersBusy(d, E2, 2, m).Busy);
    // E2's subject 500 is not in the list and counts as undefined, which gives the same warning as
    // no subject at all.
    EXPECT_EQ(m, QStringLiteral("Uwaga profil fakultetu nie został zdefiniowany."));
}

// ---------------------------------------------------------------------------
// ClassifyMoveOutcome

TEST(MoveOutcome, OneVerdictForEveryCaller)
{
    struct Case {
        const char* name;
        QString message;
        qint32 room, teacher;
        MoveVerdict verdict;
        QString text;
        // Stays empty for Allow and Ask, so a move that would only raise the question gives no
        // preview text.
        QString preview;
    };
    const QString ask = QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?");
    const QString drop = QStringLiteral("Nie można przenieść w to miejsce przedmiotu, ponieważ dla tej klasy o tej "
                                        "godzinie jest prowadzony fakultet o nazwie: ");
    const QString preview = QStringLiteral("Nie można przenieść, ponieważ o tej godzinie jest prowadzony fakultet: ");
    // The message is judged first, and the clash numbers count only when it is empty. A leading
    // "!" or "?" is cut off and the rest used as it stands; other messages are a group's name and
    // get a sentence in front, one for the drop and another for the preview. The clash numbers 3
    // and 2 do not change the outcome of "!x".
    const Case cases[] = {
        {"nothing in the way", {}, 0, 0, MoveVerdict::Allow, {}, {}},
        {"a room clash", {}, 3, 0, MoveVerdict::Ask, ask, {}},
        {"a teacher clash", {}, 0, 2, MoveVerdict::Ask, ask, {}},
        {"both", {}, 3, 2, MoveVerdict::Ask, ask, {}},
        {"an elective clash", "!Nie można wstawić", 0, 0, MoveVerdict::RefuseWithText, "Nie można wstawić",
         "Nie można wstawić"},
        {"a busy member", "?Nie można przenieść", 0, 0, MoveVerdict::RefuseWithText, "Nie można przenieść",
         "Nie można przenieść"},
        {"a message wins over clashes", "!x", 3, 2, MoveVerdict::RefuseWithText, "x", "x"},
        {"the class taken by an elective group", "E1 kl.1 profil:Informatyka", 0, 0, MoveVerdict::RefuseElective,
         drop + "E1 kl.1 profil:Informatyka", preview + "E1 kl.1 profil:Informatyka"},
    };
    for (const Case& c : cases) {
        // The result takes teacher before room, the reverse of the order in the table.
        const MoveOutcome o = ClassifyMoveOutcome({c.teacher, c.room, c.message});
        EXPECT_EQ(o.Verdict, c.verdict) << c.name;
        EXPECT_EQ(o.Text, c.text) << c.name;
        EXPECT_EQ(o.PreviewText, c.preview) << c.name;
    }
}

} // namespace
} // namespace quib
