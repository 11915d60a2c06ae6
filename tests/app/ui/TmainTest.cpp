/*
 * Runs the main window against a temporary program folder with scripted messages, file dialogs and
 * settings, and checks start-up, closing, saving, backup, pages, menu and keys. A test writes its
 * project file and queues the answers first; then Start() shows the window, which has loaded the
 * project by the time show() returns. Commands are given through the real actions, buttons or key
 * events, and the outcome is read from the widgets, the project data, the "Projekt" setting and
 * the files. Steps for a modal dialog are queued before the command that opens it. Several tests
 * run a table of cases on one window, where a later case builds on the state an earlier one left.
 */
#include "app/ui/Tmain.h"


#include "project/ProjectPaths.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "platform/ui/StringGrid.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/ui/TimetablePage.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ProjectFileTexts.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::BackupFolderGone;
using test::CannotSave;
using test::FileBytes;
using test::LeaveQuestion;
using test::MissingFolderAtStart;
using test::MissingFolderForName;
using test::MemorySettings;
using test::NotAProject;
using test::NotSavedSaveAsHint;
using test::Projekt;
using test::RefusedFileQuestion;
using test::SaveQuestion;
using test::SmallSchool;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::SchoolFixture;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;
using test::WaitUntil;


// Replaces whatever the file held before. The folder has to exist already, as opening a file for
// writing does not create it. The tests use this for contents that are no project.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Holds the helpers that write, read and open projects in the program folder. The window is
// created by each test and not in SetUp, because the files, settings and answers a start depends
// on must be there first.
class TmainTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    QString Docs(const QString& name) const
    {
        // Native separators, because the results are compared as plain strings with the path kept
        // in the settings. With an empty name the result is the folder followed by a separator.
        return QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/") + name));
    }

    // Writes a project file made of `d`, with no message expected.
    QString WriteProject(const QString& name, ProjectData d)
    {
        const QString path = Docs(name);
        EXPECT_TRUE(SaveProject(d, path)) << path.toStdString();
        return path;
    }

    ProjectData ReadProject(const QString& path)
    {
        ProjectData d;
        // Goes through the loader into a fresh project, independent of any window, so a test sees
        // what really reached the disk. A failed load is reported with the path, and the test goes
        // on with what was read.
        EXPECT_TRUE(LoadProject(d, path, folder.path())) << path.toStdString();
        return d;
    }

    std::unique_ptr<Tmain> Start(const QString& argument = {})
    {
        auto window = std::make_unique<Tmain>(folder.path());
        // The path must be known before show(), where the load takes place. An empty one leaves
        // the choice to the setting and then to the default project.
        window->StartupProjectPath = argument;
        window->show();
        return window;
    }

    // A project in a folder that does not exist: the start says so, and
    // nothing can be written there.
    QString MissingFolderProject() const
    {
        return QDir::toNativeSeparators(folder.filePath(QStringLiteral("brak/plan.fpl")));
    }
    std::unique_ptr<Tmain> StartInMissingFolder()
    {
        auto window = Start(MissingFolderProject());
        EXPECT_EQ(messages.Messages(),
                  QStringList{MissingFolderAtStart(QDir::toNativeSeparators(folder.filePath(QStringLiteral("brak"))),
                                                   QStringLiteral("plan.fpl"))});
        // The start's own message is checked here once and then forgotten, so a test that uses
        // this helper can count the messages of its own step from zero.
        messages.ClearCalls();
        return window;
    }

};

// --- start-up ---

TEST_F(TmainTest, StartWithAnArgumentOpensThatProjectAndMakesItTheSetting)
{
    const QString path = WriteProject(QStringLiteral("Liceum 2002.fpl"), SmallSchool());
    // The setting names another file on purpose: only then does the next check show that the
    // argument wins and replaces it.
    settings.Set(Projekt, Docs(QStringLiteral("inny.fpl")));

    auto window = Start(path);

    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(window->Data().Teachers.size(), 1);
    EXPECT_EQ(window->Data().Cohorts.size(), 1);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Liceum 2002"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quib - Dorvanta v1.3 2002"));
    EXPECT_EQ(window->CurrentPage, 1);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Lista nauczycieli"));
    EXPECT_EQ(window->Pages->currentWidget(), window->p1);
    // The picture stands 2 pixels below the top of the button that belongs to the page shown, here
    // the first.
    EXPECT_EQ(window->Image8->y(), window->SpeedButton1->y() + 2);
    EXPECT_TRUE(messages.Calls().isEmpty());

    // "Zapisz projekt" writes that very file.
    window->Data().Teachers.append(window->Data().Teachers.first());
    // The project had one teacher on disk and has two in memory, so reading two back proves that
    // this command wrote the file, and wrote it to the path given at the start.
    window->Zapisz1->trigger();
    EXPECT_EQ(ReadProject(path).Teachers.size(), 2);
}

