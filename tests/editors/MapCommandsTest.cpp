#include "editors/MapCommands.h"

#include "MapPrinters.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quib {
namespace {

using test::MemorySettings;
using test::SchoolFixture;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

// Both texts are compared whole with the recorded messages, so a change of wording in the commands
// has to be made here too.
const QString NameTaken = QStringLiteral("Budynek o takiej nazwie już istnieje, wpisz inną nazwę dla budynku.");
const QString TooMany = QStringLiteral("Maksymalna liczba planów (map budynków) nie może być większa od 64.");

// Builds three differently named plans with one element each. A second call gives an equal
// project, which lets tests use it as the untouched reference after a command has run.
ProjectData ThreePlans()
{
    ProjectData d = SchoolFixture()
                        .Map(QStringLiteral("Parter"))
                        .Element(MapWall, 0, 0, 100, 0)
                        .Map(QStringLiteral("Piętro"))
                        .Element(MapDoor, 0, 0, 0, 50, 5, 20)
                        .Map(QStringLiteral("Strych"))
                        .Element(MapWindow, 1, 1, 9, 9, 0, 15)
                        .Area(QStringLiteral("Sala 7"), {42, 43})
                        .Build();
    // The third plan gets values other than the defaults in its lock, reserved entries and
    // reserved word, besides its area. Deleting and clearing can then be seen to carry or reset
    // these fields, which would go unnoticed if they held defaults.
    d.SchoolMaps[2].Locked = 1;
    d.SchoolMaps[2].ReservedElements.append(MapReservedEntry{});
    d.SchoolMaps[2].Reserved = 5;
    return d;
}

class MapCommandsTest : public ::testing::Test {
protected:
    // Must stay declared before install, which takes a reference to it. Members are destroyed in
    // reverse order, so install goes first, while the service still exists.
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
};

TEST_F(MapCommandsTest, TheSixtyFourthPlanCanBeAddedAndTheSixtyFifthIsRefused)
{
    ProjectData d;
    // Starts one below the limit: 63 plans accept one more, and the second call then meets 64 and
    // is refused.
    d.SchoolMaps.resize(63);
    messages.AnswerInput(QStringLiteral("Sala sportowa"), QStringLiteral("Wprowadź nazwę budynku"));
    EXPECT_TRUE(AddMapCommand(d));
    ASSERT_EQ(d.SchoolMaps.size(), 64);
    const Tmapa& added = d.SchoolMaps.last();
    EXPECT_EQ(added.Name.str(), QStringLiteral("Sala sportowa"));
    // Comparing with a default Tmapa that has only its name set shows that a new plan brings no
    // elements, areas or lock of its own.
    EXPECT_EQ(added, [] { Tmapa m; m.Name = QStringLiteral("Sala sportowa"); return m; }());
    EXPECT_EQ(messages.Calls()[0].caption, QStringLiteral("Nowy budynek"));
    EXPECT_EQ(messages.Calls()[0].defaultText, QString());
    EXPECT_EQ(d.CurrentMapIndex, -1) << "the selection does not move to the new plan";

    EXPECT_FALSE(AddMapCommand(d)); // asks for no name
    EXPECT_EQ(d.SchoolMaps.size(), 64);
    // Messages() lists the messages shown and leaves out the input request of the first call,
    // which Calls() does contain. Two commands therefore leave one entry here.
    EXPECT_EQ(messages.Messages(), QStringList{TooMany});
}

// The typed name is compared without regard to case, Polish letters included, and after being cut
// to the length the name field holds. An empty name adds nothing and shows no message, unlike a
// name already taken.
TEST_F(MapCommandsTest, AddingRefusesANameTakenWhateverItsCaseOrLengthAndTakesNothingForAnEmptyOne)
{
    // The prefix is 15 characters long and 85 are added, which gives 100. Typing this base plus 20
    // more makes 120, and the cut back to 100 leaves exactly the stored name.
    const QString base = QStringLiteral("Budynek główny ") + QString(85, QLatin1Char('x')); // 100 characters
    const struct {
        const char* name;
        QString typed;
        bool added;
    } cases[] = {
        {"letter case only", QStringLiteral("PIĘTRO"), false},
        {"polish letters in lower case", QStringLiteral("piętro"), false},
        {"120 characters whose first 100 are taken", base + QString(20, QLatin1Char('y')), false},
        {"empty", QString(), false},
        {"new", QStringLiteral("Pawilon B"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = ThreePlans();
        // Only the first plan is renamed, so "Piętro" is still there for the two letter case
        // entries to collide with.
        d.SchoolMaps[0].Name = base;
        messages.AnswerInput(c.typed);
        EXPECT_EQ(AddMapCommand(d), c.added);
        EXPECT_EQ(d.SchoolMaps.size(), c.added ? 4 : 3);
        // Separates the two ways of not adding: a taken name gives one message, an empty one gives
        // none.
        const bool refused = !c.added && !c.typed.isEmpty();
        EXPECT_EQ(messages.Messages(), refused ? QStringList{NameTaken} : QStringList{});
        // The service lives through the whole loop, so without this the next case would also see
        // the messages of this one.
        messages.ClearCalls();
    }
    // Cancelling the input is tried apart from confirming an empty text; both leave the three
    // plans as they were.
    ProjectData d = ThreePlans();
    messages.CancelInput();
    EXPECT_FALSE(AddMapCommand(d));
    EXPECT_EQ(d.SchoolMaps, ThreePlans().SchoolMaps);
}

// The check for a taken name works on the stored form, not on the typed one. Comparing the raw
// text would let two plans end up with the same stored name.
TEST_F(MapCommandsTest, ANewNameIsStoredAndComparedAsTheFieldHoldsIt)
{
    ProjectData d;
    // 130 letters are typed and the field keeps the first 100, without a refusal.
    messages.AnswerInput(QString(130, QLatin1Char('a')));
    ASSERT_TRUE(AddMapCommand(d));
    EXPECT_EQ(d.SchoolMaps[0].Name.str(), QString(100, QLatin1Char('a')));

    // A character the code page lacks is stored as "?", and compared so.
    messages.AnswerInput(QStringLiteral("Sala 中"));
    ASSERT_TRUE(AddMapCommand(d));
    EXPECT_EQ(d.SchoolMaps[1].Name.str(), QStringLiteral("Sala ?"));
    // Matches the stored "Sala ?" once case is ignored, although nobody typed that name before;
    // the question mark came from the character that could not be stored.
    messages.AnswerInput(QStringLiteral("sala ?"));
    EXPECT_FALSE(AddMapCommand(d));
    EXPECT_EQ(messages.Messages(), QStringList{NameTaken});
}

// A plan's own name is not left out of the comparison: "PARTER" for "Parter" counts as taken.
// Typing exactly the current name is let through silently and changes nothing, so only the former
// shows a message.
TEST_F(MapCommandsTest, RenamingTakesANewNameAndRefusesACaseChangeOfItsOwn)
{
    const struct {
        const char* name;
        QString typed; // empty: cancelled
        QString stored;
        bool message;
    } cases[] = {
        {"a new name", QStringLiteral("Parter - skrzydło A"), QStringLiteral("Parter - skrzydło A"), false},
        {"its own name in capitals", QStringLiteral("PARTER"), QStringLiteral("Parter"), true},
        {"another plan's name", QStringLiteral("strych"), QStringLiteral("Parter"), true},
        {"the same name", QStringLiteral("Parter"), QStringLiteral("Parter"), false},
        {"cancelled", QString(), QStringLiteral("Parter"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData d = ThreePlans();
        // Renaming works on the chosen plan, so one has to be chosen first.
        d.CurrentMapIndex = 0;
        if (c.typed.isEmpty())
            messages.CancelInput(QStringLiteral("Wprowadź nową nazwę"));
        else
            messages.AnswerInput(c.typed, QStringLiteral("Wprowadź nową nazwę"));
        RenameMapCommand(d);
        EXPECT_EQ(d.SchoolMaps[0].Name.str(), c.stored);
        // The input box offers the current name as its default text. Index 0 is the input request
        // of this round, because the calls are cleared at the end of each one.
        EXPECT_EQ(messages.Calls()[0].defaultText, QStringLiteral("Parter"));
        EXPECT_EQ(messages.Messages(), c.message ? QStringList{NameTaken} : QStringList{});
        messages.ClearCalls();
    }
}

// DeleteMap takes an index and asks nothing; the question belongs to DeleteMapCommand. The plan
// behind the deleted one moves down from index 2 to 1 with its lock, area and reserved data.
TEST_F(MapCommandsTest, DeletingTheSecondOfThreeKeepsTheThirdWhole)
{
    ProjectData d = ThreePlans();
    // A copy, not a reference, because the deletion shifts the list underneath.
    const Tmapa third = d.SchoolMaps[2];
    DeleteMap(d, 1);
    ASSERT_EQ(d.SchoolMaps.size(), 2);
    EXPECT_EQ(d.SchoolMaps[0], ThreePlans().SchoolMaps[0]);
    EXPECT_EQ(d.SchoolMaps[1], third);
    EXPECT_EQ(d.SchoolMaps[1].Locked, 1);
    EXPECT_EQ(d.SchoolMaps[1].Areas.size(), 1);
}

// After a deletion the index drops by one: from 2 to 1, and from 0 to -1, which means that no plan
// is chosen even though two remain. Answering no keeps both the plans and the index.
TEST_F(MapCommandsTest, DeletingTheChosenPlanLeavesThePlanBeforeItChosen)
{
    const struct {
        int chosen;
        bool yes;
        int size;
        int chosenAfter;
    } cases[] = {{2, true, 2, 1}, {0, true, 2, -1}, {1, false, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ProjectData d = ThreePlans();
        d.CurrentMapIndex = c.chosen;
        const QString question = QStringLiteral("Czy na pewno chcesz usunąć zaznaczony plan budynku?");
        c.yes ? messages.AnswerYes(question) : messages.AnswerNo(question);
        EXPECT_EQ(DeleteMapCommand(d), c.yes);
        EXPECT_EQ(d.SchoolMaps.size(), c.size);
        EXPECT_EQ(d.CurrentMapIndex, c.chosenAfter);
    }
}

TEST_F(MapCommandsTest, DeletingEverythingNeedsBothAnswers)
{
    ProjectData d = ThreePlans();
    d.CurrentMapIndex = 1;
    // The first question is answered yes and the second no. Nothing may be removed until the
    // second yes, so all three plans are still there.
    messages.AnswerYes(QStringLiteral("wsystkie plany(mapy)")).AnswerNo(QStringLiteral("bezpowrotnie"));
    EXPECT_FALSE(DeleteAllMapsCommand(d));
    EXPECT_EQ(d.SchoolMaps.size(), 3);

    messages.AnswerYes().AnswerYes();
    EXPECT_TRUE(DeleteAllMapsCommand(d));
    EXPECT_TRUE(d.SchoolMaps.isEmpty());
    // With the list empty, any index other than -1 would point at a plan that is gone.
    EXPECT_EQ(d.CurrentMapIndex, -1);
}

// Clearing is not held back by the lock: the plan used here is locked, and it comes out empty and
// unlocked.
TEST_F(MapCommandsTest, ClearingEmptiesThePlanAndUnlocksItButKeepsItsName)
{
    ProjectData d = ThreePlans();
    d.CurrentMapIndex = 2;
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz wyczyścić bieżący plan(mapę)?"));
    EXPECT_TRUE(ClearMapCommand(d));
    // Built from a default plan, so elements, areas, reserved entries and lock are expected back
    // at their defaults. The name and the reserved word 5 are the two values that survive.
    Tmapa expected;
    expected.Name = QStringLiteral("Strych");
    expected.Reserved = 5;
    EXPECT_EQ(d.SchoolMaps[2], expected);

    // Clearing left the lock at 0, so two toggles go to 1 and back to 0.
    EXPECT_TRUE(ToggleMapLockCommand(d));
    EXPECT_EQ(d.SchoolMaps[2].Locked, 1);
    EXPECT_TRUE(ToggleMapLockCommand(d));
    EXPECT_EQ(d.SchoolMaps[2].Locked, 0);
}

// A command without a valid chosen plan must return before it asks anything or opens a dialog,
// since there would be no plan to apply the answer to.
TEST_F(MapCommandsTest, CommandsOnTheChosenPlanDoNothingWithoutOne)
{
    ScriptedFileDialogs dialogs; // no dialog may open
    ScopedFileDialogs installDialogs(dialogs);
    // The commands differ in parameters and return type, so each is wrapped in a lambda that takes
    // the project and drops the result. That lets one loop run them all.
    const std::pair<const char*, std::function<void(ProjectData&)>> commands[] = {
        {"rename", [](ProjectData& d) { RenameMapCommand(d); }},
        {"delete", [](ProjectData& d) { DeleteMapCommand(d); }},
        {"clear", [](ProjectData& d) { ClearMapCommand(d); }},
        {"lock", [](ProjectData& d) { ToggleMapLockCommand(d); }},
        {"import into the chosen", [](ProjectData& d) { ImportReplaceChosenCommand(d, QString()); }},
        {"export the chosen", [](const ProjectData& d) { ExportChosenMapCommand(d, QString()); }},
    };
    for (const auto& [name, run] : commands) {
        // Three plans have the indices 0 to 2. -1 stands for no choice, and 3 is the first index
        // past the end, which a check for negative values alone would miss.
        for (int chosen : {-1, 3}) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(chosen));
            ProjectData d = ThreePlans();
            d.CurrentMapIndex = chosen;
            run(d);
            EXPECT_EQ(d.SchoolMaps, ThreePlans().SchoolMaps);
        }
    }
    // Checked once after the loops, so it covers all twelve runs: six commands with two indices
    // each.
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(dialogs.Calls().isEmpty());
}

// Exports three plans and feeds the same file to the import commands. Appending goes from 3 to 6
// plans and chooses the last, index 5; replacing everything brings the count back to 3 and chooses
// index 0.
TEST_F(MapCommandsTest, ImportsFromTheMenuChooseTheLastOrTheFirstPlan)
{
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs installDialogs(dialogs);
    ProjectData d = ThreePlans();
    const QString path = dir.filePath(QStringLiteral("plany.fms"));
    d.CurrentMapIndex = 2;
    dialogs.AnswerSave(path);
    ExportAllMapsCommand(d, dir.path());

    dialogs.AnswerOpen(path);
    EXPECT_TRUE(ImportAppendCommand(d, dir.path()));
    EXPECT_EQ(d.SchoolMaps.size(), 6);
    EXPECT_EQ(d.CurrentMapIndex, 5);

    // The question comes before the file dialog, so after a no there must be no need for a file
    // name, and none is queued.
    messages.AnswerNo(QStringLiteral("Importowanie całego planu spowoduje zastąpienie istniejących map"));
    EXPECT_FALSE(ImportReplaceAllCommand(d, dir.path())); // no dialog after "&Nie"
    messages.AnswerYes();
    dialogs.AnswerOpen(path);
    EXPECT_TRUE(ImportReplaceAllCommand(d, dir.path()));
    EXPECT_EQ(d.SchoolMaps.size(), 3);
    EXPECT_EQ(d.CurrentMapIndex, 0);

    // Here the question is answered yes and the dialog is cancelled, which must also leave the
    // plans alone.
    messages.AnswerYes(QStringLiteral("Importowanie planu dla tej pozycji spowoduje zastąpienie"));
    dialogs.CancelOpen();
    EXPECT_FALSE(ImportReplaceChosenCommand(d, dir.path()));
    // The comparison includes the lock of the third plan. The file holds no locks, so that 1 is
    // the one its slot kept while everything was replaced.
    EXPECT_EQ(d.SchoolMaps, ThreePlans().SchoolMaps);
}

// Of the stored values tried, only "1" means a window that is not maximised; empty, "0" and "tak"
// all count as maximised. The caption names the mode that toggling leads to, not the current one.
TEST_F(MapCommandsTest, TheSizeModeFollowsMapaPE)
{
    MemorySettings settings;
    ScopedSettingsStore installSettings(settings);
    const struct {
        const char* stored;
        bool maximised;
        const char* caption;
        const char* afterToggle;
    } cases[] = {
        {"1", false, "&Pełny ekren", ""},
        {"", true, "&Okno", "1"},
        {"0", true, "&Okno", "1"},
        {"tak", true, "&Okno", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Set(QStringLiteral("MapaPE"), QString::fromUtf8(c.stored));
        // Read before toggling, because the toggle overwrites the stored value that the mode is
        // derived from.
        const MapWindowMode mode = ReadMapWindowMode();
        EXPECT_EQ(mode.Maximised, c.maximised);
        EXPECT_EQ(mode.SizeCaption, QString::fromUtf8(c.caption));
        ToggleMapWindowModeSetting();
        EXPECT_EQ(settings.Value(QStringLiteral("MapaPE")), QString::fromUtf8(c.afterToggle));
    }
}

// Areas are counted, not what they are built from: the third plan's single area was given two
// numbers, 42 and 43, and still counts as one.
TEST_F(MapCommandsTest, TheListEntryCountsTheRooms)
{
    const ProjectData d = ThreePlans();
    EXPECT_EQ(MapListAreaLine(d.SchoolMaps[0]), QStringLiteral("Brak pomieszczeń"));
    EXPECT_EQ(MapListAreaLine(d.SchoolMaps[2]), QStringLiteral("Liczba pomieszczeń 1"));
}

} // namespace
} // namespace quib
