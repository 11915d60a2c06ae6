// The rooms dialog and the lesson-hours dialog, reached through the main
// window's menu and worked through their controls.

#include "app/ui/Tmain.h"

#include "editors/ui/ClassesPage.h"
#include "editors/ui/Tfsale.h"
#include "editors/SubjectDeletion.h"
#include "editors/ui/Tgodz_lekcyjne.h"
#include "school/SchoolData.h"
#include "school/TimeOfDay.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::NoIndex;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

// Tests of the lesson-hours dialog queue the answer to this question before they trigger the menu
// action, because trigger() does not return until the dialog has closed.
const QString HoursQuestion = QStringLiteral("Zmiana godzin lekcyjnych może spowodować wyczyszczenie planu");

// The room arguments 0, 1 and 2 of the first three lessons count from zero, while the plan stores
// a room as its position plus one, with 0 for no room. The lesson in the room at position 1
// therefore holds 2 in the plan. The fourth lesson has no room; its row depends on there being six
// hours a day, so it shows whether the plan is rearranged properly when the number of hours
// changes.
ProjectData School()
{
    return SchoolFixture()
        .FormPeriod()
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cohort()
        .Class("a")
        .Class("b")
        .Room("1", 30)
        .Room("2", 24)
        .Room("3", 32)
        .StandardHours(6)
        .Lesson(0, 0, 1, NoIndex, 0)
        .Lesson(0, 1, 1, NoIndex, 1)
        .Lesson(1, 0, 2, NoIndex, 2)
        .Lesson(test::PlanRowOf(2, 6, 6), 1, 1)
        .Build();
}

// Turns a stored lesson time into a QTime through whole milliseconds, so that it compares equal to
// the exact times written in the tests.
QTime AsTime(double value) { return QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(value))); }

// Runs `steps` on the modal dialog of type D once it is up; the steps end
// it. A dialog the steps leave open is cancelled so the test goes on.
template <class D>
void WhenDialogOpens(const std::function<void(D&)>& steps, bool& ran)
{
    // Must be called before the action that opens the dialog: that action blocks in the dialog's
    // event loop, and the timer fires from inside it. The steps are copied into the timer, but ran
    // is held by reference, so the caller's variable has to live until the dialog has closed.
    QTimer::singleShot(0, [steps, &ran] {
        ASSERT_TRUE(test::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Set before the steps run, so it tells only that the right dialog came up. Failures
        // inside the steps are recorded by their own checks.
        ran = true;
        steps(*dialog);
        // An ASSERT that fails in the steps returns from the steps alone and would leave the modal
        // dialog waiting for a user, with trigger() never returning.
        if (dialog->isVisible())
            dialog->reject();
    });
}

void ClickRow(QListView* list, int row)
{
    // The click lands 120 pixels into the row, on the text side, because a press on the check box
    // at the left end would tick the room. The list is not scrolled, so the row must already be in
    // view.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint at(rect.left() + 120, rect.center().y());
    test::SendMousePress(list->viewport(), at);
    test::SendMouseRelease(list->viewport(), at);
}

void ClickRow(QTableView* grid, int row)
{
    // Scrolling comes first because visualRect is relative to the viewport: for a row out of view
    // it gives a point where no click can land. Column 0 keeps the click away from the start times
    // in column 1.
    grid->scrollTo(grid->model()->index(row, 0));
    const QRect rect = grid->visualRect(grid->model()->index(row, 0));
    test::SendMousePress(grid->viewport(), rect.center());
    test::SendMouseRelease(grid->viewport(), rect.center());
}

// Gives each test a shown main window over a temporary program folder, in-memory settings and
// scripted answers in place of message boxes.
class TmainRoomsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = folder.filePath(QStringLiteral("Dokumenty/nowy.fpl"));
        window->show();
        // The school is put in after the window is shown, so that the tests start from it whatever
        // start-up has left in the project.
        window->Data() = School();
    }

    // The order of the members matters, as they are destroyed in reverse: the window goes first,
    // while the services it uses are still installed, and each installer goes before the object it
    // installed.
    test::ProgramFolder folder;
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    std::unique_ptr<Tmain> window;
};