TEST_F(TmainTest, StartChoosesTheProjectFromArgumentSettingOrDefault)
{
    struct Case {
        const char* what;
        QString argument;
        QString setting;
        QString expectedPath;
        bool fileExists;
    };
    const QString existing = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    const Case cases[] = {
        {"the setting names an existing project", QString(), existing, existing, true},
        {"an argument naming a missing file", Docs(QStringLiteral("nowy.fpl")), existing,
         Docs(QStringLiteral("nowy.fpl")), false},
        {"no argument and no setting: the default project", QString(), QString(), DefaultProjectPath(folder.path()),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because a start stores the path it chose and the next case would
        // find it. The second case has both an argument and a setting, and the argument goes first
        // even though its file is missing.
        settings.Set(Projekt, c.setting);
        auto window = Start(c.argument);
        // The setting takes the chosen path even when there is no file there yet; the path is
        // settled at the start and the file follows with the first save.
        EXPECT_EQ(settings.Value(Projekt), c.expectedPath);
        EXPECT_EQ(window->Label2->text(), ProjectNameFor(c.expectedPath));
        EXPECT_EQ(window->CurrentPage, 1);
        if (c.fileExists) {
            EXPECT_EQ(window->Data().Teachers.size(), 1);
        } else {
            // A new project from defprofil.txt: the form period and 20 subjects.
            EXPECT_TRUE(window->Data().Teachers.isEmpty());
            EXPECT_EQ(window->Data().Subjects.size(), 21);
            EXPECT_FALSE(QFile::exists(c.expectedPath)) << "the file waits for the first save";
        }
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TmainTest, MissingStartFileIsCreatedByTheFirstSave)
{
    const QString path = Docs(QStringLiteral("nowa szkola.fpl"));
    auto window = Start(path);
    // Without this check the test could not tell a file made by the start from one made by the
    // save.
    ASSERT_FALSE(QFile::exists(path));

    window->Data().Teachers = SmallSchool().Teachers;
    window->Zapisz1->trigger();

    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadProject(path).Teachers.size(), 1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TmainTest, RefusedStartFileIsReplacedOnlyAfterTheUserAgrees)
{
    const QString path = Docs(QStringLiteral("stary.fpl"));
    const QByteArray junk = QByteArrayLiteral("To nie jest plik projektu, tylko notatki.");
    // The text lacks the project header, so the loader refuses the file. The bytes are kept in
    // `junk` to show after each step whether the file was left alone.
    WriteBytes(path, junk);

    auto window = Start(path);
    EXPECT_EQ(messages.Messages(), QStringList{NotAProject});
    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(window->Data().Subjects.size(), 21) << "a new empty project is open";
    messages.ClearCalls();

    // The backup writes beside the refused file, never the file itself.
    window->Session().BackupTick();
    EXPECT_TRUE(FileBytes(BackupPathFor(path)).startsWith(ProjectFileHeader));
    EXPECT_EQ(FileBytes(path), junk);

    // A save onto a refused file asks first. "Nie" leaves the bytes as they were and brings the
    // hint about saving under another name.
    messages.AnswerNo(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    window->Zapisz1->trigger();
    EXPECT_EQ(FileBytes(path), junk);
    EXPECT_EQ(messages.Messages(), QStringList{NotSavedSaveAsHint});

    // Closing with a save the user then declines keeps the program open and
    // says, in one message, how to keep the project.
    messages.ClearCalls();
    // Closing leads through three questions in this order: whether to leave, whether to save, and
    // whether the refused file may be replaced. The last "Nie" means nothing was saved, so the
    // window must not close.
    messages.AnswerYes(LeaveQuestion)
        .AnswerYes(SaveQuestion)
        .AnswerNo(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    EXPECT_FALSE(window->close());
    EXPECT_EQ(FileBytes(path), junk);
    EXPECT_EQ(messages.Messages(), QStringList{NotSavedSaveAsHint});

    messages.AnswerYes(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    window->Zapisz1->trigger();
    // After "Tak" the file starts with the project header, and from here on it counts as an
    // ordinary project.
    EXPECT_TRUE(FileBytes(path).startsWith(ProjectFileHeader));

    // Once replaced, saves and the backup go ahead without asking.
    messages.ClearCalls();
    window->Zapisz1->trigger();
    window->Session().BackupTick();
    EXPECT_TRUE(QFile::exists(BackupPathFor(path)));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A start file or an opened file that changed just before is looked at
// twice before it is read. Meanwhile the window is on the screen (the open
// dialog gone), paints and shows the busy cursor; then the cursor is back.
TEST_F(TmainTest, TheWaitForAFileChangedJustBeforeKeepsTheWindowPaintingWithTheBusyCursor)
{
    const QString saved = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    struct Settle {
        // The old time is read by the member initialiser, which runs before the constructor body
        // sets the new one. The destructor puts it back even when an ASSERT leaves the test early,
        // so the setting does not leak into other tests.
        std::chrono::milliseconds was = ProjectSettleTime();
        Settle() { SetProjectSettleTime(std::chrono::milliseconds(2500)); }
        ~Settle() { SetProjectSettleTime(was); }
    } settle;
    // What the wait showed.
    struct Seen {
        bool looked = false;
        bool loading = false;
        bool onScreen = false;
        bool busyCursor = false;
        int paints = 0;
    };
    class PaintCounter : public QObject {
    public:
        explicit PaintCounter(Seen& seen, Tmain& window) : seen_(seen), window_(window) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Counts only what is painted while a load is going on; the ordinary paints of a
            // window being shown would otherwise satisfy the check. The event is passed on, as the
            // filter only watches.
            if (event->type() == QEvent::Paint && window_.Session().Loading())
                ++seen_.paints;
            return QObject::eventFilter(watched, event);
        }

    private:
        Seen& seen_;
        Tmain& window_;
    };
    // Looks at the window once the load's wait runs events.
    const auto watch = [](Tmain& window, Seen& seen) {
        // The timer is queued before the load and fires as soon as events run, so it looks at the
        // window from inside the wait. If the load ran no events, `loading` would be found false
        // later and the check would fail.
        QTimer::singleShot(0, &window, [&window, &seen] {
            seen.looked = true;
            seen.loading = window.Session().Loading();
            // The native window exists only once the widget has been created on the screen, so the
            // handle is tested before it is used.
            seen.onScreen = window.windowHandle() && window.windowHandle()->isVisible();
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.busyCursor = cursor && cursor->shape() == Qt::WaitCursor;
            // Asks for a repaint, so that there is something to paint during the wait. The filter
            // then counts it if the wait lets paint events through.
            window.update();
        });
    };
    const auto checkSeen = [](const Seen& seen) {
        EXPECT_TRUE(seen.looked);
        EXPECT_TRUE(seen.loading) << "the events ran while the load waited";
        EXPECT_TRUE(seen.onScreen);
        EXPECT_TRUE(seen.busyCursor);
        EXPECT_GT(seen.paints, 0) << "the window painted while it waited";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back";
    };

    // At start.
    const QString copied = Docs(QStringLiteral("kopia.fpl"));
    // A copy made at this moment is the file "changed just before"; with the settle time raised to
    // 2500 ms the load finds it still too fresh to read at once.
    ASSERT_TRUE(QFile::copy(saved, copied));
    auto window = std::make_unique<Tmain>(folder.path());
    window->StartupProjectPath = copied;
    Seen atStart;
    PaintCounter atStartPaints(atStart, *window);
    // Both the filter and the timer have to be in place before show(), because the load and its
    // wait run inside that call.
    window->installEventFilter(&atStartPaints);
    watch(*window, atStart);
    window->show();
    // Taken off before the second half, where another counter with its own record watches the same
    // window.
    window->removeEventFilter(&atStartPaints);
    checkSeen(atStart);
    EXPECT_EQ(window->Data().Teachers.size(), 1);

    // "Otwórz projekt".
    const QString opened = Docs(QStringLiteral("druga kopia.fpl"));
    ASSERT_TRUE(QFile::copy(saved, opened));
    dialogs.AnswerOpen(opened);
    Seen atOpen;
    PaintCounter atOpenPaints(atOpen, *window);
    window->installEventFilter(&atOpenPaints);
    watch(*window, atOpen);
    window->Otwrzplan1->trigger();
    window->removeEventFilter(&atOpenPaints);
    checkSeen(atOpen);
    EXPECT_EQ(settings.Value(Projekt), opened);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// --- closing ---

TEST_F(TmainTest, ClosingQuestionsAnsweredEachWay)
{
    struct Case {
        const char* what;
        bool leave;
        bool save;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"stay", false, false, false, false},
        {"leave without saving", true, false, true, false},
        {"leave and save", true, true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file name of its own (zamykanie1, 2 and 3), so a file saved by one case
        // cannot be taken for the result of another. None exists at the start, which makes its
        // presence afterwards the sign of a save.
        const QString path = Docs(QStringLiteral("zamykanie%1.fpl").arg(++n));
        settings.Set(Projekt, QString());
        auto window = Start(path);
        if (c.leave) {
            // The question about saving follows only when the user agrees to leave, so the case
            // that stays queues one answer and the other two queue two each.
            messages.AnswerYes(LeaveQuestion);
            if (c.save)
                messages.AnswerYes(SaveQuestion);
            else
                messages.AnswerNo(SaveQuestion);
        } else {
            messages.AnswerNo(LeaveQuestion);
        }
        window->Koniec1->trigger();
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(QFile::exists(path), c.saved);
        // No answer left over means that each expected question was really asked; the absence of
        // messages shows that nothing else was said.
        EXPECT_EQ(messages.PendingAnswers(), 0);
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

TEST_F(TmainTest, ClosingSaveThatFailsKeepsTheProgramOpen)
{
    auto window = StartInMissingFolder();
    // The user agrees to leave and to save, but the folder is missing and the save fails. Closing
    // then would lose the project, so close() has to return false after one message.
    messages.AnswerYes(LeaveQuestion).AnswerYes(SaveQuestion);

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.Messages(), QStringList{CannotSave});
}

// --- open, new, save as ---

TEST_F(TmainTest, OpeningAFileThatIsNoProjectLeavesPathDataAndSelection)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    const QString notes = Docs(QStringLiteral("notatki.fpl"));
    WriteBytes(notes, QByteArrayLiteral("Lista zakupow: kreda, dziennik."));
    auto window = Start(path);
    // Values chosen to differ from a freshly reset selection, so a failed open that reset the
    // page's choice would be seen.
    window->Data().CurrentCohort = 1;
    window->Data().CurrentClass = 2;
    // The encoded project serves as a snapshot of the data before the attempt: comparing the bytes
    // covers everything the file format stores in one step. The two selection fields are checked
    // by themselves as well.
    const QByteArray before = EncodeProject(window->Data());

    dialogs.AnswerOpen(notes);
    window->Otwrzplan1->trigger();

    EXPECT_EQ(messages.Messages(), QStringList{NotAProject});
    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("szkola"));
    EXPECT_EQ(EncodeProject(window->Data()), before);
    EXPECT_EQ(window->Data().CurrentCohort, 1);
    EXPECT_EQ(window->Data().CurrentClass, 2);
    ASSERT_EQ(dialogs.Calls().size(), 1);
    // Docs() with an empty name ends in a separator, and the dialog's folder has none, so the last
    // character is cut off for the comparison.
    EXPECT_EQ(dialogs.Calls()[0].request.folder, Docs(QString()).chopped(1));
}

TEST_F(TmainTest, OpeningAProjectSwitchesToItAndShowsTheTeachersPage)
{
    const QString first = WriteProject(QStringLiteral("pierwszy.fpl"), SmallSchool());
    const QString second = WriteProject(QStringLiteral("drugi.fpl"), SmallSchool(QStringLiteral("Kowalska")));
    auto window = Start(first);
    // Leaves the first page, so that page 1 after the open shows a deliberate return and not
    // merely the page of the start.
    window->SpeedButton2->click();
    ASSERT_EQ(window->CurrentPage, 2);

    dialogs.AnswerOpen(second);
    window->Otwrzplan1->trigger();

    EXPECT_EQ(settings.Value(Projekt), second);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("drugi"));
    EXPECT_EQ(window->Data().Teachers.first().Surname.str(), QStringLiteral("Kowalska"));
    EXPECT_EQ(window->CurrentPage, 1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TmainTest, NewProjectTakesTheChosenNameAndStartsEmpty)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    auto window = Start(path);
    messages.AnswerNo(
        QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany, przed utworzeniem nowego projektu?"));
    // The name is given without an ending, and the setting below shows ".fpl" added. The file
    // itself is not there yet: a new project, like a missing start file, is written by its first
    // save.
    dialogs.AnswerSave(Docs(QStringLiteral("plan")));

    window->Nowyplan1->trigger();

    EXPECT_EQ(settings.Value(Projekt), Docs(QStringLiteral("plan.fpl")));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("plan"));
    EXPECT_TRUE(window->Data().Teachers.isEmpty());
    EXPECT_TRUE(window->Data().Cohorts.isEmpty());
    EXPECT_FALSE(QFile::exists(Docs(QStringLiteral("plan.fpl"))));
    EXPECT_EQ(window->CurrentPage, 1);
    ASSERT_EQ(dialogs.Calls().size(), 1);
    EXPECT_TRUE(dialogs.Calls()[0].save);
    EXPECT_EQ(dialogs.Calls()[0].request.title,
              QStringLiteral("Wpisz pod jaką nazwą ma zostać zapisany nowy projekt:"));
    EXPECT_EQ(dialogs.Calls()[0].request.filter, QStringLiteral("Plan lekcji (*.fpl)"));
    EXPECT_TRUE(dialogs.Calls()[0].request.confirmOverwrite);
    // The old project was not touched.
    EXPECT_EQ(ReadProject(path).Teachers.size(), 1);
}

// A name typed into a folder that does not exist is refused where it is
// typed, and the name asked again: "Nowy projekt" and "Zapisz projekt jako
// ..." alike. Cancelled then, nothing changes.
TEST_F(TmainTest, ANameInAFolderThatDoesNotExistIsRefusedAndAskedAgain)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    const QString missing = QDir::toNativeSeparators(folder.filePath(QStringLiteral("brak")));
    const QString told = MissingFolderForName(missing);
    auto window = Start(path);

    // Only the beginning of the question is given here, while the test above has the whole
    // sentence; part of the text is enough to match.
    messages.AnswerNo(QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany"));
    // Two answers for one command: the name in the missing folder is refused with a message, and
    // the dialog then comes again and takes the second name. Two dialog calls and one message are
    // therefore expected.
    dialogs.AnswerSave(missing + QStringLiteral("/plan")).AnswerSave(Docs(QStringLiteral("plan")));
    window->Nowyplan1->trigger();
    EXPECT_EQ(messages.Messages(), QStringList{told});
    EXPECT_EQ(dialogs.Calls().size(), 2);
    EXPECT_EQ(settings.Value(Projekt), Docs(QStringLiteral("plan.fpl")));
    EXPECT_TRUE(window->Data().Teachers.isEmpty());

    messages.ClearCalls();
    window->Data().Teachers = SmallSchool().Teachers;
    // The same refusal for "save as", but this time the repeated dialog is cancelled. The setting
    // must still name plan.fpl, and the missing folder must not have been created along the way.
    dialogs.AnswerSave(missing + QStringLiteral("/kopia.fpl")).CancelSave();
    window->Zapiszplanjako1->trigger();
    EXPECT_EQ(messages.Messages(), QStringList{told});
    EXPECT_EQ(settings.Value(Projekt), Docs(QStringLiteral("plan.fpl")));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

TEST_F(TmainTest, NewProjectStopsWhenTheSaveBeforeItFails)
{
    const QString path = MissingFolderProject();
    auto window = StartInMissingFolder();
    window->Data().Teachers = SmallSchool().Teachers;
    // "Tak" asks for a save that cannot succeed in the missing folder. The command has to stop
    // there, before the file dialog, since going on would throw away the teacher that was not
    // saved.
    messages.AnswerYes(QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany"));

    window->Nowyplan1->trigger();

    EXPECT_EQ(messages.Messages(), QStringList{CannotSave});
    EXPECT_TRUE(dialogs.Calls().isEmpty());
    EXPECT_EQ(window->Data().Teachers.size(), 1);
    EXPECT_EQ(settings.Value(Projekt), path);
}

TEST_F(TmainTest, SaveAsAppendsFplOnlyWhenMissingAndWritesThere)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // A bare name gets ".fpl", while a name that has an ending already is taken as it was typed,
    // be it "FPL" in capitals or ".bak".
    const Case cases[] = {
        {QStringLiteral("plan"), QStringLiteral("plan.fpl")},
        {QStringLiteral("plan2.FPL"), QStringLiteral("plan2.FPL")},
        {QStringLiteral("stary.fpl.bak"), QStringLiteral("stary.fpl.bak")},
    };
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.AnswerSave(Docs(c.typed));
        window->Zapiszplanjako1->trigger();
        EXPECT_EQ(settings.Value(Projekt), Docs(c.stored));
        // Read from the stored name and not the typed one, so the check also finds a file that was
        // written under another name than the setting says.
        EXPECT_EQ(ReadProject(Docs(c.stored)).Teachers.size(), 1);
        EXPECT_EQ(dialogs.Calls().last().request.title, QStringLiteral("Zapisz jako ..."));
    }
    // Only the last ending is dropped for the caption: "stary.fpl.bak" is shown as "stary.fpl".
    EXPECT_EQ(window->Label2->text(), QStringLiteral("stary.fpl"));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// --- backup ---

TEST_F(TmainTest, BackupWritesTildeNameBesideTheProjectAndKeepsThePath)
{
    const QString path = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    auto window = Start(path);
    // An unsaved change, so the two files can be told apart: two teachers in the backup and one in
    // the project show that the backup holds the state in memory and leaves the real file alone.
    window->Data().Teachers.append(window->Data().Teachers.first());
    const QString backup = Docs(QStringLiteral("~Liceum.fpl"));

    // A few milliseconds in place of the usual interval, so the timer itself makes the backup
    // within the time the test waits.
    window->Session().SetBackupInterval(20);
    window->Session().StartBackup();
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(backup); }));

    EXPECT_EQ(ReadProject(backup).Teachers.size(), 2);
    EXPECT_EQ(ReadProject(path).Teachers.size(), 1) << "the project itself is not saved";
    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Liceum"));
    // One backup does not end the series; the timer has to be running for the next.
    EXPECT_TRUE(window->Session().BackupTimer().isActive());
}

TEST_F(TmainTest, BackupSkipsWhileBlockedAndNeverStacksItsMessages)
{
    // A project in a missing folder: every backup fails with the message.
    auto window = StartInMissingFolder();
    window->Session().StartBackup();

    // In this folder a backup that is attempted brings a message, so silence after the tick proves
    // that a blocked tick does not even try.
    window->Session().BackupBlocked = true;
    window->Session().BackupTick();
    EXPECT_TRUE(messages.Calls().isEmpty());

    // While the failure message is up no other tick may come.
    class WatchingMessages : public ScriptedMessageService {
    public:
        explicit WatchingMessages(Tmain& window)
            : window_(window)
        {
        }
        int ShowMessageOk(const QString& text) override
        {
            // Notes whether the timer runs at the very moment the message comes, which could not
            // be seen from outside once the tick has returned. The base class then records the
            // text and answers as usual.
            timerActiveDuringMessage = window_.Session().BackupTimer().isActive();
            return ScriptedMessageService::ShowMessageOk(text);
        }
        // Starts as true, so the check below fails if no message comes at all.
        bool timerActiveDuringMessage = true;

    private:
        Tmain& window_;
    } watching(*window);
    // Takes the place of the fixture's message service until the end of the test, which is why the
    // texts are read from `watching` afterwards and not from `messages`.
    ScopedMessageService install(watching);

    window->Session().BackupBlocked = false;
    window->Session().BackupTick();
    EXPECT_EQ(watching.Messages(), QStringList{BackupFolderGone});
    // The timer stands still while the message is up, so no second failure can put another message
    // on top of it, and runs again once the tick is over.
    EXPECT_FALSE(watching.timerActiveDuringMessage);
    EXPECT_TRUE(window->Session().BackupTimer().isActive()) << "the backup goes on after the message";
}

// --- pages ---

TEST_F(TmainTest, ChoosingThePageShownBlinksItsTitleOnce)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_EQ(window->CurrentPage, 1);

    // The first click changes from page 1 to page 2 and must not blink. Only the second click on
    // the same button, with page 2 already shown, starts the blinking.
    window->SpeedButton2->click();
    EXPECT_FALSE(window->Label1->isHidden()) << "another page does not blink";
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Lista klas"));

    window->SpeedButton2->click();
    // Hidden 100 ms, shown 200 ms, hidden 100 ms, then shown for good.
    struct Step {
        bool hidden;
        bool active;
        int interval;
    };
    // The state before each tick. The click gives hidden with 100 ms; the first tick shows the
    // title for 200 ms, the second hides it for 100 ms, and the third shows it and stops the
    // timer. The interval then stays at 200 because nothing sets it any more.
    const Step steps[] = {{true, true, 100}, {false, true, 200}, {true, true, 100}, {false, false, 200}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->Label1->isHidden(), steps[i].hidden);
        EXPECT_EQ(window->Timer1.isActive(), steps[i].active);
        EXPECT_EQ(window->Timer1.interval(), steps[i].interval);
        // Ticks are made by hand, so the steps do not depend on the clock. Three ticks lead
        // through the four states, and the last state is only looked at.
        if (i < 3)
            window->Timer1Timer();
    }

    // And driven by the timer itself it ends shown.
    window->Wywietl2->trigger();
    EXPECT_TRUE(window->Label1->isHidden());
    EXPECT_TRUE(WaitUntil([&] { return !window->Timer1.isActive(); }));
    EXPECT_FALSE(window->Label1->isHidden());

    // Another page chosen while the title is blinked away shows its title at once.
    window->Wywietl2->trigger();
    ASSERT_TRUE(window->Label1->isHidden());
    // Changing the page in the middle of a blink has to stop the timer and show the title.
    // Otherwise the new page could stay without its title until the next tick.
    window->SpeedButton1->click();
    EXPECT_FALSE(window->Label1->isHidden());
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Lista nauczycieli"));
}

