/*
 * Checks the editing of rooms as draft rows. MakeRoomDrafts copies the rooms into rows that
 * remember their place as SourceIndex, the commands add, rename, sort or remove rows, and
 * ApplyRoomDrafts writes them back and renumbers the lessons. SourceIndex ties a row to its room
 * whatever the order shown, and new rows carry -1. A lesson stores its room counted from 1, with 0
 * for none, so deleting a room shifts the higher numbers. Dialog questions are answered by a
 * scripted message service.
 */
#include "editors/Rooms.h"

#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::NoIndex;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

QStringList Symbols(const RoomDraftList& drafts)
{
    QStringList out;
    for (const Tsalarobocza& r : drafts)
        out.append(r.Room.Symbol.str());
    return out;
}

// Goes through a built project instead of filling rows by hand, so the rows get the SourceIndex
// values that real ones have.
RoomDraftList DraftsOf(const QStringList& symbols)
{
    SchoolFixture f;
    for (const QString& s : symbols)
        f.Room(s);
    return MakeRoomDrafts(f.Build());
}

TEST(RoomsTest, NewRoomsTakeTheSmallestFreeNumber)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    struct Case {
        QStringList existing;
        int added;
        QStringList expectedNew;
    };
    // With 1, 2 and 4 taken, the gap 3 is filled first and then 5, as each new row counts as taken
    // for the next. Symbols such as sg and A1 occupy no number.
    const Case cases[] = {
        {{"1", "2", "4"}, 2, {"3", "5"}},
        {{}, 3, {"1", "2", "3"}},
        {{"sg", "2", "A1"}, 2, {"1", "3"}},
        // A symbol "01" is not the number 1.
        {{"01", "1"}, 1, {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.join(',').toStdString());
        RoomDraftList drafts = DraftsOf(c.existing);
        AddRoomDrafts(drafts, c.added, 25);
        ASSERT_EQ(drafts.size(), c.existing.size() + c.added);
        EXPECT_EQ(Symbols(drafts).mid(c.existing.size()), c.expectedNew);
        const Tsalarobocza& last = drafts.last();
        // -1 marks a row with no stored room behind it; ApplyRoomDrafts treats such rows as new.
        EXPECT_EQ(last.SourceIndex, -1);
        EXPECT_EQ(last.Room.Available, 1);
        EXPECT_EQ(last.Room.PreparedFor, 0);
        EXPECT_EQ(last.Room.Capacity, 25);
    }
    // One at a time, the same numbers.
    RoomDraftList drafts = DraftsOf({"1", "2", "4"});
    EXPECT_TRUE(AddRoomDraft(drafts, 30));
    EXPECT_TRUE(AddRoomDraft(drafts, 30));
    EXPECT_EQ(Symbols(drafts), (QStringList{"1", "2", "4", "3", "5"}));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(RoomsTest, AddingNeverPassesTheFileLimit)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    RoomDraftList drafts;
    // Leaves exactly one place free. The rows are numbered without gaps, so the last one gets the
    // symbol 65535, equal to the limit.
    AddRoomDrafts(drafts, MaxRooms - 1, 30);
    EXPECT_FALSE(RoomsFit(drafts, 2));
    EXPECT_TRUE(RoomsFit(drafts, 1));
    EXPECT_TRUE(AddRoomDraft(drafts, 30));
    EXPECT_EQ(drafts.last().Room.Symbol.str(), QStringLiteral("65535"));
    EXPECT_FALSE(AddRoomDraft(drafts, 30));
    EXPECT_EQ(drafts.size(), MaxRooms);
    // Two messages for two refusals: RoomsFit reports the limit itself when asked for 2 places,
    // and AddRoomDraft does so on the full list.
    EXPECT_EQ(messages.Messages(), QStringList(2, QStringLiteral("Nie można wprowadzić więcej niż 65535 sal.")));
}

TEST(RoomsTest, TheCountQuestionRepeatsUntilANumberAndCancelAddsNothing)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    const QString prompt = QStringLiteral("Wprowadź ile sal chcesz dodać");
    // Neither a word nor an empty answer is a number, so the question comes back twice and the
    // third answer ends the loop.
    messages.AnswerNumber(QStringLiteral("dwa"), prompt).AnswerNumber(QString(), prompt).AnswerNumber("4", prompt);
    EXPECT_EQ(AskRoomCount(), 4);
    EXPECT_EQ(messages.Calls().size(), 3);
    EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("1"));

    // Cancelling is reported as a count of 0, not as a separate value.
    messages.CancelNumber(prompt);
    EXPECT_EQ(AskRoomCount(), 0);
}

