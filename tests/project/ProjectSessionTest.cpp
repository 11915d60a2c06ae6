/*
 * Runs a ProjectSession against a program folder made for the test, with a settings store and
 * scripted message answers installed around it, and checks what ends up on disk, in the settings,
 * in the messages and with the listeners. The fixture counts the session's signals. StartWith
 * opens a start path and then zeroes those counts, so a test measures what it causes itself. Tests
 * where the session's memory of refused files or backup names matters build a fresh session for
 * each case. Answers are queued before the call that asks, and backups are driven by calling
 * BackupTick directly instead of waiting for the timer.
 */
#include "project/ProjectSession.h"

#include "platform/PathBytes.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoadParts.h"
#include "project/ProjectPaths.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ProjectFileTexts.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "timetable/PlanGridPaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::BackupNameTooLong;
using test::BackupNamesTaken;
using test::BackupFolderGone;
using test::CannotSave;
using test::FileBytes;
using test::KeptCopiesNote;
using test::LeaveQuestion;
using test::MissingFolderAtStart;
using test::MemorySettings;
using test::NotAProject;
using test::NotSavedSaveAsHint;
using test::Projekt;
using test::RefusedFileQuestion;
using test::SaveQuestion;
using test::SavingInPlaceNotice;
using test::SmallSchool;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedMessageService;

// Scripted answers are queued under the wording of their question, so this text has to match what
// the session asks, letter for letter.
const QString SaveBeforeNewQuestion =
    QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany, przed utworzeniem nowego projektu?");
// Content that a load refuses as no project. Being a constant, it also serves as proof that a
// refused file was left alone: the bytes read back are compared with it.
const QByteArray Junk = QByteArrayLiteral("To nie jest plik projektu, tylko notatki.");

// What the session told its listeners, and what the data held when it did.
struct Heard {
    int replaced = 0;
    int pathChanged = 0;
    // A backup raises this as well as a save of the project, so tests that mix the two set it back
    // to 0 in between.
    int beforeSave = 0;
    // -1 means that no replacement was heard, which differs from 0, a replacement by a project
    // without teachers.
    qsizetype teachersWhenReplaced = -1;
};

// Gives each test its own folder, settings, messages and session. Googletest builds a new fixture
// object for each TEST_F, so nothing a session remembers passes from one test to another.
class ProjectSessionTest : public ::testing::Test {
protected:
    // The connections are made before the test body runs, so signals raised while the start file
    // opens are counted too, until StartWith zeroes them.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The listener reads the session's data inside the signal. That shows whether the new data
        // was already in place when the listeners were told, which a check after the call could
        // not show.
        QObject::connect(&session, &ProjectEvents::ProjectReplaced, [this] {
            ++heard.replaced;
            heard.teachersWhenReplaced = session.Data().Teachers.size();
        });
        QObject::connect(&session, &ProjectSession::ProjectPathChanged, [this] { ++heard.pathChanged; });
        QObject::connect(&session, &ProjectEvents::BeforeSave, [this] { ++heard.beforeSave; });
    }

    // Native separators make the result comparable, as a string, with the path the session puts in
    // the settings. An empty name gives the folder itself, which the tests use to list its files.
    QString Docs(const QString& name) const
    {
        return QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/") + name));
    }
    // No test creates the folder "brak", so a save to this path fails because of its folder and
    // not because of the file.
    QString MissingFolderPath() const
    {
        return QDir::toNativeSeparators(folder.filePath(QStringLiteral("brak/plan.fpl")));
    }

    // The data comes by value, so the caller's project stays its own. Helpers that return a value
    // have to use EXPECT, as a failing ASSERT returns without one; a failed write is therefore
    // reported and the test runs on.
    QString WriteProject(const QString& name, ProjectData d)
    {
        const QString path = Docs(name);
        EXPECT_TRUE(SaveProject(d, path)) << path.toStdString();
        return path;
    }
    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before a
    // caller hands the path to a session.
    QString WriteJunk(const QString& name)
    {
        const QString path = Docs(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Junk);
        return path;
    }
    // Loads the file into data of its own, apart from the session, so the count tells what is on
    // disk. Tests add one teacher between writes and use the count to tell which state a file
    // holds.
    qsizetype TeachersIn(const QString& path)
    {
        ProjectData d;
        EXPECT_TRUE(LoadProject(d, path, folder.path())) << path.toStdString();
        return d.Teachers.size();
    }
    // The session as the first show leaves it, with nothing heard yet.
    void StartWith(const QString& argument)
    {
        // The order matters: opening raises signals and may show messages, and these are wiped
        // afterwards. Tests queue their answers after this call. Resetting Heard also puts
        // teachersWhenReplaced back to -1.
        session.OpenAtStart(argument);
        heard = {};
        messages.ClearCalls();
    }

    // Members are built in this order and destroyed in reverse. The settings store and the message
    // service are thus installed before the session exists and stay until it is gone; moving the
    // session above them would break that.
    test::ProgramFolder folder;
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    ProjectSession session{folder.path()};
    Heard heard;
};

// --- start ---