TEST_F(TmainTest, TimetablePageWithoutCohortsIsRefusedWithTheTwoLineMessage)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    // The project is new and has no cohorts, so there is nothing to plan for. Both the page number
    // and the widget shown must remain those of the teachers page.
    window->SpeedButton3->click();

    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral("Na razie nie można projektować planu lekcji ponieważ inne parametry nie "
                                            "zostały ustalone.\nNajpierw zdefiniuj Listę nauczycieli i Wprowadź "
                                            "liczbę klas.")});
    EXPECT_EQ(window->CurrentPage, 1);
    EXPECT_EQ(window->Pages->currentWidget(), window->p1);
}

TEST_F(TmainTest, TeacherTimetablesOpenFromTheMenuTheButtonAndTheTeachersPage)
{
    {
        // The first window lives in a block of its own, so it is gone before the second one starts
        // on another project. Its project is empty and the page is refused.
        auto window = Start(Docs(QStringLiteral("plan.fpl")));
        window->Dyury1->trigger();
        // This message breaks its line with "\r", unlike the one for the timetable page, which has
        // "\n". The comparison is exact, so the two are not interchangeable.
        EXPECT_EQ(messages.Messages(),
                  QStringList{QStringLiteral("Na razie nie można ustalać dyżurów ponieważ inne parametry nie "
                                                "zostały ustalone.\rNajpierw zdefiniuj Listę nauczycieli i Wprowadź "
                                                "liczbę klas.")});
        EXPECT_EQ(window->CurrentPage, 1);
        messages.ClearCalls();
    }
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    window->SpeedButton44->click();
    EXPECT_EQ(window->CurrentPage, 5);
    EXPECT_EQ(window->Pages->currentWidget(), window->p5);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Dyżury"));
    ASSERT_NE(window->TeacherPlans, nullptr);
    // One column for the one teacher. Opened by its button, the page selects row 1, the first row
    // below the names.
    EXPECT_EQ(window->TeacherPlans->StringGrid4->ColCount(), 1);
    EXPECT_EQ(window->TeacherPlans->StringGrid4->Row(), 1);
    EXPECT_EQ(window->TeacherPlans->TeacherPlan()[0][0].Weeks[1].Subject, 2) << "Nowak's lesson in 1a";

    window->SpeedButton1->click();
    // From the teachers page the same page opens with row 0 selected, the cell with the teacher's
    // name, and not with the row the button gave before.
    window->TeachersPage1->SpeedButton54->click();
    EXPECT_EQ(window->CurrentPage, 5);
    EXPECT_EQ(window->TeacherPlans->StringGrid4->Row(), 0) << "the teacher's name cell";

    // "Pokaż na planie zajęć" reaches the lesson on the timetable page.
    window->TeacherPlans->StringGrid4->SetSelection(0, 1);
    window->TeacherPlans->Pokanaplaniezaj1->trigger();
    EXPECT_EQ(window->CurrentPage, 3);
    EXPECT_EQ(window->Timetable->StringGrid2->Col(), 0);
    EXPECT_EQ(window->Timetable->StringGrid2->Row(), 1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The zoom chosen on the timetable page and a cell size chosen on the
// teachers' timetables reach both grids.
TEST_F(TmainTest, TheTeachersTimetablesFollowTheZoomAndTheCellSize)
{
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    window->SpeedButton3->click();
    ASSERT_EQ(window->CurrentPage, 3);
    // Each click adds a tenth to the zoom, so two of them make the normal value plus 2 below.
    window->Timetable->SpeedButton26->click();
    window->Timetable->SpeedButton26->click();
    // The zoom was changed while this page was away, so its grid has to take it over at the latest
    // when it is shown.
    window->SpeedButton44->click();
    ASSERT_EQ(window->CurrentPage, 5);
    const StringGrid* plan = window->Timetable->StringGrid2;
    const StringGrid* teachers = window->TeacherPlans->StringGrid4;
    EXPECT_EQ(window->Session().View().ZoomTenths(), NormalPlanZoomTenths + 2);
    // The teachers' columns are 40 pixels wider than the timetable's, and the rows are equally
    // high. The same difference is checked again after the cell size has changed.
    EXPECT_EQ(teachers->DefaultColWidth(), plan->DefaultColWidth() + 40);
    EXPECT_EQ(teachers->DefaultRowHeight(), plan->DefaultRowHeight());

    const int width = teachers->DefaultColWidth();
    // Picks a size that is surely not the current one: the last if the first is set, otherwise the
    // first. Choosing the current size again would leave the width as it was and fail the check
    // for a change.
    const int other = window->Cells.CellSizeIndex == 0 ? CellSizeCount - 1 : 0;
    window->CellSizeItems[other]->trigger();
    EXPECT_NE(teachers->DefaultColWidth(), width);
    EXPECT_EQ(teachers->DefaultColWidth(), plan->DefaultColWidth() + 40);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A long teacher's name shows whole in the header of its column of the
// teachers' timetables at every zoom and cell size; a column whose name
// fits keeps the width of the others.
TEST_F(TmainTest, ALongTeacherNameShowsWholeInItsHeaderOnTheTeachersTimetables)
{
    ProjectData school = SmallSchool(QStringLiteral("Kowalska-Nowak"));
    school.Teachers[0].Title = 2; // "mgr "
    Tnauczyciel zaneta;
    zaneta.Title = 5; // "dr "
    zaneta.FirstName = QStringLiteral("Żaneta");
    zaneta.Surname = QStringLiteral("Ćwierć-Łęcka");
    school.Teachers.append(zaneta);
    // The title is left as a new teacher has it, which is shown as "Pan". This is the short name
    // that must not widen its column.
    Tnauczyciel jan;
    jan.FirstName = QStringLiteral("Jan");
    jan.Surname = QStringLiteral("Bąk");
    school.Teachers.append(jan);
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), school));
    window->Dyury1->trigger();
    ASSERT_EQ(window->CurrentPage, 5);
    TeacherPlanPage* page = window->TeacherPlans;
    ASSERT_EQ(page->StringGrid4->ColCount(), 3);
    const QString names[] = {QStringLiteral("mgr Anna Kowalska-Nowak"), QStringLiteral("dr Żaneta Ćwierć-Łęcka"),
                             QStringLiteral("Pan Jan Bąk")};
    // Compares the header of each column with the full name, title included, so a shortened name
    // fails. The column's width is added to the failure text, as it decides how much fits.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(page->HeaderShown(c), names[c]) << "column " << c << ", " << page->StringGrid4->ColWidth(c)
                                                      << " px";
    };
    check("at the start");
    // The long name's column grows beyond the default, while the short one's stays at it; without
    // both checks, columns all made equally wide would pass too.
    EXPECT_EQ(page->StringGrid4->ColWidth(2), page->StringGrid4->DefaultColWidth()) << "a short name";
    EXPECT_GT(page->StringGrid4->ColWidth(0), page->StringGrid4->DefaultColWidth());
    for (int i = 0; i < CellSizeCount; ++i) {
        // Changing the cell size sets the widths anew, so the wide columns have to be worked out
        // again for every size.
        window->CellSizeItems[i]->trigger();
        check(window->CellSizeItems[i]->text().toUtf8().constData());
    }
    window->Wywietl3->trigger();
    for (QToolButton* zoom : {window->Timetable->SpeedButton27, window->Timetable->SpeedButton27,
                              window->Timetable->SpeedButton26, window->Timetable->SpeedButton26,
                              window->Timetable->SpeedButton26, window->Timetable->SpeedButton26}) {
        // The zoom buttons are on the timetable page, so each round goes there, clicks once and
        // comes back before the headers are checked.
        window->Wywietl3->trigger();
        zoom->click();
        window->Dyury1->trigger();
        check(zoom->toolTip().toUtf8().constData());
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// "Plan zajęć" of the teachers page brings the teacher's column wholly into
// view on the teachers' timetables when the columns before it are wider
// than the others for their long names.
TEST_F(TmainTest, ATeacherShownFromTheTeachersPageIsWhollyInViewPastWideColumns)
{
    SchoolFixture school;
    school.FormPeriod().Subject(QStringLiteral("Matematyka"));
    // Fourteen teachers with long names in a window 900 pixels wide: the columns cannot all be in
    // view together, so showing the last one needs scrolling.
    const int count = 14;
    for (int i = 0; i < count; ++i)
        school.Teacher(QStringLiteral("Małgorzata"), QStringLiteral("Kowalska-Nowak ") + QString::number(i), {1});
    ProjectData d = school.Cohort().Class(QStringLiteral("a"), 28).StandardHours(6).ShapePlan().Build();
    for (Tnauczyciel& t : d.Teachers)
        t.Title = 4; // "mgr inż. "
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), d));
    window->resize(900, 600);
    window->SpeedButton1->click();
    // The last, the middle and the first teacher (13, 7 and 0), so the grid has to scroll to the
    // right once and then back to the left.
    for (const int teacher : {count - 1, count / 2, 0}) {
        SCOPED_TRACE(teacher);
        // The list is sorted, so the teacher's storage index has to be turned into a row first.
        // The assertion after it confirms that the row leads back to the same teacher.
        window->TeachersPage1->StringGrid1->SetSelection(0, window->Data().TeacherOrder.indexOf(teacher));
        ASSERT_EQ(window->TeachersPage1->SelectedTeacher(), teacher);
        window->TeachersPage1->SpeedButton54->click();
        ASSERT_EQ(window->CurrentPage, 5);
        const StringGrid* grid = window->TeacherPlans->StringGrid4;
        // Makes sure of the premise: were the column not wider than the default, the check would
        // say nothing about wide columns.
        ASSERT_GT(grid->ColWidth(teacher), grid->DefaultColWidth());
        const QRect header = grid->CellRect(teacher, 0);
        // The whole header cell must lie inside the visible part; a column cut off at the edge
        // fails. The position and widths go into the failure text.
        EXPECT_TRUE(grid->viewport()->rect().contains(header)) << header.x() << "+" << header.width() << " in "
                                                               << grid->viewport()->width();
        window->SpeedButton1->click();
    }
}

