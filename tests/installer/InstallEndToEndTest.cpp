// The install and uninstall routines end to end, with the payload the build
// packed, in sandbox homes: the files, the registry record, the association,
// the group, damaged payloads, and what an uninstall removes and keeps.

#include "installer/DesktopEntries.h"
#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/Registry.h"
#include "installer/UninstallRoutine.h"
#include "support/InstallerTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::ReadFile;
using test::SandboxHome;
using test::ScriptedMessages;
using test::Snapshot;
using test::WriteFile;

// Folder under env.applicationsFolder in which the tests look for the menu entries. The same text
// is also the last part of the target path, the DisplayName in the expected registry and the name
// of the main entry, where it is written out again, so a rename has to reach those literals too.
const QString ProgramsFolderName = QStringLiteral("Quib - Dorvanta");

// A sandbox home as a user has it: Quib's own settings, a Polish documents
// folder, an applications folder with another program's entry, a
// mimeapps.list with other lines.
class Installation : public ::testing::Test {
protected:
    // The default argument also makes this a default constructor, which TEST_F needs. The default
    // name has a space in it, so paths below the home carry one.
    explicit Installation(const QString& homeName = QStringLiteral("Ania Kowalska"))
        : home(homeName)
    {
    }

    // Sets up the home first and only then derives env, the registry and the target from it.
    // InstallationInAFreshHome runs this, deletes folders and derives env and the registry again,
    // so whatever depends on the home's contents has to be renewed there as well.
    void SetUp() override
    {
        WriteFile(home.configHome() + QStringLiteral("/Tavro Solne/Quib/1.0.ini"), "[General]\nProjekt=/x.fpl\n");
        // $HOME stands in the file literally. The folder it leads to is made on the next line.
        WriteFile(home.configHome() + QStringLiteral("/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
        QDir().mkpath(home.path() + QStringLiteral("/Dokumenty"));
        WriteFile(home.dataHome() + QStringLiteral("/applications/edytor.desktop"), "[Desktop Entry]\nName=Edytor\n");
        WriteFile(home.configHome() + QStringLiteral("/mimeapps.list"),
                  "[Default Applications]\ntext/plain=edytor.desktop;\n");
        env = home.env();
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
        // A path with characters that break careless quoting: double quotes, a command
        // substitution, a percent sign, which is a field code in a desktop entry's Exec line, and
        // letters outside ASCII. If a shell expanded the path, touch would leave a file named zle,
        // and the first test checks that the home has none.
        target = home.path() + QStringLiteral("/Programy \"szkolne\" $(touch zle) 100% żółć/Quib - Dorvanta");
        installerFolder = home.root() + QStringLiteral("/nośnik/");
        // The folder the user installs into is theirs; the installation makes X in it.
        QDir().mkpath(QFileInfo(target).path());
    }

    // Runs one installation with the given payload and digest. An empty text means the fixture's
    // target, so this helper cannot be used to try an empty target. Only the ok flag comes back;
    // what the user was told stays in messages.
    bool install(const QByteArray& payload, const QByteArray& digest, const QString& text = {})
    {
        InstallRequest request;
        request.targetText = text.isEmpty() ? target : text;
        request.user = QStringLiteral("Anna Kowalska");
        request.firma = QStringLiteral("Szkoła Podstawowa nr 1");
        request.installerFolder = installerFolder;
        request.payload = payload;
        request.payloadSha256 = digest;
        // Taken anew for each call, just before the installation. In a second installation the
        // paths made by the first are therefore no longer missing, and what the first one recorded
        // has to survive on its own.
        request.missingBefore = MissingOutsidePaths(env);
        ProductRecord product(*registry, messages);
        test::NullProgress progress;
        return InstallProgram(request, env, *registry, product, messages, progress).ok;
    }

    // The usual case: the payload the build packed, with the digest that belongs to it.
    bool install() { return install(test::RealPayload(), test::RealPayloadDigest()); }

    // runningFolder plays the folder the uninstaller is started from. Tests pass the installed
    // folder or a foreign one to choose between a removal and a refusal. The reply to the data
    // folder question has to be scripted with messages.answer() before this call.
    UninstallOutcome uninstall(const QString& runningFolder)
    {
        return UninstallProgram(env, runningFolder, *registry, messages);
    }

    // The home without what the installer keeps for itself (its record's
    // files and the rebuilt MIME database).
    QMap<QString, QString> homeSnapshot() const
    {
        // Keys are paths relative to the home. The match is on the beginning of the key, so
        // ".local/share/mime" takes out the folder's own key as well as
        // ".local/share/mime/packages" and what lies below it.
        QMap<QString, QString> snap = Snapshot(home.path());
        for (auto it = snap.begin(); it != snap.end();) {
            if (it.key().startsWith(QStringLiteral(".local/share/mime")) || it.key().startsWith(QStringLiteral(".local/share/Tavro Solne")))
                it = snap.erase(it);
            else
                ++it;
        }
        return snap;
    }

    SandboxHome home;
    InstallerEnvironment env;
    // Held by pointer so that a test can put a new object in its place. A new one starts without
    // what the old one had read, as a separate run of the program would, and with its own read and
    // write counts.
    std::unique_ptr<SettingsRegistry> registry;
    // Collects the messages of installations and uninstallations alike. Tests that check positions
    // or the exact list clear records first if something before has already spoken.
    ScriptedMessages messages;
    QString target;
    QString installerFolder;
};

// The full picture after one installation, compared exactly: files, registry, menu group and
// mimeapps.list. A new shipped file, registry value or menu entry fails here until it is added to
// the expectation.
TEST_F(Installation, EveryEntryInPlaceWithTheRecordTheAssociationAndTheGroup)
{
    ASSERT_TRUE(install()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.records.isEmpty());

    // Serves twice: each row is checked for its executable bit, and its path goes into the
    // expected listing further down. Only the program and the uninstaller may be runnable.
    const struct {
        const char* path;
        bool runnable;
    } entries[] = {{"Quib", true},          {"odinstaluj", true},        {"defprofil.txt", false},
                   {"Licencja.txt", false}, {"fpl.ico", false},          {"pomoc.rtf", false},
                   {"Dokumenty/file.dir", false}, {"Mapy/file.dir", false}, {"wzory/file.dir", false}};
    QStringList expected;
    for (const auto& e : entries) {
        const QFileInfo info(target + QLatin1Char('/') + QString::fromUtf8(e.path));
        EXPECT_TRUE(info.isFile()) << e.path;
        EXPECT_EQ(info.isExecutable(), e.runnable) << e.path;
        expected.append(QString::fromUtf8(e.path));
    }
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Quib")), ReadFile(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/Quib")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Licencja.txt")), ReadFile(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/Licencja.txt")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/pomoc.rtf")), ReadFile(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/pomoc.rtf")));
    // Every help page the program shows is shipped, byte for byte.
    const QStringList pages = QDir(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/pomoc")).entryList(QDir::Files);
    // Guards the loop below, which would pass without comparing a single page if the folder were
    // empty or the path wrong.
    EXPECT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& page : pages) {
        const QString path = QStringLiteral("pomoc/") + page;
        EXPECT_EQ(ReadFile(target + QLatin1Char('/') + path),
                  ReadFile(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/") + path))
            << path.toStdString();
        expected.append(path);
    }
    // The snapshot lists folders as entries of their own, so they have to be expected beside the
    // files.
    expected.append({QStringLiteral("Dokumenty"), QStringLiteral("Mapy"), QStringLiteral("pomoc"), QStringLiteral("wzory")});
    // The keys of a QMap come out sorted, so the expected list is sorted in place before the
    // comparison. Equality works both ways: a missing file fails, and so does a leftover.
    EXPECT_EQ(QStringList(Snapshot(target).keys()), [&] { expected.sort(); return expected; }());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/tg.cab")));
    // The target path contains $(touch zle). This file would show that a shell had run it with the
    // home as its working folder.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/zle")));

    // Keys are the hive, the key path in lower case and the value name with its case kept. An
    // expected QString() also matches an empty string, since Qt compares null and empty strings as
    // equal. CreatedPaths leaves out the applications folder and mimeapps.list, because SetUp had
    // already made them; in its list a parent comes before its child, as with mime and
    // mime/packages.
    const QMap<QString, QString> expectedRegistry = {
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/Instalacja"), target},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/Setup"), installerFolder},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/User"), QStringLiteral("Anna Kowalska")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/Firma"), QStringLiteral("Szkoła Podstawowa nr 1")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/Projekt"), QString()},
        {QStringLiteral("HKEY_CLASSES_ROOT/.fpl/defaulticon/Default"), target + QStringLiteral("/fpl.ico")},
        {QStringLiteral("HKEY_CLASSES_ROOT/.fpl/shell/open/command/Default"),
         QLatin1Char('"') + target + QStringLiteral("/Quib\" \"%1\"")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/microsoft/windows/currentversion/uninstall/quib1.1/DisplayName"),
         QStringLiteral("Quib - Dorvanta")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/microsoft/windows/currentversion/uninstall/quib1.1/UninstallString"),
         QLatin1Char('"') + target + QStringLiteral("/odinstaluj\"")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/microsoft/windows/currentversion/uninstall/quib1.1/CreatedDataFolders"),
         QStringLiteral("Dokumenty;Mapy;wzory")},
        // The folder's parent was there: nothing made on the way.
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/microsoft/windows/currentversion/uninstall/quib1.1/CreatedFolders"),
         QString()},
        // What the installation made outside its folder, for the uninstaller.
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/microsoft/windows/currentversion/uninstall/quib1.1/CreatedPaths"),
         QStringList{home.dataHome() + QStringLiteral("/Tavro Solne"), env.registryFolder,
                     home.dataHome() + QStringLiteral("/mime"), home.dataHome() + QStringLiteral("/mime/packages")}
             .join(QLatin1Char('\n'))},
    };
    EXPECT_EQ(registry->dump(), expectedRegistry);

    const QString group = env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName;
    // Sorted by name, so the order does not depend on the file system. The exact list also shows
    // that no other entry was put into the group.
    EXPECT_EQ(QDir(group).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Instrukcja.desktop"), QStringLiteral("Odinstaluj.desktop"),
                           QStringLiteral("Pomoc.desktop"), QStringLiteral("Quib - Dorvanta.desktop")}));
    // The expected pieces begin with a line break, so they match from the start of a line and not
    // inside another value.
    const QString main = QString::fromUtf8(ReadFile(group + QStringLiteral("/Quib - Dorvanta.desktop")));
    EXPECT_TRUE(main.contains(QStringLiteral("\nName=Quib - Dorvanta\n"))) << main.toStdString();
    EXPECT_TRUE(main.contains(QStringLiteral("\nComment=Quib - Dorvanta 1.2\n"))) << main.toStdString();
    // The folder holds a "%": the programs start from their folder.
    EXPECT_TRUE(main.contains(QStringLiteral("\nExec=env \"./Quib\"\nPath=") + target + QStringLiteral("\n")))
        << main.toStdString();
    const QString uninstaller = QString::fromUtf8(ReadFile(group + QStringLiteral("/Odinstaluj.desktop")));
    EXPECT_TRUE(uninstaller.contains(QStringLiteral("\nExec=env \"./odinstaluj\"\n"))) << uninstaller.toStdString();
    const QString help = QString::fromUtf8(ReadFile(group + QStringLiteral("/Pomoc.desktop")));
    // Two layers of escaping meet here. Quoting an Exec argument turns a double quote into \" and
    // a dollar into \$; the escaping of string values then doubles the backslash, so the file
    // holds \\" and \\$. The percent sign is doubled to 100%% because a single one would start a
    // field code. The C++ literal doubles the backslashes once more.
    EXPECT_TRUE(help.contains(QStringLiteral("\nExec=xdg-open \"") + home.path()
                              + QStringLiteral("/Programy \\\\\"szkolne\\\\\" \\\\$(touch zle) 100%% żółć/Quib - Dorvanta/pomoc/index.html\"\n")))
        << help.toStdString();

    const QString mimeApps = QString::fromUtf8(ReadFile(env.mimeAppsList));
    // The new default joins the section that was there, and the line for text/plain stays as it
    // was.
    EXPECT_EQ(mimeApps, QStringLiteral("[Default Applications]\napplication/x-quib-project=quib-fpl.desktop;\n"
                                       "text/plain=edytor.desktop;\n"));
}