TEST_F(TmainRoomsTest, RoomsDialogEditsAreKeptOnOkAndDroppedOnAnuluj)
{
    ProjectData& d = window->Data();
    // A full copy, since deleting a room changes both the list of rooms and the room numbers of
    // the lessons in the plan.
    const ProjectData before = d;

    // Anuluj after changes of every kind leaves the rooms and the plan alone.
    bool ran = false;
    WhenDialogOpens<Tfsale>(
        [&](Tfsale& dialog) {
            EXPECT_EQ(dialog.Label8->text(), QStringLiteral("Ilość wszystkich sal: 3"));
            EXPECT_FALSE(dialog.BitBtn6->isEnabled()) << "no row selected yet";
            ClickRow(dialog.CheckListBox1, 1);
            ASSERT_EQ(dialog.SelectedRow(), 1);
            dialog.BitBtn6->click();
            dialog.BitBtn5->click();
            // The question is asked inside the click that follows, so its answer has to be queued
            // first.
            messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć wszystkie sale w szkole?"));
            dialog.BitBtn7->click();
            EXPECT_EQ(dialog.Label8->text(), QStringLiteral("Nie ustalono sal."));
            dialog.BitBtn2->click();
        },
        ran);
    window->Ustalilosal1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(d.Rooms, before.Rooms);
    EXPECT_EQ(d.Plan, before.Plan);

    // Ok: room 2 deleted, a new room takes the free number 2, room 1 gets a
    // kind and a capacity, room 3 is unticked.
    ran = false;
    WhenDialogOpens<Tfsale>(
        [&](Tfsale& dialog) {
            ClickRow(dialog.CheckListBox1, 1);
            test::SendKeyRelease(dialog.CheckListBox1, Qt::Key_Delete);
            EXPECT_EQ(dialog.RoomDrafts.size(), 2);
            EXPECT_FALSE(dialog.BitBtn6->isEnabled()) << "the deleted row leaves no selection";
            dialog.BitBtn5->click();
            ASSERT_EQ(dialog.RoomDrafts.size(), 3);
            // The new draft goes to the end of the list although its number lies between the other
            // two: the symbols now run 1, 3, 2.
            EXPECT_EQ(dialog.RoomDrafts[2].Room.Symbol.str(), QStringLiteral("2"));

            ClickRow(dialog.CheckListBox1, 0);
            ASSERT_TRUE(dialog.ComboBox1->isEnabled());
            ASSERT_EQ(dialog.ComboBox1->count(), 4);
            EXPECT_EQ(dialog.ComboBox1->itemText(0), QStringLiteral("Dowolny przedmiot"));
            dialog.ComboBox1->setCurrentIndex(3);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
            // test sends the signal itself.
            Q_EMIT dialog.ComboBox1->activated(3);
            dialog.SpinEdit1->setValue(18);

            // Row 1 is now room 3, which moved up when room 2 was deleted. Its 32 must replace the
            // 18 just typed for room 1.
            ClickRow(dialog.CheckListBox1, 1);
            EXPECT_EQ(dialog.SpinEdit1->value(), 32) << "the capacity field shows the selected room";
            test::SendKeyClick(dialog.CheckListBox1, Qt::Key_Space);
            EXPECT_EQ(dialog.RoomDrafts[1].Room.Available, 0);
            dialog.BitBtn1->click();
        },
        ran);
    window->Ustalilosal1->trigger();
    ASSERT_TRUE(ran);

    ASSERT_EQ(d.Rooms.size(), 3);
    EXPECT_EQ(d.Rooms[0].Symbol.str(), QStringLiteral("1"));
    EXPECT_EQ(d.Rooms[0].PreparedFor, 3);
    EXPECT_EQ(d.Rooms[0].Capacity, 18);
    EXPECT_EQ(d.Rooms[1].Symbol.str(), QStringLiteral("3"));
    EXPECT_EQ(d.Rooms[1].Available, 0);
    EXPECT_EQ(d.Rooms[2].Symbol.str(), QStringLiteral("2"));
    EXPECT_EQ(d.Rooms[2].Capacity, window->Sizes.StandardRoomCapacity);
    // Lessons follow their rooms through the deletion. Before it the three held 1, 2 and 3: room 1
    // stays 1, the lesson of the deleted room drops to 0, and room 3, now second, becomes 2. The
    // new room with the symbol 2 does not inherit the old one's lesson.
    EXPECT_EQ(d.Plan[0][0].Weeks[1].Room, 1);
    EXPECT_EQ(d.Plan[0][1].Weeks[1].Room, 0);
    EXPECT_EQ(d.Plan[1][0].Weeks[1].Room, 2);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// The list takes the focus when the dialog opens and so gets a current
// row, but no room is highlighted: nothing may act on room 1 then.
TEST_F(TmainRoomsTest, RoomsDialogWithNoHighlightedRoomActsOnNone)
{
    bool ran = false;
    WhenDialogOpens<Tfsale>(
        [&](Tfsale& dialog) {
            dialog.activateWindow();
            ASSERT_TRUE(test::WaitUntil([&] { return dialog.isActiveWindow(); }));
            dialog.CheckListBox1->setFocus();
            ASSERT_TRUE(test::WaitUntil([&] { return dialog.CheckListBox1->hasFocus(); }));
            // Lets events still waiting after the focus change run, so that a selection made late
            // by the focus would be seen here.
            test::ProcessEventsFor(20);
            ASSERT_TRUE(dialog.CheckListBox1->selectionModel()->selectedIndexes().isEmpty());
            EXPECT_EQ(dialog.SelectedRow(), -1);
            EXPECT_FALSE(dialog.ComboBox1->isEnabled());
            EXPECT_FALSE(dialog.SpinEdit1->isEnabled());
            EXPECT_FALSE(dialog.BitBtn4->isEnabled());
            EXPECT_FALSE(dialog.BitBtn6->isEnabled());
            // Del in the list, a double click's command and the buttons'
            // own handlers do nothing either.
            test::SendKeyRelease(dialog.CheckListBox1, Qt::Key_Delete);
            // The handlers are called directly because click() does nothing on a disabled button;
            // this way their own check for a selected row is tested.
            dialog.BitBtn6Click();
            dialog.BitBtn4Click();
            EXPECT_EQ(dialog.RoomDrafts.size(), 3);
            // A click then highlights a room and enables its controls.
            ClickRow(dialog.CheckListBox1, 0);
            EXPECT_EQ(dialog.SelectedRow(), 0);
            EXPECT_TRUE(dialog.BitBtn6->isEnabled());
            EXPECT_TRUE(dialog.ComboBox1->isEnabled());
            dialog.BitBtn2->click();
        },
        ran);
    window->Ustalilosal1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Changes a symbol, sorts the drafts and tries a duplicate symbol, then checks what Ok carries
// over into the project.
TEST_F(TmainRoomsTest, RoomsDialogSortMenuAndSymbolChange)
{
    bool ran = false;
    WhenDialogOpens<Tfsale>(
        [&](Tfsale& dialog) {
            ClickRow(dialog.CheckListBox1, 2);
            messages.AnswerNumber(QStringLiteral("A1"), QStringLiteral("Wprowadź nowy numer lub symbol sali"));
            dialog.BitBtn4->click();
            EXPECT_EQ(dialog.RoomDrafts[2].Room.Symbol.str(), QStringLiteral("A1"));
            dialog.findChild<QAction*>(QStringLiteral("Sortujwg1"))->trigger();
            QStringList shown;
            for (const Tsalarobocza& r : dialog.RoomDrafts)
                shown.append(r.Room.Symbol.str());
            // Symbols with a letter come before the numbers here, which is not plain character
            // order, where digits precede letters.
            EXPECT_EQ(shown, (QStringList{"A1", "1", "2"}));
            // The duplicate is refused, letter case aside.
            ClickRow(dialog.CheckListBox1, 1);
            // Row 1 holds room 1 after the sort, and "a1" clashes with A1 in row 0. The refused
            // symbol leaves the draft as it was.
            messages.AnswerNumber(QStringLiteral("a1"));
            dialog.BitBtn4->click();
            EXPECT_EQ(dialog.RoomDrafts[1].Room.Symbol.str(), QStringLiteral("1"));
            dialog.BitBtn1->click();
        },
        ran);
    window->Ustalilosal1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Wpisany numer lub symbol sali już istnieje, wpisz inną nazwę.")});
    // The existing rooms keep their places; only the symbol changed.
    EXPECT_EQ(window->Data().Rooms[2].Symbol.str(), QStringLiteral("A1"));
    // The drafts stood as A1, 1, 2, but the project still has 1, 2, A1. The sort must not reach
    // the project's order, because the plan refers to rooms by position.
    EXPECT_EQ(window->Data().Rooms[0].Symbol.str(), QStringLiteral("1"));
}

TEST_F(TmainRoomsTest, LessonHoursDialogOkAddsAnHourAndAnulujRestores)
{
    ProjectData& d = window->Data();
    bool ran = false;
    messages.AnswerYes(HoursQuestion);
    WhenDialogOpens<Tgodz_lekcyjne>(
        [&](Tgodz_lekcyjne& dialog) {
            EXPECT_EQ(dialog.Label7->text(), QStringLiteral("6"));
            EXPECT_EQ(dialog.SelectedRow(), 0);
            EXPECT_TRUE(dialog.Panel1->isVisible());
            // Rows count from zero, so row 6 is the seventh hour, the first one after the six
            // defined.
            ClickRow(dialog.StringGrid1, 6);
            EXPECT_EQ(dialog.Label2->text(), QStringLiteral("7"));
            dialog.DateTimePicker1->setTime(QTime(13, 30));
            // The end follows from the start plus 45 minutes: 13:30 gives 14:15.
            EXPECT_EQ(dialog.Label3->text(), QStringLiteral("14:15:00"));
            EXPECT_EQ(dialog.Label7->text(), QStringLiteral("7"));
            dialog.BitBtn1->click();
        },
        ran);
    window->Zdefiniujgodzinylekcyjne1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(d.LessonHourCount, 7);
    EXPECT_EQ(FormatTimeOfDay(d.LessonHours[6].End), QStringLiteral("14:15:00"));
    // The plan has one row for each hour of each of seven days, so it grows from 42 rows to 49.
    ASSERT_EQ(d.Plan.size(), 7 * 7);
    // The row is worked out anew with seven hours a day. Rows of later days shift when an hour is
    // added, and a plan merely lengthened at its end would put this lesson in the wrong place.
    EXPECT_EQ(d.Plan[test::PlanRowOf(2, 6, 7)][1].Weeks[1].Subject, 2) << "Tuesday's lesson 6 stays lesson 6";

    // A faulty hour keeps the dialog open with its row marked; Anuluj then
    // puts every hour back.
    const QList<Tgodzina> hours = d.LessonHours;
    // Reset because the first dialog left it true, which would hide a second dialog that never
    // opened.
    ran = false;
    messages.AnswerYes(HoursQuestion);
    WhenDialogOpens<Tgodz_lekcyjne>(
        [&](Tgodz_lekcyjne& dialog) {
            ClickRow(dialog.StringGrid1, 7);
            // The eighth hour at 14:00 overlaps the seventh, which lasts from 13:30 to 14:15.
            dialog.DateTimePicker1->setTime(QTime(14, 0));
            ClickRow(dialog.StringGrid1, 2);
            // Clears the third hour, leaving a gap between defined hours as a second fault.
            dialog.SpeedButton15->click();
            EXPECT_EQ(dialog.DateTimePicker1->time(), QTime(0, 0));
            // Moves the selection to a row without a fault, so that row 7 can be selected
            // afterwards only by the check made on Ok.
            ClickRow(dialog.StringGrid1, 0);
            dialog.BitBtn1->click();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.SelectedRow(), 7) << "the last faulty row";
            EXPECT_EQ(dialog.Panel1->palette().color(QPalette::Window), Tgodz_lekcyjne::ErrorColour);
            dialog.BitBtn2->click();
        },
        ran);
    window->Zdefiniujgodzinylekcyjne1->trigger();
    ASSERT_TRUE(ran);
    // One message covers both faults.
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Godziny lekcyjne zostały błędnie zdefiniowane. Przyczyną może być: "
                                            "Pokrywanie się zajęć, pominięcie jednej lub kilku lekcji. Wprowadź "
                                            "poprawnie godziny lekcyjne.")});
    EXPECT_EQ(d.LessonHours, hours);
    EXPECT_EQ(d.LessonHourCount, 7);
    EXPECT_EQ(d.Plan.size(), 7 * 7);
}