// The class names (row 0) and the teachers' names are in view on every
// show of the timetable and the teachers' timetables, whatever happened to
// the grid while its page was away: the lesson-hours command from the menu
// ("Tak", Ok), the plan's shape told from elsewhere, a grid left scrolled.
TEST_F(TmainTest, EveryShowOfAPlanPageHasItsHeaderRowInView)
{
    ProjectData school = SmallSchool();
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), school));
    // Answers the question of the command with "Tak" and accepts the dialog that follows. The
    // timer is queued before the trigger because the dialog blocks it. The slot is called by name,
    // so the test needs no knowledge of the dialog's class.
    auto lessonHoursFromTheMenu = [&] {
        messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
        });
        window->Zdefiniujgodzinylekcyjne1->trigger();
    };
    struct Page {
        const char* name;
        QAction* key;
        StringGrid* grid;
        int number;
    };
    const Page pages[] = {
        {"timetable, F3", window->Wywietl3, window->Timetable->StringGrid2, 3},
        {"teachers' timetables, F4", window->Dyury1, window->TeacherPlans->StringGrid4, 5},
    };
    struct Before {
        const char* name;
        std::function<void(StringGrid*)> act;
    };
    const Before befores[] = {
        {"lesson hours from the menu", [&](StringGrid*) { lessonHoursFromTheMenu(); }},
        {"the plan's shape changed", [&](StringGrid*) { window->Session().NotifyPlanShapeChanged(); }},
        {"the grid left scrolled down", [&](StringGrid* grid) { grid->SetTopRow(grid->RowCount() - 1); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        for (const Before& before : befores) {
            SCOPED_TRACE(before.name);
            page.key->trigger();
            ASSERT_EQ(window->CurrentPage, page.number);
            // Each disturbance happens twice: here with the page in view, and again after the
            // teachers page has been chosen and the grid is hidden. The header must be back after
            // both.
            before.act(page.grid);
            window->SpeedButton1->click();
            before.act(page.grid);
            page.key->trigger();
            ASSERT_EQ(window->CurrentPage, page.number);
            // Lets scrolling or layout work that was put off until later take place, so the check
            // sees where the grid comes to rest.
            test::ProcessEventsFor(20);
            // Top row 0 keeps the names in view, and the selection stands on row 1, the first
            // lesson hour.
            EXPECT_EQ(page.grid->TopRow(), 0);
            EXPECT_EQ(page.grid->Row(), 1);
        }
    }
    // Looks at Messages() and not Calls(), because the questions answered above are calls too.
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(TmainTest, TimetablePageWithoutLessonHoursSaysSo)
{
    ProjectData school = SmallSchool();
    // The hours are emptied as well as their count, so nothing in the project suggests that they
    // were ever set.
    school.LessonHours = QList<Tgodzina>(LessonHourSlots);
    school.LessonHourCount = 0;
    auto window = Start(WriteProject(QStringLiteral("bez godzin.fpl"), school));
    // Set to something other than 0, to show that opening the timetable page resets it.
    window->Data().ClassMapMode = 2;

    // The lesson-hours dialog follows the message; it is cancelled here.
    QString dialogTitle;
    // Queued before the trigger, since the dialog blocks it. The title is kept in a variable
    // outside the lambda and compared after the dialog has gone.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* dialog = QApplication::activeModalWidget();
        dialogTitle = dialog->windowTitle();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    window->Wywietl3->trigger();

    EXPECT_EQ(dialogTitle, QStringLiteral("Godziny lekcyjne"));
    EXPECT_EQ(
        messages.Messages(),
        (QStringList{QStringLiteral("Rozpocznij od ustawienia godzin lekcyjnych, ponieważ nie zostały zdefiniowane."),
                     QStringLiteral("Godziny lekcyjne nie zostały zdefiniowane. Projektowanie planu lekcji bez "
                                    "wcześniejszego ustalenia godzin lekcyjnych jest niewskazane, ponieważ cały "
                                    "plan zostanie wymazany podczas ponownego ich ustawiania.")}));
    EXPECT_EQ(window->CurrentPage, 3);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Plan lekcji"));
    EXPECT_EQ(window->Data().ClassMapMode, 0);
    // Without lesson hours the plan falls back to 12 a day, which gives 7 * 12 = 84 cells. The
    // page opens all the same, after the two messages.
    EXPECT_EQ(window->Data().HoursPerDay, 12);
    EXPECT_EQ(window->Data().Plan.size(), 7 * 12);
}

TEST_F(TmainTest, ClearWholePlanIsOfferedOnlyOnTheTimetablePage)
{
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    EXPECT_FALSE(window->Wyczycayplanlekcji1->isEnabled());
    EXPECT_FALSE(window->Kolorowekomrki1->isEnabled());

    window->SpeedButton3->click();
    ASSERT_EQ(window->CurrentPage, 3);
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(window->Wyczycayplanlekcji1->isEnabled());
    EXPECT_TRUE(window->Kolorowekomrki1->isEnabled());
    EXPECT_TRUE(window->Rozmiarkomrki1->menuAction()->isEnabled());
    EXPECT_TRUE(window->Kreatorplanulekcji1->isEnabled());
    // The plan has a lesson to lose; without it the checks after "Nie" and "Tak" could not be told
    // apart.
    ASSERT_GT(window->Data().Plan[0][0].Weeks[1].Subject, 0);

    // "Nie" comes first on the same plan, so the lesson must survive it and is still there for the
    // "Tak" that follows.
    messages.AnswerNo(QStringLiteral("Czy na pewno wyczyścić bezpowrotnie cały plan lekcji?"));
    window->Wyczycayplanlekcji1->trigger();
    EXPECT_GT(window->Data().Plan[0][0].Weeks[1].Subject, 0);

    messages.AnswerYes(QStringLiteral("Czy na pewno wyczyścić bezpowrotnie cały plan lekcji?"));
    window->Wyczycayplanlekcji1->trigger();
    EXPECT_EQ(window->Data().Plan[0][0].Weeks[1].Subject, 0);
    // Clearing empties the cells but keeps the shape of the plan: 7 * 6 = 42 cells remain.
    EXPECT_EQ(window->Data().Plan.size(), 7 * 6);

    window->SpeedButton1->click();
    EXPECT_FALSE(window->Wyczycayplanlekcji1->isEnabled());
    EXPECT_FALSE(window->Kreatorplanulekcji1->isEnabled());
    EXPECT_FALSE(window->CellSizeItems[1]->isEnabled());
}

// "Kolorowe komórki" and "Rozmiar komórki" (its seven sizes with their
// Ctrl keys too) belong to the two timetable pages only, whichever way
// another page is reached from them.
TEST_F(TmainTest, CellMenuItemsAreEnabledOnlyOnTheTimetablePages)
{
    ProjectData school = SmallSchool();
    school.LessonHourCount = 0;
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), school));
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    messages.SetRequireAllAnswersUsed(false);
    auto cellMenuEnabled = [&] {
        // True as soon as one of the items is enabled, so the expected false on the other pages
        // holds only if every one of them is disabled, each size with its shortcut included.
        bool any = window->Kolorowekomrki1->isEnabled() || window->Rozmiarkomrki1->menuAction()->isEnabled();
        for (QAction* size : window->CellSizeItems)
            any = any || size->isEnabled();
        return any;
    };
    struct Route {
        const char* what;
        std::function<void()> go;
        int page;
        bool enabled;
    };
    // The order matters: each route starts from the page that the one before it reached. In this
    // way the timetable pages are left by a button, by a menu command and for the print page, and
    // entered again each time.
    const Route routes[] = {
        {"timetable page", [&] { window->SpeedButton3->click(); }, 3, true},
        {"classes page by its button", [&] { window->SpeedButton2->click(); }, 2, false},
        {"teachers' timetables", [&] { window->SpeedButton44->click(); }, 5, true},
        {"classes page by F2", [&] { window->Wywietl2->trigger(); }, 2, false},
        {"timetable page by F3", [&] { window->Wywietl3->trigger(); }, 3, true},
        {"teachers page", [&] { window->SpeedButton1->click(); }, 1, false},
        {"teachers' timetables again", [&] { window->SpeedButton44->click(); }, 5, true},
        {"print page", [&] { window->SpeedButton16->click(); }, 4, false},
        {"classes page again", [&] { window->SpeedButton2->click(); }, 2, false},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        r.go();
        ASSERT_EQ(window->CurrentPage, r.page);
        EXPECT_EQ(cellMenuEnabled(), r.enabled);
    }
}