TEST_F(ProjectSessionTest, StartTakesTheArgumentTheSettingOrTheDefault)
{
    // The argument comes before the setting, and the setting before the default path. The file
    // written here is the one project that can be loaded; the other paths in the table name files
    // that do not exist.
    const QString existing = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    struct Case {
        const char* what;
        QString argument;
        QString setting;
        QString expectedPath;
        bool loaded;
    };
    // The third case shows the precedence best: the setting names a project that could be loaded,
    // yet the argument wins although its file does not exist, and the session starts a new project
    // under that name.
    const Case cases[] = {
        {"the argument names an existing project", existing, Docs(QStringLiteral("inny.fpl")), existing, true},
        {"the setting names an existing project", QString(), existing, existing, true},
        {"an argument naming a missing file", Docs(QStringLiteral("nowy.fpl")), existing,
         Docs(QStringLiteral("nowy.fpl")), false},
        {"no argument and no setting: the default project", QString(), QString(), DefaultProjectPath(folder.path()),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening writes the chosen path into the setting, so each round has to put its own value
        // there before it builds a session.
        settings.Set(Projekt, c.setting);
        ProjectSession fresh(folder.path());
        int replaced = 0;
        qsizetype teachersWhenReplaced = -1;
        QObject::connect(&fresh, &ProjectEvents::ProjectReplaced, [&] {
            ++replaced;
            teachersWhenReplaced = fresh.Data().Teachers.size();
        });
        // An old teacher is left in the data before the start. If the start failed to replace the
        // data, "Stara" would remain where "Nowak" or an empty list is expected.
        fresh.Data().Teachers = SmallSchool(QStringLiteral("Stara")).Teachers;

        fresh.OpenAtStart(c.argument);

        EXPECT_EQ(settings.Value(Projekt), c.expectedPath);
        EXPECT_EQ(fresh.ProjectPath(), c.expectedPath);
        // At least one signal is required, not an exact number. The lambda overwrites the teacher
        // count on each signal, so the check below speaks of the last one heard.
        EXPECT_GE(replaced, 1);
        if (c.loaded) {
            EXPECT_EQ(fresh.Data().Teachers.size(), 1);
            EXPECT_EQ(fresh.Data().Teachers[0].Surname.str(), QStringLiteral("Nowak"));
            EXPECT_EQ(teachersWhenReplaced, 1) << "the listeners hear of the loaded project";
        } else {
            // A new project from defprofil.txt: the form period and 20 subjects.
            EXPECT_TRUE(fresh.Data().Teachers.isEmpty());
            EXPECT_EQ(fresh.Data().Subjects.size(), 21);
            EXPECT_EQ(teachersWhenReplaced, 0);
            EXPECT_FALSE(QFile::exists(c.expectedPath)) << "the file waits for the first save";
        }
    }
    // A start file that does not exist is no error while its folder exists, so even the cases that
    // load nothing pass without a message.
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// One session goes through the refusal, a backup, a declined save, a declined close and at last an
// accepted save. The order is needed: once the user agrees to replace the file the question is not
// asked again, so the declined steps come first.
TEST_F(ProjectSessionTest, ARefusedStartFileIsReplacedOnlyAfterTheUserAgrees)
{
    const QString path = WriteJunk(QStringLiteral("stary.fpl"));
    // Teachers present before the start prove that the refusal empties the data, since the
    // listeners are then expected to find 0 of them.
    session.Data().Teachers = SmallSchool().Teachers;
    session.OpenAtStart(path);
    EXPECT_EQ(messages.Messages(), QStringList{NotAProject});
    // The refused path stays the project's path. A later save is therefore aimed at the refused
    // file, which is why it has to ask first.
    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(session.Data().Subjects.size(), 21) << "a new empty project is open";
    EXPECT_EQ(heard.teachersWhenReplaced, 0);
    messages.ClearCalls();

    // The backup keeps the day's work beside the file, as for any project,
    // and never touches the refused file itself.
    session.Data().Teachers = SmallSchool().Teachers;
    session.BackupTick();
    EXPECT_EQ(TeachersIn(BackupPathFor(path)), 1);
    EXPECT_EQ(FileBytes(path), Junk);
    EXPECT_TRUE(messages.Calls().isEmpty());
    // The backup above raised BeforeSave. Zeroing the count lets the check after the declined save
    // speak of that save alone.
    heard.beforeSave = 0;

    // Declining to replace the file says, in one message, that nothing was
    // saved and how to keep the project.
    messages.AnswerNo(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(FileBytes(path), Junk);
    // The question comes before the signal, so listeners are not told of a save that the user then
    // declines.
    EXPECT_EQ(heard.beforeSave, 0);
    EXPECT_EQ(messages.Messages(), QStringList{NotSavedSaveAsHint});

    // Closing with the save the user then declines keeps the program open,
    // and says why.
    messages.ClearCalls();
    // Three questions come in this order: leave, save, replace the refused file. The no to the
    // third makes the save fail, and a failed save makes MayClose return false.
    messages.AnswerYes(LeaveQuestion).AnswerYes(SaveQuestion).AnswerNo(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    EXPECT_FALSE(session.MayClose());
    EXPECT_EQ(FileBytes(path), Junk);
    EXPECT_EQ(messages.Messages(), QStringList{NotSavedSaveAsHint});
    messages.ClearCalls();

    messages.AnswerYes(RefusedFileQuestion(QStringLiteral("stary.fpl")));
    EXPECT_TRUE(session.Save());
    EXPECT_TRUE(FileBytes(path).startsWith(ProjectFileHeader));

    // Once replaced, saves and the backup go ahead without asking.
    messages.ClearCalls();
    EXPECT_TRUE(session.Save());
    session.BackupTick();
    EXPECT_TRUE(QFile::exists(BackupPathFor(path)));
    EXPECT_TRUE(messages.Calls().isEmpty());
    // A count of 0 means that each queued answer was used up, so the expected questions were
    // really asked and none of them was skipped.
    EXPECT_EQ(messages.PendingAnswers(), 0);
}

// Each way away from a refused start file stops the asking: another name
// for the project, or a project opened in its place.
TEST_F(ProjectSessionTest, ARefusedStartFileIsForgottenOnceAnotherFileIsTheProject)
{
    // A readable project for the case that opens another file. Its lambda holds this string by
    // reference, which works because the table does not outlive it.
    const QString other = WriteProject(QStringLiteral("inny.fpl"), SmallSchool());
    struct Case {
        const char* what;
        // Takes the session away from the refused file and returns whether that worked. The second
        // argument is an unused path in the same folder, which the "open" case ignores.
        std::function<bool(ProjectSession&, const QString& elsewhere)> leave;
    };
    const Case cases[] = {
        {"save as", [](ProjectSession& s, const QString& elsewhere) { return s.SaveAs(elsewhere); }},
        {"a new project", [](ProjectSession& s, const QString& elsewhere) {
             // Starting a new project takes two calls: BeginNewProject gives the session its new
             // path, then Reset empties the data. The tests keep to this order.
             s.BeginNewProject(elsewhere);
             s.Reset();
             return true;
         }},
        {"open", [&other](ProjectSession& s, const QString&) { return s.Open(other); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter goes up here and is read again on the next statement, so the names come in
        // pairs: stary1.fpl with nowy1.fpl, then stary2.fpl with nowy2.fpl. No case meets the
        // files of an earlier one.
        const QString refused = WriteJunk(QStringLiteral("stary%1.fpl").arg(++n));
        const QString elsewhere = Docs(QStringLiteral("nowy%1.fpl").arg(n));
        ProjectSession fresh(folder.path());
        fresh.OpenAtStart(refused);
        // Drops the refusal message of the start. The empty call list at the end of the round then
        // covers leaving, both saves and the backup.
        messages.ClearCalls();

        ASSERT_TRUE(c.leave(fresh, elsewhere));
        // No answer is queued for this save, because the session has left the refused file and
        // must not ask about it.
        EXPECT_TRUE(fresh.Save());
        fresh.BackupTick();
        EXPECT_TRUE(QFile::exists(BackupPathFor(fresh.ProjectPath())));
        // Back on the refused file's name, the file is simply written.
        fresh.SetProjectPath(refused);
        EXPECT_TRUE(fresh.Save());
        EXPECT_TRUE(FileBytes(refused).startsWith(ProjectFileHeader));
        EXPECT_TRUE(messages.Calls().isEmpty()) << messages.Messages().join(QLatin1Char('|')).toStdString();
    }
}

// A refused start file leaves a new project; a backup copy beside the file
// may hold the school's year, and the refusal names each one there, so the
// user knows where the work is. A start file that is gone says nothing, as
// a new project under that name is what the user expects.
TEST_F(ProjectSessionTest, ARefusedStartFileNamesTheCopiesKeptBesideIt)
{
    struct Case {
        const char* what;
        int copies; // "~", "~~" ... + the name
        bool refused;
        QStringList shown;
    };
    // The last row has a copy on disk but no file at the path, and expects silence. The copies are
    // named as part of a refusal, not merely because they exist.
    const Case cases[] = {
        {"no copy", 0, true, {NotAProject}},
        {"one copy", 1, true, {NotAProject + QStringLiteral("\n") + KeptCopiesNote({QStringLiteral("~rok.fpl")})}},
        {"two copies", 2, true,
         {NotAProject + QStringLiteral("\n")
          + KeptCopiesNote({QStringLiteral("~rok.fpl"), QStringLiteral("~~rok.fpl")})}},
        {"a start file that is gone, beside its copy", 1, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, so copies made for one are not listed in the message
        // of the next. The file can then be called rok.fpl throughout and the expected texts stay
        // simple.
        QDir docs(Docs(QStringLiteral("kopie%1").arg(++n)));
        ASSERT_TRUE(docs.mkpath(QStringLiteral(".")));
        const QString path = QDir::toNativeSeparators(docs.filePath(QStringLiteral("rok.fpl")));
        // The block also ends the life of the QFile, which writes out and closes the junk before
        // the session reads it.
        if (c.refused) {
            QFile junk(path);
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write(Junk);
        }
        QString backup = path;
        // BackupPathFor applied to its own result adds one more tilde: rok.fpl gives ~rok.fpl, and
        // that gives ~~rok.fpl. With 0 copies the loop does not run and the folder holds the
        // refused file alone.
        for (int k = 0; k < c.copies; ++k) {
            backup = BackupPathFor(backup);
            ProjectData year = SmallSchool();
            ASSERT_TRUE(SaveProject(year, backup));
        }
        messages.ClearCalls();
        ProjectSession fresh(folder.path());
        fresh.OpenAtStart(path);
        EXPECT_EQ(messages.Messages(), c.shown);
        EXPECT_EQ(fresh.Data().Teachers.size(), 0) << "a new project is open";
    }
}

// A start file in a folder that does not exist could never be saved there:
// the start says so at once, not the backup ten minutes later.
TEST_F(ProjectSessionTest, AStartFileInAFolderThatDoesNotExistSaysSoAtOnce)
{
    // Makes "plik" an ordinary file, so that "plik/plan.fpl" has a file where its folder should
    // be. This must be reported like a folder that does not exist.
    ASSERT_TRUE(QFile(Docs(QStringLiteral("plik"))).open(QIODevice::WriteOnly));
    struct Case {
        QString path;
        QStringList shown;
    };
    // The last row is the counterpart: the folder is there and just the file is not, which is the
    // usual start of a new project and shows nothing.
    const Case cases[] = {
        {MissingFolderPath(), {MissingFolderAtStart(QFileInfo(MissingFolderPath()).absolutePath(), QStringLiteral("plan.fpl"))}},
        {Docs(QStringLiteral("plik/plan.fpl")),
         {MissingFolderAtStart(Docs(QStringLiteral("plik")), QStringLiteral("plan.fpl"))}},
        {Docs(QStringLiteral("plan.fpl")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.ClearCalls();
        ProjectSession fresh(folder.path());
        fresh.OpenAtStart(c.path);
        EXPECT_EQ(messages.Messages(), c.shown);
        // The message does not turn the path away. It still becomes the project's path, with an
        // empty project open under it.
        EXPECT_EQ(settings.Value(Projekt), c.path);
        EXPECT_EQ(fresh.Data().Teachers.size(), 0);
    }
}

TEST_F(ProjectSessionTest, AMissingFolderFailsEverySaveWithOneMessage)
{
    // The start already showed its own message about the folder, and StartWith has wiped it. The
    // single message expected below therefore comes from the save.
    StartWith(MissingFolderPath());
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(messages.Messages(), QStringList{CannotSave});
    EXPECT_EQ(heard.beforeSave, 0) << "a save that cannot start tells nobody";
}

// --- open ---

TEST_F(ProjectSessionTest, OpeningAFileThatIsNoProjectLeavesPathDataAndSelection)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    const QString notes = WriteJunk(QStringLiteral("notatki.fpl"));
    StartWith(path);
    // The selection is moved before the failing open. It is checked by itself as well as through
    // the encoded bytes, so a change is noticed whether or not the encoding holds these two
    // fields.
    session.Data().CurrentCohort = 1;
    session.Data().CurrentClass = 2;
    const QByteArray before = EncodeProject(session.Data());

    EXPECT_FALSE(session.Open(notes));

    EXPECT_EQ(messages.Messages(), QStringList{NotAProject});
    EXPECT_EQ(settings.Value(Projekt), path);
    // Comparing the encoded project covers the whole of its saved data at once. A load that filled
    // the session's data before finding the file unreadable would show here.
    EXPECT_EQ(EncodeProject(session.Data()), before);
    EXPECT_EQ(session.Data().CurrentCohort, 1);
    EXPECT_EQ(session.Data().CurrentClass, 2);
    EXPECT_EQ(heard.replaced, 0);
    EXPECT_EQ(heard.pathChanged, 0);
}

TEST_F(ProjectSessionTest, OpeningNothingOrAMissingFileChangesNothing)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    StartWith(path);
    // Both names are turned away quietly, unlike a file that exists but is no project, for which
    // the session shows a message.
    for (const QString& name : {QString(), Docs(QStringLiteral("nie ma.fpl"))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(session.Open(name));
        EXPECT_EQ(settings.Value(Projekt), path);
        EXPECT_EQ(session.Data().Teachers.size(), 1);
        EXPECT_EQ(heard.replaced, 0);
        EXPECT_EQ(heard.pathChanged, 0);
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ProjectSessionTest, OpeningAProjectSwitchesToItAndTellsTheListenersOnce)
{
    const QString first = WriteProject(QStringLiteral("pierwszy.fpl"), SmallSchool());
    ProjectData two = SmallSchool(QStringLiteral("Kowalska"));
    // The second project gets two teachers, the first has one. The count seen inside the signal
    // then tells which of the two was in place when the listeners heard.
    two.Teachers.append(two.Teachers.first());
    const QString second = WriteProject(QStringLiteral("drugi.fpl"), two);
    StartWith(first);

    EXPECT_TRUE(session.Open(second));

    EXPECT_EQ(settings.Value(Projekt), second);
    EXPECT_EQ(session.Data().Teachers.first().Surname.str(), QStringLiteral("Kowalska"));
    EXPECT_EQ(heard.replaced, 1);
    EXPECT_EQ(heard.teachersWhenReplaced, 2);
    EXPECT_EQ(heard.pathChanged, 1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// The week, zoom and switches the pages share are the user's way of looking,
// not the project's: a load, a new project or a refused file keeps them.
TEST_F(ProjectSessionTest, AReplacedProjectLeavesTheViewAsItWas)
{
    const QString first = WriteProject(QStringLiteral("pierwszy.fpl"), SmallSchool());
    const QString second = WriteProject(QStringLiteral("drugi.fpl"), SmallSchool(QStringLiteral("Kowalska")));
    const QString junk = WriteJunk(QStringLiteral("notatki.fpl"));
    StartWith(first);
    // The reference is taken once and used after each replacement, so the test also relies on the
    // session keeping the same PlanView object while its data changes.
    PlanView& view = session.View();
    view.SetWeek(3);
    view.SetZoomTenths(MaxPlanZoomTenths);
    view.SetRoomNumbersShown(false);
    view.SetLeftPanelShown(false);
    int signals = 0;
    // The connections come after the settings above, so those changes are not counted. The braced
    // list works because the four signals have the same pointer type; one with other parameters
    // would need a connection of its own.
    for (auto signal : {&PlanView::WeekChanged, &PlanView::ZoomChanged, &PlanView::RoomNumbersShownChanged,
                        &PlanView::LeftPanelShownChanged})
        QObject::connect(&view, signal, [&signals] { ++signals; });

    // These run in order on one session: a project opened, a reset, a refused file. The first two
    // raise ProjectReplaced and the refused one does not, hence the expected count of 2.
    const std::function<void()> replacements[] = {
        [&] { EXPECT_TRUE(session.Open(second)); },
        [&] { session.Reset(); },
        [&] { EXPECT_FALSE(session.Open(junk)); },
    };
    for (const auto& replace : replacements) {
        replace();
        EXPECT_EQ(view.Week(), 3);
        // The week is held in two places, the view and the data. Replaced data has to be given the
        // view's week again, or the two would disagree after a load.
        EXPECT_EQ(session.Data().ShownWeek, 3);
        EXPECT_EQ(view.ZoomTenths(), MaxPlanZoomTenths);
        EXPECT_FALSE(view.RoomNumbersShown());
        EXPECT_FALSE(view.LeftPanelShown());
    }
    EXPECT_EQ(heard.replaced, 2);
    EXPECT_EQ(signals, 0);
}

// The view is not written into the project file.
TEST_F(ProjectSessionTest, TheFileIsTheSameWhateverTheViewShows)
{
    StartWith(WriteProject(QStringLiteral("szkola.fpl"), SmallSchool()));
    // The comparison needs a file written by this session, so that both sides come from the same
    // kind of save and the view is the one thing that differs.
    ASSERT_TRUE(session.Save());
    const QByteArray plain = FileBytes(session.ProjectPath());
    session.View().SetWeek(4);
    session.View().SetZoomTenths(MinPlanZoomTenths);
    session.View().SetRoomNumbersShown(false);
    session.View().SetLeftPanelShown(false);
    ASSERT_TRUE(session.Save());
    EXPECT_EQ(FileBytes(session.ProjectPath()), plain);
}

// --- new project, save as ---

TEST_F(ProjectSessionTest, TheSaveBeforeANewProjectIsAskedAndAFailedOneStopsIt)
{
    struct Case {
        const char* what;
        bool folderExists;
        bool answerYes;
        bool goesOn;
        bool saved;
        QStringList messagesShown;
    };
    // The "goes on" column is the result of SaveBeforeNew. Declining the save counts as going on,
    // with no file written; only a save that was wanted and failed stops the new project.
    const Case cases[] = {
        {"no save wanted", true, false, true, false, {}},
        {"saved first", true, true, true, true, {}},
        {"the save fails", false, true, false, false, {CannotSave}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter moves on only where the folder exists, giving plan1.fpl and plan2.fpl.
        // Neither file exists beforehand, so its presence afterwards proves a save.
        const QString path = c.folderExists ? Docs(QStringLiteral("plan%1.fpl").arg(++n)) : MissingFolderPath();
        StartWith(path);
        // The start path names no file, so the session opens empty. This teacher is the unsaved
        // work that must still be there after each answer.
        session.Data().Teachers = SmallSchool().Teachers;
        if (c.answerYes)
            messages.AnswerYes(SaveBeforeNewQuestion);
        else
            messages.AnswerNo(SaveBeforeNewQuestion);

        EXPECT_EQ(session.SaveBeforeNew(), c.goesOn);

        EXPECT_EQ(QFile::exists(path), c.saved);
        EXPECT_EQ(messages.Messages(), c.messagesShown);
        EXPECT_EQ(session.Data().Teachers.size(), 1) << "nothing is thrown away yet";
        EXPECT_EQ(settings.Value(Projekt), path);
        EXPECT_EQ(messages.PendingAnswers(), 0);
    }
}

TEST_F(ProjectSessionTest, ANewProjectTakesItsNameAndStartsEmptyWithoutWriting)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    StartWith(path);
    const QString name = Docs(QStringLiteral("plan.fpl"));

    // The path changes in this call, while the data is emptied by Reset below. The path signal is
    // therefore checked between the two.
    session.BeginNewProject(name);
    EXPECT_EQ(settings.Value(Projekt), name);
    EXPECT_EQ(heard.pathChanged, 1);
    session.Reset();

    EXPECT_TRUE(session.Data().Teachers.isEmpty());
    EXPECT_TRUE(session.Data().Cohorts.isEmpty());
    EXPECT_EQ(heard.replaced, 1);
    EXPECT_EQ(heard.teachersWhenReplaced, 0);
    // Taking the name does not create the file. It comes into being with the first save, so a new
    // project given up before that leaves nothing on disk.
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(TeachersIn(path), 1) << "the old project is not touched";
}

TEST_F(ProjectSessionTest, SaveAsWritesThereAndTheNameStaysWhenItFails)
{
    const QString path = WriteProject(QStringLiteral("szkola.fpl"), SmallSchool());
    StartWith(path);
    // Memory now holds two teachers and the file still one. After the save under the new name the
    // copy must have 2 and the old file 1, which shows that the old file was not saved along the
    // way.
    session.Data().Teachers.append(session.Data().Teachers.first());

    const QString copy = Docs(QStringLiteral("kopia.fpl"));
    EXPECT_TRUE(session.SaveAs(copy));
    EXPECT_EQ(settings.Value(Projekt), copy);
    EXPECT_EQ(TeachersIn(copy), 2);
    EXPECT_EQ(TeachersIn(path), 1);
    EXPECT_EQ(heard.beforeSave, 1);
    EXPECT_EQ(heard.pathChanged, 1);

    EXPECT_FALSE(session.SaveAs(MissingFolderPath()));
    EXPECT_EQ(messages.Messages(), QStringList{CannotSave});
    // After the failed save the setting holds the path that was asked for, not the last one that
    // worked.
    EXPECT_EQ(settings.Value(Projekt), MissingFolderPath());
}

// --- closing ---

TEST_F(ProjectSessionTest, ClosingQuestionsAnsweredEachWay)
{
    struct Case {
        const char* what;
        bool folderExists;
        bool leave;
        bool save;
        bool closes;
        bool saved;
    };
    // The last two rows answer the same way and differ in the folder alone: a save that succeeds
    // lets the program close, one that fails keeps it open.
    const Case cases[] = {
        {"stay", true, false, false, false, false},
        {"leave without saving", true, true, false, true, false},
        {"leave and save", true, true, true, true, true},
        {"leave and a save that fails", false, true, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.folderExists ? Docs(QStringLiteral("zamykanie%1.fpl").arg(++n)) : MissingFolderPath();
        StartWith(path);
        // The question about saving is queued only when the user leaves. A no to leaving has to
        // end the asking, and a leftover answer would show in PendingAnswers below.
        if (c.leave) {
            messages.AnswerYes(LeaveQuestion);
            if (c.save)
                messages.AnswerYes(SaveQuestion);
            else
                messages.AnswerNo(SaveQuestion);
        } else {
            messages.AnswerNo(LeaveQuestion);
        }
        EXPECT_EQ(session.MayClose(), c.closes);
        EXPECT_EQ(QFile::exists(path), c.saved);
        EXPECT_EQ(messages.PendingAnswers(), 0);
    }
}

// A folder in which no new file can be made while its files stay writable
// (the immutable flag); false where this system does not allow it.
class FolderRefusingNewFiles {
public:
    // The ioctl calls need an open descriptor of the folder. Setting the immutable flag takes a
    // privilege that ordinary accounts lack and a file system that supports it, so a refusal is a
    // normal outcome and leaves set_ false.
    explicit FolderRefusingNewFiles(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        // The present flags are read first and one bit is added, so that other attributes of the
        // folder stay as they are when the whole set is written back.
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // The flag has to come off before the fixture removes its folder, since files in an immutable
    // folder cannot be deleted. The object is a local of the test, so it goes before the fixture
    // does, also when the test skips.
    ~FolderRefusingNewFiles()
    {
        int flags = 0;
        // Acts only if the constructor set the flag. The flags are read anew, so a change made to
        // another bit in the meantime is kept.
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Whether the flag took hold. A test has to ask this before relying on the folder and skip
    // when it is false.
    bool Set() const { return set_; }

private:
    // Negative when the folder could not be opened; the ioctl calls and the close are then
    // skipped.
    int fd_;
    bool set_ = false;
};

// Where the folder refuses new files, "Zapisz" writes over the project's own
// file, and says so once a session, before the first such save.
TEST_F(ProjectSessionTest, ASaveOverTheOldFileIsAnnouncedOnceASession)
{
    const QString path = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    StartWith(path);
    // Comes after the project file is written and opened, since the file could not be created once
    // the flag is set. The path is that of the folder itself, from an empty name.
    FolderRefusingNewFiles refusing(Docs(QString()));
    if (!refusing.Set())
        GTEST_SKIP() << "this system lets no folder refuse new files here";
    session.Data().Teachers.append(session.Data().Teachers.first());
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(messages.Messages(), QStringList{SavingInPlaceNotice});
    EXPECT_EQ(TeachersIn(path), 2);
    session.Data().Teachers.append(session.Data().Teachers.first());
    EXPECT_TRUE(session.Save());
    // The message list was not cleared between the two saves. One entry here means that the second
    // save, written the same way, said nothing more.
    EXPECT_EQ(messages.Messages(), QStringList{SavingInPlaceNotice});
    EXPECT_EQ(TeachersIn(path), 3);
    // Hidden files are listed too, so a temporary file left behind under a name with a leading dot
    // would make this fail.
    EXPECT_EQ(QDir(Docs(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Liceum.fpl")});
}

// A project on a stick named in Latin-2 opens by its name's bytes, is
// saved to them and backed up beside them; the window shows the name with
// replacement marks.
TEST_F(ProjectSessionTest, AStartFileNamedWithBytesThatAreNoUtf8OpensAndSavesByThem)
{
    const QByteArray folderBytes = QFile::encodeName(folder.filePath(QStringLiteral("Dokumenty")));
    // The two bytes after "Plan " do not form valid UTF-8, as 0xb1 can only continue a character,
    // not begin one. The name therefore has to be carried through the program as bytes.
    const QByteArray fileBytes = folderBytes + "/Plan \xb1\xe6.fpl";
    // Uses the system calls, because the file name is given in bytes that Qt's file classes may
    // not be able to spell. An ASSERT that fails in here leaves the lambda, not the test.
    const auto writeBytes = [](const QByteArray& name, const QByteArray& bytes) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    };
    // Counterpart of TeachersIn for names in bytes. It returns -1 for a file that cannot be
    // opened, which no real count can equal; the cast gives both returns the one type that the
    // lambda needs.
    const auto teachersIn = [this](const QByteArray& name) {
        QByteArray bytes;
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return qsizetype(-1);
        char buffer[65536];
        // A read may give fewer bytes than asked for, so the loop goes on until it gets 0 at the
        // end of the file, or -1 on an error.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        ::close(fd);
        ProjectData d;
        EXPECT_TRUE(LoadProjectFromBytes(d, bytes, folder.path()));
        return d.Teachers.size();
    };
    writeBytes(fileBytes, EncodeProject(SmallSchool()));

    // PathFromBytes turns the bytes into a QString that PathToBytes can turn back. The check of
    // the setting below proves that the round trip loses nothing.
    StartWith(PathFromBytes(fileBytes));
    EXPECT_EQ(session.Data().Teachers.size(), 1) << "the school's file is loaded";
    // Two bytes that cannot be shown give two marks. The name is for display and leaves out the
    // ending ".fpl"; it is not used to reach the file.
    EXPECT_EQ(ProjectNameFor(session.ProjectPath()), QStringLiteral("Plan \uFFFD\uFFFD"));
    EXPECT_TRUE(PathToBytes(settings.Value(Projekt)) == fileBytes);

    session.Data().Teachers.append(session.Data().Teachers.first());
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(teachersIn(fileBytes), 2);
    session.BackupTick();
    EXPECT_EQ(teachersIn(folderBytes + "/~Plan \xb1\xe6.fpl"), 2);
    QList<QByteArray> names; // as the system lists them (Qt leaves out what it cannot spell)
    if (DIR* listing = ::opendir(folderBytes.constData())) {
        // Skipping names with a leading dot drops "." and "..", which readdir reports as well.
        while (const dirent* e = ::readdir(listing))
            if (e->d_name[0] != '.')
                names.append(e->d_name);
        ::closedir(listing);
    }
    // readdir promises no order. Sorted by bytes, "P" comes before "~", which is the order of the
    // expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{"Plan \xb1\xe6.fpl", "~Plan \xb1\xe6.fpl"})) << "no file of a mangled name";
    EXPECT_TRUE(messages.Calls().isEmpty());
    // Both files are removed here by their bytes, since Qt leaves such names out of its listings
    // and a clean-up that goes through Qt could miss them and be left with a folder that is not
    // empty.
    for (const QByteArray& name : {fileBytes, folderBytes + "/~Plan \xb1\xe6.fpl"})
        ::unlink(name.constData());
}

// --- backup ---

TEST_F(ProjectSessionTest, TheBackupWritesTheTildeNameBesideTheProjectAndKeepsThePath)
{
    const QString path = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    StartWith(path);
    session.Data().Teachers.append(session.Data().Teachers.first());
    // Starts the real timer just to show that a tick leaves it running. The tick itself is called
    // by hand, so the test does not wait.
    session.StartBackup();
    ASSERT_TRUE(session.BackupTimer().isActive());

    session.BackupTick();

    EXPECT_EQ(TeachersIn(Docs(QStringLiteral("~Liceum.fpl"))), 2);
    EXPECT_EQ(TeachersIn(path), 1) << "the project itself is not saved";
    EXPECT_EQ(settings.Value(Projekt), path);
    EXPECT_EQ(heard.pathChanged, 0);
    // A backup announces itself to the listeners as a save does. The path signal stays silent,
    // because the tilde name does not become the project's path.
    EXPECT_EQ(heard.beforeSave, 1);
    EXPECT_TRUE(session.BackupTimer().isActive());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// A project whose name takes all 255 bytes a folder allows is saved like
// any other; its backup's name, one byte longer, cannot exist. That is said
// once, as being about the backup alone; a backup failing for another cause
// says so once again.
TEST_F(ProjectSessionTest, ABackupThatCannotBeWrittenSaysSoOnceForEachCause)
{
    // 251 letters and the 4 characters of ".fpl" make 255 bytes, the limit. One tilde more makes
    // 256, and the system refuses the name.
    const QString name = QString(255 - 4, QLatin1Char('p')) + QStringLiteral(".fpl");
    const QString path = WriteProject(name, SmallSchool());
    StartWith(path);
    session.Data().Teachers.append(session.Data().Teachers.first());
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(TeachersIn(path), 2);
    EXPECT_TRUE(messages.Calls().isEmpty());
    for (int tick = 1; tick <= 3; ++tick) {
        session.BackupTick();
        // The list is not cleared between ticks, so it must hold the same single message after the
        // first, second and third.
        EXPECT_EQ(messages.Messages(), QStringList{BackupNameTooLong}) << "tick " << tick;
    }
    EXPECT_EQ(QDir(Docs(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{name});

    // Another project, whose backup's four names are taken by folders: the
    // backup replaces none of them and says so, once.
    messages.ClearCalls();
    const QString other = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    // Folders stand under the four names the backup may use. Each name exists but cannot be
    // replaced by a file, so the backup runs out of names.
    for (const char* taken : {"~Liceum.fpl", "~~Liceum.fpl", "~~~Liceum.fpl", "~~~~Liceum.fpl"})
        ASSERT_TRUE(QDir().mkdir(Docs(QString::fromLatin1(taken))));
    // The same session goes on with another project. The message about the name being too long was
    // already used, and a different cause must still be heard.
    ASSERT_TRUE(session.Open(other));
    for (int tick = 1; tick <= 3; ++tick) {
        session.BackupTick();
        EXPECT_EQ(messages.Messages(), QStringList{BackupNamesTaken}) << "tick " << tick;
    }
    // Saving the project itself goes on without a word.
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(messages.Messages(), QStringList{BackupNamesTaken});
    for (const char* taken : {"~Liceum.fpl", "~~Liceum.fpl", "~~~Liceum.fpl", "~~~~Liceum.fpl"})
        EXPECT_TRUE(QDir(Docs(QString::fromLatin1(taken))).isEmpty()) << taken;
}

// Each cause of a failed backup has its own words, the same for every error
// number of that cause. Only where the project itself still saves does the
// message say so; where the folder, the disk or its room fails the project
// too, the message says that and how to keep the work.
TEST(BackupFailureMessageTest, EachCauseOfAFailedBackupHasItsOwnText)
{
    struct Case {
        int error;
        bool projectWritable;
        const char* cause;
        std::string says;
        bool projectStillSaves;
    };
    // Only the two permission errors appear with both values of projectWritable, as their wording
    // depends on it. ENOENT, ENOTDIR and ENODEV share one cause and must give one text.
    const Case cases[] = {
        {ENAMETOOLONG, true, "name", "jest za długa dla tego folderu", true},
        {EEXIST, true, "names taken", "zajmują wcześniejsze kopie", true},
        {EACCES, true, "folder refuses, file writable", "wprost w miejscu swojego pliku", false},
        {EPERM, true, "folder refuses, file writable", "wprost w miejscu swojego pliku", false},
        {EACCES, false, "folder refuses all", "nie da się w nim zapisać także samego projektu", false},
        {EPERM, false, "folder refuses all", "nie da się w nim zapisać także samego projektu", false},
        {EROFS, true, "read-only disk", "jest tylko do odczytu", false},
        {ENOSPC, true, "no room", "brakuje miejsca", false},
        {EDQUOT, true, "quota", "przydział miejsca", false},
        {ENOENT, true, "folder gone", "folder projektu nie istnieje", false},
        {ENOTDIR, true, "folder gone", "folder projektu nie istnieje", false},
        {ENODEV, true, "folder gone", "folder projektu nie istnieje", false},
        {EIO, true, "disk error", "zgłosił błąd zapisu", false},
        {EMFILE, true, "other", "błąd nr " + std::to_string(EMFILE), false},
        {0, true, "none of the system's", "pliku kopii nie daje się zapisać", false},
    };
    // Remembers the first text seen for each cause. A later row with the same cause must produce
    // exactly that text.
    QMap<QString, QString> textOfCause;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cause) + ", error " + std::to_string(c.error));
        const QString text = BackupFailureMessage(c.error, c.projectWritable);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Nie można zapisać kopii zapasowej projektu: ")));
        EXPECT_TRUE(text.contains(QString::fromStdString(c.says))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Sam projekt zapisuje się jak dotąd")), c.projectStillSaves)
            << text.toStdString();
        // The advice to save the project under another name is expected for each error in the
        // table except EEXIST, where the backup names are taken and the project can stay where it
        // is.
        EXPECT_EQ(text.contains(QStringLiteral("\"Zapisz projekt jako ...\"")), c.error != EEXIST)
            << "where the project cannot stay, the way to keep it";
        EXPECT_TRUE(text.endsWith(QStringLiteral("Z tej przyczyny ten komunikat nie pojawi się ponownie.")));
        const QString cause = QString::fromUtf8(c.cause);
        // The catch-all rows stay out of the comparison: the text for EMFILE contains the error
        // number, so it changes from error to error.
        if (c.error != EMFILE && c.error != 0) {
            if (textOfCause.contains(cause))
                EXPECT_EQ(text, textOfCause[cause]) << "one text for one cause";
            else
                textOfCause[cause] = text;
        }
    }
    // A set drops duplicates, so equal sizes mean that the nine recorded causes have nine
    // different texts.
    EXPECT_EQ(QSet<QString>(textOfCause.cbegin(), textOfCause.cend()).size(), textOfCause.size())
        << "no two causes share a text";
}

// The "~" copy beside a project may be the last good copy of the school's
// year. A backup replaces it only when this session wrote it, or when this
// session loaded the project file and the copy is no newer than the file
// was then; in every other case the work goes to the first free name of
// "~~", "~~~" ... and the next backups keep to that name, whatever saves
// come between. Every road to the backup's name: the start file loaded,
// reopened or opened after a new project; refused in each way a file is
// refused; missing; a new project under a used name; then no save,
// "Zapisz projekt", a save under another used name, a new school year.
TEST_F(ProjectSessionTest, ABackupReplacesACopyOnlyWhenThisSessionWroteItOrLoadedAFileNoOlder)
{
    // Nine starts, four later steps and three states of the copy are combined in full, which makes
    // 108 cases. Each expects one backup name for the first tick and one for the ticks after the
    // later step.
    enum class Start { Loaded, Reopened, OpenedAfterNew, Zeros, Garbled, NewerVersion, Cut, Missing, NewUnderName };
    enum class Later { None, Save, SaveAsUsedName, NewSchoolYear };
    // Older and newer are meant in relation to the project file's time of change, not to the
    // present.
    enum class Copy { None, Older, Newer };
    struct StartKind {
        const char* what;
        Start start;
    };
    const StartKind starts[] = {
        {"the start file loaded", Start::Loaded},
        {"the start file opened again", Start::Reopened},
        {"opened after a new project", Start::OpenedAfterNew},
        {"a start file whose first bytes are zero", Start::Zeros},
        {"a start file that is no project", Start::Garbled},
        {"a start file of a newer version", Start::NewerVersion},
        {"a start file cut short", Start::Cut},
        {"a start file that is gone", Start::Missing},
        {"a new project under the file's name", Start::NewUnderName},
    };
    const std::pair<const char*, Later> laters[] = {
        {"no save", Later::None},
        {"Zapisz projekt", Later::Save},
        {"saved as another used name", Later::SaveAsUsedName},
        {"a new school year", Later::NewSchoolYear},
    };
    const std::pair<const char*, Copy> copies[] = {
        {"no copy", Copy::None}, {"an older copy", Copy::Older}, {"a newer copy", Copy::Newer}};
    const auto setModified = [](const QString& path, qint64 secondsFromNow) {
        // The access time is left as it is and the time of change set to now plus the given
        // seconds. Setting times by hand avoids waiting and rules out two files with the same
        // time.
        timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + secondsFromNow, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
    };
    const QByteArray school = EncodeProject(SmallSchool());
    int n = 0;
    for (const StartKind& s : starts) {
        for (const auto& [laterWhat, later] : laters) {
            for (const auto& [copyWhat, copy] : copies) {
                SCOPED_TRACE(std::string(s.what) + ", " + laterWhat + ", " + copyWhat);
                // Folders rok1 to rok108 keep the cases apart, since the backup names depend on
                // which files are already there.
                QDir docs(Docs(QStringLiteral("rok%1").arg(++n)));
                ASSERT_TRUE(docs.mkpath(QStringLiteral(".")));
                const auto at = [&docs](const char* name) {
                    return QDir::toNativeSeparators(docs.filePath(QString::fromUtf8(name)));
                };
                const QString path = at("rok.fpl");
                const QString tilde = at("~rok.fpl");
                // The file as the start finds it, last changed ten minutes ago.
                QByteArray file = school;
                // Starts not named here keep the readable project. That includes the new project
                // under the file's name, where a good file exists at the path but the session does
                // not load it.
                switch (s.start) {
                case Start::Zeros: file = QByteArray(4096, '\0'); break;
                case Start::Garbled: file = Junk; break;
                // Overwrites the eight bytes after the header with eight others, so the rest of
                // the file keeps its place. The length is passed because the literal holds zero
                // bytes, at which a plain string would end.
                case Start::NewerVersion: file.replace(ProjectFileHeader.size(), 8, QByteArray("\0\0\0\0\0\0\0@", 8)); break;
                case Start::Cut: file.truncate(file.size() / 2); break;
                default: break;
                }
                if (s.start != Start::Missing) {
                    QFile out(path);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(file);
                    out.close();
                    // Set after the file is closed, since bytes still to be written would move the
                    // time to the present.
                    setModified(path, -600);
                }
                QByteArray kept;
                if (copy != Copy::None) {
                    ProjectData year = SmallSchool(QStringLiteral("Kopia"));
                    ASSERT_TRUE(SaveProject(year, tilde));
                    // Against the file's 600 seconds ago, a copy from 1200 seconds ago is older
                    // and one from 60 seconds ago is newer.
                    setModified(tilde, copy == Copy::Older ? -1200 : -60);
                    kept = FileBytes(tilde);
                }
                // Another used name, with a copy of its own beside it.
                const QString other = at("inny.fpl");
                // This second project and its copy are there for the cases that save under a name
                // already in use. Some starts also open it first, to get the session away from
                // rok.fpl.
                ProjectData otherYear = SmallSchool(QStringLiteral("Inny"));
                ASSERT_TRUE(SaveProject(otherYear, other));
                ASSERT_TRUE(SaveProject(otherYear, at("~inny.fpl")));
                const QByteArray otherKept = FileBytes(at("~inny.fpl"));

                ProjectSession fresh(folder.path());
                // True when the session has read rok.fpl successfully by one of the three roads.
                // The expected backup name depends on it.
                bool loaded = false;
                switch (s.start) {
                case Start::Loaded: fresh.OpenAtStart(path); loaded = true; break;
                case Start::Reopened:
                    // A backup runs before the file is opened again. With a newer copy in place it
                    // goes to ~~rok.fpl, and the tick after reopening must land there again, not
                    // move on to ~~~rok.fpl.
                    fresh.OpenAtStart(path);
                    fresh.Data().Teachers = SmallSchool(QStringLiteral("Przed")).Teachers;
                    fresh.BackupTick();
                    ASSERT_TRUE(fresh.Open(path));
                    loaded = true;
                    break;
                case Start::OpenedAfterNew:
                    // The session first backs up a different new project as ~nowy.fpl. Opening
                    // rok.fpl afterwards must choose the backup name anew by the rules for that
                    // file.
                    fresh.OpenAtStart(other);
                    fresh.BeginNewProject(at("nowy.fpl"));
                    fresh.Reset();
                    fresh.Data().Teachers = SmallSchool(QStringLiteral("Nowy")).Teachers;
                    fresh.BackupTick();
                    ASSERT_EQ(fresh.BackupPath(), at("~nowy.fpl"));
                    ASSERT_TRUE(fresh.Open(path));
                    loaded = true;
                    break;
                case Start::NewUnderName:
                    fresh.OpenAtStart(other);
                    fresh.BeginNewProject(path);
                    fresh.Reset();
                    break;
                default: fresh.OpenAtStart(path); break;
                }
                // What remains is the four starts with an unreadable file: zeros, junk, a newer
                // version and a file cut short. These make the first save ask a question.
                const bool refused = s.start != Start::Loaded && s.start != Start::Reopened
                    && s.start != Start::OpenedAfterNew && s.start != Start::Missing
                    && s.start != Start::NewUnderName;
                messages.ClearCalls();
                // Loaded with an older copy gives ~rok.fpl. Loaded with a newer copy gives
                // ~~rok.fpl, and so does a refused file with an older copy, since its content was
                // not read and the copy may be all there is.
                const bool replaces = copy == Copy::None || (loaded && copy == Copy::Older);
                const QString first = replaces ? tilde : at("~~rok.fpl");

                fresh.Data().Teachers = SmallSchool().Teachers;
                fresh.BackupTick();
                EXPECT_EQ(fresh.BackupPath(), first);
                EXPECT_EQ(TeachersIn(first), 1);

                QString project = path;
                // Holds the name expected for the second and third tick. It stays the first name
                // unless the later step moves the project to another path.
                QString last = first;
                switch (later) {
                case Later::None: break;
                // Saving makes rok.fpl newer than the copy beside it. That alone must not make the
                // copy replaceable, so the backup is expected to stay with its first name.
                case Later::Save:
                    if (refused)
                        messages.AnswerYes(RefusedFileQuestion(QStringLiteral("rok.fpl")));
                    ASSERT_TRUE(fresh.Save());
                    break;
                case Later::SaveAsUsedName:
                    // No answer is queued even after a refused start, as the save goes to another
                    // file. ~inny.fpl holds a copy that this session did not write, so the backup
                    // has to take ~~inny.fpl.
                    ASSERT_TRUE(fresh.SaveAs(other));
                    project = other;
                    last = at("~~inny.fpl");
                    break;
                case Later::NewSchoolYear:
                    // As the command does: the old year saved, then the new file.
                    if (refused)
                        messages.AnswerYes(RefusedFileQuestion(QStringLiteral("rok.fpl")));
                    ASSERT_TRUE(fresh.Save());
                    // Gives the session a name that nothing in the folder uses, so the plain tilde
                    // name is free for the backup.
                    fresh.SetProjectPath(at("rok 2024-2025.fpl"));
                    ASSERT_TRUE(fresh.Save());
                    project = at("rok 2024-2025.fpl");
                    last = at("~rok 2024-2025.fpl");
                    break;
                }
                // Starts at 2 because the first tick wrote one teacher. One is added before each
                // tick, so the count in the file equals the tick number and shows that this very
                // tick wrote it.
                for (int tick = 2; tick <= 3; ++tick) {
                    fresh.Data().Teachers.append(fresh.Data().Teachers.first());
                    fresh.BackupTick();
                    EXPECT_EQ(fresh.BackupPath(), last) << "tick " << tick;
                    EXPECT_EQ(TeachersIn(last), tick) << "tick " << tick;
                }
                // Where the copy may be replaced its bytes have changed by now, so they are
                // compared only in the other cases.
                if (!replaces) {
                    EXPECT_TRUE(FileBytes(tilde) == kept) << "the copy beside the file is kept byte for byte";
                }
                if (later == Later::SaveAsUsedName) {
                    EXPECT_TRUE(FileBytes(at("~inny.fpl")) == otherKept) << "the copy beside the other name is kept";
                }
                if (last != first) {
                    EXPECT_EQ(TeachersIn(first), 1) << "the first backup stays where it went";
                }
                EXPECT_EQ(fresh.ProjectPath(), project);
                EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(messages.PendingAnswers(), 0);
                // Ends the test after the first failing case, so that one broken rule does not
                // report itself for the rest of the 108.
                if (HasFailure())
                    return;
            }
        }
    }
}

// Beside a refused start file, each copy already there is kept: the backup
// takes the first free name of "~~", "~~~", "~~~~" + the name; with all four
// taken it replaces none and says why, once.
TEST_F(ProjectSessionTest, BesideARefusedFileTheBackupTakesTheFirstFreeNameOrSaysAllAreTaken)
{
    // With two names taken, ~rok.fpl and ~~rok.fpl exist and the backup must go to ~~~rok.fpl.
    // With four taken, the next name would have five tildes, and none may be written.
    for (int taken = 1; taken <= 4; ++taken) {
        SCOPED_TRACE(taken);
        QDir docs(Docs(QStringLiteral("zajete%1").arg(taken)));
        ASSERT_TRUE(docs.mkpath(QStringLiteral(".")));
        const QString path = QDir::toNativeSeparators(docs.filePath(QStringLiteral("rok.fpl")));
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(Junk);
        junk.close();
        QString backup = path;
        QList<QByteArray> kept;
        for (int k = 0; k < taken; ++k) {
            backup = BackupPathFor(backup);
            // Each copy gets a surname of its own, so the copies differ and one written over
            // another would be noticed.
            ProjectData year = SmallSchool(QStringLiteral("Rocznik%1").arg(k));
            ASSERT_TRUE(SaveProject(year, backup));
            kept.append(FileBytes(backup));
        }
        // One tilde more than the last name taken. For four taken copies this is the name that
        // must not appear.
        const QString free = BackupPathFor(backup);
        ProjectSession fresh(folder.path());
        fresh.OpenAtStart(path);
        messages.ClearCalls();
        fresh.Data().Teachers = SmallSchool().Teachers;
        for (int tick = 1; tick <= 3; ++tick) {
            fresh.BackupTick();
            if (taken < 4) {
                EXPECT_TRUE(messages.Messages().isEmpty()) << "tick " << tick;
                EXPECT_EQ(fresh.BackupPath(), free);
            } else {
                EXPECT_EQ(messages.Messages(), QStringList{BackupNamesTaken}) << "tick " << tick;
                // An empty backup path means that no name was found. The message for it comes with
                // the first tick, and the next two add nothing.
                EXPECT_TRUE(fresh.BackupPath().isEmpty());
            }
        }
        backup = path;
        for (int k = 0; k < taken; ++k) {
            backup = BackupPathFor(backup);
            EXPECT_TRUE(FileBytes(backup) == kept[k]) << backup.toStdString();
        }
        EXPECT_EQ(QFile::exists(free), taken < 4);
        if (taken == 4) {
            EXPECT_FALSE(QFile::exists(BackupPathFor(free))) << "no fifth name";
        }
        messages.ClearCalls();
    }
}

// Blocked ticks are tested first and a failing one after, in the same session. The folder does not
// exist, so a tick that is not skipped betrays itself with a message.
TEST_F(ProjectSessionTest, TheBackupSkipsItsTicksWhileBlockedAndNeverStacksItsMessages)
{
    StartWith(MissingFolderPath());
    session.StartBackup();

    // While this flag is set a tick returns before it tells the listeners or tries the disk.
    session.BackupBlocked = true;
    session.BackupTick();
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(heard.beforeSave, 0);

    // While the failure message is up no other tick may come.
    class WatchingMessages : public ScriptedMessageService {
    public:
        explicit WatchingMessages(const ProjectSession& session)
            : session_(session)
        {
        }
        // Called at the moment the message would be on screen, so the timer's state is noted then.
        // The call is passed on, so the text is recorded as usual.
        int ShowMessageOk(const QString& text) override
        {
            timerActiveDuringMessage = session_.BackupTimer().isActive();
            return ScriptedMessageService::ShowMessageOk(text);
        }
        // Starts as true, so the check below also fails if no message was shown at all.
        bool timerActiveDuringMessage = true;

    private:
        const ProjectSession& session_;
    } watching(session);
    // Takes the place of the fixture's service from here on. It is declared after the object it
    // installs, so it is destroyed before that object goes.
    ScopedMessageService install(watching);

    session.BackupBlocked = false;
    session.BackupTick();
    EXPECT_EQ(watching.Messages(), QStringList{BackupFolderGone});
    EXPECT_FALSE(watching.timerActiveDuringMessage);
    EXPECT_TRUE(session.BackupTimer().isActive()) << "the backup goes on after the message";
}

// A load's wait lets the backup timer tick; such a tick writes nothing, as
// the open project is on its way out and the path already names the file
// being loaded. The next tick backs up the project loaded.
TEST_F(ProjectSessionTest, ABackupTickDuringALoadsWaitWritesNothing)
{
    const QString path = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    const QString other = Docs(QStringLiteral("inny.fpl"));
    // The copy's time of change is the present, which falls within the settle time set below. Such
    // a file may still be in the middle of being written, so the load pauses and looks again.
    QFile::copy(path, other); // written now by another program: looked at twice
    class TickingReader : public ProjectReader {
    public:
        explicit TickingReader(ProjectSession& session) : session_(session) {}
        // Stands in for the real wait: it does not sleep, but runs a backup tick at the point
        // where the timer could have fired. The load goes on as soon as it returns.
        void Pause(std::chrono::milliseconds) override
        {
            ++pauses;
            EXPECT_TRUE(session_.Loading());
            session_.BackupTick();
        }
        int pauses = 0;

    private:
        ProjectSession& session_;
    } reader(session);
    // The settle time is shared by the whole program, not held by the session. It is remembered
    // here and put back after the start, so other tests find it unchanged.
    const std::chrono::milliseconds settle = ProjectSettleTime();
    SetProjectSettleTime(std::chrono::milliseconds(2500));
    session.SetReader(&reader);
    StartWith(other);
    SetProjectSettleTime(settle);
    // The reader is a local object and the session lives on in the fixture, so the pointer has to
    // be withdrawn before the test ends.
    session.SetReader(nullptr);
    // One pause proves that the tick during the load really ran; without it the checks that follow
    // would pass for nothing.
    EXPECT_EQ(reader.pauses, 1);
    EXPECT_FALSE(session.Loading());
    const QStringList files = QDir(Docs(QString())).entryList(QDir::Files | QDir::Hidden);
    // Neither ~Liceum.fpl nor ~inny.fpl may be there. The names are compared as sets, since their
    // order does not matter.
    EXPECT_EQ(QSet<QString>(files.cbegin(), files.cend()),
              (QSet<QString>{QStringLiteral("Liceum.fpl"), QStringLiteral("inny.fpl")}));
    EXPECT_EQ(heard.beforeSave, 0);
    session.BackupTick();
    EXPECT_EQ(TeachersIn(BackupPathFor(other)), 1);
}

TEST_F(ProjectSessionTest, AfterTheBackupStopsATickLeavesTheTimerStopped)
{
    const QString path = WriteProject(QStringLiteral("Liceum.fpl"), SmallSchool());
    StartWith(path);
    session.StartBackup();
    session.StopBackup();
    EXPECT_FALSE(session.BackupTimer().isActive());

    // A tick already on its way when the program closed.
    session.BackupTick();
    // While the backup is on, the timer runs again once a tick is done. A tick that comes after
    // StopBackup must not set it going.
    EXPECT_FALSE(session.BackupTimer().isActive());
}

TEST_F(ProjectSessionTest, TheBackupWaitsForAProjectPath)
{
    StartWith(Docs(QStringLiteral("plan.fpl")));
    // The start gave the session a path, so it is taken away here. With no path there is no name
    // to derive a backup from, and the tick must neither write nor tell the listeners.
    session.SetProjectPath(QString());
    session.BackupTick();
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Dokumenty"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(heard.beforeSave, 0);
}

// --- the page switch ---

// The data work of each page switch, without a window: the switches come
// from the settings as they are now, the tutors follow their classes unless
// the class list shows, the plan takes the lesson hours and the classes on
// the three pages that draw it.
TEST_F(ProjectSessionTest, APageSwitchReadsTheSwitchesLinksTheTutorsAndShapesThePlanForItsPage)
{
    struct Case {
        int page;
        bool tutorsLinked;
        bool planShaped;
    };
    // Page 2 is the one page that leaves the tutors alone. Pages 3, 4 and 5 shape the plan, and
    // page 1 links the tutors without touching it.
    const Case cases[] = {
        {1, true, false}, {2, false, false}, {3, true, true}, {4, true, true}, {5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        // Both classes have the second teacher as their tutor and the first teacher has none, so
        // correct links give the counts 0 and 2. The data is built anew for each page, as a switch
        // changes it.
        session.Data() = test::SchoolFixture()
                             .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"))
                             .Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"))
                             .Cohort()
                             .Class(QStringLiteral("a"))
                             .Tutor(1)
                             .Class(QStringLiteral("b"))
                             .Tutor(1)
                             .StandardHours(4)
                             .Build();
        ProjectData& d = session.Data();
        // Links and shape as an edit elsewhere left them: out of date.
        for (Tnauczyciel& t : d.Teachers)
            t.TutoredCount = 0;
        d.Plan.clear();
        d.PlanColumns.clear();
        // 12 differs from the 4 hours of the fixture, so it shows whether the switch took the
        // hours over or left them.
        d.HoursPerDay = 12;

        // The last size is the upper end of the valid range. The width is saved as 0 and yet
        // expected back as the width of that size, so it is worked out from the size index and not
        // read from the settings.
        const int lastSize = CellSizeCount - 1;
        SaveCellSettings({true, lastSize, 0});
        const CellSettings cells = session.PageShowing(c.page);
        EXPECT_TRUE(cells.ColouredCells);
        EXPECT_EQ(cells.CellSizeIndex, lastSize);
        EXPECT_EQ(cells.BaseColumnWidth, CellSizeColumnWidth(lastSize));

        EXPECT_EQ(d.Teachers[0].TutoredCount, 0);
        EXPECT_EQ(d.Teachers[1].TutoredCount, c.tutorsLinked ? 2 : 0);
        if (c.tutorsLinked) {
            // Positions and class indices start at 0, so the second entry of the list points to
            // class "b".
            EXPECT_EQ(d.Teachers[1].TutoredClasses[1].ClassIndex, 1) << "the last class tutored";
        }

        EXPECT_EQ(d.HoursPerDay, c.planShaped ? 4 : 12);
        // One row for each lesson hour of each day, four hours a day, and one column for each of
        // the two classes. On the other pages the cleared plan has to stay empty.
        EXPECT_EQ(d.Plan.size(), c.planShaped ? PlanDayCount * 4 : 0);
        EXPECT_EQ(d.PlanColumns.size(), c.planShaped ? 2 : 0);
        if (c.planShaped) {
            EXPECT_EQ(d.Plan.last().size(), 2) << "the last row has a cell for each class";
        }
    }
}

TEST_F(ProjectSessionTest, EveryPageSwitchReadsTheSwitchesAgain)
{
    // Two different sets of values are saved in turn and the same page is shown after each. If the
    // session kept the first set, the second switch would still return size 2 and coloured cells.
    SaveCellSettings({true, 2, 0});
    EXPECT_EQ(session.PageShowing(1).CellSizeIndex, 2);
    // Written behind the window's back, as another copy of the program may.
    SaveCellSettings({false, CellSizeNormal, 0});
    const CellSettings cells = session.PageShowing(1);
    EXPECT_FALSE(cells.ColouredCells);
    EXPECT_EQ(cells.CellSizeIndex, CellSizeNormal);
    EXPECT_EQ(cells.BaseColumnWidth, CellSizeColumnWidth(CellSizeNormal));
}

} // namespace
} // namespace quib