// One click on a row's start time puts the time field there with the part
// clicked selected: the digits typed next set the start, also after Home.
TEST_F(TmainRoomsTest, OneClickOnAStartTimeThenDigitsSetsTheStart)
{
    ProjectData& d = window->Data();
    window->activateWindow();
    bool ran = false;
    messages.AnswerYes(HoursQuestion);
    WhenDialogOpens<Tgodz_lekcyjne>(
        [&](Tgodz_lekcyjne& dialog) {
            // The keys below are sent to the window and reach whichever field has the focus, so
            // the dialog has to be active before the first click.
            dialog.activateWindow();
            ASSERT_TRUE(test::WaitUntil([&] { return dialog.isActiveWindow(); }));
            struct Case {
                const char* what;
                int row;
                bool home;
                const char* digits;
                QTime start;
            };
            // All three rows lie beyond the six defined hours, so each start begins undefined. Row
            // 29 is also far enough down to need scrolling.
            const Case cases[] = {
                {"an empty row", 6, false, "1230", QTime(12, 30)},
                {"Home first", 7, true, "1400", QTime(14, 0)},
                {"the last row", 29, false, "0715", QTime(7, 15)},
            };
            for (const Case& c : cases) {
                QTableView* grid = dialog.StringGrid1;
                grid->scrollTo(grid->model()->index(c.row, 1));
                // Read after the scroll, which moves the cell within the viewport.
                const QRect time = grid->visualRect(grid->model()->index(c.row, 1));
                // The hour: the start's first characters.
                test::SendWindowMouseClick(grid->viewport(), QPoint(time.left() + 6, time.center().y()));
                test::ProcessEventsFor(20);
                EXPECT_EQ(dialog.SelectedRow(), c.row) << c.what;
                EXPECT_TRUE(dialog.DateTimePicker1->hasFocus()) << c.what;
                if (c.home)
                    test::SendWindowKeyClick(&dialog, Qt::Key_Home, Qt::NoModifier, QString());
                // One key for each digit, as a user types: after two digits the time field moves
                // on from the hours to the minutes by itself. The key codes for 0 to 9 are
                // consecutive, so '7' gives Key_7.
                for (const char* digit = c.digits; *digit; ++digit)
                    test::SendWindowKeyClick(&dialog, Qt::Key(Qt::Key_0 + (*digit - '0')), Qt::NoModifier,
                                             QString(QLatin1Char(*digit)));
                // The project already holds the new start while the dialog is open. Edits go
                // straight into it, and Anuluj has to restore the former hours.
                EXPECT_EQ(AsTime(d.LessonHours[c.row].Start), c.start) << c.what;
                EXPECT_EQ(dialog.Label3->text(), c.start.addSecs(45 * 60).toString(QStringLiteral("HH:mm:ss")))
                    << c.what;
            }
            dialog.BitBtn2->click();
        },
        ran);
    window->Zdefiniujgodzinylekcyjne1->trigger();
    ASSERT_TRUE(ran);
}