TEST(RoomsTest, SymbolChange)
{
    const QString duplicate = QStringLiteral("Wpisany numer lub symbol sali już istnieje, wpisz inną nazwę.");
    struct Case {
        const char* what;
        QString typed;
        RoomSymbolChange result;
        QString symbolAfter;
        bool duplicateMessage;
    };
    // An identical symbol is left alone before the duplicate check, but that check ignores case
    // and includes the room itself, so SG clashes with its own sg. The text 2147483646 counts as a
    // cancelled prompt; at 10 characters it would otherwise fit. Cutting keeps a trailing space,
    // as in "Pracownia ".
    const Case cases[] = {
        {"a new symbol", QStringLiteral("Chem"), RoomSymbolChange::Changed, QStringLiteral("Chem"), false},
        {"cancelled", QStringLiteral("2147483646"), RoomSymbolChange::Unchanged, QStringLiteral("sg"), false},
        {"empty", QString(), RoomSymbolChange::Unchanged, QStringLiteral("sg"), false},
        {"the same", QStringLiteral("sg"), RoomSymbolChange::Unchanged, QStringLiteral("sg"), false},
        {"only the case differs", QStringLiteral("SG"), RoomSymbolChange::Duplicate, QStringLiteral("sg"), true},
        {"another room's, other case", QStringLiteral("lab1"), RoomSymbolChange::Duplicate, QStringLiteral("sg"), true},
        {"cut to 10 characters", QStringLiteral("Pracownia 12"), RoomSymbolChange::Changed,
         QStringLiteral("Pracownia "), false},
        // The cut text is what would be stored: it must not repeat a room.
        {"repeats a room once cut", QStringLiteral("Sala gimnastyczna"), RoomSymbolChange::Duplicate,
         QStringLiteral("sg"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageService messages;
        ScopedMessageService install(messages);
        // Row 2, sg, is the one being changed. The last symbol is exactly 10 characters long,
        // which is what "Sala gimnastyczna" is cut to.
        RoomDraftList drafts = DraftsOf({"1", "LAB1", "sg", "Sala gimna"});
        EXPECT_EQ(ChangeRoomSymbol(drafts, 2, c.typed), c.result);
        EXPECT_EQ(drafts[2].Room.Symbol.str(), c.symbolAfter);
        EXPECT_EQ(messages.Messages(), c.duplicateMessage ? QStringList{duplicate} : QStringList{});
    }
}

TEST(RoomsTest, TheChangeCommandAsksWithTheCurrentSymbol)
{
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    RoomDraftList drafts = DraftsOf({"1", "2"});
    messages.AnswerNumber(QStringLiteral("7"), QStringLiteral("Wprowadź nowy numer lub symbol sali"));
    EXPECT_TRUE(RunChangeRoomSymbol(drafts, 1));
    // The prompt offers the symbol of the chosen row, here row 1 counted from 0.
    EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("2"));
    EXPECT_EQ(Symbols(drafts), (QStringList{"1", "7"}));
}

TEST(RoomsTest, SortsAndTheirTieRules)
{
    // Symbol sort: letters before digits, digits compare as text.
    RoomDraftList bySymbol = DraftsOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "sg"});
    SortRoomDrafts(bySymbol, RoomSortBySymbol);
    EXPECT_EQ(Symbols(bySymbol),
              (QStringList{"sg", "1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));

    // Equal keys: the symbol sort takes the last of equals first, the kind
    // and capacity sorts keep the first; both descend.
    SchoolFixture f;
    // The rooms give each sort a tie: a and A are equal without case, A and c share a subject and
    // a capacity of 20, and a and b share a capacity of 30.
    f.FormPeriod().Subject("Fizyka").Subject("Chemia");
    f.Room("a", 30, true, NoIndex).Room("A", 20, true, 1).Room("b", 30, true, 0).Room("c", 20, true, 1);
    const RoomDraftList drafts = MakeRoomDrafts(f.Build());
    auto sources = [](const RoomDraftList& list) {
        QList<qint32> out;
        for (const Tsalarobocza& r : list)
            out.append(r.SourceIndex);
        return out;
    };
    struct Case {
        int mode;
        QList<qint32> order;
    };
    // By symbol, A (1) comes before a (0) because the last of equals goes first. By kind, the
    // higher subject leads: 1 and 3, then 2, then 0, which is for any subject. By capacity, 0 and
    // 2 with 30 come before 1 and 3 with 20.
    const Case cases[] = {
        {RoomSortNone, {0, 1, 2, 3}},
        {RoomSortBySymbol, {1, 0, 2, 3}},
        {RoomSortByKind, {1, 3, 2, 0}},
        {RoomSortByCapacity, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Sorting works in place, so each mode gets its own copy of the unsorted rows.
        RoomDraftList sorted = drafts;
        SortRoomDrafts(sorted, c.mode);
        EXPECT_EQ(sources(sorted), c.order);
    }
}

// Rooms 1, 2, 3 with lessons in each, over all four week slots.
ProjectData ThreeRoomSchool()
{
    // The last two numbers of Lesson are the room, counted from 0, and the week slot, 1 when left
    // out. Lesson(1, 1, 1, NoIndex, 1, 3) is therefore found in Plan[1][1].Weeks[3] with Room 2.
    return SchoolFixture()
        .FormPeriod()
        .Subject("Matematyka")
        .Cohort()
        .Class("a")
        .Class("b")
        .Room("1", 30)
        .Room("2", 24)
        .Room("3", 32)
        .StandardHours(2)
        .Lesson(0, 0, 1, NoIndex, 0)
        .Lesson(0, 1, 1, NoIndex, 1)
        .Lesson(1, 0, 1, NoIndex, 2)
        .Lesson(1, 1, 1, NoIndex, 1, 3)
        .Lesson(2, 1, 1, NoIndex, 2, 4)
        .Build();
}

TEST(RoomsTest, DeletingRoom2Of3RenumbersThePlan)
{
    ProjectData d = ThreeRoomSchool();
    RoomDraftList drafts = MakeRoomDrafts(d);
    drafts.removeAt(1);
    // After the removal, row 1 is the old room 3; its SourceIndex carries the new capacity to the
    // right room.
    drafts[1].Room.Capacity = 40;
    ApplyRoomDrafts(d, drafts);

    ASSERT_EQ(d.Rooms.size(), 2);
    EXPECT_EQ(d.Rooms[0].Symbol.str(), QStringLiteral("1"));
    EXPECT_EQ(d.Rooms[1].Symbol.str(), QStringLiteral("3"));
    EXPECT_EQ(d.Rooms[1].Capacity, 40);
    // Room 1 lies below the deleted one, so its number stays.
    EXPECT_EQ(d.Plan[0][0].Weeks[1].Room, 1);
    EXPECT_EQ(d.Plan[0][1].Weeks[1].Room, 0) << "a lesson in the deleted room loses its room";
    EXPECT_EQ(d.Plan[0][1].Weeks[1].Subject, 2) << "and keeps its subject";
    EXPECT_EQ(d.Plan[1][0].Weeks[1].Room, 2) << "room 3 is now stored as number 2";
    EXPECT_EQ(d.Plan[1][1].Weeks[3].Room, 0);
    EXPECT_EQ(d.Plan[2][1].Weeks[4].Room, 2);
}

TEST(RoomsTest, SortingDecidesOnlyWhereNewRoomsGo)
{
    ProjectData d = ThreeRoomSchool();
    // Kept to show later that not one lesson was touched.
    const PlanTable plan = d.Plan;
    RoomDraftList drafts = MakeRoomDrafts(d);
    AddRoomDrafts(drafts, 2, 30); // 4, 5
    // Row 3 is the new room 4; with 10 places it sorts behind room 5, which has 30.
    drafts[3].Room.Capacity = 10;
    SortRoomDrafts(drafts, RoomSortByCapacity); // 3 (32), 1, 5, 2, 4
    drafts[0].Room.Available = 0; // the row shown first: room 3
    ApplyRoomDrafts(d, drafts);

    QStringList symbols;
    for (const Tsala& r : d.Rooms)
        symbols.append(r.Symbol.str());
    // Stored rooms return to their old places, which keeps the lessons' numbers valid. Only the
    // new rows follow the order shown, so 5 comes before 4.
    EXPECT_EQ(symbols, (QStringList{"1", "2", "3", "5", "4"}));
    EXPECT_EQ(d.Rooms[2].Available, 0) << "the room shown in the row, not the one first before the sort";
    EXPECT_EQ(d.Rooms[0].Available, 1);
    EXPECT_EQ(d.Plan, plan) << "no room deleted, no reference changes";
}

TEST(RoomsTest, DeletingEveryRoomEmptiesTheReferences)
{
    ProjectData d = ThreeRoomSchool();
    d.Plan[2][0].Weeks[1].Room = 7; // a reference beyond the list drops by the deleted rooms
    ApplyRoomDrafts(d, {});
    EXPECT_TRUE(d.Rooms.isEmpty());
    EXPECT_EQ(d.Plan[0][0].Weeks[1].Room, 0);
    EXPECT_EQ(d.Plan[2][1].Weeks[4].Room, 0);
    // 7 named none of the three rooms, so it is not cleared but lowered by the three deleted below
    // it: 7 - 3 = 4.
    EXPECT_EQ(d.Plan[2][0].Weeks[1].Room, 4);
}

TEST(RoomsTest, TextsOfTheDialog)
{
    ProjectData d = SchoolFixture().FormPeriod().Subject("Fizyka").Build();
    EXPECT_EQ(RoomSummaryText(0), QStringLiteral("Nie ustalono sal."));
    EXPECT_EQ(RoomSummaryText(12), QStringLiteral("Ilość wszystkich sal: 12"));
    EXPECT_EQ(RoomKindText(d, 0), QStringLiteral("Dowolny przedmiot"));
    // Subjects count from 1 here and 0 means any: the form period is 1, Fizyka is 2, and 3 is past
    // the end, which reads the same as 0.
    EXPECT_EQ(RoomKindText(d, 2), QStringLiteral("Fizyka"));
    EXPECT_EQ(RoomKindText(d, 3), QStringLiteral("Dowolny przedmiot")) << "a subject beyond the list";
}

} // namespace
} // namespace quib
