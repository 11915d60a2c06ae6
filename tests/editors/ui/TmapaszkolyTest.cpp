/*
 * Tests the school plan window Tmapaszkoly by choosing plans, drawing on its surface with
 * synthetic mouse events and pressing its buttons. The fixture holds a project with two plans,
 * along with scripted messages, file dialogs and settings that stand in for the real ones. Most
 * tests call Open(), which runs the window directly on the fixture's project, so changes can be
 * read from d at once. The first test goes through the main window instead and reads that window's
 * own project. Where a modal window or a popup menu would block the test, a zero timer queued
 * beforehand does the work from inside its event loop.
 */
#include "editors/ui/Tmapaszkoly.h"

#include "app/ui/Tmain.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::SchoolFixture;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;
using test::SendKeyClick;
using test::SendMouseMove;
using test::SendMousePress;
using test::SendMouseRelease;

// Plays a whole left-button drag: a hover to the start, the press, a move to the halfway point, a
// move to the end and the release. From (20, 20) to (120, 20) it passes through (70, 20), so the
// surface sees movement with the button held before the end point.
void Drag(QWidget* surface, QPoint from, QPoint to)
{
    SendMouseMove(surface, from, Qt::NoButton);
    SendMousePress(surface, from);
    SendMouseMove(surface, (from + to) / 2, Qt::LeftButton);
    SendMouseMove(surface, to, Qt::LeftButton);
    SendMouseRelease(surface, to);
}

// Choosing the row that is already current emits no change signal, so a test has to pick a
// different row to make the window react.
void ChooseEntry(QListWidget* list, int row)
{
    list->setCurrentRow(row); // as a click or an arrow key does
}

class TmapaszkolyTest : public ::testing::Test {
protected:
    // The check sits here because a fatal gtest assertion returns from its function and so cannot
    // be used in a constructor.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::unique_ptr<Tmapaszkoly> Open()
    {
        auto window = std::make_unique<Tmapaszkoly>(d, folder.path());
        window->show();
        return window;
    }

    QTemporaryDir folder;
    // With "1" stored under this key the window opens at its normal size; an empty value goes with
    // the maximized state.
    MemorySettings settings{{QStringLiteral("MapaPE"), QStringLiteral("1")}};
    // Each installer is declared after the service it installs. Members are destroyed in reverse
    // order, so the installer goes first and the service outlives it.
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs installDialogs{dialogs};
    // Plan 0 has a single wall with end 1 at (0, 0) and end 2 at (100, 0) as passed here; plan 1
    // has an area but no walls.
    ProjectData d = SchoolFixture()
                        .Map(QStringLiteral("Parter"))
                        .Element(MapWall, 0, 0, 100, 0)
                        .Map(QStringLiteral("Piętro"))
                        .Area(QStringLiteral("101"), {})
                        .Build();
};