TEST_F(Installation, OpeningAProjectHandsItsWholePathToTheProgram)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty() || env.updateMimeDatabase.isEmpty())
        GTEST_SKIP() << "gio or update-mime-database is not installed";
    ASSERT_TRUE(install());
    // The installed program replaced by a stub that reports its arguments.
    const QString report = home.root() + QStringLiteral("/argumenty.txt");
    const QString program = target + QStringLiteral("/Quib");
    // The stub writes the number of its arguments and the first of them, one per line, since
    // printf repeats its format for each value. The count is needed: a path split at its spaces
    // would give more than 1. The report's place comes through the environment, so it needs no
    // quoting inside the script.
    ASSERT_TRUE(WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$QUIB_STUB_REPORT\"\n"));
    // Adds the owner's execute right to whatever rights the rewritten file has; without it the
    // stub could not be started.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    // Single quotes, a command substitution, a percent sign, double quotes, spaces and Polish
    // letters, this time in the argument and not in the program's own path.
    const QString project = home.path() + QStringLiteral("/Plany 'x' $(y) 50%/Plan lekcji \"2024\" źdźbło.fpl");
    ASSERT_TRUE(WriteFile(project, "Tavro Solne Quib - Plan lekcji - plik projektu .fpl"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and the two XDG variables lead gio to the sandbox's entries, MIME database and
    // mimeapps.list. With the inherited values it would look in the home of whoever runs the
    // tests.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configHome());
    environment.insert(QStringLiteral("QUIB_STUB_REPORT"), report);
    // Keeps the session bus of the machine running the tests out of the launch.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process.setProcessEnvironment(environment);
    process.start(gio, {QStringLiteral("open"), project});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // gio may end before the program it started has written anything, so the report is awaited for
    // up to 100 times 100 ms, about ten seconds.
    for (int i = 0; i < 100 && !QFileInfo::exists(report); ++i)
        QThread::msleep(100);
    // The shell creates the report when it opens the redirection, before printf writes to it. The
    // pause gives the text time to arrive once the file exists.
    QThread::msleep(100);
    // "1" says that the path came as a single argument, and the second line that no character of
    // it was changed.
    EXPECT_EQ(QString::fromUtf8(ReadFile(report)), QStringLiteral("1\n") + project + QLatin1Char('\n'));
}

// Installs once, then tries damaged payloads over that installation. The first three cases fail
// against the true digest; the last two bring a digest of their own bytes, so the damage has to be
// noticed while the cabinet is read.
TEST_F(Installation, ADamagedPayloadLeavesThePreviousInstallationWorking)
{
    ASSERT_TRUE(install());
    const auto before = Snapshot(target);
    const QByteArray good = test::RealPayload();
    QByteArray dataFlipped = good;
    // Turns over one bit in the middle byte, so the length stays the same and only the content
    // differs.
    dataFlipped[good.size() / 2] = char(dataFlipped[good.size() / 2] ^ 0x10);
    QByteArray nameFlipped = good;
    const qsizetype name = good.indexOf("Licencja.txt");
    // indexOf gives -1 when the name is not found, and the next line would then change the wrong
    // byte.
    ASSERT_GT(name, 0);
    // The second letter of the name changes from i (0x69) to h (0x68), which gives "Lhcencja.txt":
    // still a well-formed name, but the wrong one.
    nameFlipped[name + 1] = char(nameFlipped[name + 1] ^ 0x01);
    // Digest of the damaged bytes themselves, in hexadecimal, so that the checksum comparison
    // passes.
    auto own = [](const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); };

    const struct {
        const char* what;
        QByteArray payload;
        QByteArray digest;
    } cases[] = {
        {"truncated", good.left(good.size() - 1000), test::RealPayloadDigest()},
        {"a bit flipped in data", dataFlipped, test::RealPayloadDigest()},
        {"a bit flipped in a name", nameFlipped, test::RealPayloadDigest()},
        // Past the checksum, the reader itself must refuse it, all or nothing.
        {"truncated, checksum matching", good.left(good.size() - 1000), own(good.left(good.size() - 1000))},
        {"a bit flipped in data, checksum matching", dataFlipped, own(dataFlipped)},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the exact comparison below shows that one refusal gives one
        // message.
        messages.records.clear();
        EXPECT_FALSE(install(c.payload, c.digest)) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{texts::InstallError}) << c.what;
        // Compared with the state before the first damaged attempt, so changes that pile up over
        // the rounds are caught too.
        EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(before)) << c.what;
    }
}

