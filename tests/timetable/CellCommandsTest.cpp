/*
 * Checks the commands on one timetable cell from end to end: whether inserting may start, what
 * subjects, rooms and teachers the picker offers, how a choice or a deletion is written, and where
 * the picker and the grid's scroll end up. The tests lay lessons on School() and call Build() for
 * a ProjectData that the commands then change in place. Questions go to a ScriptedMessageService,
 * whose answers must be set before the command that asks. The fixture counts subjects, teachers
 * and rooms from 0, while plan slots count from 1 with 0 for none, hence the many `+ 1`.
 */
#include "timetable/CellCommands.h"

#include "timetable/LessonPicker.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
constexpr int FormPeriod = 0, Maths = 1, Polish = 2, Physics = 3, Computing = 4;
// Columns: 0 1a, 1 1b, 2 2a, 3 the elective group "inf" of cohort 1.
constexpr int C1a = 0, C1b = 1, C2a = 2, CInf = 3;

// 1a's curriculum mixes usable hours (1 and 3) with 0 and -2, so the list tests can show that the
// latter two are left out. The elective takes 1a and 1b but not 2a, which makes 2a the class free
// of its rules, and the third room is unavailable so that no room list may hold it. Changing an
// hour count here shifts the `x1` and `x2` expected below.
test::SchoolFixture School()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Język polski")
        .Subject("Fizyka")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths})
        .Teacher("Jan", "Kowalski", {Polish}, 5)
        .Room("101")
        .Room("102")
        .Room("sg", 60, /*available*/ false)
        .Cohort()
        .Class("a", 20)
        .Curriculum(FormPeriod, 1)
        .Curriculum(Maths, 3)
        .Curriculum(Physics, -2)
        .Curriculum(Polish, 0)
        .Tutor(1)
        .Class("b", 20)
        .Curriculum(Maths, 2)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 8}})
        .Cohort()
        .Class("a", 20)
        .StandardHours(6)
        .ShapePlan();
    return f;
}

const int R = test::PlanRowOf(1, 1, 6); // Monday, lesson 1

// ---------------------------------------------------------------------------
// the insert command before the picker opens

TEST(InsertCommand, AlternateWeekWithAnEmptyMainWeekOffersToSwitchOnly)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ProjectData d = School().Build();
        d.ShownWeek = 2;
        // School() lays no lessons, so week 1 of the cell is empty. SplitState is set by hand so
        // that its reset can be seen after either answer.
        d.Plan[R][C1a].SplitState = 1;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        if (yes)
            messages.AnswerYes(QStringLiteral("musisz najpierw wprowadzić przedmiot na głównym planie lekcji"));
        else
            messages.AnswerNo();
        EXPECT_EQ(StartInsertCommand(d, R, C1a), yes ? InsertStart::SwitchedToWeek1 : InsertStart::Stopped);
        EXPECT_EQ(d.ShownWeek, yes ? 1 : 2);
        EXPECT_EQ(d.Plan[R][C1a].SplitState, 0) << "reset for a cell without a week-1 lesson, even when refused";
    }
}