TEST_F(TmainRoomsTest, NowyClearsEveryHourAfterItsQuestion)
{
    ProjectData& d = window->Data();
    bool ran = false;
    messages.AnswerYes(HoursQuestion);
    WhenDialogOpens<Tgodz_lekcyjne>(
        [&](Tgodz_lekcyjne& dialog) {
            messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć wszystkie zdefiniowane godziny lekcyjne?"));
            dialog.BitBtn3->click();
            EXPECT_EQ(dialog.Label7->text(), QStringLiteral("Nie zdefiniowano"));
            // QTimeEdit reports no change when it is given the time it already shows, so one
            // second is set first to make the return to 00:00 count as an edit.
            dialog.DateTimePicker1->setTime(QTime(0, 0, 1));
            dialog.DateTimePicker1->setTime(QTime(0, 0, 0));
            EXPECT_EQ(dialog.Label7->text(), QStringLiteral("1")) << "00:00 set in the field is a defined hour";
            dialog.BitBtn1->click();
        },
        ran);
    window->Zdefiniujgodzinylekcyjne1->trigger();
    ASSERT_TRUE(ran);
    // Even a lone hour at 00:00 counts after Ok, leaving a plan of one row for each of seven days.
    EXPECT_EQ(d.LessonHourCount, 1);
    EXPECT_EQ(d.Plan.size(), 7);
}