// What an extraction killed half way leaves: its temporary files, the
// cabinet and a temporary of the self-copy.
void LeaveWhatAKilledRunLeaves(const QString& folder)
{
    // One mebibyte of data, like a file whose extraction had got some way. The assertions in this
    // helper leave only the helper when they fail; the calling test goes on.
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.instaluj-1x2y3z-0"), QByteArray(1 << 20, 'q')));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.instaluj-1x2y3z-1"), "part"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.instaluj-odinstaluj-9k"), "copy"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/tg.cab"), "MSCF"));
    // A link whose target does not exist. QFileInfo::exists() follows links and says false for it,
    // so a cleanup that asks that way would pass it by and leave the folder non-empty.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/nic"), folder + QStringLiteral("/.instaluj-zerwany")));
}

// Plants the same leftovers twice: before an installation, where preparation and installation
// together have to clear them, and before an uninstallation, where they would otherwise keep the
// folder from being removed.
TEST_F(Installation, TheNextInstallationAndTheUninstallationRemoveWhatAKilledRunLeft)
{
    QDir().mkpath(target);
    LeaveWhatAKilledRunLeaves(target);
    // The user's own hidden folder and file of similar names stay.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/.instaluj-moje")));
    // The two neighbours mark the limits of the cleanup. The first has the full prefix with its
    // hyphen but is a folder; the second is a file but lacks the hyphen.
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/.instalujmoje"), "mine"));
    const QString self = home.root() + QStringLiteral("/Instaluj");
    ASSERT_TRUE(WriteFile(self, "installer"));
    TargetPreparation preparation;
    // Preparation comes before the installation and keep() only after it has succeeded. The
    // install() helper does neither, so the test has to do both.
    ASSERT_TRUE(preparation.prepare(target, self, env));
    ASSERT_TRUE(install());
    preparation.keep();
    // Hidden is needed for names that begin with a dot, and System because QDir lists broken links
    // only with it. Without System the dangling link could be left behind unnoticed.
    QStringList hidden = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    hidden = hidden.filter(QRegularExpression(QStringLiteral("^\\.|^tg\\.cab$")));
    EXPECT_EQ(hidden, (QStringList{QStringLiteral(".instaluj-moje"), QStringLiteral(".instalujmoje")}));
    // Both belong to the user and would keep the folder in place, so they go before the complete
    // removal is tried. rmdir() removes only an empty folder, which also shows that nothing was
    // put into this one.
    ASSERT_TRUE(QDir().rmdir(target + QStringLiteral("/.instaluj-moje")));
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/.instalujmoje")));

    LeaveWhatAKilledRunLeaves(target);
    messages.answer(ResultYes);
    const UninstallOutcome outcome = uninstall(target);
    EXPECT_TRUE(outcome.everythingRemoved) << outcome.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Goes round the install() helper so that the request has no payload at all. Two messages are
// expected in this order, the reason and then the general failure, and nothing may be recorded.
TEST_F(Installation, WithoutAPayloadTheUserIsToldTwice)
{
    InstallRequest request;
    request.targetText = target;
    ProductRecord product(*registry, messages);
    test::NullProgress progress;
    EXPECT_FALSE(InstallProgram(request, env, *registry, product, messages, progress));
    EXPECT_EQ(messages.texts(), (QStringList{texts::NoPayload, texts::InstallError}));
    EXPECT_TRUE(registry->dump().isEmpty());
}

// The strictest check of a removal: the whole home has to match its state before the installation,
// with the folders the installer leaves out of homeSnapshot() counted as well.
TEST_F(Installation, UninstallYesLeavesTheHomeAsItWasBefore)
{
    // The MIME database and the installer's record included.
    const auto before = Snapshot(home.path());
    // Lies beside the home and not in it, so it does not appear in the snapshots and is checked by
    // itself at the end.
    const QString outside = home.root() + QStringLiteral("/plany szkoły");
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/budynek.map"), "map"));
    ASSERT_TRUE(install());
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/Dokumenty/Projekt podstawowy.fpl"), "project"));
    // A link to a folder and, on the next line, one to a file, inside data folders that are about
    // to be deleted. The links have to go without being followed; a recursive delete that entered
    // them would destroy budynek.map.
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/Mapy/link do planów")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/budynek.map"), target + QStringLiteral("/wzory/plik")));

    messages.answer(ResultYes);
    const UninstallOutcome outcome = uninstall(target);
    EXPECT_TRUE(outcome.everythingRemoved);
    // The question about the data folders and the closing report, in that order. The checks by
    // position below rely on there being exactly two.
    ASSERT_EQ(messages.records.size(), 2);
    EXPECT_EQ(messages.records[0].kind, QStringLiteral("myMsg"));
    // Return or Esc on the question keeps the user's work.
    EXPECT_EQ(messages.records[0].defaultResult, ResultNo);
    // Each folder has to be named by its full path, so the user can see what a Yes will delete.
    for (const QString& name : DataFolderNames)
        EXPECT_TRUE(messages.records[0].text.contains(target + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_EQ(messages.records[1].text, texts::UninstallDone);
    EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/budynek.map")), "map");
    EXPECT_TRUE(registry->dump().isEmpty());
}

// The opposite answer: the program's files go, the three data folders stay, and the report must
// say where they are and not claim that all is done.
TEST_F(Installation, UninstallNoKeepsTheDataFoldersWithTheirProjects)
{
    ASSERT_TRUE(install());
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/Dokumenty/Projekt podstawowy.fpl"), "project"));
    messages.answer(ResultNo);
    const UninstallOutcome outcome = uninstall(target);
    EXPECT_FALSE(outcome.everythingRemoved);
    EXPECT_NE(messages.records.last().text, texts::UninstallDone);
    EXPECT_TRUE(messages.records.last().text.contains(target));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Dokumenty/Projekt podstawowy.fpl")), "project");
    QStringList left = Snapshot(target).keys();
    // The kept folders still hold their file.dir, which the installation put there. The list
    // follows the sorted order of the map's keys.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty/Projekt podstawowy.fpl"),
                                 QStringLiteral("Dokumenty/file.dir"), QStringLiteral("Mapy"),
                                 QStringLiteral("Mapy/file.dir"), QStringLiteral("wzory"),
                                 QStringLiteral("wzory/file.dir")}));
}

