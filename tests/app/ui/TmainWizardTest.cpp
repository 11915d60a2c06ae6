/*
 * Runs the timetable wizard and the plan check through a real main window, from the menu item to
 * the report. The modal dialogs block the test body, so a zero-interval timer calls Step(), which
 * presses their buttons and runs the hooks a test has set. Hooks and scripted answers must
 * therefore be in place before the run starts, and results are compared after it has returned.
 * Settings are kept in memory and message boxes are answered from a script.
 */
#include "app/ui/Tmain.h"

#include "project/ProjectFile.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/Wizard.h"
#include "timetable/ui/TSprawdz.h"
#include "timetable/ui/TWizard.h"
#include "timetable/ui/TimetablePage.h"
#include "platform/ui/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::NoIndex;
using test::PlacedLessons;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

const QString ClearQuestion = QString::fromUtf8(WizardClearQuestion);

// 1a needs Matematyka 20 (four sweeps of Monday to Friday with four
// hours); 1b needs nothing.
ProjectData School()
{
    return SchoolFixture()
        .FormPeriod()
        .Subject("Matematyka")
        .Teacher("Anna", "Nowak", {1})
        .Room("101")
        .Cohort()
        .Class("a")
        .Curriculum(1, 20)
        .Class("b")
        .StandardHours(4)
        .ShapePlan()
        .Build();
}

bool AnyOf(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

// Every control's own enabled state and every menu item's.
std::map<const QObject*, bool> EnabledStates(const Tmain& window)
{
    // Keyed by address: two snapshots also differ when a child widget or action was created or
    // destroyed between them.
    std::map<const QObject*, bool> states;
    // isEnabled() is false for a child of a disabled parent too. WA_ForceDisabled marks a widget
    // that was itself disabled, so a button in a disabled panel still counts as enabled here.
    for (const QWidget* w : window.findChildren<QWidget*>())
        states[w] = !w->testAttribute(Qt::WA_ForceDisabled);
    for (const QAction* a : window.findChildren<QAction*>())
        states[a] = a->isEnabled();
    return states;
}

// Opens a saved school in a visible main window on page 3. A hook left empty is skipped: the
// wizard is then accepted as it stands and the report is closed with BitBtn1.
class TmainWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Dokumenty/szkola.fpl"));
        ProjectData school = School();
        ASSERT_TRUE(SaveProject(school, path));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->show();
        window->SpeedButton3->click();
        ASSERT_EQ(window->CurrentPage, 3);
        settings.Set(QStringLiteral("KreatorO9"), QStringLiteral("1"));
        // Interval 0 fires whenever an event loop is processing events, including the nested loop
        // of a modal dialog and the processing inside the run.
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [this] { Step(); });
    }

    // Acts from inside the modal loops and the run: Rozpocznij on the
    // wizard's dialog, `during` once per processing of events while the run
    // is on its sweeps, `report` on the check report (which it closes).
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* wizard = qobject_cast<TWizard*>(modal); wizard && !wizardShown) {
            // Raised before the click, because the timer can fire again while this dialog is still
            // the active modal one; a second click must not follow.
            wizardShown = true;
            if (configure)
                configure(*wizard);
            wizard->BitBtn1->click();
        } else if (auto* check = qobject_cast<TSprawdz*>(modal); check && !reportShown) {
            reportShown = true;
            // isVisible() holds only while the report is on screen, so the lines are gathered
            // before it is closed. Kinds count from 1.
            for (int kind = 1; kind <= CheckKindCount; ++kind)
                if (check->a[size_t(kind)]->isVisible())
                    reportLines << check->Labels[size_t(kind)]->text();
            if (check->blad->isVisible())
                reportLines << check->Label7->text();
            // A report hook has to close the dialog itself. reportShown is already set, so no
            // later tick would do it and the call that opened the report would not return.
            if (report)
                report(*check);
            else
                check->BitBtn1->click();
        } else if (window->WizardRunning && window->Label3->text().startsWith(QStringLiteral("Postęp"))) {
            // Counts timer ticks that fall within the run, not sweeps; the number depends on how
            // often the run processes events.
            ++sweepsSeen;
            if (during)
                during();
        }
    }

    void RunWizard()
    {
        // trigger() returns after the dialog, the run and the report are over, so the timer has to
        // be ticking before it.
        driver.start();
        window->Kreatorplanulekcji1->trigger();
        driver.stop();
    }

    // Members are destroyed in reverse order: the timer and the window go while the settings and
    // message services are still installed, and the folder goes last.
    test::ProgramFolder folder;
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    std::unique_ptr<Tmain> window;
    QTimer driver;
    std::function<void(TWizard&)> configure;
    std::function<void()> during;
    std::function<void(TSprawdz&)> report;
    bool wizardShown = false;
    bool reportShown = false;
    int sweepsSeen = 0;
    QStringList reportLines;

    // A lesson without a teacher in week 3 of 1b, Tuesday lesson 2, and
    // nothing for the wizard to place; gives its plan row.
    int PutLessonWithoutTeacherInWeek3()
    {
        const int row = test::PlanRowOf(2, 2, 4);
        Tkomorka& cell = window->Data().Plan[row][1];
        cell.Rotation = 3;
        // The two weeks differ in the fourth value, 1 against 0: week 1 has its teacher and week 3
        // has none, so a check that finds the cell must point at week 3.
        cell.Weeks[1] = {{}, 1, 2, 1, 0};
        cell.Weeks[3] = {{}, 1, 2, 0, 0};
        // Without this, 1a's 20 unplaced hours would be reported as well.
        window->Data().Cohorts[0][0].CurriculumCount = 0;
        return row;
    }
};