TEST(InsertCommand, WeekBeyondTheCellsRotationAsksToSwitchAndRetry)
{
    struct Case {
        qint32 rotation;
        const char* kind;
    } const cases[] = {{2, "podział dwu-tygodniowy"}, {1, "podział tygodniowy"}};
    // Week 3 lies beyond rotations 2 and 1 alike, so both cases ask, each naming its own kind of
    // split. Yes moves ShownWeek to 1 but opens nothing: the caller has to run the command again,
    // and as week 1 is within the rotation that second run asks nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        ProjectData d = School().Lesson(R, C1a, Maths, 0, 0).Build();
        d.Plan[R][C1a].Rotation = c.rotation;
        d.Plan[R][C1a].SplitState = 1;
        d.ShownWeek = 3;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        messages.AnswerYes(QString::fromUtf8(c.kind));
        EXPECT_EQ(StartInsertCommand(d, R, C1a), InsertStart::SwitchedAndRetry);
        EXPECT_EQ(d.ShownWeek, 1);
        EXPECT_EQ(d.Plan[R][C1a].SplitState, 1) << "a cell with a week-1 lesson keeps it";
        EXPECT_EQ(StartInsertCommand(d, R, C1a), InsertStart::OpenPicker) << "the second run opens the picker";
    }
    ProjectData d = School().Lesson(R, C1a, Maths, 0, 0).Build();
    d.Plan[R][C1a].Rotation = 2;
    d.ShownWeek = 3;
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    messages.AnswerNo(QStringLiteral("dwu-"));
    EXPECT_EQ(StartInsertCommand(d, R, C1a), InsertStart::Stopped);
    EXPECT_EQ(d.ShownWeek, 3);

    d.ShownWeek = 2; // within the rotation: no question
    EXPECT_EQ(StartInsertCommand(d, R, C1a), InsertStart::OpenPicker);
}

TEST(InsertCommand, ElectiveRulesRefuseWithTheirMessages)
{
    // inf holds lesson 1 and its member 1b holds lesson 2, so the two rules are met from opposite
    // sides: 1a cannot take lesson 1 while its group meets, and inf cannot take lesson 2 while 1b
    // is busy. Neither refusal is a question, so no answer is scripted.
    ProjectData d = School().Lesson(R, CInf, Computing).Lesson(test::PlanRowOf(1, 2, 6), C1b, Maths).Build();
    test::ScriptedMessageService messages;
    test::ScopedMessageService install(messages);
    EXPECT_EQ(StartInsertCommand(d, R, C1a), InsertStart::Stopped);
    EXPECT_EQ(StartInsertCommand(d, test::PlanRowOf(1, 2, 6), CInf), InsertStart::Stopped);
    EXPECT_EQ(StartInsertCommand(d, R, C2a), InsertStart::OpenPicker) << "2a is no member";
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Messages()[0].contains(QStringLiteral("uczęszczają na fakultet o nazwie: inf kl.1")));
    EXPECT_EQ(messages.Messages()[1], QStringLiteral("Jedna z klas ma zajęcia."));
}

// ---------------------------------------------------------------------------
// the subject list

TEST(SubjectList, RemainingHoursOverAllWeekSlots)
{
    test::SchoolFixture f = School();
    // Maths 3 a week: two week-1 slots and one week-2 slot use them up.
    f.Lesson(test::PlanRowOf(1, 2, 6), C1a, Maths).Lesson(test::PlanRowOf(2, 2, 6), C1a, Maths);
    // One cell carries two lessons here, the form period in week 1 and Maths in week 2. Maths then
    // has 3 - 3 = 0 hours left and the form period 1 - 1 = 0; with Polish at 0 and Physics at -2
    // nothing remains, and a note takes the place of the rows.
    f.Lesson(test::PlanRowOf(3, 2, 6), C1a, FormPeriod).Lesson(test::PlanRowOf(3, 2, 6), C1a, Maths, None, None, 2);
    ProjectData d = f.Build();
    TipSubjectList list = FillTipSubjectList(d, R + 1, C1a, 0);
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Przedmioty zostały ustalone.")});
    EXPECT_TRUE(list.Profiles.isEmpty());
    EXPECT_FALSE(list.Enabled);

    // Freeing the week-2 slot gives 3 - 2 = 1 hour back. Profiles runs beside Rows and holds the
    // subject counted from 0, not the slot's value.
    d.Plan[test::PlanRowOf(3, 2, 6)][C1a].Weeks[2].Subject = 0;
    list = FillTipSubjectList(d, R + 1, C1a, 0);
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Matematyka x1")}) << "hours -2 and 0 are never listed";
    EXPECT_EQ(list.Profiles, QList<qint32>{Maths});
    EXPECT_TRUE(list.Enabled);

    list = FillTipSubjectList(d, R + 1, C1b, 0);
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Matematyka x2")}) << "1b counts its own column";
}

