/*
 * Checks the program's help from both ends: the windows and pages that show it, and the texts
 * themselves against the captions of the running window. Each test gets a temporary program folder
 * holding copies of the real help pages, with a main window opened on it. The help document is
 * copied only by the tests that need it, before they load it, so its absence can be tested too.
 * Modal dialogs block the call that opens them, so the work inside them is queued beforehand and
 * runs in the dialog's own event loop.
 */
#include "app/ui/Tmain.h"

#include "app/ui/TPomoc.h"
#include "app/ui/Tkrok.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/Tgodz_lekcyjne.h"
#include "platform/ShellOpen.h"
#include "platform/ui/HelpViewer.h"
#include "timetable/ui/TWizard.h"
#include "timetable/ui/TimetablePage.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

class TmainHelpTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir dir(folder.path());
        ASSERT_TRUE(dir.mkdir(QStringLiteral("pomoc")));
        const QDir pages(test::ProgramDir() + QStringLiteral("/pomoc"));
        // The real pages are copied, not made up, so the tests read the texts the program has. The
        // copying comes before the window is made.
        for (const QString& page : pages.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(pages.filePath(page), dir.filePath(QStringLiteral("pomoc/") + page)));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = dir.filePath(QStringLiteral("Dokumenty/plan.fpl"));
        window->show();
    }

    // QFile::copy does not overwrite, so a second call in the same test would fail. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void CopyHelpDocument() {
        ASSERT_TRUE(QFile::copy(test::ProgramDir() + QStringLiteral("/pomoc.rtf"),
                                QDir(folder.path()).filePath(QStringLiteral("pomoc.rtf"))));
    }

    // Presses the tutorial button and returns the newest tutorial, or null after a recorded
    // failure, so callers check the pointer before using it.
    Tkrok* OpenTutorial() {
        window->SpeedButton29->click();
        // A tutorial opened before is closed and waits for its deletion.
        const QList<Tkrok*> open = window->findChildren<Tkrok*>();
        EXPECT_FALSE(open.isEmpty());
        // Children are listed in the order they were added, so the last one is the tutorial just
        // opened.
        return open.isEmpty() ? nullptr : open.last();
    }

    std::unique_ptr<Tmain> window;
};