TEST_F(TmainWizardTest, EscDuringTheRunStopsItKeepsItsLessonsAndOpensTheReport)
{
    EXPECT_TRUE(window->Kreatorplanulekcji1->isEnabled());
    const auto before = EnabledStates(*window);
    messages.AnswerYes(ClearQuestion);
    bool lockedChecked = false;
    during = [&] {
        if (lockedChecked)
            return;
        lockedChecked = true;
        EXPECT_FALSE(window->SpeedButton1->isEnabled());
        EXPECT_FALSE(window->SpeedButton3->isEnabled());
        EXPECT_FALSE(window->menuBar()->isEnabled());
        EXPECT_FALSE(window->Zapisz1->isEnabled()) << "no Ctrl+S in the middle of a run";
        EXPECT_FALSE(window->Kreatorplanulekcji1->isEnabled());
        EXPECT_TRUE(window->Label3->isEnabled());
        EXPECT_TRUE(window->Label3->isVisibleTo(window.get()));
        EXPECT_TRUE(window->Session().BackupBlocked);
        EXPECT_EQ(window->Label3->text(), QStringLiteral("Postęp kreatora 0%, Esc - Anuluj"));
        test::SendKeyPress(window.get(), Qt::Key_Escape);
        test::SendKeyRelease(window.get(), Qt::Key_Escape);
    };
    RunWizard();

    EXPECT_TRUE(wizardShown);
    EXPECT_TRUE(lockedChecked);
    // 27 is the character code of Escape; Qt::Key_Escape has another value.
    EXPECT_EQ(window->WizardCancel, 27);
    // Esc arrives at 0%, yet 10 lessons stand in the plan: the sweep in progress is finished and
    // what it placed is kept.
    EXPECT_EQ(PlacedLessons(window->Data()), 10) << "the first sweep's lessons, of 20";
    EXPECT_TRUE(reportShown);
    EXPECT_EQ(reportLines,
              QStringList{QStringLiteral("Ilość klas, którym nie rozplanowano wszystkich przedmiotów: 1")});
    EXPECT_TRUE(window->Label3->text().isEmpty());
    EXPECT_FALSE(window->WizardRunning);
    EXPECT_FALSE(window->Session().BackupBlocked);
    EXPECT_EQ(EnabledStates(*window), before) << "every control and item back as it was";
    EXPECT_TRUE(window->Kreatorplanulekcji1->isEnabled());
}

TEST_F(TmainWizardTest, ACompleteRunEndsWithTheReportAndTheErrorMarkers)
{
    int markers = 0, repaints = 0;
    QObject::connect(window.get(), &Tmain::PlanErrorMarkersWanted, [&] { ++markers; });
    QObject::connect(window.get(), &Tmain::PlanRepaintWanted, [&] { ++repaints; });
    configure = [](TWizard& w) { w.CheckBox5->setChecked(false); };
    RunWizard();

    EXPECT_TRUE(messages.Calls().isEmpty()) << "no clearing, no question";
    EXPECT_EQ(PlacedLessons(window->Data()), 20);
    EXPECT_EQ(reportLines, QStringList{QStringLiteral("Plan lekcji nie zawiera błędów.")});
    EXPECT_EQ(markers, 1);
    EXPECT_GE(repaints, 1);
    EXPECT_FALSE(settings.Value(QStringLiteral("KreatorO5")).isEmpty()) << "the criteria were stored";
}

// After the run the cell bar under the timetable and the status line name
// what the selected cell now holds, as choosing the cell again shows it,
// not what it held before the wizard.
TEST_F(TmainWizardTest, AfterTheRunTheStatusNamesWhatTheSelectedCellNowHolds)
{
    TimetablePage* page = window->Timetable;
    // Grid rows are one ahead of plan rows: grid row 1 is Plan[0], and column 0 is 1a.
    ASSERT_EQ(page->StringGrid2->Col(), 0);
    ASSERT_EQ(page->StringGrid2->Row(), 1); // 1a, Monday lesson 1, empty
    ASSERT_FALSE(window->Data().Plan[0][0].Weeks[1].HasLesson());
    auto shown = [&] {
        return QStringList{page->Label25->text(), page->Label26->text(), page->Label27->text(),
                           page->Label30->text(), window->Label3->text()};
    };
    const QStringList before = shown();
    configure = [](TWizard& w) { w.CheckBox5->setChecked(false); };
    RunWizard();
    ASSERT_TRUE(reportShown);
    ASSERT_TRUE(window->Data().Plan[0][0].Weeks[1].HasLesson());
    const QStringList after = shown();
    EXPECT_NE(after, before);
    // Choosing the cell builds the texts anew. They equal the ones taken before this call only if
    // the run had already refreshed them.
    page->StringGrid2SelectCell(0, 1);
    EXPECT_EQ(after, shown()) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(AnyOf(after, QStringLiteral("Matematyka"))) << after.join(QLatin1Char('|')).toStdString();
}