TEST(SubjectList, TheChangedLessonCountsAsNotPlacedAndIsPreselected)
{
    test::SchoolFixture f = School();
    f.Lesson(R, C1a, Maths, 0, 1).Lesson(test::PlanRowOf(1, 2, 6), C1a, Maths);
    ProjectData d = f.Build();
    // Two Maths lessons are placed, yet the one being changed is not counted: 3 - 1 = 2 are
    // offered. The copy taken here catches a slot left emptied by that count. Teacher 0 and room 1
    // of the fixture come back as presets 1 and 2.
    const ProjectData before = d;
    const TipOpening o = PreparePlanTip(d, R, C1a);
    EXPECT_EQ(d.Plan, before.Plan) << "the slot's subject is put back";
    EXPECT_EQ(o.Subjects.Rows, (QStringList{QStringLiteral("Godz. wych. x1"), QStringLiteral("Matematyka x2")}));
    EXPECT_EQ(o.Subjects.SelectedRow, 1);
    EXPECT_EQ(o.PresetSubject, Maths + 1);
    EXPECT_EQ(o.PresetTeacher, 1);
    EXPECT_EQ(o.PresetRoom, 2);
    EXPECT_TRUE(o.DeleteEnabled);
    EXPECT_EQ(o.TutorText, QStringLiteral("Wychowawca dr Jan Kowalski"));
    EXPECT_TRUE(o.RadiosEnabled);
    EXPECT_TRUE(o.ElectiveEnabled);
    EXPECT_FALSE(o.ReadOnly);
}

TEST(SubjectList, ElectiveColumnOffersItsOneSubject)
{
    ProjectData d = School().Build();
    TipSubjectList list = FillTipSubjectList(d, R + 1, CInf, 0);
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Informatyka")});
    EXPECT_EQ(list.Profiles, QList<qint32>{Computing});

    d.Plan[R][C1b].Weeks[1].Subject = Maths + 1;
    list = FillTipSubjectList(d, R + 1, CInf, 0);
    EXPECT_EQ(list.Rows, QStringList{QStringLiteral("Jedna z klas ma zajęcia.")});
    EXPECT_FALSE(list.Enabled);

    // 1b still has its lesson, so this also fixes the order of the two notes: a group without a
    // subject says so before its members are looked at. Cohorts[0][2] is inf, the third entry of
    // cohort 1 after 1a and 1b.
    d.Cohorts[0][2].Profiles[0] = 0;
    EXPECT_EQ(FillTipSubjectList(d, R + 1, CInf, 0).Rows, QStringList{QStringLiteral("Nie zdefiniowano.")});

    const TipOpening o = PreparePlanTip(d, R, CInf);
    EXPECT_TRUE(o.Elective);
    EXPECT_FALSE(o.ElectiveEnabled);
    EXPECT_EQ(o.TutorText, QStringLiteral("Brak wychowawcy"));
}

// ---------------------------------------------------------------------------
// Delete