// --- menu ---

TEST_F(TmainTest, MainMenuHoldsEveryItemWithItsKey)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    struct Item {
        const char* menu;
        const char* name;
        const char* caption;
        const char* key;
    };
    // Listed in the order of the menus, as the walk below compares by position. An empty key means
    // that the item must have no shortcut; an empty name belongs to the submenu, whose object name
    // is not compared.
    const Item items[] = {
        {"Plik", "Nowyplan1", "Nowy projekt", "Ctrl+N"},
        {"Plik", "Otwrzplan1", "Otwórz projekt", "Ctrl+O"},
        {"Plik", "Zapisz1", "Zapisz projekt", "Ctrl+S"},
        {"Plik", "Zapiszplanjako1", "Zapisz projekt jako ...", ""},
        {"Plik", "Drukuj1", "Drukuj", "Ctrl+P"},
        {"Plik", "Koniec1", "Koniec", "Ctrl+Q"},
        {"Nauczyciele", "Wywietl1", "Lista nauczycieli", "F1"},
        {"Nauczyciele", "Dyury1", "Dyżury", "F4"},
        {"Nauczyciele", "Nowynauczyciel1", "Nowy nauczyciel", ""},
        {"Klasy", "Wywietl2", "Wyświetl", "F2"},
        {"Klasy", "Kopiuj1", "Kopiuj przedmioty", "Ctrl+C"},
        {"Klasy", "Wklej1", "Wklej przedmioty", "Ctrl+V"},
        {"Klasy", "Listaklas1", "Lista uczniów", "Ctrl+U"},
        {"Klasy", "Standartowaliczbauczniw1", "Standardowa liczba uczniów: 30", ""},
        {"Plan lekcji", "Wywietl3", "Wyświetl", "F3"},
        {"Plan lekcji", "Zdefiniujgodzinylekcyjne1", "Zdefiniuj godziny lekcyjne", ""},
        {"Plan lekcji", "Ustalilosal1", "Ustal ilość sal lekcyjnych", ""},
        {"Plan lekcji", "Podpowiedzdlakomrki1", "Podpowiedz dla komórki", ""},
        {"Plan lekcji", "Ustalstandardowpojemnosal1", "Ustal standardową pojemność sal: 30", ""},
        {"Plan lekcji", "Wyczycayplanlekcji1", "Wyczyść cały plan lekcji", ""},
        {"Plan lekcji", "Kreatorplanulekcji1", "Kreator planu lekcji", ""},
        {"Plan lekcji", "Kolorowekomrki1", "Kolorowe komórki", ""},
        {"Plan lekcji", "", "Rozmiar komórki", ""},
        {"Szkoła", "Informacjeoszkole1", "Informacje o szkole", ""},
        {"Szkoła", "Planszkoyorazrozmieszczeniesal1", "Plan szkoły oraz rozmieszczenie sal", "Ctrl+M"},
        {"Szkoła", "Skalaocen1", "Skala ocen", ""},
        {"Szkoła", "Edycjalistyprzedmiotwkwalifikacjiiprofilii1", "Edycja listy przedmiotów, kwalifikacji i profilii",
         ""},
        {"Szkoła", "Rozpocznijnowyrokszkolny1", "Rozpocznij nowy rok szkolny", ""},
        {"Pomoc", "Krokpokroku1", "Spis treści i indeks", "Ctrl+F1"},
        {"Pomoc", "Samouczek1", "Samouczek", "F5"},
        {"Pomoc", "Jakkorzystazpomocy1", "Jak korzystać z pomocy?", ""},
        {"Pomoc", "Pomoc2", "Krok po kroku", ""},
        {"Pomoc", "Jakstworzyplanlekcji1", "Jak stworzyć plan lekcji?", ""},
        {"Pomoc", "StronaWWWprogramu1", "Strona WWW programu", ""},
    };

    QList<const Item*> seen;
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (action->isSeparator())
                continue;
            // The number of items seen so far is the index of the one expected next. An item too
            // many stops the test here, before the table is read past its end, and a missing one
            // shows in the count after the loops.
            const int index = static_cast<int>(seen.size());
            ASSERT_LT(index, static_cast<int>(std::size(items))) << action->text().toStdString();
            const Item& expected = items[index];
            SCOPED_TRACE(expected.caption);
            EXPECT_EQ(top->text(), QString::fromUtf8(expected.menu));
            EXPECT_EQ(action->text(), QString::fromUtf8(expected.caption));
            if (*expected.name) {
                EXPECT_EQ(action->objectName(), QLatin1String(expected.name));
            }
            EXPECT_EQ(action->shortcut().toString(), QLatin1String(expected.key));
            seen.append(&expected);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(std::size(items)));

    const char* sizes[][3] = {{"Normalne1", "Normalne", "Ctrl+1"},     {"Miniatury1", "Miniatury", "Ctrl+2"},
                              {"Bardzomae1", "Bardzo małe", "Ctrl+3"}, {"Mae1", "Małe", "Ctrl+4"},
                              {"rednie1", "Średnie", "Ctrl+5"},        {"Due1", "Duże", "Ctrl+6"},
                              {"Najwiksze1", "Największe", "Ctrl+7"}};
    // The sizes sit in a submenu, which the walk above sees as a single item, so their names,
    // captions and keys are compared here.
    const QList<QAction*> sizeItems = window->Rozmiarkomrki1->actions();
    ASSERT_EQ(sizeItems.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sizeItems[i]->objectName(), QLatin1String(sizes[i][0]));
        EXPECT_EQ(sizeItems[i]->text(), QString::fromUtf8(sizes[i][1]));
        EXPECT_EQ(sizeItems[i]->shortcut().toString(), QLatin1String(sizes[i][2]));
    }
}