TEST_F(TmainWizardTest, DecliningTheClearingQuestionChangesNothingAndOpensNoReport)
{
    // A lesson in 1b gives the comparison something to lose: clearing the plan in spite of the
    // answer would change the table.
    window->Data().Plan[0][1].Weeks[1] = {{}, 1, 2, 1, 0};
    const PlanTable before = window->Data().Plan;
    messages.AnswerNo(ClearQuestion);
    RunWizard();
    EXPECT_EQ(window->Data().Plan, before);
    EXPECT_FALSE(reportShown);
    EXPECT_EQ(sweepsSeen, 0);
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
}

TEST_F(TmainWizardTest, AnulujRunsNothing)
{
    bool cancelled = false;
    // Step() would accept the dialog, so this test presses BitBtn2 from a timer of its own and
    // leaves the driver stopped.
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* wizard = qobject_cast<TWizard*>(QApplication::activeModalWidget()); wizard && !cancelled) {
            cancelled = true;
            wizard->BitBtn2->click();
        }
    });
    const int writes = settings.WriteCount();
    cancel.start();
    window->Kreatorplanulekcji1->trigger();
    cancel.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(PlacedLessons(window->Data()), 0);
    EXPECT_EQ(settings.WriteCount(), writes);
}

TEST_F(TmainWizardTest, ClosingDuringTheRunWaitsForItThenAsks)
{
    messages.AnswerYes(ClearQuestion);
    messages.AnswerNo(QStringLiteral("Czy chcesz opuścić program?"));
    bool closed = false;
    during = [&] {
        if (closed)
            return;
        closed = true;
        // The run stops only once control is back in it, so close() is refused here and the
        // question about leaving is asked later, when the answer No keeps the window open.
        EXPECT_FALSE(window->close()) << "the window stays while the run stops";
        EXPECT_TRUE(window->WizardRunning);
    };
    RunWizard();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->WizardRunning);
    EXPECT_EQ(PlacedLessons(window->Data()), 10);
    EXPECT_FALSE(reportShown) << "the user asked to leave";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
}

TEST_F(TmainWizardTest, PokazSwitchesTheWeekAndShowsTheCell)
{
    const int row = PutLessonWithoutTeacherInWeek3();

    int markers = 0;
    // Start values that no cell or week has, so a missing signal fails the checks. The week is
    // read inside the slot, which proves it was switched before the cell was asked for.
    int shownColumn = -1, shownRow = -1, shownWeek = 0;
    QObject::connect(window.get(), &Tmain::PlanErrorMarkersWanted, [&] { ++markers; });
    QObject::connect(window.get(), &Tmain::CheckedCellWanted, [&](int column, int gridRow) {
        shownColumn = column;
        shownRow = gridRow;
        shownWeek = window->Data().ShownWeek;
    });
    report = [](TSprawdz& s) {
        EXPECT_TRUE(s.a[CheckNoTeacher]->isVisible());
        // This click also has to end the dialog, since nothing else closes the report in this
        // test.
        s.Show[CheckNoTeacher]->click();
    };
    driver.start();
    window->SpeedButton36Click();
    driver.stop();

    EXPECT_TRUE(reportShown);
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(shownWeek, 3);
    EXPECT_EQ(window->Data().ShownWeek, 3);
    EXPECT_EQ(shownColumn, 1);
    EXPECT_EQ(shownRow, row + 1);
}

TEST_F(TmainWizardTest, PokazSelectsTheCellWithoutItsCellButton)
{
    const int row = PutLessonWithoutTeacherInWeek3();
    report = [](TSprawdz& s) { s.Show[CheckNoTeacher]->click(); };
    driver.start();
    window->SpeedButton36Click();
    driver.stop();

    ASSERT_TRUE(reportShown);
    TimetablePage& page = *window->Timetable;
    EXPECT_EQ(page.StringGrid2->Col(), 1);
    EXPECT_EQ(page.StringGrid2->Row(), row + 1);
    // The box counts from 0, so index 2 is week 3.
    EXPECT_EQ(page.ComboBox4->currentIndex(), 2);
    EXPECT_TRUE(page.checkbox3->isChecked());
    EXPECT_TRUE(page.checkbox4->isChecked());
    EXPECT_TRUE(page.Panel25->isHidden()) << "no \"...\" button over the cell shown";
}

} // namespace
} // namespace quib