TEST(DeleteKey, WeekOneClearsEverySubjectAfterAskingWeekThreeOnlyItsOwn)
{
    test::SchoolFixture f = School();
    f.Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Polish, 1, 1, 2).Lesson(R, C1a, Physics, 1, 1, 3, true);
    const ProjectData start = f.Build();
    {
        ProjectData d = start;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        messages.AnswerNo(QStringLiteral("więcej niż jeden przedmiot"));
        EXPECT_FALSE(DeleteCellLessons(d, R, C1a));
        EXPECT_EQ(d.Plan, start.Plan);

        messages.AnswerYes();
        EXPECT_TRUE(DeleteCellLessons(d, R, C1a));
        const Tkomorka& cell = d.Plan[R][C1a];
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(cell.Weeks[w].Subject, 0) << w;
        EXPECT_EQ(cell.Weeks[2].Room, 2) << "rooms, teachers, the rotation stay";
        EXPECT_EQ(cell.Weeks[3].IsElective, 1);
        EXPECT_EQ(cell.Rotation, 3);
    }
    {
        ProjectData d = start;
        // From week 3 only that slot's subject goes, without a question, although weeks 1 and 2
        // hold lessons. Room and teacher stay behind in it, so a reader of the slot must go by its
        // subject to know whether it holds a lesson.
        d.ShownWeek = 3;
        EXPECT_TRUE(DeleteCellLessons(d, R, C1a)); // no question
        EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Subject, 0);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Room, 2);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Teacher, 2);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Subject, Polish + 1);
    }
    {
        ProjectData d = School().Lesson(R, C1a, Maths, 0, 0).Build();
        EXPECT_TRUE(DeleteCellLessons(d, R, C1a)) << "one lesson: no question";
        EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, 0);
        EXPECT_FALSE(DeleteCellLessons(d, int(d.Plan.size()), C1a));
    }
}

// ---------------------------------------------------------------------------
// the rooms and teachers offered

TEST(PickerLists, RoomsAndTeachersBusyInAnyWeekAreLeftOut)
{
    test::SchoolFixture f = School();
    f.Lesson(R, C1b, Maths, None, None).Lesson(R, C1b, Maths, 1, 1, 3); // room 102 and Kowalski in week 3
    f.Lesson(R, C2a, FormPeriod, None, 0);                               // room 101 left behind without...
    ProjectData d = f.Build();
    d.Plan[R][C2a].Weeks[1].Subject = 0;                                 // ...a subject: counts as free
    d.Plan[R][C1a].Weeks[1] = {{}, 1, Maths + 1, 1, 0};                 // this column's own slot counts for nothing

    // The list starts with the row for any room, then 101. Room 102 is out because 1b has it in
    // week 3 alone, sg is unavailable, and 101 stays free although 1a's own slot and 2a's emptied
    // one name it.
    const TipRoomList rooms = FillTipRoomList(d, PlanTakenSlots(d, R, C1a), 1);
    ASSERT_EQ(rooms.Rows.size(), 2);
    EXPECT_EQ(rooms.Rows[0].Number, QStringLiteral("?"));
    EXPECT_EQ(rooms.Rows[0].Prepared, QStringLiteral("dowolna sala"));
    EXPECT_EQ(rooms.Rows[1].Number, QStringLiteral("1"));
    EXPECT_EQ(rooms.Rows[1].Prepared, QStringLiteral("ogólna"));
    EXPECT_TRUE(rooms.HasRooms);
    EXPECT_EQ(rooms.SelectedRow, 1);

    const TipTeacherList teachers = FillTipTeacherList(d, PlanTakenSlots(d, R, C1a), 2);
    EXPECT_EQ(teachers.Rows, (QStringList{QStringLiteral("bez nauczyciela"), QStringLiteral("mgr Anna Nowak")}));
    EXPECT_EQ(teachers.RowTeachers, (QList<qint32>{0, 1}));
    EXPECT_EQ(teachers.SelectedRow, 0) << "the busy preset is not there to select";

    // In a split dialog's week 1 the week-3 lesson is no obstacle.
    TakenSlots week1;
    week1 << d.Plan[R][C1b].Weeks[1];
    EXPECT_EQ(FillTipRoomList(d, week1, 0).Rows.size(), 3) << "101 and 102, never the unavailable sg";
}