TEST_F(TmainTest, EveryCommandIsEnabledAndConnected)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    // Every command works; the few that wait for their page or a selection
    // start disabled.
    const struct {
        const char* name;
        bool enabled;
    } items[] = {
        {"Nowyplan1", true}, {"Otwrzplan1", true}, {"Zapisz1", true}, {"Zapiszplanjako1", true},
        {"Koniec1", true}, {"Wywietl1", true}, {"Wywietl2", true}, {"Wywietl3", true},
        {"Standartowaliczbauczniw1", true}, {"Ustalstandardowpojemnosal1", true},
        {"Drukuj1", true}, {"Drukujwiadectwadyplomyoceny1", true},
        {"Dyury1", true}, {"Nowynauczyciel1", true},
        {"Kopiuj1", false}, {"Wklej1", false}, // only for a selected class on the classes page
        {"Listaklas1", true}, {"Zdefiniujgodzinylekcyjne1", true},
        {"Ustalilosal1", true}, {"Podpowiedzdlakomrki1", true},
        {"Kreatorplanulekcji1", false}, {"Wyczycayplanlekcji1", false}, // only on the timetable page
        {"Kolorowekomrki1", false},
        {"Podzielnatygodnie1", true},
        {"Informacjeoszkole1", true},
        {"Rozpocznijnowyrokszkolny1", true},
        {"Planszkoyorazrozmieszczeniesal1", true}, {"Skalaocen1", true},
        {"Edycjalistyprzedmiotwkwalifikacjiiprofilii1", true}, {"Krokpokroku1", true},
        {"Samouczek1", true}, {"Jakkorzystazpomocy1", true}, {"Pomoc2", true},
        {"Jakstworzyplanlekcji1", true}, {"StronaWWWprogramu1", true},
    };
    for (const auto& item : items) {
        // Looked up by object name and not by walking the menus, so commands that the menu table
        // above does not list, such as Podzielnatygodnie1, are covered too.
        auto* action = window->findChild<QAction*>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
    }
    struct Button {
        QToolButton* button;
        const char* caption;
        const char* hint;
        bool enabled;
    };
    const Button buttons[] = {
        {window->SpeedButton1, "Lista\nnauczycieli", "Lista nauczycieli wraz z informacjami.", true},
        {window->SpeedButton2, "Lista klas", "Lista wszystkich klas", true},
        {window->SpeedButton3, "Plan lekcji", "Plan lekcji dla wszystkich klas", true},
        {window->SpeedButton44, "Plan i dyżury\nnauczycieli", "Plan zajęć dla nauczycieli oraz dyżury", true},
        {window->SpeedButton16, "Wydruk", "Podgląd i wydruk dokumentów", true},
        {window->SpeedButton29, "Samouczek", "Samouczek dla planu lekcji", true},
    };
    // Below any real position, so the first button passes. After that each button must lie
    // strictly lower than the one before it in the table.
    int lastTop = -1;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isEnabled(), b.enabled);
        EXPECT_GT(b.button->y(), lastTop) << "buttons run top to bottom";
        lastTop = b.button->y();
    }
    EXPECT_TRUE(window->SpeedButton19->isHidden()) << "\"Jaki wydruk?\" only on the print page";

    // Last, as it takes the connections away: each command reaches a handler.
    // disconnect reports whether there was one, once the menus' own links to
    // their items are gone.
    for (const auto& item : items) {
        auto* action = window->findChild<QAction*>(QLatin1String(item.name));
        for (QObject* menu : action->associatedObjects())
            QObject::disconnect(action, nullptr, menu, nullptr);
        EXPECT_TRUE(QObject::disconnect(action, &QAction::triggered, nullptr, nullptr)) << item.name;
    }
    for (const Button& b : buttons)
        EXPECT_TRUE(QObject::disconnect(b.button, &QToolButton::clicked, nullptr, nullptr)) << b.caption;
}

