/*
 * Tests the timetable wizard from its parts up to the whole run: stored settings, the order in
 * which teachers and rooms are tried, the search for one cell, the sweeps over a plan, and the
 * question, progress and cancel around them. The cases build a small school with SchoolFixture,
 * run a wizard function on the resulting ProjectData and compare the plan, often as strings of
 * subject letters. Fixture calls take zero-based indices while the plan stores numbers from 1, so
 * expected numbers are one higher. Generated schools are checked against rules instead of fixed
 * plans.
 */
#include "timetable/Wizard.h"

#include "school/SchoolData.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanModel.h"
#include "timetable/PlanRules.h"

#include <gtest/gtest.h>

#include <random>

namespace quib {
namespace {

using test::MemorySettings;
using test::NoIndex;
using test::PlanRowOf;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

// ---------------------------------------------------------------------------
// Settings

const char* const SettingNames[] = {"KreatorO1", "KreatorO2", "KreatorO3", "KreatorO4", "KreatorO5",
                                    "KreatorO6", "KreatorO7", "KreatorO8", "KreatorO9", "Kreator10",
                                    "Kreator11", "Kreator12", "Kreator13", "Kreator14", "Kreator15"};

// With an empty store each option falls back to its default, and the last check shows that reading
// writes nothing back.
TEST(WizardSettings, MissingValuesGiveTheDefaults)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    const WizardOptions o = ReadWizardOptions();
    EXPECT_EQ(o.LatestStart, 6);
    EXPECT_EQ(o.MaxPerDay, 9);
    EXPECT_EQ(o.MaxGaps, 0);
    EXPECT_FALSE(o.AllowOutsideHours);
    EXPECT_FALSE(o.AllowSmallRooms);
    EXPECT_TRUE(o.QualifiedOnly);
    EXPECT_TRUE(o.SuitableRoomsOnly);
    EXPECT_TRUE(o.ClearFirst);
    EXPECT_EQ(o.Days, (std::array<bool, 7>{true, true, true, true, true, false, false}));
    EXPECT_EQ(settings.WriteCount(), 0);
}

TEST(WizardSettings, SavedStringsOfTheDefaultsAndTheirOpposites)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);

    SaveWizardOptions(WizardOptions{});
    // A checkbox stores 1 for its default state, whichever that is. Outside hours, small rooms,
    // Saturday and Sunday are off by default and so are stored the other way round: for these four
    // a saved 1 means false, for the other checkboxes true.
    const char* defaults[] = {"1", "1", "1", "1", "1", "6", "9", "0", "1", "1", "1", "1", "1", "1", "1"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(settings.Value(QLatin1String(SettingNames[i])), QLatin1String(defaults[i])) << SettingNames[i];
    EXPECT_EQ(ReadWizardOptions(), WizardOptions{});

    // The numbers sit at the ends of their ranges and each switch is turned over, so all 15
    // strings differ from those saved before.
    WizardOptions flipped;
    flipped.LatestStart = 0;
    flipped.MaxPerDay = 30;
    flipped.MaxGaps = 50;
    flipped.AllowOutsideHours = true;
    flipped.AllowSmallRooms = true;
    flipped.QualifiedOnly = false;
    flipped.SuitableRoomsOnly = false;
    flipped.ClearFirst = false;
    flipped.Days = {false, false, false, false, false, true, true};
    SaveWizardOptions(flipped);
    const char* opposite[] = {"0", "0", "0", "0", "0", "0", "30", "50", "0", "0", "0", "0", "0", "0", "0"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(settings.Value(QLatin1String(SettingNames[i])), QLatin1String(opposite[i])) << SettingNames[i];
    EXPECT_EQ(ReadWizardOptions(), flipped);
    EXPECT_EQ(settings.Values().size(), 15);
}

TEST(WizardSettings, BadValuesTakeTheDefaultOrTheNearestInRange)
{
    struct Case {
        const char* name;
        const char* value;
        std::function<bool(const WizardOptions&)> holds;
    };
    // Two kinds of bad number end differently. Text that is not plain digits, or is too large to
    // convert, gives the default: 99999999999 becomes 9. A readable number out of range goes to
    // the nearest limit: 31 becomes 30 and 0 becomes 1. Leading zeros are accepted, a leading
    // space is not.
    const Case cases[] = {
        {"KreatorO6", "abc", [](const WizardOptions& o) { return o.LatestStart == 6; }},
        {"KreatorO6", "-1", [](const WizardOptions& o) { return o.LatestStart == 6; }},
        {"KreatorO6", " 3", [](const WizardOptions& o) { return o.LatestStart == 6; }},
        {"KreatorO6", "007", [](const WizardOptions& o) { return o.LatestStart == 7; }},
        {"KreatorO6", "99", [](const WizardOptions& o) { return o.LatestStart == 29; }},
        {"KreatorO7", "0", [](const WizardOptions& o) { return o.MaxPerDay == 1; }},
        {"KreatorO7", "31", [](const WizardOptions& o) { return o.MaxPerDay == 30; }},
        {"KreatorO7", "99999999999", [](const WizardOptions& o) { return o.MaxPerDay == 9; }},
        {"KreatorO8", "51", [](const WizardOptions& o) { return o.MaxGaps == 50; }},
        {"KreatorO8", "2,5", [](const WizardOptions& o) { return o.MaxGaps == 0; }},
        // Stored "1" when checked: anything but "0" reads as checked.
        {"KreatorO3", "x", [](const WizardOptions& o) { return o.QualifiedOnly; }},
        {"KreatorO3", "0", [](const WizardOptions& o) { return !o.QualifiedOnly; }},
        {"Kreator11", "2", [](const WizardOptions& o) { return o.Days[2]; }},
        {"Kreator11", "0", [](const WizardOptions& o) { return !o.Days[2]; }},
        // Stored "0" when checked: only "0" reads as checked.
        {"KreatorO1", "x", [](const WizardOptions& o) { return !o.AllowOutsideHours; }},
        {"KreatorO1", "0", [](const WizardOptions& o) { return o.AllowOutsideHours; }},
        {"KreatorO2", "00", [](const WizardOptions& o) { return !o.AllowSmallRooms; }},
        {"Kreator15", "0", [](const WizardOptions& o) { return o.Days[6]; }},
        {"Kreator14", "1", [](const WizardOptions& o) { return !o.Days[5]; }},
    };
    for (const Case& c : cases) {
        MemorySettings settings{{QLatin1String(c.name), QLatin1String(c.value)}};
        ScopedSettingsStore install(settings);
        EXPECT_TRUE(c.holds(ReadWizardOptions())) << c.name << " = \"" << c.value << "\"";
    }
}

// ---------------------------------------------------------------------------
// Candidate orders

TEST(WizardCandidates, TeachersQualifiedFirstThenWithoutQualificationsBySwapping)
{
    // 1 Anna (Fizyka no), 2 Jan (Fizyka), 3 Ewa (no qualification), 4 Ola
    // (Fizyka), 5 Piotr (no qualification). Subject 2 is Fizyka.
    ProjectData d = SchoolFixture()
                        .FormPeriod()
                        .Subject("Matematyka")
                        .Subject("Fizyka")
                        .Teacher("Anna", "A", {1})
                        .Teacher("Jan", "B", {2})
                        .Teacher("Ewa", "C")
                        .Teacher("Ola", "D", {1, 2})
                        .Teacher("Piotr", "E")
                        .Build();
    // The fixture gives teachers the form period unasked, as the result for subject 0 shows with
    // Anna. A count of 0 takes it away again, which leaves Ewa and Piotr without any
    // qualification.
    d.Teachers[2].QualificationCount = 0;
    d.Teachers[4].QualificationCount = 0;

    // The order follows from swaps on 1 2 3 4 5. Jan and Ola go to the front: 2 1 3 4 5, then 2 4
    // 3 1 5. Ewa already stands third, and Piotr changes places with Anna: 2 4 3 5 1. That is why
    // Anna, first in the school's list, comes last. Asking for qualified teachers cuts the list
    // after the first group.
    EXPECT_EQ(OrderCandidateTeachers(d, 2, false), (QList<qint32>{2, 4, 3, 5, 1}));
    EXPECT_EQ(OrderCandidateTeachers(d, 2, true), (QList<qint32>{2, 4}));
    EXPECT_EQ(OrderCandidateTeachers(d, 0, true), (QList<qint32>{1, 2, 4})) << "the form period is everyone's";
    // A project without teachers or subjects gives an empty list, even for a subject number it
    // does not have.
    EXPECT_TRUE(OrderCandidateTeachers(ProjectData{}, 0, false).isEmpty());
}

TEST(WizardCandidates, RoomsPreparedFirstThenGeneralBySwapping)
{
    // 1 prepared for Matematyka, 2 general, 3 prepared for Fizyka, 4 for
    // Matematyka, 5 general (not available: it still counts here).
    const ProjectData d = SchoolFixture()
                              .FormPeriod()
                              .Subject("Matematyka")
                              .Subject("Fizyka")
                              .Room("1", 30, true, 1)
                              .Room("2")
                              .Room("3", 30, true, 2)
                              .Room("4", 30, true, 1)
                              .Room("5", 30, false)
                              .Build();
    // For Fizyka, room 3 is swapped to the front, giving 3 2 1 4 5; of the general rooms 2 is in
    // place and 5 changes with 1, giving 3 2 5 4 1. Asking for suitable rooms drops the tail, the
    // rooms prepared for another subject.
    EXPECT_EQ(OrderCandidateRooms(d, 2, false), (QList<qint32>{3, 2, 5, 4, 1}));
    EXPECT_EQ(OrderCandidateRooms(d, 2, true), (QList<qint32>{3, 2, 5}));
    EXPECT_EQ(OrderCandidateRooms(d, 1, true), (QList<qint32>{1, 4, 2, 5}));
}

// ---------------------------------------------------------------------------
// The lesson search

// Form period (W), Matematyka (M), Polski (P), Fizyka (F); teacher 0 Anna
// (M, P), teacher 1 Jan (M); rooms 0 "101" and 1 "102", general, of 30;
// class 1a of 25 (column 0) with M 2, P 1; class 1b (column 1), no
// curriculum; 4 lesson hours.
SchoolFixture Small()
{
    // Each test gets its own fixture by value and may change it freely before building. Seven days
    // of four hours make 28 plan rows.
    SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Polski")
        .Subject("Fizyka")
        .Teacher("Anna", "Nowak", {1, 2})
        .Teacher("Jan", "Kowalski", {1})
        .Room("101")
        .Room("102")
        .Cohort()
        .Class("a", 25)
        .Curriculum(1, 2)
        .Curriculum(2, 1)
        .Class("b", 25)
        .StandardHours(4)
        .ShapePlan();
    return f;
}

struct PickExpect {
    bool found;
    qint32 subject, room, teacher; // stored numbers
};

void ExpectPick(const LessonPick& p, const PickExpect& e)
{
    EXPECT_EQ(p.Found, e.found);
    EXPECT_EQ(p.Subject, e.subject);
    EXPECT_EQ(p.Room, e.room);
    EXPECT_EQ(p.Teacher, e.teacher);
}

TEST(WizardPick, FirstFreeTeacherAndFirstFreeRoomOfTheFirstSubjectStillShort)
{
    struct Case {
        const char* name;
        std::function<void(SchoolFixture&)> setup;
        PickExpect expected;
    };
    const int row = PlanRowOf(1, 2, 4);
    // Setups use indices and expectations stored numbers: a lesson with teacher 0 in room 1
    // occupies Anna and room 102, and the expected 2, 1, 2 reads Matematyka, room 101, Jan.
    // Lessons of 1a itself count against its curriculum in whichever week they stand, so one in
    // week 1 and one in week 2 use up Matematyka's two hours.
    const Case cases[] = {
        {"nothing in the way", [](SchoolFixture&) {}, {true, 2, 1, 1}},
        {"Anna busy in another class: Jan", [&](SchoolFixture& f) { f.Lesson(row, 1, 2, 0, 1); }, {true, 2, 1, 2}},
        {"Anna busy in week 3 of another class", [&](SchoolFixture& f) { f.Lesson(row, 1, 2, 0, 1, 3); },
         {true, 2, 1, 2}},
        {"room 101 taken: 102", [&](SchoolFixture& f) { f.Lesson(row, 1, 2, 1, 0); }, {true, 2, 2, 1}},
        {"room 101 taken in week 2 only: the new weekly lesson meets it", [&](SchoolFixture& f) {
             f.Lesson(row, 1, 2, 1, 0, 2);
         }, {true, 2, 2, 1}},
        {"both teachers busy: M cannot, P neither (Anna)",
         [&](SchoolFixture& f) { f.Lesson(row, 1, 2, 0, 1).Cohort().Class("c").Lesson(row, 2, 1, 1, NoIndex); },
         {false, 0, 0, 0}},
        {"M placed twice: P next",
         [](SchoolFixture& f) { f.Lesson(0, 0, 1, 0, 0).Lesson(5, 0, 1, 0, 0, 2); }, {true, 3, 1, 1}},
        {"everything placed", [](SchoolFixture& f) { f.Lesson(0, 0, 1).Lesson(2, 0, 1).Lesson(3, 0, 2); },
         {false, 0, 0, 0}},
        {"no teacher for M: P", [](SchoolFixture& f) {
             // Index 0 holds the form period, so index 1 is the first real subject. Overwriting it
             // takes Matematyka from both teachers while Polski stays possible.
             for (Tnauczyciel& t : f.data().Teachers)
                 t.Qualifications[1] = 2;
         }, {true, 3, 1, 1}},
        {"no room at all", [](SchoolFixture& f) { f.data().Rooms.clear(); }, {false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFixture f = Small();
        c.setup(f);
        ProjectData d = f.Build();
        const ProjectData before = d;
        ExpectPick(PickLessonForCell(d, -1, LessonPickOptions{}, 0, row), c.expected);
        // The search only proposes a lesson. Whatever it writes into the cell while trying must be
        // undone, also when it finds nothing.
        EXPECT_EQ(d.Plan, before.Plan) << "the search leaves the cell as it was";
    }
}

TEST(WizardPick, RoomCriteria)
{
    // Rooms: 1 prepared for Polski, 2 general but not available, 3 general
    // of 10; the class has 25 students and needs M.
    struct Case {
        bool suitableOnly, allowSmall;
        PickExpect expected;
    };
    // No room is prepared for Matematyka, so the swaps give 2 3 1. Room 2 is unavailable in all
    // cases. Room 3 holds 10 of the 25 students and serves only when small rooms are allowed. Room
    // 1, prepared for Polski, is reached only when both the suitability rule and room 3 are out of
    // the way, hence the third case.
    const Case cases[] = {
        {true, false, {false, 0, 0, 0}},
        {true, true, {true, 2, 3, 1}},
        {false, false, {true, 2, 1, 1}},
        {false, true, {true, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suitable only " << c.suitableOnly << ", small allowed " << c.allowSmall);
        SchoolFixture f = Small();
        f.data().Rooms.clear();
        f.Room("pol", 30, true, 2).Room("sg", 40, false).Room("mała", 10);
        ProjectData d = f.Build();
        LessonPickOptions o;
        o.SuitableRoomsOnly = c.suitableOnly;
        o.AllowSmallRooms = c.allowSmall;
        ExpectPick(PickLessonForCell(d, 1, o, 0, 0), c.expected);
    }
}

TEST(WizardPick, TeacherCriteria)
{
    // Anna works Monday from 09:00 only, Jan teaches nothing but the form
    // period; at Monday lesson 1 Anna does not work.
    SchoolFixture f = Small();
    // The teacher's day indices are shifted by one against the plan's days: Monday is 2 here, but
    // day 1 for PlanRowOf.
    f.data().Teachers[0].StartTime[2] = test::TimeText("09:00");
    f.data().Teachers[1].QualificationCount = 1;
    ProjectData d = f.Build();
    struct Case {
        bool qualifiedOnly, allowOutside;
        PickExpect expected;
    };
    // Anna is the one qualified teacher, so with both rules on nothing is found. Allowing outside
    // hours gives Anna. Dropping the qualification rule instead keeps Anna first in the order but
    // moves on to Jan, who works at that hour.
    const Case cases[] = {
        {true, false, {false, 0, 0, 0}},
        {true, true, {true, 2, 1, 1}},
        {false, false, {true, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        LessonPickOptions o;
        o.QualifiedOnly = c.qualifiedOnly;
        o.AllowOutsideHours = c.allowOutside;
        SCOPED_TRACE(testing::Message() << "qualified only " << c.qualifiedOnly << ", outside " << c.allowOutside);
        ExpectPick(PickLessonForCell(d, -1, o, 0, 0), c.expected);
    }
}

TEST(WizardPick, FormPeriodOnlyWithTheClassTutor)
{
    SchoolFixture f = Small();
    f.data().Cohorts[0][0].Curriculum = {0, 1};
    f.data().Cohorts[0][0].Hours = {1, 1};
    f.data().Cohorts[0][0].CurriculumCount = 2;

    ProjectData without = f.Build();
    // The form period comes first in the curriculum, but without a tutor no teacher fits it and
    // the search goes on to Matematyka. Asked for by number, as in the next line, it has no other
    // subject to fall back on.
    ExpectPick(PickLessonForCell(without, -1, LessonPickOptions{}, 0, 0), {true, 2, 1, 1});
    ExpectPick(PickLessonForCell(without, 0, LessonPickOptions{}, 0, 0), {false, 0, 0, 0});

    f.data().Cohorts[0][0].FormTutor = 2; // Jan, second in the list
    ProjectData with = f.Build();
    // Anna is tried first and refused as not the tutor. That moves the search on in the teachers
    // alone, so Jan still gets the first room.
    ExpectPick(PickLessonForCell(with, -1, LessonPickOptions{}, 0, 0), {true, 1, 1, 2});
}

TEST(WizardPick, ClassTakenByAnElectiveGetsNothing)
{
    SchoolFixture f = Small();
    f.Elective("inf", 3, {{1, 1, 10}}).Lesson(0, 2, 3, NoIndex, NoIndex, 1, true);
    ProjectData d = f.Build();
    // Teachers and rooms are free in row 0, since the elective lesson names none. The class itself
    // is what is taken: 1a is a member of the group, so the cell is refused outright, and one row
    // later the same question succeeds.
    ExpectPick(PickLessonForCell(d, -1, LessonPickOptions{}, 0, 0), {false, 0, 0, 0});
    ExpectPick(PickLessonForCell(d, -1, LessonPickOptions{}, 0, 1), {true, 2, 1, 1});
    // The elective group itself is offered its own subject, while no member
    // class has a lesson then.
    d.Teachers[0].Qualifications[3] = 3;
    d.Teachers[0].QualificationCount = 4;
    ExpectPick(PickLessonForCell(d, -1, LessonPickOptions{}, 2, 1), {true, 4, 1, 1});
    // The rule works in both directions: a lesson of member class 1a in row 2 keeps the group from
    // getting one there, although teacher and room suited it a row earlier.
    d.Plan[2][0].Weeks[1] = {{}, 1, 2, 1, 0};
    ExpectPick(PickLessonForCell(d, -1, LessonPickOptions{}, 2, 2), {false, 0, 0, 0});
}

// ---------------------------------------------------------------------------
// The sweep: golden plans on small fixtures

WizardOptions NoClearing()
{
    // Clearing is on by default and would ask a question and drop the lessons a test has put in
    // place.
    WizardOptions o;
    o.ClearFirst = false;
    return o;
}

// Week slot 1 of one day of a column: the first letter of each subject, "."
// for an empty hour.
QString DayText(const ProjectData& d, int column, int day)
{
    // Days and hours count from 1 here. A lesson held only in week 2, 3 or 4 shows as a dot, and
    // the form period as G.
    QString text;
    for (int h = 1; h <= d.HoursPerDay; ++h) {
        const Tlekcja& slot = d.Plan[PlanRowOf(day, h, d.HoursPerDay)][column].Weeks[1];
        text += slot.HasLesson() ? d.Subjects[slot.Subject - 1].ShortName.str().at(0) : QLatin1Char('.');
    }
    return text;
}

QStringList WeekText(const ProjectData& d, int column, int days = 5)
{
    QStringList out;
    for (int day = 1; day <= days; ++day)
        out << DayText(d, column, day);
    return out;
}

TEST(WizardSweep, ColumnsOneAfterAnotherDaysInOrderTwoLessonsOnAnEmptyDay)
{
    // Only Jan teaches M, both classes need it twice, two hours a day.
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Teacher("Jan", "Kowalski", {1}).Room("101").Room("102");
    f.Cohort().Class("a").Curriculum(1, 2).Class("b").Curriculum(1, 2).StandardHours(2).ShapePlan();
    ProjectData d = f.Build();

    // In the first sweep 1a takes both Monday hours and has its curriculum done. Jan is then busy
    // on Monday, so 1b gets nothing there and both lessons on Tuesday. The second sweep places
    // nothing and ends the run, but is counted too.
    const WizardResult r = RunTimetableWizard(d, NoClearing(), {});
    EXPECT_EQ(r.Outcome, WizardOutcome::Finished);
    EXPECT_EQ(r.Placed, 4);
    EXPECT_EQ(r.Sweeps, 2);
    EXPECT_EQ(WeekText(d, 0), (QStringList{"MM", "..", "..", "..", ".."}));
    EXPECT_EQ(WeekText(d, 1), (QStringList{"..", "MM", "..", "..", ".."}));
    const Tkomorka& cell = d.Plan[PlanRowOf(2, 2, 2)][1];
    EXPECT_EQ(cell.Rotation, 1);
    EXPECT_EQ(cell.Weeks[1].Teacher, 1);
    EXPECT_EQ(cell.Weeks[1].Room, 1);
}

TEST(WizardSweep, OneSubjectAfterAnotherEveryDayGrowingAtItsEnd)
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Subject("Polski").Teacher("Anna", "Nowak", {1, 2}).Room("101");
    f.Cohort().Class("a").Curriculum(1, 4).Curriculum(2, 6).StandardHours(4).ShapePlan();
    ProjectData d = f.Build();
    const WizardResult r = RunTimetableWizard(d, NoClearing(), {});
    EXPECT_EQ(r.Placed, 10);
    // One sweep gives an empty day two lessons. Matematyka's 4 hours are used up by Tuesday, and
    // the 6 of Polski fill Wednesday to Friday exactly.
    EXPECT_EQ(WeekText(d, 0, 7), (QStringList{"MM..", "MM..", "PP..", "PP..", "PP..", "....", "...."}));
}

TEST(WizardSweep, LatestFirstLesson)
{
    // Jan works on Monday from 08:50: lesson 1 (08:00-08:45) is not his.
    struct Case {
        int latest;
        const char* monday;
        int sweeps;
    };
    // The value counts the hours that may stay free before the first lesson, so 1 allows a start
    // at hour 2. Hour 3 is beyond that limit, and a lesson placed in the same sweep does not yet
    // count as the day's start; the next sweep finds it and goes on. The last sweep, which places
    // nothing, is part of each number.
    const Case cases[] = {
        {0, "....", 1}, // the first lesson only at hour 1, which cannot take it
        {1, ".MM.", 3}, // hour 2 in one sweep, the next hour in the next
        {6, ".MM.", 2}, // hours 2 and 3 in one sweep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        SchoolFixture f;
        f.FormPeriod().Subject("Matematyka").Teacher("Jan", "Kowalski", {1}).DayHours(1, "08:50", "16:00");
        f.Room("101").Cohort().Class("a").Curriculum(1, 2).StandardHours(4).ShapePlan();
        ProjectData d = f.Build();
        WizardOptions o = NoClearing();
        o.LatestStart = c.latest;
        o.Days = {true, false, false, false, false, false, false};
        const WizardResult r = RunTimetableWizard(d, o, {});
        EXPECT_EQ(DayText(d, 0, 1), QLatin1String(c.monday));
        EXPECT_EQ(r.Sweeps, c.sweeps);
    }
}

TEST(WizardSweep, MaximumLessonsADayCountsTheLessonsAlreadyThere)
{
    struct Case {
        int maxPerDay;
        bool polishFirst; // a Polski lesson already at Monday hour 1
        QStringList week;
    };
    // The first sweep puts at most two lessons on an empty day and later ones add one, so a
    // maximum of 3 is reached in the second sweep: 4 + 2 = 6 lessons of Matematyka. Polski is not
    // in the curriculum and still counts: with a maximum of 2, Monday has room for one more, and 5
    // of the 6 hours are placed.
    const Case cases[] = {
        {1, false, {"M...", "M...", "....", "....", "...."}},
        {2, false, {"MM..", "MM..", "....", "....", "...."}},
        {3, false, {"MMM.", "MMM.", "....", "....", "...."}},
        {2, true, {"PM..", "MM..", "MM..", "....", "...."}},
        {1, true, {"P...", "M...", "M...", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxPerDay << (c.polishFirst ? " with Polski" : ""));
        SchoolFixture f;
        f.FormPeriod().Subject("Matematyka").Subject("Polski").Teacher("Anna", "Nowak", {1, 2}).Room("101");
        f.Cohort().Class("a").Curriculum(1, 6).StandardHours(4).ShapePlan();
        if (c.polishFirst)
            f.Lesson(0, 0, 2, 0, 0);
        ProjectData d = f.Build();
        WizardOptions o = NoClearing();
        o.MaxPerDay = c.maxPerDay;
        o.Days = {true, true, true, false, false, false, false};
        if (!c.polishFirst)
            o.Days[2] = false;
        RunTimetableWizard(d, o, {});
        EXPECT_EQ(WeekText(d, 0), c.week);
    }
}

TEST(WizardSweep, FreeHoursAfterTheDaysLastLesson)
{
    // Anna, the only teacher of M, teaches 1b at Monday lesson 2.
    struct Case {
        int gaps;
        const char* monday;
    };
    // Free hours are counted from the first one after a lesson, and the count runs on through
    // later lessons. With 0 the search gives up after hour 2. With 1 it reaches hour 3, but hour 4
    // is the third counted and stays empty, in later sweeps as well. With 2 hour 4 is allowed and
    // the three lessons are placed.
    const Case cases[] = {{0, "M...."}, {1, "M.M.."}, {2, "M.MM."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gaps);
        SchoolFixture f;
        f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101").Room("102");
        f.Cohort().Class("a").Curriculum(1, 3).Class("b").StandardHours(5).Lesson(1, 1, 1, 0, 1);
        ProjectData d = f.Build();
        WizardOptions o = NoClearing();
        o.MaxGaps = c.gaps;
        o.Days = {true, false, false, false, false, false, false};
        RunTimetableWizard(d, o, {});
        EXPECT_EQ(DayText(d, 0, 1), QLatin1String(c.monday));
        EXPECT_EQ(DayText(d, 1, 1), QStringLiteral(".M..."));
    }
}

TEST(WizardSweep, FormPeriodWithAndWithoutATutor)
{
    for (const bool tutor : {true, false}) {
        SCOPED_TRACE(tutor ? "with a tutor" : "without a tutor");
        SchoolFixture f;
        f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Teacher("Jan", "Kowalski", {1});
        f.Room("101").Cohort().Class("a").Curriculum(0, 1).Curriculum(1, 1).StandardHours(3).ShapePlan();
        if (tutor)
            f.Tutor(1);
        ProjectData d = f.Build();
        WizardOptions o = NoClearing();
        o.Days = {true, false, false, false, false, false, false};
        // With Jan as tutor, hour 1 takes the form period and hour 2 Matematyka with Anna. Without
        // one the form period is passed over at each hour, so Matematyka moves up to hour 1 and
        // the rest of the day stays empty.
        RunTimetableWizard(d, o, {});
        if (tutor) {
            EXPECT_EQ(DayText(d, 0, 1), QStringLiteral("GM."));
            EXPECT_EQ(d.Plan[0][0].Weeks[1].Teacher, 2) << "the tutor, though Anna comes first";
            EXPECT_EQ(d.Plan[1][0].Weeks[1].Teacher, 1);
        } else {
            EXPECT_EQ(DayText(d, 0, 1), QStringLiteral("M.."));
        }
    }
}

TEST(WizardSweep, TeacherSwapOrderWhenQualificationsAreNotRequired)
{
    // Nobody teaches Fizyka. Order for it: Ewa (no qualification, swapped to
    // the front), then Jan, Anna, Ola. Ewa teaches 1b at Monday lesson 1.
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Subject("Polski").Subject("Fizyka");
    f.Teacher("Anna", "A", {1}).Teacher("Jan", "B", {2}).Teacher("Ewa", "C").Teacher("Ola", "D", {1});
    f.data().Teachers[2].QualificationCount = 0;
    f.Room("101").Room("102").Cohort().Class("a").Curriculum(3, 2).Class("b").StandardHours(2);
    f.Lesson(0, 1, 1, 2, 1);
    WizardOptions o = NoClearing();
    o.Days = {true, false, false, false, false, false, false};

    ProjectData qualified = f.Build();
    // With the rule on, the list of teachers for Fizyka is empty and no cell can be filled.
    EXPECT_EQ(RunTimetableWizard(qualified, o, {}).Placed, 0);

    o.QualifiedOnly = false;
    ProjectData any = f.Build();
    // Each hour starts again at the front of the order. Ewa is refused at lesson 1, yet comes
    // before Jan again at lesson 2.
    RunTimetableWizard(any, o, {});
    EXPECT_EQ(DayText(any, 0, 1), QStringLiteral("FF"));
    EXPECT_EQ(any.Plan[0][0].Weeks[1].Teacher, 2) << "Jan, the first free one of the swapped order";
    EXPECT_EQ(any.Plan[1][0].Weeks[1].Teacher, 3) << "Ewa, free at lesson 2";
}

TEST(WizardSweep, UncheckedDaysStayAsTheyWere)
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101");
    f.Cohort().Class("a").Curriculum(1, 6).StandardHours(2).ShapePlan();
    ProjectData d = f.Build();
    WizardOptions o = NoClearing();
    // Days are zero-based from Monday, so this unchecks Wednesday. The six lessons move on to
    // Thursday and are used up before Friday.
    o.Days[2] = false;
    RunTimetableWizard(d, o, {});
    EXPECT_EQ(WeekText(d, 0, 7), (QStringList{"MM", "MM", "..", "MM", "..", "..", ".."}));
}

TEST(WizardSweep, WeekendOnlyWhenChecked)
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101");
    f.Cohort().Class("a").Curriculum(1, 2).StandardHours(1).ShapePlan();
    ProjectData d = f.Build();
    WizardOptions o = NoClearing();
    o.Days = {false, false, false, false, false, true, true};
    RunTimetableWizard(d, o, {});
    EXPECT_EQ(WeekText(d, 0, 7), (QStringList{".", ".", ".", ".", ".", "M", "M"}));
}

// ---------------------------------------------------------------------------
// The run: question, progress, cancel

TEST(WizardRun, ClearingQuestion)
{
    // The four blocks below go through the ways a run can begin: refused, accepted, refused by a
    // hook, and with no plan at all.
    const QString question = QString::fromUtf8(WizardClearQuestion);
    SchoolFixture f = Small();
    f.Lesson(3, 0, 3, 0, 0); // Fizyka, not in the curriculum
    const ProjectData start = f.Build();
    {
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerNo(question);
        ProjectData d = start;
        int progress = 0;
        WizardHooks hooks;
        hooks.ShowProgress = [&](const QString&) { ++progress; };
        EXPECT_EQ(RunTimetableWizard(d, WizardOptions{}, hooks).Outcome, WizardOutcome::Declined);
        EXPECT_EQ(d.Plan, start.Plan);
        // A refusal comes before any progress is shown, the refresh at the start included.
        EXPECT_EQ(progress, 0);
    }
    {
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        messages.AnswerYes(question);
        ProjectData d = start;
        EXPECT_EQ(RunTimetableWizard(d, WizardOptions{}, {}).Outcome, WizardOutcome::Finished);
        EXPECT_FALSE(d.Plan[3][0].Weeks[1].HasLesson()) << "cleared first";
        // The old Fizyka lesson would have taken Monday's last hour. One sweep gives Monday two
        // lessons, which uses up Matematyka, and Polski starts Tuesday.
        EXPECT_EQ(WeekText(d, 0), (QStringList{"MM..", "P...", "....", "....", "...."}));
        EXPECT_EQ(messages.Texts(), QStringList{question});
    }
    {
        ProjectData d = start;
        WizardHooks hooks;
        // No message service is installed in this block: the hook answers in place of the
        // question.
        hooks.ConfirmClear = [] { return false; };
        EXPECT_EQ(RunTimetableWizard(d, WizardOptions{}, hooks).Outcome, WizardOutcome::Declined);
    }
    {
        ProjectData empty;
        EXPECT_EQ(RunTimetableWizard(empty, NoClearing(), {}).Outcome, WizardOutcome::EmptyPlan);
    }
}

const QString Closing = QStringLiteral("Postęp 100% - Zamykanie kreatora");

TEST(WizardRun, ProgressTexts)
{
    // The arguments are lessons placed and lessons to place. The percentage is cut, not rounded:
    // 41 of 42 is 97.6 and shows 97, so 100 appears only with the closing text. A total of 0
    // closes at once instead of dividing by it.
    EXPECT_EQ(WizardProgressText(0, 42), QStringLiteral("Postęp kreatora 0%, Esc - Anuluj"));
    EXPECT_EQ(WizardProgressText(21, 42), QStringLiteral("Postęp kreatora 50%, Esc - Anuluj"));
    EXPECT_EQ(WizardProgressText(41, 42), QStringLiteral("Postęp kreatora 97%, Esc - Anuluj"));
    EXPECT_EQ(WizardProgressText(42, 42), Closing);
    EXPECT_EQ(WizardProgressText(0, 0), Closing) << "nothing to place";
}

TEST(WizardRun, ProgressCountsTheLessonsToPlaceAndEndsWithTheClosingText)
{
    struct Case {
        const char* name;
        int hoursPerDay;
        QStringList texts; // after the refresh before the sweeps
    };
    // Matematyka 20 a week for 1a: ten lessons in the first sweep (two a
    // day), five in each later one (one a day).
    const QStringList running{"Postęp kreatora 0%, Esc - Anuluj", "Postęp kreatora 50%, Esc - Anuluj",
                              "Postęp kreatora 75%, Esc - Anuluj"};
    // The text is shown before each sweep from the count so far: 0, 10 and 15 of 20. With four
    // hours a day the third sweep places the last five, and the fourth opens with the closing
    // text, which is not repeated at the end. With three hours the days are full at 15, the third
    // sweep places nothing, and the closing text comes after it.
    const Case cases[] = {
        {"every lesson placed: the sweep that finds nothing left closes", 4, running + QStringList{Closing}},
        {"the plan holds 15 of the 20: closed at the run's end", 3, running + QStringList{Closing}},
    };
    for (const Case& c : cases) {
        SchoolFixture f;
        f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101");
        f.Cohort().Class("a").Curriculum(1, 20).Class("b").StandardHours(c.hoursPerDay).ShapePlan();
        ProjectData d = f.Build();
        QStringList texts;
        WizardHooks hooks;
        hooks.ShowProgress = [&](const QString& text) { texts << text; };
        const WizardResult r = RunTimetableWizard(d, NoClearing(), hooks);
        EXPECT_EQ(r.Outcome, WizardOutcome::Finished) << c.name;
        ASSERT_FALSE(texts.isEmpty()) << c.name;
        texts.removeFirst();
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST(WizardRun, LiteralLoopRunsFivePassesAndTheEarlyOneStopsAtTheFirstEmptySweep)
{
    SchoolFixture f = Small();
    for (const WizardStop stop : {WizardStop::Literal, WizardStop::Early}) {
        ProjectData d = f.Build();
        QStringList texts;
        WizardHooks hooks;
        hooks.ShowProgress = [&](const QString& text) { texts << text; };
        const WizardResult r = RunTimetableWizard(d, NoClearing(), hooks, stop);
        const int rows = 7 * 4;
        // The literal loop goes through all rows five times, 5 * 28 = 140 sweeps, whether or not
        // anything is left to place. The early one needs one sweep for the three lessons and one
        // that finds nothing. Each sweep shows one text, and the refresh before them makes one
        // more.
        const int sweeps = stop == WizardStop::Literal ? 5 * rows : 2;
        EXPECT_EQ(r.Sweeps, sweeps);
        ASSERT_EQ(texts.size(), sweeps + 1);
        EXPECT_EQ(texts.front(), QString()) << "the refresh before the sweeps";
        EXPECT_EQ(texts[1], QStringLiteral("Postęp kreatora 0%, Esc - Anuluj"));
        EXPECT_EQ(r.Placed, 3);
    }
}

TEST(WizardRun, CancelStopsAfterTheSweepInWhichItCame)
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101");
    f.Cohort().Class("a").Curriculum(1, 20).StandardHours(4).ShapePlan();
    ProjectData d = f.Build();
    // The flag starts as true, as if left over from before. The run has to call ResetCancel first,
    // or it would end without a full sweep.
    bool cancel = true;
    int resets = 0;
    WizardHooks hooks;
    hooks.ResetCancel = [&] {
        ++resets;
        cancel = false;
    };
    int shown = 0;
    hooks.ShowProgress = [&](const QString&) {
        if (++shown == 3) // the refresh, then the second sweep
            cancel = true;
    };
    hooks.CancelRequested = [&] { return cancel; };
    const WizardResult r = RunTimetableWizard(d, NoClearing(), hooks);
    EXPECT_EQ(r.Outcome, WizardOutcome::Cancelled);
    EXPECT_EQ(resets, 1) << "a cancel from before the run does not count";
    EXPECT_EQ(r.Sweeps, 2);
    // The cancel arrives as the second sweep shows its text, and that sweep is still carried out:
    // two lessons a day from the first and one from the second give 15.
    EXPECT_EQ(WeekText(d, 0), (QStringList{"MMM.", "MMM.", "MMM.", "MMM.", "MMM."})) << "what was placed stays";
    EXPECT_EQ(r.Placed, 15);
}

// ---------------------------------------------------------------------------
// Generated schools: invariants, and the early stop equal to the literal loop

ProjectData GeneratedSchool(unsigned seed, WizardOptions& options)
{
    // The seed alone decides the school and the options, so a failing seed can be run again by
    // itself. An extra pick anywhere changes all that follows.
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    SchoolFixture f;
    f.FormPeriod();
    const int subjects = 3 + pick(6);
    for (int s = 1; s < subjects; ++s)
        f.Subject(QStringLiteral("S%1").arg(s));
    const int teachers = 2 + pick(6);
    for (int t = 0; t < teachers; ++t) {
        QList<int> q;
        for (int s = 1; s < subjects; ++s)
            if (chance(35))
                q << s;
        f.Teacher(QStringLiteral("T%1").arg(t), QStringLiteral("N"), q);
        if (chance(40)) {
            for (int day = 1; day <= 7; ++day)
                if (chance(80))
                    f.DayHours(day, chance(50) ? "08:00" : "09:30", chance(50) ? "16:00" : "12:00");
        }
    }
    const int rooms = 1 + pick(6);
    for (int r = 0; r < rooms; ++r)
        f.Room(QStringLiteral("%1").arg(100 + r), 15 + pick(20), chance(80), chance(40) ? pick(subjects) : NoIndex);
    const int cohorts = 1 + pick(2);
    for (int c = 1; c <= cohorts; ++c) {
        f.Cohort();
        const int classes = 1 + pick(3);
        for (int k = 0; k < classes; ++k) {
            f.Class(QString(QChar(u'a' + k)), 15 + pick(15));
            // About four in ten subjects are missing from a class, and some listed ones get 0 or
            // negative hours. Those must ask for no lesson.
            for (int s = 0; s < subjects; ++s)
                if (chance(60))
                    f.Curriculum(s, chance(10) ? -1 - pick(3) : pick(5));
            if (chance(60))
                f.Tutor(pick(teachers));
        }
        // The subject is drawn from 1 up, so the form period is not offered as an elective. In a
        // cohort of one class both members are that class, which tests a group naming a member
        // twice.
        if (chance(60))
            f.Elective(QStringLiteral("e%1").arg(c), 1 + pick(subjects - 1), {{c, 1, 5}, {c, classes, 5}});
    }
    f.StandardHours(3 + pick(5)).ShapePlan();
    // A reference into the fixture, not a copy: f.Lesson and the direct writes below work on the
    // same plan. The shaping has to come first, since rows and columns are drawn from its sizes.
    ProjectData& d = f.data();
    // Lessons already there, some weeks beyond 1, leftovers of deleted lessons.
    for (int i = pick(12); i > 0; --i) {
        const int row = pick(int(d.Plan.size()));
        const int column = pick(int(d.PlanColumns.size()));
        const int week = chance(70) ? 1 : 2 + pick(3);
        f.Lesson(row, column, pick(subjects), chance(80) ? pick(teachers) : NoIndex,
                 chance(80) ? pick(rooms) : NoIndex, week, column >= d.ClassColumnCount);
    }
    for (int i = pick(4); i > 0; --i) {
        // A room and a teacher without a subject are not a lesson. Slots that hold one are left
        // alone, so no lesson gets changed by this.
        Tlekcja& slot = d.Plan[pick(int(d.Plan.size()))][pick(int(d.PlanColumns.size()))].Weeks[1];
        if (!slot.HasLesson()) {
            slot.Room = 1 + pick(rooms);
            slot.Teacher = 1 + pick(teachers);
        }
    }
    d.ShownWeek = 1 + pick(4);

    options = WizardOptions{};
    options.ClearFirst = false;
    options.LatestStart = pick(4);
    options.MaxPerDay = 1 + pick(8);
    options.MaxGaps = pick(3);
    options.AllowOutsideHours = chance(30);
    options.AllowSmallRooms = chance(30);
    options.QualifiedOnly = chance(70);
    options.SuitableRoomsOnly = chance(70);
    for (bool& day : options.Days)
        day = chance(70);
    // Returning the reference copies the project, so the result outlives the fixture.
    return d;
}

int LessonsOnDay(const ProjectData& d, int column, int day)
{
    int n = 0;
    for (int h = 1; h <= d.HoursPerDay; ++h)
        n += d.Plan[PlanRowOf(day, h, d.HoursPerDay)][column].Weeks[1].HasLesson() ? 1 : 0;
    return n;
}

// The subject is a stored number, from 1. All four week slots count, as they do when the wizard
// works out which hours are left.
int SlotsOf(const ProjectData& d, int column, qint32 subject)
{
    int n = 0;
    for (const PlanRow& row : d.Plan)
        for (int w = 1; w <= 4; ++w)
            n += row[column].Weeks[w].Subject == subject ? 1 : 0;
    return n;
}

void ExpectInvariants(const ProjectData& before, const ProjectData& after, const WizardOptions& o)
{
    ASSERT_EQ(after.Plan.size(), before.Plan.size());
    for (int r = 0; r < after.Plan.size(); ++r) {
        const int day = r / after.HoursPerDay + 1;
        for (int c = 0; c < after.PlanColumns.size(); ++c) {
            const Tkomorka& was = before.Plan[r][c];
            const Tkomorka& is = after.Plan[r][c];
            // Only cells the run changed are judged. Lessons that were there before may break the
            // rules among themselves, because the generator places them at random.
            if (was == is)
                continue;
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            ASSERT_LT(c, after.ClassColumnCount) << "only class columns are filled";
            EXPECT_TRUE(o.Days[size_t(day - 1)]) << "an unchecked day changed";
            EXPECT_FALSE(was.Weeks[1].HasLesson());
            EXPECT_EQ(is.Rotation, 1);
            EXPECT_EQ(is.SplitState, was.SplitState);
            // A filled cell may change its rotation and its first week; lessons in later weeks
            // must come through untouched.
            for (int w = 2; w <= 4; ++w)
                EXPECT_EQ(is.Weeks[w], was.Weeks[w]);
            const Tlekcja& lesson = is.Weeks[1];
            EXPECT_EQ(lesson.IsElective, was.Weeks[1].IsElective);
            // These stop the check before the numbers are used as indices below, where a 0 would
            // read element -1. ASSERT leaves this function only, so the caller goes on with the
            // next seed.
            ASSERT_TRUE(lesson.HasLesson());
            ASSERT_GE(lesson.Teacher, 1);
            ASSERT_GE(lesson.Room, 1);
            const Tsala& room = after.Rooms[lesson.Room - 1];
            const Tklasa& cls = after.Cohorts[after.PlanColumns[c].Cohort - 1][after.PlanColumns[c].ClassIndex - 1];
            EXPECT_NE(room.Available, 0) << "an unavailable room";
            if (o.SuitableRoomsOnly) {
                EXPECT_TRUE(room.PreparedFor == 0 || room.PreparedFor == lesson.Subject);
            }
            if (!o.AllowSmallRooms) {
                EXPECT_GE(room.Capacity, cls.StudentCount);
            }
            if (o.QualifiedOnly) {
                EXPECT_TRUE(TeacherHasQualification(after, lesson.Teacher - 1, lesson.Subject - 1));
            }
            if (!o.AllowOutsideHours) {
                EXPECT_TRUE(IsTeacherWorkingAt(after, lesson.Teacher - 1, r + 1));
            }
            if (lesson.Subject == 1) {
                EXPECT_EQ(lesson.Teacher, cls.FormTutor);
            }
            // Nobody else at that hour has the teacher, or the room in a week the lesson is held.
            for (int i = 0; i < after.PlanColumns.size(); ++i) {
                if (i == c)
                    continue;
                // The teacher is compared in all four weeks, even those in which the new cell
                // holds no lesson. The room is compared only in weeks where both cells have one.
                // Lessons without a teacher or room store 0 and cannot match, as the new lesson's
                // numbers are at least 1.
                for (int w = 1; w <= 4; ++w) {
                    const Tlekcja& other = after.Plan[r][i].Weeks[w];
                    if (!other.HasLesson())
                        continue;
                    EXPECT_NE(other.Teacher, lesson.Teacher) << "teacher twice, column " << i;
                    if (is.Weeks[w].HasLesson()) {
                        EXPECT_NE(other.Room, lesson.Room) << "room twice, column " << i;
                    }
                }
            }
            // No elective group with this class has a lesson then.
            const qint32 code = MemberCode(after.PlanColumns[c].Cohort, after.PlanColumns[c].ClassIndex);
            for (int e = after.ClassColumnCount; e < after.PlanColumns.size(); ++e) {
                if (!after.Plan[r][e].Weeks[1].HasLesson())
                    continue;
                const Tklasa& g = after.Cohorts[after.PlanColumns[e].Cohort - 1][after.PlanColumns[e].ClassIndex - 1];
                for (int m = 0; m < g.CurriculumCount; ++m)
                    EXPECT_NE(g.Curriculum[m], code) << "the class is in elective " << e;
            }
            // A day may have been over the limit from the start. As this cell was filled, such a
            // day fails all the same: with a maximum of 3 and 5 lessons before, 6 after is more
            // than either.
            EXPECT_LE(LessonsOnDay(after, c, day), std::max(o.MaxPerDay, LessonsOnDay(before, c, day)));
        }
    }
    for (int c = 0; c < after.ClassColumnCount; ++c) {
        const Tklasa& cls = after.Cohorts[after.PlanColumns[c].Cohort - 1][after.PlanColumns[c].ClassIndex - 1];
        for (int s = 1; s <= after.Subjects.size(); ++s) {
            int hours = 0;
            for (int k = 0; k < cls.CurriculumCount; ++k)
                if (cls.Curriculum[k] == s - 1 && cls.Hours[k] > 0)
                    hours = cls.Hours[k];
            // Lessons already there may exceed the curriculum, and the run must then add none: 2
            // hours and 3 slots before allow 3 after. Curriculum entries count from 0, hence s - 1
            // above.
            EXPECT_LE(SlotsOf(after, c, s), std::max(hours, SlotsOf(before, c, s)))
                << "column " << c << " subject " << s;
        }
    }
}

TEST(WizardGenerated, InvariantsHoldAndTheEarlyStopEqualsTheLiteralLoop)
{
    int placed = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        WizardOptions o;
        const ProjectData start = GeneratedSchool(seed, o);
        ProjectData early = start;
        ProjectData literal = start;
        const WizardResult a = RunTimetableWizard(early, o, {}, WizardStop::Early);
        const WizardResult b = RunTimetableWizard(literal, o, {}, WizardStop::Literal);
        // A sweep depends on the plan and the options alone, so once one places nothing, the next
        // would find the same. The early stop may therefore save sweeps but not change the plan or
        // the number placed.
        ASSERT_EQ(early.Plan, literal.Plan);
        EXPECT_EQ(a.Placed, b.Placed);
        EXPECT_GE(b.Sweeps, 5 * int(start.Plan.size()));
        ExpectInvariants(start, early, o);
        placed += a.Placed;
    }
    EXPECT_GT(placed, 300) << "the generated schools get lessons at all";
}

// ---------------------------------------------------------------------------
// The automatic pick for one cell

TEST(AutoPick, RefusesAFilledCellAndWritesAConsistentOne)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    SchoolFixture f = Small();
    f.Lesson(0, 0, 1, 0, 0);
    ProjectData d = f.Build();
    const ProjectData before = d;
    // The arguments are column and row, in that order. A filled cell is refused with a message and
    // left as it is.
    EXPECT_FALSE(AutoPickLessonForCell(d, 0, 0));
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Operacja doboru przedmiotu dostępna jest tylko dla pustych komórek.")});
    EXPECT_EQ(d.Plan, before.Plan);

    // An emptied cell still marked elective and rotating over two weeks,
    // seen in week 2.
    Tkomorka& cell = d.Plan[1][0];
    cell.Weeks[1].IsElective = 1;
    cell.Rotation = 2;
    d.ShownWeek = 2;
    // The lesson goes into week slot 1 although week 2 is shown. The elective mark left in the
    // cell is corrected from the column's kind, while a rotation already set is kept.
    EXPECT_TRUE(AutoPickLessonForCell(d, 0, 1));
    EXPECT_EQ(cell.Weeks[1].Subject, 2) << "M still has one hour to place";
    EXPECT_EQ(cell.Weeks[1].Teacher, 1);
    EXPECT_EQ(cell.Weeks[1].Room, 1);
    EXPECT_EQ(cell.Weeks[1].IsElective, 0) << "a class column";
    EXPECT_EQ(cell.Rotation, 2) << "kept when set";

    Tkomorka& fresh = d.Plan[2][0];
    // Row 0 and row 1 now hold both hours of Matematyka, so Polski is next. This cell had no
    // rotation and gets 1.
    EXPECT_TRUE(AutoPickLessonForCell(d, 0, 2));
    EXPECT_EQ(fresh.Rotation, 1);
    EXPECT_EQ(fresh.Weeks[1].Subject, 3);
    EXPECT_FALSE(AutoPickLessonForCell(d, 0, 3)) << "nothing left to place";
    EXPECT_FALSE(d.Plan[3][0].Weeks[1].HasLesson());
    // Finding nothing is no error: the single message is still the one from the filled cell.
    EXPECT_EQ(messages.Messages().size(), 1);
}

TEST(AutoPick, AnElectiveCellGetsTheGroupsSubjectMarkedElective)
{
    SchoolFixture f = Small();
    f.Elective("inf", 1, {{1, 2, 10}}).ShapePlan();
    ProjectData d = f.Build();
    // Column 2 is the group, after the two classes. Its cell gets the group's own subject, and its
    // member class 1b has no lesson in that row to prevent it.
    EXPECT_TRUE(AutoPickLessonForCell(d, 2, 0));
    const Tkomorka& cell = d.Plan[0][2];
    EXPECT_EQ(cell.Weeks[1].Subject, 2);
    EXPECT_EQ(cell.Weeks[1].IsElective, 1);
    EXPECT_EQ(cell.Rotation, 1);
}

} // namespace
} // namespace quib
