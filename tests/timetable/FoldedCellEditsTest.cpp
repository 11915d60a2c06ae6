// The edits of a folded cell (a cycle whose week 1 is empty keeps its first
// later week's lesson in slot 1, the marked week's slot holding the marker),
// on two classes and an elective group at one hour, over rotations 2, 3 and
// 4 and every week that can be folded: Delete in the marked week (the week
// shows no lesson, so the cell stays as it is), Delete in week 1 (the cell
// empties), and a lesson written into the marked week by the picker, which
// makes the kept lesson a lesson of week 1, as the main plan shows it. That
// happens only through the move's check in the twelve weeks in which the
// rotations repeat together: a room or teacher in the way is asked about
// ("Tak" keeps the lesson without it, "Nie" writes nothing), an elective
// group in the way refuses. After every edit the plan, saved and read
// back, books no room, no teacher and no class twice in any of the twelve
// weeks.

#include "printing/Printouts.h"
#include "timetable/CellCommands.h"
#include "timetable/LessonPicker.h"
#include "timetable/PlanRules.h"
#include "timetable/SplitWorkingCopy.h"
#include "timetable/Wizard.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "TwelveWeeks.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace quib {
namespace {

using test::LessonsInWeek;
using test::SavedDoubleBookings;

constexpr int Maths = 1, Computing = 2;
constexpr int Nowak = 0, Kowalski = 1, Wisniewska = 2;
constexpr int R100 = 0, R101 = 1, R108 = 2;
// Columns: 1a, 1b, the elective group "inf" of 1a and 1b.
constexpr int C1a = 0, C1b = 1, CInf = 2;
constexpr int Row = 0; // Monday, lesson 1

const QString AskMove = QStringLiteral("Przeniesienie bez numeru sali lub nauczyciela. Czy chcesz kontynuować?");

ProjectData TwoClasses()
{
    test::SchoolFixture f;
    f.FormPeriod()
        .Subject("Matematyka")
        .Subject("Informatyka")
        .Teacher("Anna", "Nowak", {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Teacher("Jan", "Kowalski", {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Teacher("Ewa", QStringLiteral("Wiśniewska"), {Maths, Computing})
        .NormalHours("08:00", "15:00")
        .Room("100")
        .Room("101")
        .Room("108")
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 4)
        .Class("b", 20)
        .Curriculum(Maths, 4)
        .Elective("inf", Computing, {{1, 1, 10}, {1, 2, 10}})
        .StandardHours(6)
        .ShapePlan();
    return f.Build();
}

Tlekcja Lesson(int subject, int teacher, int room)
{
    Tlekcja l;
    l.Subject = subject + 1;
    l.Teacher = teacher + 1;
    l.Room = room + 1;
    return l;
}

// The cell of rotation `rotation` whose only lesson is that of week
// `week`: in slot 1, folded when the week is a later one.
void PutFolded(ProjectData& d, int column, int rotation, int week, const Tlekcja& lesson)
{
    Tkomorka& cell = d.Plan[Row][column];
    cell.Rotation = rotation;
    cell.Weeks[1] = lesson;
    if (week > 1)
        cell.Weeks[week].Subject = -week;
}

// The weeks (1..12) in which the lesson of slot `slot` of a cell takes
// place, as the plan unfolded on its own reads it.
QList<int> WeeksOf(const Tkomorka& cell, int slot)
{
    QList<int> weeks;
    for (int w = 1; w <= test::TwelveWeeks; ++w)
        for (const Tlekcja* l : LessonsInWeek(cell, w))
            if (l == &cell.Weeks[slot])
                weeks << w;
    return weeks;
}

// The weeks of week `week` of a rotation, counted on their own.
QList<int> CycleWeeksOf(int rotation, int week)
{
    QList<int> weeks;
    for (int w = 1; w <= test::TwelveWeeks; ++w)
        if ((w - 1) % rotation + 1 == week)
            weeks << w;
    return weeks;
}

bool Meet(const QList<int>& a, const QList<int>& b)
{
    for (const int w : a)
        if (b.contains(w))
            return true;
    return false;
}

enum class Edit { DeleteMarkedWeek, DeleteWeekOne, PickIntoMarkedWeek };

std::string Name(Edit e)
{
    switch (e) {
    case Edit::DeleteMarkedWeek: return "Delete in the marked week";
    case Edit::DeleteWeekOne: return "Delete in week 1";
    case Edit::PickIntoMarkedWeek: return "the picker in the marked week";
    }
    return {};
}

struct EditResult {
    bool PickerOpened = false;
    TipApplyResult Applied = TipApplyResult::NothingToApply;
};

// The edit as the grid's roads make it on cell (Row, column): the Delete
// key, or the insert command, the picker opened on it (its lists as shown)
// and its "&OK" with subject `subject`, teacher Nowak and room 100, which
// nothing else at the hour uses.
EditResult DoEdit(ProjectData& d, Edit edit, int column, int markedWeek, int subject)
{
    EditResult r;
    d.ShownWeek = edit == Edit::DeleteWeekOne ? 1 : markedWeek;
    if (edit != Edit::PickIntoMarkedWeek) {
        EXPECT_TRUE(DeleteCellLessons(d, Row, column));
        return r;
    }
    if (StartInsertCommand(d, Row, column) != InsertStart::OpenPicker)
        return r;
    r.PickerOpened = true;
    const TipOpening o = PreparePlanTip(d, Row, column);
    EXPECT_FALSE(o.RadiosEnabled);
    const TakenSlots taken = PlanTakenSlots(d, Row, column);
    const TipTeacherList teachers = FillTipTeacherList(d, taken, o.PresetTeacher);
    const TipRoomList rooms = FillTipRoomList(d, taken, o.PresetRoom);
    TipChoice choice;
    choice.SubjectIndex = subject;
    EXPECT_TRUE(o.Subjects.Profiles.contains(subject));
    choice.Rotation = o.Rotation;
    choice.Elective = o.Elective;
    EXPECT_TRUE(teachers.RowTeachers.contains(Nowak + 1)) << "Nowak is offered";
    choice.Teacher = Nowak + 1;
    const bool offered = std::any_of(rooms.Rows.begin(), rooms.Rows.end(),
                                     [](const TipRoomRow& row) { return row.Room == R100 + 1; });
    EXPECT_TRUE(offered) << "room 100 is offered";
    choice.Room = R100 + 1;
    r.Applied = ApplyTip(d, Row, column, choice);
    return r;
}

// 1a's folded lesson (Kowalski in room 101) beside 1b's lesson of week 1 of
// the same rotation: Kowalski in room 108, Wiśniewska in room 101, or
// Wiśniewska in room 108. Never booked twice before the edit; in week 1 the
// kept lesson would meet 1b's in every case.
TEST(FoldedCellEdits, TwoClassesOverEveryRotationAndMarkedWeek)
{
    enum class Clash { None, Teacher, Room };
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (int rotation = 2; rotation <= 4; ++rotation) {
        for (int marked = 2; marked <= rotation; ++marked) {
            for (const Edit edit : {Edit::DeleteMarkedWeek, Edit::DeleteWeekOne, Edit::PickIntoMarkedWeek}) {
                for (const Clash clash : {Clash::None, Clash::Teacher, Clash::Room}) {
                    for (const bool yes : {true, false}) {
                        if (!yes && (clash == Clash::None || edit != Edit::PickIntoMarkedWeek))
                            continue; // nothing asks
                        SCOPED_TRACE(std::to_string(rotation) + "/" + std::to_string(marked) + ", " + Name(edit)
                                     + (clash == Clash::Teacher ? ", teacher" : clash == Clash::Room ? ", room" : "")
                                     + (yes ? "" : ", Nie"));
                        ProjectData d = TwoClasses();
                        const Tlekcja kept = Lesson(Maths, Kowalski, R101);
                        PutFolded(d, C1a, rotation, marked, kept);
                        PutFolded(d, C1b, rotation, 1,
                                  clash == Clash::Teacher ? Lesson(Maths, Kowalski, R108)
                                      : clash == Clash::Room ? Lesson(Maths, Wisniewska, R101)
                                                             : Lesson(Maths, Wisniewska, R108));
                        ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
                        ASSERT_EQ(WeeksOf(d.Plan[Row][C1a], 1), CycleWeeksOf(rotation, marked));
                        const ProjectData before = d;
                        const bool asks = edit == Edit::PickIntoMarkedWeek && clash != Clash::None;
                        if (asks) {
                            if (yes)
                                messages.AnswerYes(AskMove);
                            else
                                messages.AnswerNo(AskMove);
                        }

                        const EditResult r = DoEdit(d, edit, C1a, marked, Maths);

                        EXPECT_EQ(messages.Texts(), asks ? QStringList{AskMove} : QStringList{});
                        EXPECT_EQ(d.Plan[Row][C1b], before.Plan[Row][C1b]);
                        const Tkomorka& cell = d.Plan[Row][C1a];
                        switch (edit) {
                        case Edit::DeleteMarkedWeek:
                            EXPECT_EQ(cell, before.Plan[Row][C1a]) << "the week shows no lesson";
                            break;
                        case Edit::DeleteWeekOne:
                            for (int w = 1; w <= 4; ++w)
                                EXPECT_LE(cell.Weeks[w].Subject, 0) << "week " << w;
                            break;
                        case Edit::PickIntoMarkedWeek:
                            ASSERT_TRUE(r.PickerOpened);
                            if (!yes) {
                                EXPECT_EQ(r.Applied, TipApplyResult::Declined);
                                EXPECT_EQ(cell, before.Plan[Row][C1a]) << "nothing written";
                                break;
                            }
                            EXPECT_EQ(r.Applied, TipApplyResult::Written);
                            EXPECT_EQ(cell.Weeks[marked], Lesson(Maths, Nowak, R100));
                            EXPECT_EQ(cell.Weeks[1].Subject, kept.Subject);
                            EXPECT_EQ(cell.Weeks[1].Teacher, clash == Clash::Teacher ? 0 : kept.Teacher);
                            EXPECT_EQ(cell.Weeks[1].Room, clash == Clash::Room ? 0 : kept.Room);
                            EXPECT_EQ(WeeksOf(cell, 1), CycleWeeksOf(rotation, 1)) << "the kept lesson is week 1's";
                            EXPECT_EQ(WeeksOf(cell, marked), CycleWeeksOf(rotation, marked));
                            break;
                        }
                        EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
                        messages.ClearCalls();
                    }
                }
            }
        }
    }
}

// A member class's lesson that meets an elective group's lesson of week
// `week` of rotation `rotation` in none of the twelve weeks but would meet
// its week 1: its rotation and week; the week-1 slot of its cell emptied
// (its subject deleted), so the main grid's elective rules, which look at
// week 1, do not see it.
struct LaterLesson {
    int Rotation = 0;
    int Week = 0;
};
std::optional<LaterLesson> LaterPartner(int rotation, int week)
{
    for (int r = 2; r <= 4; ++r)
        for (int w = 2; w <= r; ++w)
            if (!Meet(CycleWeeksOf(r, w), CycleWeeksOf(rotation, week))
                && Meet(CycleWeeksOf(r, w), CycleWeeksOf(rotation, 1)))
                return LaterLesson{r, w};
    return std::nullopt;
}

// The elective variant, both ways round: the group "inf" folded beside its
// member 1b, and 1a folded beside the group that takes it. The other side's
// lesson stands in week 1 of the same rotation, where the main grid's
// elective rules refuse the picker before it opens, or in a later week slot
// of a cell whose week 1 was emptied, where the check of the kept lesson
// refuses. Nothing is written either way, and no class is busy twice.
TEST(FoldedCellEdits, TheElectiveVariant)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    const QString MemberBusy = QStringLiteral("Jedna z klas ma zajęcia.");
    const QString ClassTaken = QStringLiteral(
        "Nie można przyporządkować przedmiotu dla wybranej klasy o tej godzinie, ponieważ niektórzy uczniowie "
        "uczęszczają na fakultet o nazwie: inf kl.1\rnazwa prowadzonego przedmiotu: Informatyka");
    const QString MemberRefused = QStringLiteral(
        "Nie można przenieść fakultetu, ponieważ jedna z klas ma w tym czasie zajęcia. Jest to klasa: 1b");
    const QString ClassRefused = QStringLiteral(
        "Nie można przenieść w to miejsce przedmiotu, ponieważ dla tej klasy o tej godzinie jest prowadzony "
        "fakultet o nazwie: inf kl.1 profil:Informatyka");
    int refusedByTheCheck = 0;
    for (int rotation = 2; rotation <= 4; ++rotation) {
        for (int marked = 2; marked <= rotation; ++marked) {
            for (const bool electiveFolded : {true, false}) {
                for (const bool later : {false, true}) {
                    for (const Edit edit : {Edit::DeleteMarkedWeek, Edit::DeleteWeekOne, Edit::PickIntoMarkedWeek}) {
                        const std::optional<LaterLesson> partner = LaterPartner(rotation, marked);
                        if (later && !partner)
                            continue; // every later lesson meets the folded one
                        SCOPED_TRACE(std::to_string(rotation) + "/" + std::to_string(marked) + ", "
                                     + (electiveFolded ? "inf folded beside 1b" : "1a folded beside inf") + ", "
                                     + (later ? "a later week's lesson" : "a week-1 lesson") + ", " + Name(edit));
                        ProjectData d = TwoClasses();
                        const int folded = electiveFolded ? CInf : C1a;
                        const int other = electiveFolded ? C1b : CInf;
                        const int subject = electiveFolded ? Computing : Maths;
                        PutFolded(d, folded, rotation, marked, Lesson(subject, Kowalski, R101));
                        const Tlekcja otherLesson = Lesson(electiveFolded ? Maths : Computing, Wisniewska, R108);
                        if (later) {
                            Tkomorka& cell = d.Plan[Row][other];
                            cell.Rotation = partner->Rotation;
                            cell.Weeks[1].Teacher = Wisniewska + 1; // what its deleted lesson left
                            cell.Weeks[partner->Week] = otherLesson;
                        } else {
                            PutFolded(d, other, rotation, 1, otherLesson);
                        }
                        ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
                        ASSERT_EQ(test::ClassesBookedTwice(d), QStringList{});
                        const ProjectData before = d;

                        const EditResult r = DoEdit(d, edit, folded, marked, subject);

                        if (edit == Edit::DeleteWeekOne) {
                            for (int w = 1; w <= 4; ++w)
                                EXPECT_LE(d.Plan[Row][folded].Weeks[w].Subject, 0) << "week " << w;
                            EXPECT_EQ(messages.Texts(), QStringList{});
                        } else {
                            EXPECT_EQ(d.Plan[Row], before.Plan[Row]);
                        }
                        if (edit == Edit::DeleteMarkedWeek) {
                            EXPECT_EQ(messages.Texts(), QStringList{});
                        }
                        if (edit == Edit::PickIntoMarkedWeek) {
                            EXPECT_EQ(r.PickerOpened, later) << "the elective rules of week 1";
                            const QString refusal = later ? (electiveFolded ? MemberRefused : ClassRefused)
                                                          : (electiveFolded ? MemberBusy : ClassTaken);
                            EXPECT_EQ(messages.Messages(), QStringList{refusal});
                            if (later) {
                                EXPECT_EQ(r.Applied, TipApplyResult::Refused);
                                ++refusedByTheCheck;
                            }
                        }
                        EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
                        EXPECT_EQ(test::ClassesBookedTwice(d), QStringList{});
                        messages.ClearCalls();
                    }
                }
            }
        }
    }
    EXPECT_GT(refusedByTheCheck, 0);
}

// A pick into week 3 of a folded cell of four weeks (week 2 marked) is no
// write into the marked week: the kept lesson stays week 2's, unchecked and
// unasked, though 1b's week-1 lesson has its teacher.
TEST(FoldedCellEdits, APickIntoAnotherWeekKeepsTheFold)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d = TwoClasses();
    const Tlekcja kept = Lesson(Maths, Kowalski, R101);
    PutFolded(d, C1a, 4, 2, kept);
    PutFolded(d, C1b, 4, 1, Lesson(Maths, Kowalski, R108));
    const EditResult r = DoEdit(d, Edit::PickIntoMarkedWeek, C1a, 3, Maths);
    EXPECT_EQ(r.Applied, TipApplyResult::Written);
    EXPECT_EQ(messages.Texts(), QStringList{});
    const Tkomorka& cell = d.Plan[Row][C1a];
    EXPECT_EQ(cell.Weeks[1], kept);
    EXPECT_EQ(cell.Weeks[2].Subject, -2);
    EXPECT_EQ(WeeksOf(cell, 1), CycleWeeksOf(4, 2));
    EXPECT_EQ(WeeksOf(cell, 3), CycleWeeksOf(4, 3));
    EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
}

// With "Przenoś" down the move the write causes goes without the question,
// as a drop does, and still without the clashing teacher.
TEST(FoldedCellEdits, MovingWithoutAskingDropsTheClashingTeacherSilently)
{
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d = TwoClasses();
    PutFolded(d, C1a, 2, 2, Lesson(Maths, Kowalski, R101));
    PutFolded(d, C1b, 2, 1, Lesson(Maths, Kowalski, R108));
    d.ShownWeek = 2;
    TipChoice choice;
    choice.SubjectIndex = Maths;
    choice.Rotation = 2;
    choice.Teacher = Nowak + 1;
    choice.Room = R100 + 1;
    EXPECT_EQ(ApplyTip(d, Row, C1a, choice, true), TipApplyResult::Written);
    EXPECT_EQ(messages.Texts(), QStringList{});
    EXPECT_EQ(d.Plan[Row][C1a].Weeks[1].Teacher, 0);
    EXPECT_EQ(d.Plan[Row][C1a].Weeks[1].Room, R101 + 1);
    EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
}

// The check itself, on the table of what meets week 1 of the kept lesson's
// rotation: its room and teacher in any of those weeks, whatever slot the
// other lesson sits in, and nothing of the weeks it leaves.
TEST(FoldedCellEdits, TheCheckOfTheKeptLessonLooksAtTheWeeksOfWeekOne)
{
    struct Case {
        const char* name;
        int rotation, marked;
        int otherRotation, otherWeek; // 1b's lesson, Kowalski in room 101
        bool meets;
    } const cases[] = {
        {"two weeks, 1b's week 1", 2, 2, 2, 1, true},
        {"two weeks, 1b's week 3 of four meets in weeks 3, 7 and 11", 2, 2, 4, 3, true},
        {"three weeks, 1b's week 3 meets never", 3, 2, 3, 3, false},
        {"four weeks, 1b's week 1 of two meets in weeks 1, 5 and 9", 4, 2, 2, 1, true},
        {"four weeks, 1b's week 2 of two meets never", 4, 3, 2, 2, false},
        {"four weeks, 1b's week 4 meets never", 4, 2, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool byTeacher : {true, false}) {
            ProjectData d = TwoClasses();
            PutFolded(d, C1a, c.rotation, c.marked, Lesson(Maths, Kowalski, R101));
            Tkomorka& other = d.Plan[Row][C1b];
            other.Rotation = c.otherRotation;
            other.Weeks[c.otherWeek] = byTeacher ? Lesson(Maths, Kowalski, R108) : Lesson(Maths, Wisniewska, R101);
            ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
            const MoveCheckResult check = CheckKeptLessonInWeekOne(d, Row, C1a);
            EXPECT_EQ(check.TeacherClash, byTeacher && c.meets ? Kowalski + 1 : 0);
            EXPECT_EQ(check.RoomClash, !byTeacher && c.meets ? R101 + 1 : 0);
            EXPECT_TRUE(check.Message.isEmpty());
        }
    }
}

// The wizard's sweep writes a weekly lesson into an empty week 1: an hour
// that keeps a later week's lesson, its week 1 deleted, would run that
// lesson in other weeks (week 3 of three in weeks 3, 6, 9, 12; beyond a
// weekly rotation in weeks 3, 7, 11), meeting Wiśniewska's week 1 of three
// in week 7. The hour is left as it is; the free hour after it is filled.
TEST(FoldedCellEdits, TheWizardLeavesAnHourThatKeepsALaterWeek)
{
    ProjectData d = TwoClasses();
    Tkomorka& cell = d.Plan[Row][C1a];
    cell.Rotation = 3;
    cell.Weeks[1].Teacher = Nowak + 1; // what its deleted week-1 lesson left
    cell.Weeks[3] = Lesson(Maths, Wisniewska, R101);
    PutFolded(d, C1b, 3, 1, Lesson(Maths, Wisniewska, R108));
    ASSERT_EQ(SavedDoubleBookings(d), QStringList{});
    const Tkomorka before = cell;
    WizardOptions o;
    o.ClearFirst = false;
    o.Days = {true, false, false, false, false, false, false};
    RunTimetableWizard(d, o, {});
    EXPECT_EQ(d.Plan[Row][C1a], before);
    EXPECT_TRUE(d.Plan[Row + 1][C1a].Weeks[1].HasLesson()) << "the next hour is filled";
    EXPECT_EQ(SavedDoubleBookings(d), QStringList{});
}

// --- one reading of a cell ---------------------------------------------------

// 1a's cell as the project file may hold it, plain, folded or damaged, each
// lesson with a teacher of its own. Every reader reads each lesson in the
// same weeks: the rules (LessonWeeks), the split dialog (its working
// column unfolded, each week slot of its rotation), the printouts' merge
// (the class cell unfolded beside an elective lesson of week 4), and the
// plan unfolded on its own; the split dialog's Ok on the unchanged working
// copy stores every lesson in its weeks again.
TEST(FoldedCellEdits, EveryReaderReadsACellAlike)
{
    struct Case {
        const char* name;
        int rotation;
        std::array<int, 4> slots; // per slot: a teacher (0..2) holding a lesson, or -j a marker, or 9 nothing
    } const cases[] = {
        {"plain, two weeks", 2, {Nowak, Kowalski, 9, 9}},
        {"folded at week 2 of three, week 3 its own", 3, {Nowak, -2, Kowalski, 9}},
        {"folded at week 3 of four, week 2 its own", 4, {Nowak, Kowalski, -3, 9}},
        {"a marker beyond the rotation marks nothing", 2, {Nowak, 9, -3, 9}},
        {"a marker of another week marks its own slot", 3, {Nowak, 9, -2, 9}},
        {"two markers: the first counts", 4, {Nowak, -2, 9, -4}},
        {"a marker in a cell of five weeks marks nothing", 5, {Nowak, -2, 9, 9}},
        {"a marker in a cell without a rotation marks nothing", 0, {Nowak, -2, 9, 9}},
        {"a marker in a weekly cell marks nothing", 1, {Nowak, -2, 9, 9}},
    };
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = TwoClasses();
        Tkomorka& cell = d.Plan[Row][C1a];
        cell.Rotation = c.rotation;
        for (int w = 1; w <= 4; ++w) {
            const int v = c.slots[size_t(w - 1)];
            if (v < 0)
                cell.Weeks[w].Subject = v;
            else if (v != 9)
                cell.Weeks[w] = Lesson(Maths, v, R101);
        }
        // The elective group's lesson of week 4 of four, folded, which the
        // printouts merge into 1a's cell.
        PutFolded(d, CInf, 4, 4, Lesson(Computing, Wisniewska, R108));
        const Tkomorka stored = cell;
        const QList<Tkomorka> printed = MergedColumnCells(d, C1a + 1);
        SplitWorkingCopy copy(d);
        copy.PlanRow = Row;
        copy.PlanColumn = C1a;
        copy.LoadHourColumns();
        ASSERT_GE(copy.Columns.size(), 1);
        const Tkomorka& work = copy.Columns[0];

        for (int s = 1; s <= 4; ++s) {
            const Tlekcja& lesson = stored.Weeks[s];
            if (!lesson.HasLesson())
                continue;
            SCOPED_TRACE("the lesson of slot " + std::to_string(s));
            const CycleWeeks weeks = LessonWeeks(stored, s);
            CycleWeeks unfolded = 0;
            for (const int w : WeeksOf(stored, s))
                unfolded |= CycleWeeks(1u << (w - 1));
            EXPECT_EQ(unfolded, weeks) << "the plan unfolded on its own";
            int inSplit = 0, inPrint = 0;
            for (int w = 1; w <= 4; ++w) {
                if (work.Weeks[w].HasLesson() && work.Weeks[w].Teacher == lesson.Teacher) {
                    EXPECT_EQ(RotationWeeks(work.Rotation, w), weeks) << "the split dialog's week " << w;
                    ++inSplit;
                }
                if (printed[Row].Weeks[w].HasLesson() && printed[Row].Weeks[w].Teacher == lesson.Teacher) {
                    EXPECT_EQ(RotationWeeks(stored.Rotation, w), weeks) << "printed as week " << w;
                    ++inPrint;
                }
            }
            EXPECT_EQ(inSplit, 1);
            EXPECT_EQ(inPrint, 1);
        }
        for (int w = 1; w <= 4; ++w)
            EXPECT_GE(work.Weeks[w].Subject, 0) << "no marker in the working copy, week " << w;

        copy.ApplySplitToPlan();
        for (int s = 1; s <= 4; ++s) {
            if (!stored.Weeks[s].HasLesson())
                continue;
            int found = 0;
            for (int w = 1; w <= 4; ++w)
                if (cell.Weeks[w].HasLesson() && cell.Weeks[w].Teacher == stored.Weeks[s].Teacher) {
                    EXPECT_EQ(LessonWeeks(cell, w), LessonWeeks(stored, s)) << "stored again, slot " << s;
                    ++found;
                }
            EXPECT_EQ(found, 1) << "the lesson of slot " << s << " stored again";
        }
    }
}

} // namespace
} // namespace quib