// A file the installer never made stops the removal of the folder but not of the rest: Yes takes
// the data folders and the program's files, and the notes stay alone in the folder.
TEST_F(Installation, UninstallKeepsAUsersFileAndQuibsSettings)
{
    ASSERT_TRUE(install());
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/moje notatki.txt"), "notes"));
    messages.answer(ResultYes);
    const UninstallOutcome outcome = uninstall(target);
    EXPECT_FALSE(outcome.everythingRemoved);
    EXPECT_TRUE(messages.records.last().text.contains(target));
    EXPECT_EQ(Snapshot(target).keys(), QStringList{QStringLiteral("moje notatki.txt")});
    // The same bytes that SetUp wrote: the program's own settings are not part of what an
    // uninstall takes.
    EXPECT_EQ(ReadFile(home.configHome() + QStringLiteral("/Tavro Solne/Quib/1.0.ini")), "[General]\nProjekt=/x.fpl\n");
}

TEST_F(Installation, HelpPagesGoWithTheirFolderButNotThroughALink)
{
    // A user's page keeps the help folder; the program's own pages go.
    ASSERT_TRUE(install());
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/pomoc/moja strona.html"), "mine"));
    messages.answer(ResultYes);
    // The folder cannot go while the user's page is in it, so the outcome is not a full removal
    // even though the answer was Yes.
    EXPECT_FALSE(uninstall(target).everythingRemoved);
    EXPECT_EQ(Snapshot(target).keys(), (QStringList{QStringLiteral("pomoc"), QStringLiteral("pomoc/moja strona.html")}));

    // The help folder replaced by a link to somebody else's pages: none of
    // them is the program's, and the link stays.
    ASSERT_TRUE(QDir(target).removeRecursively());
    // The first half left its messages here; the second starts with an empty list.
    messages.records.clear();
    ASSERT_TRUE(install());
    const QString outside = home.root() + QStringLiteral("/strony");
    // Bears the name of one of the program's own pages. Deleting pomoc/index.html by name would go
    // through the link and remove this file.
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/index.html"), "not the program's"));
    ASSERT_TRUE(QDir(target + QStringLiteral("/pomoc")).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/pomoc")));
    messages.answer(ResultYes);
    EXPECT_FALSE(uninstall(target).everythingRemoved);
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/index.html")), "not the program's");
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/pomoc")).isSymLink());
}

// Mapy is there before the first installation, Dokumenty and wzory are not. The second
// installation finds all three and still must not mistake Mapy for its own or forget the other
// two.
TEST_F(Installation, ADataFolderThatWasThereBeforeSurvivesAReinstallAndYes)
{
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/Mapy/szkoła.map"), "mine"));
    ASSERT_TRUE(install());
    ASSERT_TRUE(install());
    // Mapy is left out because it was the user's. Dokumenty and wzory stay recorded although the
    // second run found them already there; without that, the uninstaller would no longer offer
    // them.
    EXPECT_EQ(registry->readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue),
              QStringLiteral("Dokumenty;wzory"));
    messages.answer(ResultYes);
    uninstall(target);
    // A folder that is not the installation's must not even be named in the question, since Yes
    // would seem to cover it.
    EXPECT_FALSE(messages.records[0].text.contains(target + QStringLiteral("/Mapy")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Mapy/szkoła.map")), "mine");
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Dokumenty")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/wzory")));
}