TEST_F(TmainTest, StandardSizeAndCellCommandsStoreTheirSettings)
{
    // Stored before the start, since the window reads it then. The value is too large and is
    // limited to 999, as the menu caption shows.
    settings.Set(QStringLiteral("PojemnoscSal"), QStringLiteral("5000"));
    auto window = Start(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    EXPECT_EQ(window->Ustalstandardowpojemnosal1->text(), QStringLiteral("Ustal standardową pojemność sal: 999"));

    messages.AnswerNumber(QStringLiteral("25"), QStringLiteral("Wprowadz standartową liczbę uczniów"));
    window->Standartowaliczbauczniw1->trigger();
    EXPECT_EQ(window->Standartowaliczbauczniw1->text(), QStringLiteral("Standardowa liczba uczniów: 25"));
    // One answer has to arrive in three places: the caption, the value in use and the stored
    // setting.
    EXPECT_EQ(window->Sizes.StandardClassSize, 25);
    EXPECT_EQ(settings.Value(QStringLiteral("PojemnoscKlas")), QStringLiteral("25"));

    // Cancelling the question keeps the value that was in force, here the limited 999.
    messages.CancelNumber(QStringLiteral("Wprowadz standartową pojemność sal"));
    window->Ustalstandardowpojemnosal1->trigger();
    EXPECT_EQ(window->Sizes.StandardRoomCapacity, 999);

    window->SpeedButton3->click();
    window->CellSizeItems[1]->trigger(); // Miniatury
    EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKolorKomorki")), QStringLiteral("1"));
    // The chosen size is stored by its index and also gives the column width; the items exclude
    // each other, so the tick moves from 0 to 1.
    EXPECT_EQ(window->Cells.BaseColumnWidth, 25);
    EXPECT_TRUE(window->CellSizeItems[1]->isChecked());
    EXPECT_FALSE(window->CellSizeItems[0]->isChecked());

    window->Kolorowekomrki1->trigger();
    // The setting works the other way round from what one might expect: "0" is stored when the
    // colours are switched on.
    EXPECT_EQ(settings.Value(QStringLiteral("KoloroweKomorki")), QStringLiteral("0"));
    EXPECT_TRUE(window->Cells.ColouredCells);

    // With a store that drops writes the size read back stays in force.
    settings.SetDropWrites(true);
    // The command stores the index and then goes by what it reads back. As the write is dropped,
    // the store still says 1, so the width stays 25 and the tick stays on item 1 although item 6
    // was chosen.
    window->CellSizeItems[6]->trigger();
    EXPECT_EQ(window->Cells.BaseColumnWidth, 25);
    EXPECT_TRUE(window->CellSizeItems[1]->isChecked());
}

TEST_F(TmainTest, CellHintItemIsCheckedOnlyWhenItsSettingIsEmpty)
{
    struct Case {
        const char* stored;
        bool checked;
    };
    // An empty setting means that the hint is on. Whatever else is stored switches it off, even
    // "0" or a word, so the text is not read as a number.
    const Case cases[] = {{"", true}, {"0", false}, {"1", false}, {"nie", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Set(QStringLiteral("PodpowiedzDlaPola"), QLatin1String(c.stored));
        auto window = Start(Docs(QStringLiteral("plan.fpl")));
        EXPECT_EQ(window->Podpowiedzdlakomrki1->isChecked(), c.checked);
    }
}

TEST_F(TmainTest, CellHintItemWritesItsSettingAndForgetsTheHintCell)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_TRUE(window->Podpowiedzdlakomrki1->isChecked());
    // Stands for a cell whose hint was the last one handled. The command must forget it, and -1 in
    // both fields means no cell.
    window->EditState().HintColumn = 3;
    window->EditState().HintRow = 4;
    window->Podpowiedzdlakomrki1->trigger();
    EXPECT_FALSE(window->Podpowiedzdlakomrki1->isChecked());
    // Switching the hint off stores "1", and switching it on again stores an empty text, which
    // agrees with how the setting is read at the start.
    EXPECT_EQ(settings.Value(QStringLiteral("PodpowiedzDlaPola")), QStringLiteral("1"));
    EXPECT_EQ(window->EditState().HintColumn, -1);
    EXPECT_EQ(window->EditState().HintRow, -1);
    window->Podpowiedzdlakomrki1->trigger();
    EXPECT_TRUE(window->Podpowiedzdlakomrki1->isChecked());
    EXPECT_EQ(settings.Value(QStringLiteral("PodpowiedzDlaPola")), QString());
}

// --- keys ---

TEST_F(TmainTest, EscEndsAClassPickOrElseSetsTheWizardCancel)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    int picksEnded = 0;
    QObject::connect(window.get(), &Tmain::EndClassPickWanted, [&] { ++picksEnded; });

    // With ClassMapMode at 1 the Esc key belongs to the class pick: the signal is sent once, and
    // the wizard's cancel field must stay at 0.
    window->Data().ClassMapMode = 1;
    test::SendKeyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(picksEnded, 1);
    EXPECT_EQ(window->WizardCancel, 0);

    window->Data().ClassMapMode = 0;
    // Sent to a button this time, so the key has to reach the window's handling from a child
    // control as well. The field then holds 27, the character code of Esc, and no second signal is
    // sent.
    test::SendKeyClick(window->SpeedButton1, Qt::Key_Escape);
    EXPECT_EQ(window->WizardCancel, 27);
    EXPECT_EQ(picksEnded, 1);

    // Other keys are nobody's business here.
    window->WizardCancel = 0;
    test::SendKeyClick(window.get(), Qt::Key_A);
    EXPECT_EQ(window->WizardCancel, 0);
}

// The captions carry no accelerator letters: F10, and Alt pressed and
// released alone, put the keyboard into the menu bar.
TEST_F(TmainTest, F10OrALoneAltOpensTheMenuBarAndTheArrowsWalkIt)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_TRUE(WaitUntil([&] { return window->windowHandle() && window->isVisible(); }));
    QMenuBar* bar = window->menuBar();
    const QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
    struct Key {
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* what;
        QList<Key> keys;
        bool opens;
    };
    // Only a lone Alt or a plain F10 may open the bar. A letter pressed between Alt down and Alt
    // up spoils it, AltGr is a key of its own that is needed for typing, and F10 with Shift is
    // another combination.
    const Case cases[] = {
        {"Alt alone", {{P, Qt::Key_Alt, Qt::AltModifier}, {R, Qt::Key_Alt, Qt::NoModifier}}, true},
        {"F10", {{P, Qt::Key_F10, Qt::NoModifier}, {R, Qt::Key_F10, Qt::NoModifier}}, true},
        {"Alt with a letter",
         {{P, Qt::Key_Alt, Qt::AltModifier},
          {P, Qt::Key_X, Qt::AltModifier},
          {R, Qt::Key_X, Qt::AltModifier},
          {R, Qt::Key_Alt, Qt::NoModifier}},
         false},
        {"AltGr, as for a Polish letter", {{P, Qt::Key_AltGr, Qt::NoModifier}, {R, Qt::Key_AltGr, Qt::NoModifier}},
         false},
        {"Shift+F10", {{P, Qt::Key_F10, Qt::ShiftModifier}, {R, Qt::Key_F10, Qt::ShiftModifier}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quint64 start = test::FreshKeyTime();
        quint64 at = start;
        // Each event is stamped 80 later than the one before, so the presses and releases have a
        // rising order in time like those from a real keyboard.
        for (const Key& k : c.keys)
            test::SendSystemKey(window.get(), k.type, k.key, k.modifiers, at += 80);
        if (!c.opens) {
            // That nothing opens cannot be waited for as a condition, so the events run for a
            // while before the bar is found still closed.
            test::ProcessEventsFor(50);
            EXPECT_EQ(bar->activeAction(), nullptr);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            continue;
        }
        ASSERT_NE(bar->activeAction(), nullptr);
        EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Plik"));
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup, bar->activeAction()->menu());
        // Sent to the popup, as an open menu is what receives the keyboard. The arrow moves on
        // from "Plik" to the next menu of the bar.
        test::SendSystemKey(popup, P, Qt::Key_Right, Qt::NoModifier, at += 80);
        test::SendSystemKey(popup, R, Qt::Key_Right, Qt::NoModifier, at += 80);
        ASSERT_NE(bar->activeAction(), nullptr);
        EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Nauczyciele"));
        // The bar's active item changes first, and the popup that belongs to it may appear a
        // little later, hence the wait.
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == bar->activeAction()->menu(); }));

        // Closes the menus one after another until none is open, so the next case begins with an
        // idle menu bar.
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
        ASSERT_TRUE(WaitUntil([&] { return bar->activeAction() == nullptr; }));
    }
}