// Follows the copy and paste commands of the class menu as the selection, the page shown and the
// clipboard change.
TEST_F(TmainRoomsTest, ClassesPageAndTheClassMenuFollowThePage)
{
    window->SpeedButton2->click();
    ASSERT_EQ(window->CurrentPage, 2);
    ClassesPage* page = window->Classes;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(window->Kopiuj1->isEnabled()) << "nothing selected yet";

    // Gives the class one curriculum entry, so that copying has something to put in the clipboard.
    window->Data().Cohorts[0][0].CurriculumCount = 1;
    window->Data().Cohorts[0][0].Curriculum[0] = 2; // Fizyka
    // The box is drawn on the page rather than being a widget, so the click point comes from the
    // page's map, a little way inside the box's corner.
    const QPoint box = ClassBoxOrigin(page->Map, 0, 0) + QPoint(20, 15);
    test::SendMousePress(page->PaintBox1, box);
    test::SendMouseRelease(page->PaintBox1, box);
    EXPECT_TRUE(window->Kopiuj1->isEnabled());
    // Selecting a class is enough to copy, but pasting also needs a filled clipboard.
    EXPECT_FALSE(window->Wklej1->isEnabled());
    window->Kopiuj1->trigger();
    EXPECT_TRUE(window->Wklej1->isEnabled());

    window->SpeedButton1->click();
    EXPECT_FALSE(window->Kopiuj1->isEnabled());
    EXPECT_FALSE(window->Wklej1->isEnabled());
    window->SpeedButton2->click();
    EXPECT_FALSE(window->Wklej1->isEnabled()) << "showing a page empties the clipboard";

    // A subject deleted elsewhere reaches the clipboard through the notifier.
    page->Kopiuj1Click();
    // The class needs no new click: its selection has outlived the change of page, though the
    // clipboard has not.
    ASSERT_EQ(page->CurriculumClipboard.Count, 1);
    // The session is passed along so that the page hears of the deletion. Otherwise the clipboard
    // would keep an entry for a subject that no longer exists, and pasting could put it into a
    // class.
    DeleteSubject(window->Data(), 2, &window->Session());
    EXPECT_EQ(page->CurriculumClipboard.Count, 0);
    EXPECT_FALSE(window->Wklej1->isEnabled());
}

} // namespace
} // namespace quib