// After a No the folders outlive the uninstallation, and the next installation finds them in
// place. They still count as the installation's and not as the user's. They hold file.dir from the
// first time, while folders that were the user's from the start get none, as the test after this
// one shows.
TEST_F(Installation, DataFoldersKeptByAnUninstallAreOfferedAgainAfterAReinstall)
{
    ASSERT_TRUE(install());
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/Dokumenty/plan.fpl"), "project"));
    messages.answer(ResultNo);
    ASSERT_FALSE(uninstall(target).everythingRemoved);
    ASSERT_TRUE(install());

    // Kept once more: asked, with keeping the default, and told why.
    messages.records.clear();
    messages.answer(ResultNo);
    EXPECT_FALSE(uninstall(target).everythingRemoved);
    // The question and the report. Were the folders taken for the user's own, the question would
    // be missing.
    ASSERT_EQ(messages.records.size(), 2);
    EXPECT_EQ(messages.records[0].kind, QStringLiteral("myMsg"));
    EXPECT_EQ(messages.records[0].defaultResult, ResultNo);
    for (const QString& name : DataFolderNames)
        EXPECT_TRUE(messages.records[0].text.contains(target + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(messages.records[1].text.contains(QStringLiteral("zachowane foldery z danymi")))
        << messages.records[1].text.toStdString();
    EXPECT_EQ(ReadFile(target + QStringLiteral("/Dokumenty/plan.fpl")), "project");

    // And deleted when the user says so.
    ASSERT_TRUE(install());
    messages.answer(ResultYes);
    // Folders that have been through two rounds of keeping can still be removed completely.
    EXPECT_TRUE(uninstall(target).everythingRemoved);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(Installation, DataFoldersThatWereThereBeforeGetNoMarkerAndStayAsTheyWere)
{
    // With a file of the user's in each data folder before the installation, all three are taken
    // as found.
    for (const QString& name : DataFolderNames)
        ASSERT_TRUE(WriteFile(target + QLatin1Char('/') + name + QStringLiteral("/moje.txt"), "mine"));
    const auto before = Snapshot(target);
    ASSERT_TRUE(install());
    for (const QString& name : DataFolderNames)
        EXPECT_FALSE(QFileInfo::exists(target + QLatin1Char('/') + name + QStringLiteral("/file.dir"))) << name.toStdString();
    // Not the installation's: not offered, and the folder stays for them.
    const UninstallOutcome outcome = uninstall(target);
    // No answer was scripted, since there is no question to expect. The folder stays because it
    // holds the user's three folders.
    EXPECT_FALSE(outcome.everythingRemoved);
    EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(before));
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("zachowane foldery z danymi"))) << outcome.message.toStdString();
}

// The uninstaller runs from a folder other than the recorded one while the recorded one still
// exists. It has to refuse and say where the program is, and both folders, the record, the group
// and the association are compared with their state before.
TEST_F(Installation, AForeignCopyDeletesNoFileAndLeavesTheRecordTheGroupAndTheAssociation)
{
    ASSERT_TRUE(install());
    const auto installed = Snapshot(target);
    const QString elsewhere = home.root() + QStringLiteral("/pobrane");
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/odinstaluj"), "copy"));
    const auto elsewhereBefore = Snapshot(elsewhere);
    const QMap<QString, QString> record = registry->dump();
    const UninstallOutcome outcome = uninstall(elsewhere);
    EXPECT_FALSE(outcome.everythingRemoved);
    // One message only: the refusal takes the place of the question, so the user is never asked
    // about deleting.
    ASSERT_EQ(messages.records.size(), 1);
    EXPECT_TRUE(messages.records[0].text.contains(target)) << messages.records[0].text.toStdString();
    EXPECT_TRUE(messages.records[0].text.contains(QStringLiteral("innego folderu")));
    // Nothing was removed, and that comes first.
    EXPECT_TRUE(messages.records[0].text.startsWith(QStringLiteral("Niczego nie usunięto:")))
        << messages.records[0].text.toStdString();
    EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(installed));
    EXPECT_EQ(test::Describe(Snapshot(elsewhere)), test::Describe(elsewhereBefore));
    EXPECT_EQ(registry->dump(), record);
    EXPECT_EQ(QDir(env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(QFileInfo::exists(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName));
}

// Damages the registry file so that it cannot be read as a whole. The uninstaller then has no
// recorded folder to go by and may remove only the one it runs from; the file itself is neither
// repaired nor deleted.
TEST_F(Installation, ADamagedRecordIsNamedLeftAsItIsAndTheOwnFolderStandsIn)
{
    const QString file = registry->fileOf(Hive::LocalMachine);
    const QString group = env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName;
    // The first tail begins with a zero byte, so its length, 8, is given; a QByteArray made from
    // the bare literal would be empty. The second starts with a line break, which makes the text a
    // line of its own without an equals sign.
    const struct {
        const char* what;
        QByteArray tail;
    } cases[] = {
        {"binary garbage", QByteArray("\x00\xff\xfe\x01]]\x9c\n", 8)},
        {"a line of text", QByteArray("\nto nie jest rejestr\n")},
    };
    for (const auto& c : cases) {
        // The round before ends with its damaged file still in place, so each round has to start
        // by removing it.
        QFile::remove(file);
        messages.records.clear();
        ASSERT_TRUE(install()) << c.what;
        ASSERT_TRUE(WriteFile(target + QStringLiteral("/Dokumenty/plan.fpl"), "project"));
        QByteArray bytes = ReadFile(file);
        // Half of the true content is kept, so the file still looks partly like a record and is
        // not mere garbage from the first byte.
        bytes = bytes.left(bytes.size() / 2) + c.tail;
        ASSERT_TRUE(WriteFile(file, bytes));

        // The wizard's first write: the file is named, not the rights.
        ProductRecord product(*registry, messages);
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        EXPECT_EQ(messages.texts(), QStringList{texts::DamagedRegistry(file)}) << c.what;

        // A copy elsewhere still deletes nothing.
        const auto installed = Snapshot(target);
        uninstall(home.root());
        EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(installed)) << c.what;

        // From its own folder: the data folders are offered, the files go.
        messages.records.clear();
        messages.answer(ResultYes);
        const UninstallOutcome outcome = uninstall(target);
        EXPECT_TRUE(outcome.everythingRemoved) << c.what << ": " << outcome.message.toStdString();
        // Even after a full removal the report has to name the damaged file, because it stays
        // behind.
        EXPECT_TRUE(outcome.message.contains(file)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(group)) << c.what;
        ASSERT_EQ(messages.records.size(), 2) << c.what;
        EXPECT_EQ(messages.records[0].defaultResult, ResultNo);
        // The damaged file is left exactly as it was.
        EXPECT_EQ(ReadFile(file), bytes) << c.what;
    }
}