// Alt with a button's letter (as the system delivers it: through the
// shortcuts first) presses that button only. The menu bar must not open, nor
// stay open over the dialog that the button brings, where it would take the
// keys typed for the dialog and could run "Nowy projekt" under it.
TEST_F(TmainTest, AltWithAButtonsLetterPressesOnlyThatButton)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_TRUE(WaitUntil([&] { return window->windowHandle() && window->isVisible(); }));
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    QMenuBar* bar = window->menuBar();
    QWindow* handle = window->windowHandle();
    // Both signs are needed: the bar can have an active item without a popup being open.
    auto noMenu = [&] { return bar->activeAction() == nullptr && QApplication::activePopupWidget() == nullptr; };

    test::ModalScript modals;
    modals.Then([&](QWidget* dialog) {
        EXPECT_TRUE(noMenu()) << "a menu is open over the new-teacher dialog";
        // Neither the menu bar's keys nor a menu's shortcut work under it,
        // not even while the keyboard focus is still on the main window (a
        // plain X server moves it to a new window a moment late).
        const QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
        quint64 at = test::FreshKeyTime();
        // Tried first with the dialog active and then with the main window active behind it. After
        // every key pair the bar must still be closed.
        for (QWidget* target : {dialog, static_cast<QWidget*>(window.get())}) {
            target->activateWindow();
            EXPECT_TRUE(WaitUntil([&] { return target->isActiveWindow(); }));
            test::SendSystemKey(target, P, Qt::Key_Alt, Qt::AltModifier, at += 80);
            test::SendSystemKey(target, R, Qt::Key_Alt, Qt::NoModifier, at += 80);
            EXPECT_TRUE(noMenu()) << "Alt opened a menu";
            test::SendSystemKey(target, P, Qt::Key_F10, Qt::NoModifier, at += 80);
            test::SendSystemKey(target, R, Qt::Key_F10, Qt::NoModifier, at += 80);
            EXPECT_TRUE(noMenu()) << "F10 opened a menu";
            // "Nowy projekt" would bring up a question; the check at the end of the test, that
            // there were no texts at all, would reveal it.
            QTest::keyClick(target->windowHandle(), Qt::Key_N, Qt::ControlModifier); // "Nowy projekt"
            test::ProcessEventsFor(20);
        }
        static_cast<QDialog*>(dialog)->reject();
    });

    struct Case {
        const char* what;
        int page;
        Qt::Key letter;
        std::function<bool()> done;
    };
    // A reference to the live project, so the conditions in the table see the changes while they
    // are being waited for.
    const ProjectData& d = window->Data();
    // The order matters: Alt+R adds the first cohort, which comes with one class, and Alt+K then
    // adds a class to it. That is why the last case waits for a size of 2.
    const Case cases[] = {
        {"Alt+D: Dodaj nauczyciela", 1, Qt::Key_D, [&] { return modals.Shown() == 1; }},
        {"Alt+R: Dodaj rocznik", 2, Qt::Key_R, [&] { return d.Cohorts.size() == 1; }},
        {"Alt+K: Dodaj klase", 2, Qt::Key_K, [&] { return d.Cohorts.size() == 1 && d.Cohorts[0].size() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ShowPage(c.page);
        window->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
        // The letter is pressed and released while Alt is held, and the keys go to the native
        // window and not to a widget, so shortcuts get their turn before any control.
        QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(handle, c.letter, Qt::AltModifier);
        QTest::keyRelease(handle, c.letter, Qt::AltModifier);
        QTest::keyRelease(handle, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_TRUE(noMenu()) << "the menu bar opened";
        EXPECT_TRUE(WaitUntil(c.done)) << "the button was not pressed";
        // Checked once more after a pause, as a menu bar that reacts to the release of Alt might
        // open only when further events run.
        test::ProcessEventsFor(50);
        EXPECT_TRUE(noMenu());
    }
    EXPECT_EQ(modals.Unexpected(), 0);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
}

// A menu that is open when a modal window of the program comes (a timer's
// dialog, or a button pressed a moment before) closes, so the keys go to the
// dialog and no menu command runs under it.
TEST_F(TmainTest, AnOpenMenuClosesWhenAModalDialogComes)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_TRUE(WaitUntil([&] { return window->windowHandle() && window->isVisible(); }));
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    QMenuBar* bar = window->menuBar();
    quint64 at = test::FreshKeyTime();
    test::SendSystemKey(window.get(), QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, at += 80);
    test::SendSystemKey(window.get(), QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, at += 80);
    // The test needs an open menu to begin with; otherwise finding none in the dialog would prove
    // nothing.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);

    // Starts as true, so a dialog that never comes counts as a failure.
    bool menuOpenInDialog = true;
    test::ModalScript modals;
    modals.Then([&](QWidget* dialog) {
        test::ProcessEventsFor(20);
        menuOpenInDialog = bar->activeAction() != nullptr || QApplication::activePopupWidget() != nullptr;
        static_cast<QDialog*>(dialog)->reject();
    });
    // The click comes from a timer and not from the mouse, because a mouse press outside an open
    // menu closes it by itself and would hide what is tested here.
    QTimer::singleShot(0, window->TeachersPage1, [&] { window->TeachersPage1->SpeedButton4->click(); });
    // Waits for both: the dialog has been shown, and it has gone again. The first alone would
    // already hold while the dialog is still up.
    ASSERT_TRUE(WaitUntil([&] { return modals.Shown() == 1 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(menuOpenInDialog);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A dialog opened with the mouse and closed by Esc, "Anuluj" or a click on
// its button leaves the menu bar as it was: one click on "Plik" opens its
// menu. Mouse and keys go the real way, through the window system.
TEST_F(TmainTest, OneClickOpensAMenuAfterADialogOpenedByTheMouseCloses)
{
    auto window = Start(Docs(QStringLiteral("plan.fpl")));
    ASSERT_TRUE(WaitUntil([&] { return window->windowHandle() && window->isVisible(); }));
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    QMenuBar* bar = window->menuBar();
    // value() gives null for a position that does not exist, which the assertions catch. The
    // captions are compared as well, so a changed menu order is reported here and not as a click
    // on the wrong menu.
    QAction* file = bar->actions().value(0);
    QAction* plan = bar->actions().value(3);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(file->text(), QStringLiteral("Plik"));
    ASSERT_EQ(plan->text(), QStringLiteral("Plan lekcji"));
    auto clickOnBar = [&](QAction* menu) { test::SendWindowMouseClick(bar, bar->actionGeometry(menu).center()); };

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void(QWidget*)> close;
    };
    auto byEsc = [](QWidget* dialog) {
        const quint64 at = test::FreshKeyTime();
        test::SendSystemKey(dialog, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, at);
        test::SendSystemKey(dialog, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, at + 80);
    };
    auto byButton = [](const char* name) {
        // Builds the closing step for one button name. The name is kept as a pointer, which stays
        // valid because the callers pass string literals.
        return [name](QWidget* dialog) {
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            test::SendWindowMouseClick(button, button->rect().center());
        };
    };
    auto addTeacher = [&] {
        QPushButton* add = window->TeachersPage1->SpeedButton4;
        test::SendWindowMouseClick(add, add->rect().center());
    };
    auto roomsFromTheMenu = [&] {
        clickOnBar(plan);
        // The menu has to be on the screen before its item can be clicked, because the item's
        // position is taken from the open menu.
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == plan->menu(); }));
        QMenu* menu = plan->menu();
        test::SendWindowMouseClick(menu, menu->actionGeometry(window->Ustalilosal1).center());
    };
    const Case cases[] = {
        {"Dodaj nauczyciela, Esc", addTeacher, byEsc},
        {"Dodaj nauczyciela, Anuluj", addTeacher, byButton("Anuluj")},
        {"sale lekcyjne, Esc", roomsFromTheMenu, byEsc},
        {"sale lekcyjne, Ok", roomsFromTheMenu, byButton("BitBtn1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ShowPage(1);
        // A new script for each case, so the count of dialogs shown starts from nothing and can be
        // compared with 1.
        test::ModalScript modals;
        modals.Then([&](QWidget* dialog) {
            // The dialog has to be the active window first, as the closing key or click goes
            // through the window system and not straight to the widget.
            dialog->activateWindow();
            EXPECT_TRUE(WaitUntil([&] { return dialog->isActiveWindow(); }));
            c.close(dialog);
        });
        c.open();
        ASSERT_TRUE(WaitUntil([&] { return modals.Shown() == 1 && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(modals.Unexpected(), 0);
        // The main window is made active again and given time to settle, so a failing click below
        // is due to the state of the menu bar and not to a window that was not ready.
        window->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
        test::ProcessEventsFor(20);

        clickOnBar(file);
        // Exactly one click is made before this wait. A bar that still took itself for open after
        // the dialog would use that click up and show no menu.
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == file->menu(); }, 1000))
            << "one click did not open \"Plik\"";
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
        test::ProcessEventsFor(20);
    }
}

} // namespace
} // namespace quib