TEST(PickerLists, ALongTeacherNameKeepsItsSurname)
{
    // One pixel a character: "mgr Maksymilian Nowak" is 21 wide.
    const TextWidth chars = [](const QString& text) { return int(text.size()); };
    ProjectData d = School().Build();
    d.Teachers[0].FirstName = QStringLiteral("Maksymilian");
    const struct {
        int width;
        const char* shown;
    } cases[] = {
        {40, "mgr Maksymilian Nowak"}, {21, "mgr Maksymilian Nowak"},
        {20, "mgr Maksymi... Nowak"},  {18, "mgr Maksy... Nowak"},
        {13, "mgr... Nowak"},          {10, "m... Nowak"},
        {9, "... Nowak"},              {8, "...Nowak"},
        {7, "Nowa..."},                {5, "No..."},
        {4, "N..."},                   {3, "..."},
    };
    // The front of the name gives way first: at 20 units `mgr Maksymi... Nowak` is 4 + 7 + 3 + 6
    // wide. At 13 the cut falls on the blank after `mgr`, which is dropped, leaving 12. Below 9
    // the blank before the surname goes, and below 8 the surname itself is cut, down to the bare
    // dots at 3.
    for (const auto& c : cases)
        EXPECT_EQ(FitTeacherName(d, 1, c.width, chars), QString::fromUtf8(c.shown)) << c.width;
    EXPECT_EQ(FitTeacherName(d, 0, 5, chars), QString()) << "no teacher";
    EXPECT_EQ(CutWithEllipsis(QStringLiteral("bez nauczyciela"), 10, chars), QStringLiteral("bez nau..."));
    EXPECT_EQ(CutWithEllipsis(QStringLiteral("bez nauczyciela"), 15, chars), QStringLiteral("bez nauczyciela"));
}

// A note of the subject list breaks at its blanks; only a word wider than a
// line is cut, with "...". One character is one unit wide.
TEST(PickerLists, NotesBreakAtTheirBlanks)
{
    const TextWidth chars = [](const QString& text) { return int(text.size()); };
    struct Case {
        int width;
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {28, "Przedmioty zostały ustalone.", {"Przedmioty zostały ustalone."}}, // exactly the width
        {27, "Przedmioty zostały ustalone.", {"Przedmioty zostały", "ustalone."}},
        {18, "Przedmioty zostały ustalone.", {"Przedmioty zostały", "ustalone."}},
        {17, "Przedmioty zostały ustalone.", {"Przedmioty", "zostały ustalone."}},
        {16, "Przedmioty zostały ustalone.", {"Przedmioty", "zostały", "ustalone."}},
        {12, "Jedna z klas ma zajęcia.", {"Jedna z klas", "ma zajęcia."}},
        {8, "Przedmioty zostały", {"Przed...", "zostały"}},
        {20, "", {""}},
    };
    // `Przedmioty zostały` is 18 wide, so it keeps one line at 27 and 18 and breaks at 17, where
    // `zostały ustalone.` fills the line exactly. At 8 the ten letters of `Przedmioty` become five
    // and the dots. Empty text still gives one empty line, not an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(BreakAtBlanks(QString::fromUtf8(c.text), c.width, chars), c.lines) << c.width << " " << c.text;
}

TEST(PickerLists, TypedRoomNumbers)
{
    ProjectData d = School().Build();
    for (int i = 4; i <= 13; ++i) {
        Tsala room;
        room.Available = 1;
        room.Symbol = QStringLiteral("s%1").arg(i);
        d.Rooms.append(room);
    }
    // Room numbers and rows drift apart: row 0 is any room, 101 and 102 are rows 1 and 2, and with
    // sg left out room 4 takes row 3. So room 12 is row 11, and the count is 1 + 2 + 10 = 13.
    // Typing 3 or 99 finds no row and gives -1, while 0 finds the row for any room.
    const TipRoomList rooms = FillTipRoomList(d, {}, 0);
    EXPECT_EQ(MatchTypedRoom(rooms, QStringLiteral("12")), 11) << "room 3 (sg) is not listed";
    EXPECT_EQ(rooms.Rows[MatchTypedRoom(rooms, QStringLiteral("12"))].Room, 12);
    EXPECT_EQ(MatchTypedRoom(rooms, QStringLiteral("0")), 0);
    EXPECT_EQ(MatchTypedRoom(rooms, QStringLiteral("3")), -1);
    EXPECT_EQ(MatchTypedRoom(rooms, QStringLiteral("99")), -1);
    EXPECT_EQ(TipListTopRow(11, int(rooms.Rows.size())), 5) << "13 rows: at most 13 - 6";
    EXPECT_EQ(TipListTopRow(2, int(rooms.Rows.size())), 0);
}