TEST_F(TmapaszkolyTest, TheMenuOpensTheWindowInWhichAPlanIsAddedAndDrawnWithTheMouse)
{
    test::ProgramFolder program;
    ASSERT_TRUE(program.isValid());
    Tmain main(program.path());
    main.StartupProjectPath = program.filePath(QStringLiteral("Dokumenty/nowy.fpl"));
    main.show();
    ASSERT_TRUE(main.Planszkoyorazrozmieszczeniesal1->isEnabled());
    EXPECT_EQ(main.Planszkoyorazrozmieszczeniesal1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

    bool driven = false;
    // Triggering the menu action blocks until the plan window closes, so this callback is queued
    // first and runs while the window is modal. It must close the window itself, or trigger()
    // would not return.
    QTimer::singleShot(0, &main, [&] {
        auto* window = qobject_cast<Tmapaszkoly*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Plan szkoły oraz rozmieszczenie sal"));
        messages.AnswerInput(QStringLiteral("Szkoła główna"), QStringLiteral("Wprowadź nazwę budynku"));
        window->AddPlanButton->click();
        ASSERT_EQ(window->ListBox1->count(), 1);
        ChooseEntry(window->ListBox1, 0);
        EXPECT_EQ(window->Label5->text(), QStringLiteral("Szkoła główna"));

        window->SpeedButton2->click(); // free walls
        Drag(window->PaintBox1, {20, 20}, {120, 20});
        Drag(window->PaintBox1, {120, 20}, {120, 120});
        window->SpeedButton3->click(); // doors
        SendMouseMove(window->PaintBox1, {60, 22}, Qt::NoButton);
        SendMousePress(window->PaintBox1, {60, 22});
        SendMouseRelease(window->PaintBox1, {60, 22});
        // Set only after all the drawing, because a fatal assertion in the callback leaves just
        // the callback and the test body has to notice it.
        driven = true;
        window->BitBtn1->click();
    });
    main.Planszkoyorazrozmieszczeniesal1->trigger();
    ASSERT_TRUE(driven);

    const QList<Tmapa>& maps = main.Data().SchoolMaps;
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(maps[0].Name.str(), QStringLiteral("Szkoła główna"));
    ASSERT_EQ(maps[0].Elements.size(), 3);
    const Todcinek& first = maps[0].Elements[0];
    const Todcinek& second = maps[0].Elements[1];
    const Todcinek& door = maps[0].Elements[2];
    EXPECT_EQ(first.Kind, MapWall);
    // End 1 is where the drag finished and end 2 where it began: the drag from (20, 20) to (120,
    // 20) is stored as 120, 20, 20, 20.
    EXPECT_EQ(QList<qint32>({first.X1, first.Y1, first.X2, first.Y2}), QList<qint32>({120, 20, 20, 20}));
    EXPECT_EQ(second.Kind, MapWall);
    EXPECT_EQ(QList<qint32>({second.X1, second.Y1, second.X2, second.Y2}), QList<qint32>({120, 120, 120, 20}));
    EXPECT_EQ(door.Kind, MapDoor);
    // The door takes over the line of the wall it was put on, so the click at y 22 ends up at y
    // 20. It is an element of its own and the wall stays whole, which makes three elements.
    EXPECT_EQ(QList<qint32>({door.X1, door.Y1, door.X2, door.Y2}), QList<qint32>({120, 20, 20, 20}));
    // Openings are measured along the wall from end 1: 120 - 60 = 60. The door is 15 long, so it
    // ends at 75.
    EXPECT_EQ(door.OpeningFrom, 60) << "60 from end 1 at x 120";
    EXPECT_EQ(door.OpeningTo, 75);
}

TEST_F(TmapaszkolyTest, WithNoPlanChosenOnlyTheListAndItsCommandsWork)
{
    // A stale index is set before opening to show that the window resets it rather than taking up
    // the plan chosen earlier.
    d.CurrentMapIndex = 1;
    auto window = Open();
    EXPECT_EQ(d.CurrentMapIndex, -1) << "no plan is chosen at first";
    EXPECT_EQ(window->ListBox1->count(), 2);
    EXPECT_TRUE(window->Panel2->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(window->PaintBox1), static_cast<QWidget*>(window->SpeedButton1),
                       static_cast<QWidget*>(window->SpeedButton9), static_cast<QWidget*>(window->SpeedButton13)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(w->hasFocus());
    }
    EXPECT_FALSE(window->DeletePlanButton->isEnabled());
    EXPECT_FALSE(window->RenamePlanButton->isEnabled());
    // Import with replacement and export of the chosen plan need a plan to act on, while an
    // appending import works without one.
    EXPECT_FALSE(window->ImportReplaceAction->isEnabled());
    EXPECT_FALSE(window->ExportChosenAction->isEnabled());
    EXPECT_TRUE(window->ImportAppendAction->isEnabled());
    EXPECT_TRUE(window->SpeedButton47->isChecked()) << "the select tool is down";

    ChooseEntry(window->ListBox1, 1);
    EXPECT_EQ(d.CurrentMapIndex, 1);
    EXPECT_FALSE(window->Panel2->isVisible());
    EXPECT_TRUE(window->PaintBox1->isEnabled());
    EXPECT_TRUE(window->DeletePlanButton->isEnabled());
    EXPECT_TRUE(window->ExportChosenAction->isEnabled());
    EXPECT_EQ(window->Label5->text(), QStringLiteral("Piętro"));
}

TEST_F(TmapaszkolyTest, TheLockButtonShowsAndFlipsTheLock)
{
    auto window = Open();
    ChooseEntry(window->ListBox1, 0);
    EXPECT_FALSE(window->SpeedButton13->isChecked());
    EXPECT_TRUE(window->Label8->isVisible());
    EXPECT_EQ(window->Label8->text(), QStringLiteral("(edycja)"));
    // The note about editing follows the plan name with a gap of at least 5 pixels, so its
    // position depends on the width of the name.
    EXPECT_GE(window->Label8->x(), window->Label5->x() + window->Label5->width() + 5);

    window->SpeedButton13->click();
    EXPECT_EQ(d.SchoolMaps[0].Locked, 1);
    EXPECT_TRUE(window->SpeedButton13->isChecked());
    EXPECT_FALSE(window->Label8->isVisible());
    window->SpeedButton13->click();
    EXPECT_EQ(d.SchoolMaps[0].Locked, 0);
}

TEST_F(TmapaszkolyTest, DelRemovesTheSelectedWallOnlyWhileASelectionIsShown)
{
    auto window = Open();
    ChooseEntry(window->ListBox1, 0);
    window->ListBox1->setFocus();
    // The key goes to the list, which has the focus, and not to the drawing surface. Without a
    // selection it must leave the wall alone.
    SendKeyClick(window->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(d.SchoolMaps[0].Elements.size(), 1) << "nothing selected yet";

    // The box from (90, -10) to (110, 10) encloses one end of the wall and not the other at (0,
    // 0). One selected end is enough for Delete to remove the whole wall.
    Drag(window->PaintBox1, {90, -10}, {110, 10}); // round end 1 at (100, 0)
    ASSERT_TRUE(window->SpeedButton15->isEnabled());
    SendKeyClick(window->ListBox1, Qt::Key_Delete);
    EXPECT_TRUE(d.SchoolMaps[0].Elements.isEmpty());
    EXPECT_FALSE(window->SpeedButton15->isEnabled());
}

TEST_F(TmapaszkolyTest, ChoosingAnotherPlanEndsTheSelection)
{
    auto window = Open();
    ChooseEntry(window->ListBox1, 0);
    // The box surrounds the wall end at (0, 0). The selection belongs to plan 0, so it must not
    // survive the change to plan 1, where it would point at nothing.
    Drag(window->PaintBox1, {-10, -10}, {10, 10});
    ASSERT_TRUE(window->SpeedButton15->isEnabled());
    ChooseEntry(window->ListBox1, 1);
    EXPECT_FALSE(window->SpeedButton15->isEnabled());
    EXPECT_EQ(window->Editor().State().MapSelectState, 0);
}

TEST_F(TmapaszkolyTest, DeletingAPlanLeavesThePlanBeforeItChosen)
{
    auto window = Open();
    ChooseEntry(window->ListBox1, 1);
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć zaznaczony plan budynku?"));
    window->DeletePlanButton->click();
    EXPECT_EQ(d.SchoolMaps.size(), 1);
    EXPECT_EQ(window->ListBox1->count(), 1);
    // Row 1 is gone, so the choice moves to row 0 and the name label follows it.
    EXPECT_EQ(window->ListBox1->currentRow(), 0);
    EXPECT_EQ(window->Label5->text(), QStringLiteral("Parter"));

    messages.AnswerYes();
    window->DeletePlanButton->click();
    EXPECT_TRUE(d.SchoolMaps.isEmpty());
    // Deleting the last plan brings the window back to its state with no plan chosen: the panel is
    // shown and the delete button is off.
    EXPECT_TRUE(window->Panel2->isVisible());
    EXPECT_FALSE(window->DeletePlanButton->isEnabled());
}

TEST_F(TmapaszkolyTest, TheSizeButtonSwitchesBetweenAWindowAndTheFullScreen)
{
    auto window = Open();
    EXPECT_EQ(window->BitBtn7->text(), QStringLiteral("&Pełny ekren"));
    EXPECT_EQ(window->width(), 798);
    window->BitBtn7->click();
    // The button names the state it leads to, and each switch is stored at once: empty for full
    // screen, "1" for the window.
    EXPECT_EQ(settings.Value(QStringLiteral("MapaPE")), QString());
    EXPECT_EQ(window->BitBtn7->text(), QStringLiteral("&Okno"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->BitBtn7->click();
    EXPECT_EQ(settings.Value(QStringLiteral("MapaPE")), QStringLiteral("1"));
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
}

TEST_F(TmapaszkolyTest, TheSurfaceMenuComesOnARightClickOverASelectionAndDeletes)
{
    auto window = Open();
    ChooseEntry(window->ListBox1, 0);
    Drag(window->PaintBox1, {-10, -10}, {10, 10});
    ASSERT_TRUE(window->SpeedButton15->isEnabled());
    bool menuShown = false;
    // The open menu holds up the mouse call that shows it, so the callback has to be queued before
    // the right click.
    QTimer::singleShot(0, window.get(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menuShown = true;
        EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("Usuń punkt wraz ze ścianą"));
        menu->defaultAction()->trigger();
        // Triggering an action from code does not close the menu, so it is closed explicitly to
        // let the blocked call go on.
        menu->close();
    });
    // The click at (50, 50) is well away from the selected end at (0, 0): the menu depends on
    // there being a selection, not on what lies under the pointer.
    SendMousePress(window->PaintBox1, {50, 50}, Qt::RightButton);
    SendMouseRelease(window->PaintBox1, {50, 50}, Qt::RightButton);
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(window->Editor().State().MapPanning) << "the menu ends the pan the press began";
    EXPECT_TRUE(d.SchoolMaps[0].Elements.isEmpty());
}

TEST_F(TmapaszkolyTest, TheTopRightCornerIsNotADragArea)
{
    auto window = Open();
    const QPoint corner(window->width() - 10, 10);
    // childAt() returns the topmost child at that point, so anything lying over the button in the
    // corner would fail here.
    EXPECT_EQ(window->childAt(corner), window->SpeedButton10);
    bool closed = false;
    QObject::connect(window.get(), &QDialog::rejected, [&] { closed = true; });
    window->SpeedButton10->click();
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace quib