TEST_F(TmainHelpTest, TheHelpWindowShowsTheWholeDocumentOrSaysItIsMissing) {
    {
        // In a scope of its own, so this window is gone before the document is copied and a second
        // one loads it.
        TPomoc help(window.get());
        help.LoadHelpDocument(folder.path());
        // Exactly one message, with the same text left in the window, so the user still sees it
        // after closing the message.
        EXPECT_EQ(messages.Messages(), QStringList{MissingHelpText()});
        EXPECT_EQ(help.RichEdit1->toPlainText(), MissingHelpText());
    }
    // Without this the message about the missing document would still be on record and the check
    // for no calls below would fail.
    messages.ClearCalls();
    CopyHelpDocument();
    TPomoc help(window.get());
    help.LoadHelpDocument(folder.path());
    EXPECT_TRUE(messages.Calls().isEmpty());
    const QString text = help.RichEdit1->toPlainText();
    // The headings run from the opening question through the six steps to the printouts, so a text
    // cut off on the way would miss some of them.
    for (const char* heading : {"Jak rozpocząć pracę z programem?", "Wstęp", "Krok pierwszy", "Krok drugi",
                                "Krok trzeci", "Krok czwarty", "Krok piąty", "Krok szósty", "Wydruki"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
}

TEST_F(TmainHelpTest, TheHelpMenuOpensTheHelpPagesAndTheWebPage) {
    struct Case {
        QAction* item;
        const char* page;
    };
    const Case cases[] = {
        {window->Krokpokroku1, "index.html"},
        {window->Jakkorzystazpomocy1, "jak-korzystac.html"},
        {window->Jakstworzyplanlekcji1, "25.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Triggering a disabled action does nothing, so this tells a disabled item apart from one
        // that opens the wrong page.
        ASSERT_TRUE(c.item->isEnabled());
        c.item->trigger();
        EXPECT_EQ(ApplicationHelpViewer().ShownPage(), QLatin1String(c.page));
        EXPECT_TRUE(ApplicationHelpViewer().isVisible());
    }
    ApplicationHelpViewer().hide();
    // Every context a help button of the program opens has its page.
    for (int context : {HelpClasses, HelpLessonHours, HelpSplit, HelpWizard})
        EXPECT_TRUE(QFile::exists(HelpPagePath(folder.path(), context))) << context;

    QList<QUrl> opened;
    UrlOpener previous = InstallUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    window->StronaWWWprogramu1->trigger();
    InstallUrlOpener(previous);
    // Also guards the index on the next line.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
}

// Every "Pomoc" button opens its page, also from a modal dialog, where the
// help stands above the dialog; Esc closes the help.
TEST_F(TmainHelpTest, EveryHelpButtonOpensItsPageAndEscClosesIt) {
    HelpViewer& viewer = ApplicationHelpViewer();
    // Hidden first, so a visible viewer later means that a button opened it.
    viewer.hide();
    // The defaults describe a help that did not open: if the work inside a dialog never runs, the
    // checks on its result fail.
    struct Opened {
        bool visible = false;
        QString page;
        bool aboveTheDialog = false;
    };
    // Takes down what the viewer shows and then closes it, so the next button starts from a closed
    // help. The modal state has to be read before the close.
    auto look = [&viewer] {
        Opened o;
        o.visible = viewer.isVisible();
        o.page = viewer.ShownPage();
        // While the dialog runs, the active modal window is the help itself only if it was opened
        // as modal above that dialog; otherwise it would be the dialog.
        o.aboveTheDialog = QApplication::activeModalWidget() == &viewer;
        viewer.close();
        return o;
    };

    window->SpeedButton2->click();
    window->Classes->HelpButton->click();
    Opened classes = look();
    EXPECT_TRUE(classes.visible);
    EXPECT_EQ(classes.page, QStringLiteral("200.html"));

    // A modal dialog's button: run it from inside the dialog.
    auto fromDialog = [&](auto* dialog, QAbstractButton* button) {
        Opened o;
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
        if (button->isEnabled()) {
            button->click();
            o = look();
        }
        // Reached whether or not the button was enabled: the command that opened the dialog
        // returns only once the dialog is closed.
        dialog->reject();
        return o;
    };
    // The answer below is a provision for a question that may not come; left unused, it should not
    // fail the test.
    messages.SetRequireAllAnswersUsed(false);
    messages.AnswerYes(QStringLiteral("Zmiana godzin lekcyjnych"));
    Opened hours;
    // Queued before the command, because the trigger below does not return while the dialog is up.
    // The dialog's own event loop runs this function.
    QTimer::singleShot(0, [&] {
        Tgodz_lekcyjne* dialog = nullptr;
        // The dialog may not be the active modal window yet; the cast gives null until it is, and
        // the wait goes on.
        test::WaitUntil([&] { return (dialog = qobject_cast<Tgodz_lekcyjne*>(QApplication::activeModalWidget())); });
        ASSERT_NE(dialog, nullptr);
        hours = fromDialog(dialog, dialog->SpeedButton33);
    });
    // Returns after the dialog has been rejected, so `hours` is filled by the time it is checked.
    window->Zdefiniujgodzinylekcyjne1->trigger();
    EXPECT_TRUE(hours.visible);
    EXPECT_EQ(hours.page, QStringLiteral("180.html"));
    EXPECT_TRUE(hours.aboveTheDialog);

    Opened wizard;
    QTimer::singleShot(0, [&] {
        TWizard* dialog = nullptr;
        test::WaitUntil([&] { return (dialog = qobject_cast<TWizard*>(QApplication::activeModalWidget())); });
        ASSERT_NE(dialog, nullptr);
        wizard = fromDialog(dialog, dialog->BitBtn3);
    });
    window->SpeedButton34Click();
    EXPECT_TRUE(wizard.visible);
    EXPECT_EQ(wizard.page, QStringLiteral("210.html"));

    // Without a dialog the help is a window of its own again.
    window->Krokpokroku1->trigger();
    ASSERT_TRUE(viewer.isVisible());
    // The same viewer was modal above the dialogs a moment ago; that must not stick, or it would
    // block the main window.
    EXPECT_EQ(viewer.windowModality(), Qt::NonModal);
    viewer.activateWindow();
    // Qt gives shortcuts only to the active window, so the key waits until the viewer is active.
    // It is sent to the browser inside, where a reader's key press would go.
    ASSERT_TRUE(test::WaitUntil([&] { return viewer.isActiveWindow(); }));
    QTest::keyClick(viewer.Browser, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible()) << "Esc leaves the help open";
}

// "Pomoc dla programu" opens at the start of the document.
TEST_F(TmainHelpTest, TheHelpWindowOpensAtTheStartOfTheDocument) {
    CopyHelpDocument();
    TPomoc help(window.get());
    help.LoadHelpDocument(folder.path());
    help.show();
    ASSERT_TRUE(test::WaitUntil([&] { return help.isVisible(); }));
    // Time for the layout and for any scrolling that happens only after the window is shown.
    test::ProcessEventsFor(20);
    // If the whole text fitted, the scroll bar would be at 0 in any case and the next check would
    // say nothing.
    EXPECT_GT(help.RichEdit1->verticalScrollBar()->maximum(), 0) << "the document fits: nothing to test";
    EXPECT_EQ(help.RichEdit1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(help.RichEdit1->textCursor().position(), 0);
}

// The help tells of the commands by the captions the program shows: the
// classes are added with the page's buttons (its pop-up menu adds nothing),
// and a lesson every few weeks is set in the timetable, not in the subjects.
TEST_F(TmainHelpTest, HelpTextsNameTheCommandsTheProgramHas) {
    CopyHelpDocument();
    // Works on a copy, since remove changes the string in place. The ampersand marks the access
    // key, so "&Ok" has to be looked up in the help as "Ok".
    auto caption = [](const QString& text) { return QString(text).remove(QLatin1Char('&')); };
    const ClassesPage* classes = window->Classes;
    // Read from the live buttons, so a button renamed without its help text makes the test fail.
    const QStringList structureButtons = {
        caption(classes->SpeedButton6->text()), caption(classes->SpeedButton7->text()),
        caption(classes->SpeedButton38->text()), caption(classes->SpeedButton8->text()),
        caption(classes->SpeedButton9->text()), caption(classes->SpeedButton11->text()),
        caption(classes->SpeedButton10->text())};

    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    // Works the tutorial as a click on the heading's node does and returns the text it then shows.
    auto section = [&](const char* heading) {
        tutorial->TreeView1MouseUp(tutorial->FindNode(QString::fromUtf8(heading)));
        return tutorial->RichEdit1->toPlainText();
    };
    const QString stepTwo = section("Krok drugi");
    for (const QString& button : structureButtons)
        EXPECT_TRUE(stepTwo.contains(button)) << button.toStdString();
    EXPECT_FALSE(stepTwo.contains(QStringLiteral("menu podręcznego strony")));
    const QString stepThree = section("Krok trzeci");
    EXPECT_TRUE(stepThree.contains(window->Timetable->Podzielnatygodnie1->text()));
    EXPECT_TRUE(section("Krok szósty").contains(window->Timetable->Sprawdcao1->text()));

    QFile page(HelpPagePath(folder.path(), HelpClasses));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page is searched as raw HTML, so a caption has to stand in it in one piece, with no tag
    // in the middle.
    const QString classesHelp = QString::fromUtf8(page.readAll());
    for (const QString& button : structureButtons)
        EXPECT_TRUE(classesHelp.contains(button)) << button.toStdString();
    EXPECT_FALSE(classesHelp.contains(QStringLiteral("Menu podręczne strony dodaje")));
}

TEST_F(TmainHelpTest, TheTutorialSlidesInAndStopsBesideItsButton) {
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->RichEdit1->toPlainText().split(QLatin1Char('\n')).size(), 17);
    EXPECT_TRUE(tutorial->RichEdit1->toPlainText().startsWith(QStringLiteral("Witaj...")));
    // The right edge of the button on the screen plus 7: with the edge at 100 the tutorial stops
    // at 107.
    const int stop = window->SpeedButton29->mapToGlobal(QPoint(window->SpeedButton29->width(), 0)).x() + 7;
    // The timer moves the window, so its position is final only when the timer has stopped.
    EXPECT_TRUE(test::WaitUntil([&] { return !tutorial->Timer1.isActive(); }));
    EXPECT_EQ(tutorial->x(), stop);
    // The height follows the first button of the row, not the one that opened the tutorial.
    EXPECT_EQ(tutorial->y(), window->SpeedButton1->mapToGlobal(QPoint(0, 0)).y() + 1);
    // At this system's font every node shows whole, and the welcome text
    // needs no sideways scrolling.
    EXPECT_LE(static_cast<QAbstractItemView*>(tutorial->TreeView1)->sizeHintForColumn(0),
              tutorial->TreeView1->viewport()->width());
    // A scroll bar whose maximum is 0 has nothing to scroll.
    EXPECT_EQ(tutorial->RichEdit1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tutorial->width(), 474);
}

TEST_F(TmainHelpTest, InformationNodesShowTheirStepsSectionAndKeepTheTutorialOpen) {
    CopyHelpDocument();
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    QTreeWidgetItem* step = tutorial->FindNode(QStringLiteral("Krok drugi"));
    ASSERT_NE(step, nullptr);
    QTreeWidgetItem* information = nullptr;
    // Looked for among this step's own children, so the node found belongs to the second step.
    for (int i = 0; i < step->childCount(); ++i)
        if (step->child(i)->text(0) == QStringLiteral("Informacje")) information = step->child(i);
    ASSERT_NE(information, nullptr);
    tutorial->TreeView1MouseUp(information);
    QString text = tutorial->RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Krok drugi\n")));
    // The next heading must be missing: the section ends where the following step begins.
    EXPECT_FALSE(text.contains(QStringLiteral("Krok trzeci")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n")));
    EXPECT_TRUE(tutorial->isVisible());

    // A step's own node shows its section just as its information node does.
    tutorial->TreeView1MouseUp(tutorial->FindNode(QStringLiteral("Krok trzeci")));
    text = tutorial->RichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Krok trzeci\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Krok czwarty")));
    EXPECT_TRUE(tutorial->isVisible());
}

TEST_F(TmainHelpTest, CommandNodesHideTheTutorialAndRunTheirCommand) {
    Tkrok* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    tutorial->TreeView1MouseUp(tutorial->FindNode(QStringLiteral("Lista klas")));
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_EQ(window->CurrentPage, 2);

    // A printout step opens the print page with the printout of its kind.
    tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    QTreeWidgetItem* classList = tutorial->FindNode(QStringLiteral("Drukuj Listę klas"));
    ASSERT_NE(classList, nullptr);
    // Checked apart from the result, so a node left disabled is not mistaken for a command that
    // leads nowhere.
    ASSERT_TRUE(classList->flags() & Qt::ItemIsEnabled);
    tutorial->TreeView1MouseUp(classList);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_EQ(window->CurrentPage, 4);
    // This 4 is the kind of printout, the class list; the 4 above is the number of the print page,
    // and the two are unrelated.
    EXPECT_EQ(window->Data().PrintKind, 4);
}

} // namespace
} // namespace quib