// ---------------------------------------------------------------------------
// applying the choice

TipChoice Pick(qint32 subject, qint32 rotation, qint32 teacher = 0, qint32 room = 0, bool elective = false)
{
    // The subject counts from 0 here, with -1 for nothing picked, while teacher and room count
    // from 1 with 0 for none. The teacher comes before the room in the arguments.
    TipChoice c;
    c.SubjectIndex = subject;
    c.Rotation = rotation;
    c.Teacher = teacher;
    c.Room = room;
    c.Elective = elective;
    return c;
}

TEST(ApplyTip, ChangingTheRotationAsksAndEmptiesEveryWeek)
{
    // The cell runs over three weeks. Picking rotation 2 asks first; a refusal leaves the plan as
    // it was, and consent empties the old lessons, rooms and teachers included, so that only the
    // choice in the shown week is left. Picking rotation 3 again changes only the shown slot, so
    // Physics in week 3 survives a change made in week 2.
    test::SchoolFixture f = School();
    f.Lesson(R, C1a, Maths, 0, 0, 1).Lesson(R, C1a, Polish, 1, 1, 2).Lesson(R, C1a, Physics, 1, 1, 3);
    const ProjectData start = f.Build();
    {
        ProjectData d = start;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        messages.AnswerNo(QStringLiteral("Został zmieniony podział na tygodnie"));
        EXPECT_EQ(ApplyTip(d, R, C1a, Pick(Maths, 2)), TipApplyResult::Declined);
        EXPECT_EQ(d.Plan, start.Plan);
    }
    {
        ProjectData d = start;
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        messages.AnswerYes();
        EXPECT_EQ(ApplyTip(d, R, C1a, Pick(Polish, 2, 2, 1)), TipApplyResult::Written);
        const Tkomorka& cell = d.Plan[R][C1a];
        EXPECT_EQ(cell.Rotation, 2);
        EXPECT_EQ(cell.Weeks[1].Subject, Polish + 1);
        EXPECT_EQ(cell.Weeks[1].Teacher, 2);
        EXPECT_EQ(cell.Weeks[1].Room, 1);
        for (int w = 2; w <= 4; ++w) {
            EXPECT_EQ(cell.Weeks[w].Subject, 0) << w;
            EXPECT_EQ(cell.Weeks[w].Room, 0) << w;
            EXPECT_EQ(cell.Weeks[w].Teacher, 0) << w;
        }
    }
    {
        // The same rotation: only the shown slot changes, no question.
        ProjectData d = start;
        d.ShownWeek = 2;
        EXPECT_EQ(ApplyTip(d, R, C1a, Pick(Maths, 3, 1, 2)), TipApplyResult::Written);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[2].Subject, Maths + 1);
        EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Subject, Physics + 1);
    }
}

TEST(ApplyTip, RotationZeroTakesTheChoiceWithoutAQuestion)
{
    ProjectData d = School().Build();
    // Held as a reference across ApplyTip, so the checks below read the plan itself; it stays good
    // only while the call keeps the plan's rows in place. With no rotation set yet the cell has no
    // split to change, so nothing is asked.
    Tkomorka& cell = d.Plan[R][C1a];
    cell.Weeks[2].Room = 2; // a room and a teacher left without a subject
    cell.Weeks[2].Teacher = 1;
    EXPECT_EQ(ApplyTip(d, R, C1a, Pick(Maths, 4, 1, 1, true)), TipApplyResult::Written);
    EXPECT_EQ(cell.Rotation, 4);
    EXPECT_EQ(cell.Weeks[1], (Tlekcja{{}, 1, Maths + 1, 1, 1}));
    EXPECT_EQ(cell.Weeks[2].Room, 2) << "nothing emptied";
    EXPECT_EQ(cell.SplitState, 0);

    EXPECT_EQ(ApplyTip(d, R, C1a, Pick(-1, 1)), TipApplyResult::NothingToApply);
    EXPECT_EQ(ApplyTip(d, int(d.Plan.size()), C1a, Pick(Maths, 1)), TipApplyResult::NothingToApply);
}