// The counterpart to the test before: here the damage leaves a file that parses well and merely
// lacks the uninstall values, so it cannot be recognised as damaged. The result must be the same,
// a removal from the own folder and none from elsewhere.
TEST_F(Installation, ARecordThatLostItsUninstallValuesLetsTheOwnFolderBeRemoved)
{
    // Read as whole, but cut at a line end or emptied, as a full disk or a
    // crash leaves it.
    const QString file = registry->fileOf(Hive::LocalMachine);
    // Damage is given as a function because the bytes it works on exist only after the
    // installation in each round. Adding 1 to the position keeps the line break, so the cut falls
    // exactly at the end of a line.
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> damage;
    } cases[] = {
        {"cut before the uninstall values",
         [](const QByteArray& bytes) { return bytes.left(bytes.indexOf("\nmicrosoft") + 1); }},
        {"emptied", [](const QByteArray&) { return QByteArray(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.records.clear();
        ASSERT_TRUE(install());
        ASSERT_TRUE(WriteFile(target + QStringLiteral("/Dokumenty/plan.fpl"), "project"));
        const QByteArray damaged = c.damage(ReadFile(file));
        // Makes sure that the case is the intended one: a file that failed this check would take
        // the path of the test before.
        ASSERT_TRUE(SettingsRegistry::LooksWhole(damaged));
        ASSERT_TRUE(WriteFile(file, damaged));
        // A new object reads the changed file; what the old one held in memory came from the
        // installation.
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
        // nullopt means that the value is absent, which is not the same as being there and empty.
        ASSERT_EQ(registry->readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")), std::nullopt);

        // A copy elsewhere still deletes nothing.
        const auto installed = Snapshot(target);
        const QString elsewhere = home.root() + QStringLiteral("/pobrane");
        ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/odinstaluj"), "copy"));
        EXPECT_FALSE(uninstall(elsewhere).everythingRemoved);
        EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(installed));

        // The installed uninstaller removes its own folder; keeping the data
        // is the default answer.
        messages.records.clear();
        messages.answer(ResultYes);
        const UninstallOutcome outcome = uninstall(target);
        EXPECT_TRUE(outcome.everythingRemoved) << outcome.message.toStdString();
        ASSERT_EQ(messages.records.size(), 2);
        EXPECT_EQ(messages.records[0].defaultResult, ResultNo);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// There is one record for two folders, and it belongs to the later installation. The first
// folder's uninstaller is therefore the foreign one until the second is removed, and only then can
// it work from its own folder.
TEST_F(Installation, ASecondInstallationElsewhereKeepsWhatItReliesOnAndEachOneCanBeRemoved)
{
    const auto homeBefore = homeSnapshot();
    ASSERT_TRUE(install());
    const QString first = target;
    const QString second = home.path() + QStringLiteral("/Drugi/Quib - Dorvanta");
    // The parent is made by the test and so is not the installer's to remove; the test takes it
    // away itself before the last comparison.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(second).path()));
    ASSERT_TRUE(install(test::RealPayload(), test::RealPayloadDigest(), second));
    const QMap<QString, QString> recordOfTheSecond = registry->dump();
    const QString group = env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName;
    const auto groupOfTheSecond = Snapshot(group);
    const QByteArray association = ReadFile(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName);
    const QByteArray mimeApps = ReadFile(env.mimeAppsList);
    // Shows that the second installation took over the association; otherwise the later comparison
    // would prove little.
    ASSERT_TRUE(association.contains(second.toUtf8()));
    const auto firstInstalled = Snapshot(first);

    // The first folder's uninstaller deletes no file and touches nothing
    // the second installation relies on.
    const UninstallOutcome outcome = uninstall(first);
    EXPECT_FALSE(outcome.everythingRemoved);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Niczego nie usunięto:")) && outcome.message.contains(QStringLiteral("innego folderu")))
        << outcome.message.toStdString();
    EXPECT_EQ(test::Describe(Snapshot(first)), test::Describe(firstInstalled));
    EXPECT_EQ(registry->dump(), recordOfTheSecond);
    EXPECT_EQ(test::Describe(Snapshot(group)), test::Describe(groupOfTheSecond));
    EXPECT_EQ(ReadFile(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName), association);
    EXPECT_EQ(ReadFile(env.mimeAppsList), mimeApps);

    // The second one goes with its record; then the first one, whose record
    // is gone, goes from its own folder.
    messages.answer(ResultYes);
    // The order is needed: this removes the record that names the second folder, and as long as
    // that stands the first uninstaller refuses. Each of the two runs asks its own question, hence
    // the two scripted answers.
    EXPECT_TRUE(uninstall(second).everythingRemoved);
    messages.answer(ResultYes);
    EXPECT_TRUE(uninstall(first).everythingRemoved) << messages.records.last().text.toStdString();
    // Succeeds only if the second installation left nothing beside its folder, since rmdir()
    // refuses a folder with content.
    ASSERT_TRUE(QDir().rmdir(QFileInfo(second).path()));
    EXPECT_EQ(test::Describe(homeSnapshot()), test::Describe(homeBefore));
    EXPECT_TRUE(registry->dump().isEmpty());
}

// Puts 20000 foreign values into each hive and counts file accesses. Reading or writing the file
// once per value would be slow at this size, and the counts show it without measuring time.
TEST_F(Installation, ALargeRecordIsReadOnceAndWrittenOncePerChangeSet)
{
    // Other programs' values by the thousand: each run reads a hive once and
    // writes it once for each set of changes it makes.
    QByteArray machine = "[software]\n";
    QByteArray classes = "[.txt]\n";
    for (int i = 0; i < 20000; ++i) {
        // The lines have the form the registry file uses: %20 for a space in the key, a backslash
        // between key parts, and the letters ść as UTF-8 bytes in the value.
        machine += "inny%20program\\klucz" + QByteArray::number(i) + "=warto\xc5\x9b\xc4\x87 " + QByteArray::number(i) + '\n';
        classes += "shell\\polecenie" + QByteArray::number(i) + "=edytor %1\n";
    }
    ASSERT_TRUE(WriteFile(registry->fileOf(Hive::LocalMachine), machine));
    ASSERT_TRUE(WriteFile(registry->fileOf(Hive::ClassesRoot), classes));
    // Read through a separate object, so that this does not add to the counts checked below.
    const QMap<QString, QString> others = SettingsRegistry(env.registryFolder).dump();
    // 20000 values in each of two hives. A smaller number would mean that some lines were not
    // understood or fell together.
    ASSERT_EQ(others.size(), 40000);

    // The installer's run: the wizard's first write, the product record, the
    // association, the uninstall entry.
    registry = std::make_unique<SettingsRegistry>(env.registryFolder);
    {
        // Ends with its block, before install() makes a ProductRecord of its own over the same
        // registry.
        ProductRecord product(*registry, messages, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    }
    ASSERT_TRUE(install());
    EXPECT_EQ(registry->fileReads(Hive::LocalMachine), 1);
    // The wizard's first write, the product record and the uninstall entry. The association goes
    // to the other hive and makes up its single write.
    EXPECT_EQ(registry->fileWrites(Hive::LocalMachine), 3);
    EXPECT_EQ(registry->fileReads(Hive::ClassesRoot), 1);
    EXPECT_EQ(registry->fileWrites(Hive::ClassesRoot), 1);

    // The uninstaller's run: its three keys in two hives.
    registry = std::make_unique<SettingsRegistry>(env.registryFolder);
    messages.answer(ResultYes);
    EXPECT_TRUE(uninstall(target).everythingRemoved);
    EXPECT_EQ(registry->fileReads(Hive::LocalMachine), 1);
    EXPECT_EQ(registry->fileWrites(Hive::LocalMachine), 1);
    EXPECT_EQ(registry->fileReads(Hive::ClassesRoot), 1);
    EXPECT_EQ(registry->fileWrites(Hive::ClassesRoot), 1);
    // The foreign values come through both runs unchanged, and nothing of the program's is left
    // among them.
    EXPECT_EQ(registry->dump(), others);
}

TEST(RegistryFileTest, AWholeFileAndADamagedOne)
{
    // Accepted are an empty file, comments, a quoted value with an equals sign in it, and UTF-8
    // text. Refused are a line without an equals sign, an unclosed section, an empty key, control
    // bytes and invalid UTF-8. The row with the zero byte needs QByteArrayLiteral, or it would end
    // early and look whole. In the Firma row the literal is split because the a after \x82 would
    // be read as another hex digit.
    const struct {
        QByteArray text;
        bool whole;
    } cases[] = {
        {"", true},
        {"[software]\nquib\\User=Anna Kowalska\n\n[.fpl]\ndefaulticon\\Default=/opt/fpl.ico\n", true},
        {"; uwaga\n# uwaga\n[a]\nk=\"x=y\"\n", true},
        {"[software]\nquib\\Firma=Szko\xc5\x82""a\n", true},
        {"[software]\nquib\\Us", false},
        {"[software\nquib\\User=A\n", false},
        {"[a]\n=bez klucza\n", false},
        {QByteArrayLiteral("[a]\nk=v\n\x00\x01"), false},
        {"[a]\nk=\xff\xfe\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsRegistry::LooksWhole(c.text), c.whole) << c.text.toStdString();
}

// Like the foreign copy above, except that the recorded folder no longer exists. There is then
// nothing to protect, so the record and the group are cleared, and the text must say that the
// folder is gone and not that it was left unchanged.
TEST_F(Installation, AnInstallFolderDeletedByHandIsSaidToBeGone)
{
    ASSERT_TRUE(install());
    ASSERT_TRUE(QDir(target).removeRecursively());
    const QString elsewhere = home.root() + QStringLiteral("/pobrane");
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/odinstaluj"), "copy"));
    uninstall(elsewhere);
    ASSERT_EQ(messages.records.size(), 1);
    const QString text = messages.records[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("„") + target + QStringLiteral("”"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("już nie istnieje"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bez zmian"))) << text.toStdString();
    EXPECT_TRUE(registry->dump().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName));
}

// Only the program's own entries leave the group; the user's shortcut keeps the folder. The
// association goes all the same, and mimeapps.list is back to the text SetUp wrote.
TEST_F(Installation, AGroupFolderWithAUsersFileKeepsIt)
{
    ASSERT_TRUE(install());
    const QString group = env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName;
    ASSERT_TRUE(WriteFile(group + QStringLiteral("/mój skrót.desktop"), "mine"));
    messages.answer(ResultYes);
    uninstall(target);
    EXPECT_EQ(QDir(group).entryList(QDir::Files), QStringList{QStringLiteral("mój skrót.desktop")});
    EXPECT_EQ(QString::fromUtf8(ReadFile(env.mimeAppsList)),
              QStringLiteral("[Default Applications]\ntext/plain=edytor.desktop;\n"));
    EXPECT_TRUE(QFileInfo::exists(env.applicationsFolder + QStringLiteral("/edytor.desktop")));
}

// The recorded folder and the folder the uninstaller runs from are both the home, so the refusal
// of a foreign copy does not apply and the home itself has to be recognised.
TEST_F(Installation, UninstallRefusesARecordedFolderThatIsTheHome)
{
    ASSERT_TRUE(install());
    // A tampered entry pointing at the home: nothing of the home goes.
    registry->writeValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString"),
                         QLatin1Char('"') + home.path() + QStringLiteral("/odinstaluj\""));
    // A name the installer also ships. Deleting the known files by name in the recorded folder
    // would take this one.
    ASSERT_TRUE(WriteFile(home.path() + QStringLiteral("/defprofil.txt"), "mine"));
    const auto before = homeSnapshot();
    uninstall(home.path());
    EXPECT_EQ(ReadFile(home.path() + QStringLiteral("/defprofil.txt")), "mine");
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Quib")));
}

// Prepares three things an uninstall could easily mistake for its own: a packages folder in use, a
// mimeapps.list that looks emptied, and a maker's folder with nothing in it.
TEST_F(Installation, WhatWasThereBeforeStaysAfterTheUninstallation)
{
    // Another program's MIME package, a mimeapps.list with its header alone,
    // an empty folder of the maker's.
    ASSERT_TRUE(WriteFile(home.dataHome() + QStringLiteral("/mime/packages/inny.xml"), "<mime-info/>"));
    // This is also what would be left of a new file after its one line is taken out, so the
    // content alone cannot decide whether the file may be deleted.
    ASSERT_TRUE(WriteFile(env.mimeAppsList, "[Default Applications]\n"));
    ASSERT_TRUE(QDir().mkpath(home.dataHome() + QStringLiteral("/Tavro Solne")));
    ASSERT_TRUE(install());
    messages.answer(ResultYes);
    EXPECT_TRUE(uninstall(target).everythingRemoved);
    EXPECT_EQ(ReadFile(home.dataHome() + QStringLiteral("/mime/packages/inny.xml")), "<mime-info/>");
    EXPECT_FALSE(QFileInfo::exists(home.dataHome() + QStringLiteral("/mime/packages/") + MimePackageName));
    EXPECT_EQ(ReadFile(env.mimeAppsList), "[Default Applications]\n");
    EXPECT_TRUE(QFileInfo(home.dataHome() + QStringLiteral("/Tavro Solne")).isDir());
    // The maker's folder was there before and stays, but the registry's folder was made by the
    // installation and goes.
    EXPECT_FALSE(QFileInfo::exists(env.registryFolder));
    EXPECT_TRUE(QFileInfo::exists(env.applicationsFolder + QStringLiteral("/edytor.desktop")));
}

// A new user's home: no applications folder, no data or config folder at all.
class InstallationInAFreshHome : public Installation {
protected:
    // Lets the base class build the full home, then removes the data, config and documents
    // folders. env and the registry are made again afterwards so that they belong to the bare
    // home; the target's parent lies outside the deleted folders and stays valid.
    void SetUp() override
    {
        Installation::SetUp();
        QDir(home.path() + QStringLiteral("/.local")).removeRecursively();
        QDir(home.path() + QStringLiteral("/.config")).removeRecursively();
        QDir(home.path() + QStringLiteral("/Dokumenty")).removeRecursively();
        env = home.env();
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
    }
};

// Here the installation has to make the folders on the way to the group and the association
// itself, and the final comparison covers the whole home, so an empty folder left behind fails it.
TEST_F(InstallationInAFreshHome, MakesTheGroupAndTheUninstallationLeavesTheHomeAsItWas)
{
    const auto before = Snapshot(home.path());
    ASSERT_TRUE(install());
    const QString group = env.applicationsFolder + QLatin1Char('/') + ProgramsFolderName;
    EXPECT_EQ(QDir(group).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Instrukcja.desktop"), QStringLiteral("Odinstaluj.desktop"),
                           QStringLiteral("Pomoc.desktop"), QStringLiteral("Quib - Dorvanta.desktop")}));
    EXPECT_TRUE(QFileInfo::exists(env.applicationsFolder + QLatin1Char('/') + AssociationEntryName));
    messages.answer(ResultYes);
    EXPECT_TRUE(uninstall(target).everythingRemoved);
    EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
}

// A first run stops after its first registry write, a second one installs, and the uninstallation
// has to undo both.
TEST_F(InstallationInAFreshHome, AKilledRunAReinstallAndAnUninstallLeaveTheHomeAsItWas)
{
    const auto before = Snapshot(home.path());
    // The killed run got as far as the wizard's first write.
    {
        ProductRecord product(*registry, messages, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    }
    ASSERT_TRUE(QFileInfo::exists(env.registryFolder));
    // The next run starts with the record's folders there.
    const QStringList missing = MissingOutsidePaths(env);
    // The list was taken after the killed run, so the registry's folder is no longer in it. The
    // home can only end up as before if what the first run made is still known from its record.
    ProductRecord product(*registry, messages, missing);
    product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    InstallRequest request;
    request.targetText = target;
    request.payload = test::RealPayload();
    request.payloadSha256 = test::RealPayloadDigest();
    request.missingBefore = missing;
    test::NullProgress progress;
    // Called directly and not through install(), so that the same ProductRecord serves the
    // wizard's write and the installation, and the list of missing paths dates from before that
    // write.
    ASSERT_TRUE(InstallProgram(request, env, *registry, product, messages, progress).ok);
    messages.answer(ResultYes);
    EXPECT_TRUE(uninstall(target).everythingRemoved);
    EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
}

// Checks the list that decides which folders an uninstall may remove. Parents have to come before
// their children, so that going through it backwards empties a folder before its parent is
// reached.
TEST(OutsidePathsTest, ParentsFirstAndOnlyThoseMissing)
{
    SandboxHome home;
    const InstallerEnvironment env = home.env();
    const QStringList all = OutsidePaths(env);
    for (const QString& path : {env.registryFolder, env.applicationsFolder, env.mimeFolder + QStringLiteral("/packages"),
                                home.configHome(), env.mimeAppsList, home.dataHome(), home.path() + QStringLiteral("/.local")})
        EXPECT_TRUE(all.contains(path)) << path.toStdString();
    // The loop above has shown that both are in the list, so neither index is the -1 of a missing
    // entry.
    EXPECT_LT(all.indexOf(home.dataHome()), all.indexOf(env.applicationsFolder));
    EXPECT_LT(all.indexOf(env.mimeFolder), all.indexOf(env.mimeFolder + QStringLiteral("/packages")));
    const QStringList missing = MissingOutsidePaths(env);
    // The sandbox has made the home itself, so it must never count as something the installation
    // created.
    EXPECT_FALSE(missing.contains(home.path()));
    EXPECT_TRUE(missing.contains(home.path() + QStringLiteral("/.local")));
    EXPECT_TRUE(missing.contains(env.mimeAppsList));
}

// The recorded command has its path in quotes but does not escape quotes within it, so only the
// first and last may be taken off: "/opt/"a"/odinstaluj" gives /opt/"a". A command without quotes
// works as well, and one without a folder, or an empty one, gives an empty string.
TEST(InstallFolderFromUninstallStringTest, OnlyTheOuterQuotesGo)
{
    EXPECT_EQ(InstallFolderFromUninstallString(QStringLiteral("\"/opt/Quib - Dorvanta/odinstaluj\"")),
              QStringLiteral("/opt/Quib - Dorvanta"));
    EXPECT_EQ(InstallFolderFromUninstallString(QStringLiteral("\"/opt/\"a\"/odinstaluj\"")), QStringLiteral("/opt/\"a\""));
    EXPECT_EQ(InstallFolderFromUninstallString(QStringLiteral("/opt/Q/odinstaluj")), QStringLiteral("/opt/Q"));
    EXPECT_EQ(InstallFolderFromUninstallString(QStringLiteral("\"odinstaluj\"")), QString());
    EXPECT_EQ(InstallFolderFromUninstallString(QString()), QString());
}

} // namespace
} // namespace installer