TEST(ApplyTip, SplitWeekRaisesTheRotationAndLeavesEarlierWeeks)
{
    // The rotation becomes the larger of the cell's own and the week written: max(1, 3) = 3, then
    // max(3, 2) = 3. The rotation 1 in the choice does not lower it, and week 2, skipped over,
    // stays a blank slot until the second call.
    Tkomorka cell;
    cell.Rotation = 1;
    cell.Weeks[1] = {{}, 1, Maths + 1, 1, 0};
    EXPECT_EQ(ApplyTipInSplit(cell, 3, Pick(Polish, 1, 2, 2, true)), TipApplyResult::Written);
    EXPECT_EQ(cell.Rotation, 3);
    EXPECT_EQ(cell.Weeks[1], (Tlekcja{{}, 1, Maths + 1, 1, 0}));
    EXPECT_EQ(cell.Weeks[2], Tlekcja{});
    EXPECT_EQ(cell.Weeks[3], (Tlekcja{{}, 2, Polish + 1, 2, 1}));
    EXPECT_EQ(ApplyTipInSplit(cell, 2, Pick(Polish, 1)), TipApplyResult::Written);
    EXPECT_EQ(cell.Rotation, 3) << "never lowered";
}

// ---------------------------------------------------------------------------
// placing the picker and showing a cell

TEST(PickerPlacement, BesideTheCellAboveOrRightAlignedAtTheScreenEdges)
{
    // Scrolled to column 2 and row 1, the picker's normal place is (311, 285). Its height carries
    // it to 285 + 184 = 469, past a screen 400 high, and its width to 311 + 429 = 740, past one
    // 600 wide; each of the two smaller screens below triggers just one of the two moves.
    TipPlacement p;
    p.GridOrigin = {100, 200};
    p.Column = 5;
    p.Row = 4;
    p.LeftCol = 2;
    p.TopRow = 1;
    p.ColumnWidth = 70;
    p.RowHeight = 21;
    p.Picker = {429, 184};
    p.Screen = {1280, 1024};
    EXPECT_EQ(PlaceTip(p), QPoint(3 * 70 + 100 + 1, 4 * 21 + 200 + 1));

    p.Screen = {1280, 400};
    EXPECT_EQ(PlaceTip(p).y(), 3 * 21 + 200 - 184 - 1) << "above the cell";
    p.Screen = {600, 1024};
    EXPECT_EQ(PlaceTip(p).x(), 4 * 70 + 100 - 429 - 1) << "right edge with the cell's right edge";
}

TEST(ShowPlanCell, CellComesNearTheBottomRight)
{
    // 700 x 420 pixels of 70 x 21 cells: 8 columns and 17 rows to spare.
    EXPECT_EQ(ShowPlanCellScroll(20, 40, 700, 420, 70, 21).TopRow, 23);
    // Column 20 less the 8 to spare gives 12, as row 40 less 17 gave 23. Column 3 and row 5 would
    // come out at -5 and -12 and are held at 0.
    EXPECT_EQ(ShowPlanCellScroll(20, 40, 700, 420, 70, 21).LeftCol, 12);
    EXPECT_EQ(ShowPlanCellScroll(3, 5, 700, 420, 70, 21).TopRow, 0);
    EXPECT_EQ(ShowPlanCellScroll(3, 5, 700, 420, 70, 21).LeftCol, 0);
}

} // namespace
} // namespace quib
