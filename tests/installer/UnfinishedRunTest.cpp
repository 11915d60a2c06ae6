// Runs that did not finish: killed on the start page, during the extraction
// or before the records, or failed on a data folder that is a link. What
// they made is recorded before it is made, so the folder's uninstaller and
// the next installation into it take everything back, the folders made on
// the way included. And the leftovers of runs that installed nothing.

#include "installer/DesktopEntries.h"
#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/Registry.h"
#include "installer/UninstallRoutine.h"
#include "installer/PayloadTable.h"
#include "support/CabinetWriter.h"
#include "support/InstallerTestSupport.h"

#include <QCryptographicHash>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::ReadFile;
using test::Snapshot;
using test::WriteFile;

// Answers every question with yes.
class YesToAll : public test::ScriptedMessages {
public:
    int myMsg(const QString& text, int style, int defaultResult) override
    {
        records.append({QStringLiteral("myMsg"), QString::number(style), text, defaultResult});
        return ResultYes;
    }
};

// A fresh home: nothing of the installer's folders exists yet.
class Unfinished : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = home.env();
        target = home.path() + QStringLiteral("/Programy/Szkoła/Quib - Dorvanta");
        self = home.root() + QStringLiteral("/nośnik/Instaluj");
        ASSERT_TRUE(WriteFile(self, QByteArray(1 << 16, 'i')));
        watched = home.path();
        before = Snapshot(watched);
    }

    // Root with its system folders in the sandbox: its own home, the shared
    // applications and MIME folders, /etc/xdg and /opt.
    void becomeRoot()
    {
        const QString sys = home.root() + QStringLiteral("/system");
        const QString rootHome = sys + QStringLiteral("/root");
        env = EnvironmentFor(true, rootHome, rootHome + QStringLiteral("/.local/share"), rootHome + QStringLiteral("/.config"));
        env.applicationsFolder = sys + QStringLiteral("/usr/local/share/applications");
        env.mimeFolder = sys + QStringLiteral("/usr/local/share/mime");
        env.mimeAppsList = sys + QStringLiteral("/etc/xdg/mimeapps.list");
        env.tempFolder = home.root();
        for (const QString& folder : {rootHome, env.applicationsFolder, env.mimeFolder + QStringLiteral("/packages"),
                                      QFileInfo(env.mimeAppsList).path(), sys + QStringLiteral("/opt")})
            ASSERT_TRUE(QDir().mkpath(folder));
        // The system's MIME database is there before, built from another
        // program's package; the uninstallation builds it again.
        ASSERT_TRUE(WriteFile(env.mimeFolder + QStringLiteral("/packages/inny.xml"),
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mime-info "
                              "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n  <mime-type "
                              "type=\"application/x-inny\">\n    <glob pattern=\"*.inny\"/>\n  </mime-type>\n</mime-info>\n"));
        if (!env.updateMimeDatabase.isEmpty()) {
            QProcess rebuild;
            rebuild.setStandardOutputFile(QProcess::nullDevice());
            rebuild.setStandardErrorFile(QProcess::nullDevice());
            rebuild.start(env.updateMimeDatabase, {env.mimeFolder});
            ASSERT_TRUE(rebuild.waitForFinished(60000));
        }
        target = sys + QStringLiteral("/opt/Quib - Dorvanta");
        watched = home.root();
        before = Snapshot(watched);
    }

    // The wizard's run up to the start page and, with a moment, the routine
    // up to it; the process is killed there. With replaceAt, the run goes
    // on and is killed at that rename of a file outside the folder instead.
    void killedAt(const QString& moment, int replaceAt = 0)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int replaces = 0;
            if (replaceAt > 0)
                SetReplaceSeam([&](const QString&) {
                    if (++replaces == replaceAt)
                        ::_exit(0);
                });
            SettingsRegistry registry(env.registryFolder, env.isRoot);
            test::ScriptedMessages quiet;
            const QStringList missing = MissingOutsidePaths(env);
            ProductRecord product(registry, quiet, missing);
            product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
            TargetPreparation preparation;
            if (!preparation.prepare(target, self, env, std::nullopt, &registry))
                ::_exit(2);
            if (moment.isEmpty() && replaceAt == 0)
                ::_exit(0);
            InstallRequest request;
            request.payload = payload;
            request.payloadSha256 = digest;
            request.missingBefore = missing;
            request.prepared = &preparation;
            int files = 0;
            request.seam = [&](const QString& m) {
                if (m == moment && (m != QLatin1String("file") || ++files == 5))
                    ::_exit(0);
            };
            test::NullProgress progress;
            InstallProgram(request, env, registry, product, quiet, progress);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    UninstallOutcome uninstallFrom(const QString& folder)
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        return UninstallProgram(env, folder, registry, messages);
    }

    bool installNormally()
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        const QStringList missing = MissingOutsidePaths(env);
        ProductRecord product(registry, messages, missing);
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        TargetPreparation preparation;
        if (!preparation.prepare(target, self, env, std::nullopt, &registry))
            return false;
        InstallRequest request;
        request.payload = payload;
        request.payloadSha256 = digest;
        request.missingBefore = missing;
        request.prepared = &preparation;
        test::NullProgress progress;
        const InstallOutcome outcome = InstallProgram(request, env, registry, product, messages, progress);
        if (outcome.filesInPlace)
            preparation.keep();
        return outcome.ok;
    }

    // A run that installs nothing: its first write, then it is left.
    void installNothing()
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        ProductRecord product(registry, messages, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        TakeBackRecord(env, registry);
    }

    // The temporary files of replaced files below the watched folder.
    QStringList replaceLeftovers() const
    {
        QStringList out;
        QDirIterator it(watched, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName().startsWith(ReplaceTemporaryPrefix))
                out.append(path);
        }
        return out;
    }

    // A payload of every entry with a few bytes in it, for tests that run
    // many installations.
    void useSmallPayload()
    {
        QList<QPair<QByteArray, QByteArray>> entries;
        for (const PayloadEntry& e : PayloadEntries)
            entries.append({QByteArray(e.name), e.folderMarker ? QByteArray() : QByteArray(e.name) + '\n'});
        payload = test::StoredCabinet(entries);
        digest = QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex();
    }

    test::SandboxHome home{QStringLiteral("ania")};
    InstallerEnvironment env;
    QByteArray payload = test::RealPayload(), digest = test::RealPayloadDigest();
    QString target, self, watched;
    QMap<QString, QString> before;
    YesToAll messages;
};

TEST_F(Unfinished, AKilledRunIsTakenBackByTheUninstallerItLeftAndByTheNextInstallation)
{
    for (const char* moment : {"", "cabinet", "file", "records"}) {
        SCOPED_TRACE(moment);
        killedAt(QString::fromUtf8(moment));
        ASSERT_TRUE(QFileInfo(target + QStringLiteral("/odinstaluj")).isFile());
        // Its own uninstaller removes all of it, the folders made on the way
        // and the record included.
        messages.records.clear();
        const UninstallOutcome outcome = uninstallFrom(target);
        EXPECT_TRUE(outcome.everythingRemoved) << outcome.message.toStdString();
        EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));

        // Killed again, then installed over and uninstalled.
        killedAt(QString::fromUtf8(moment));
        ASSERT_TRUE(installNormally()) << messages.texts().join(QLatin1Char('|')).toStdString();
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue),
                  QStringLiteral("Dokumenty;Mapy;wzory"));
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, UninstallKey, UnfinishedValue).value_or(QString()), QString());
        EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
        EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
    }
}

// Killed at the rename of each file it writes outside the folder (the
// record's hives, the MIME package, the association's entry, mimeapps.list,
// the menu's entries), as a user and as root: the temporary file it leaves
// there goes with the folder's uninstaller (or, before the folder page, with
// the next run that installs nothing) and with the next installation; the
// home and the system are as they were.
TEST_F(Unfinished, ARunKilledAtARenameOutsideTheFolderLeavesNothingBehind)
{
    useSmallPayload();
    for (const bool root : {false, true}) {
        SCOPED_TRACE(root ? "root" : "user");
        if (root) {
            if (::geteuid() != 0)
                continue;
            becomeRoot();
        }
        QStringList renames;
        SetReplaceSeam([&](const QString& moment) { renames.append(moment); });
        const bool installed = installNormally();
        SetReplaceSeam({});
        ASSERT_TRUE(installed) << messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(uninstallFrom(target).everythingRemoved);
        ASSERT_EQ(test::Describe(Snapshot(watched)), test::Describe(before));
        for (const QString& name : {QStringLiteral("HKEY_LOCAL_MACHINE.ini"), QStringLiteral("HKEY_CLASSES_ROOT.ini"),
                                    MimePackageName, AssociationEntryName, QStringLiteral("mimeapps.list"),
                                    GroupShortcuts().first().fileName})
            EXPECT_TRUE(renames.contains(QStringLiteral("replace ") + name)) << name.toStdString();
        for (int at = 1; at <= renames.size(); ++at) {
            SCOPED_TRACE(QString::number(at).toStdString() + " " + renames[at - 1].toStdString());
            killedAt(QString(), at);
            EXPECT_EQ(replaceLeftovers().size(), 1);
            if (QFileInfo(target + QLatin1Char('/') + UninstallerFileName).isFile())
                EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
            else
                installNothing();
            EXPECT_EQ(test::Describe(Snapshot(watched)), test::Describe(before));

            killedAt(QString(), at);
            ASSERT_TRUE(installNormally()) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(replaceLeftovers(), QStringList());
            EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
            EXPECT_EQ(test::Describe(Snapshot(watched)), test::Describe(before));
        }
    }
}

// What a killed write outside the folder left goes: a regular file of the
// temporary name. A link, a folder or a pipe of that name, and any other
// file, are not the installer's and stay, and so does what a link leads to.
TEST_F(Unfinished, OfTheTemporaryNamesOutsideOnlyRegularFilesGo)
{
    const QString aim = home.root() + QStringLiteral("/cel");
    ASSERT_TRUE(WriteFile(aim + QStringLiteral("/plik"), "mine"));
    const QStringList folders{env.registryFolder, env.applicationsFolder, GroupFolder(env),
                              env.mimeFolder + QStringLiteral("/packages"), QFileInfo(env.mimeAppsList).path()};
    for (const QString& folder : folders) {
        ASSERT_TRUE(WriteFile(folder + QLatin1Char('/') + ReplaceTemporaryPrefix + QStringLiteral("mimeapps.list-k2x9"), "left"));
        ASSERT_TRUE(QFile::link(aim + QStringLiteral("/plik"), folder + QLatin1Char('/') + ReplaceTemporaryPrefix + QStringLiteral("link")));
        ASSERT_TRUE(QFile::link(aim, folder + QLatin1Char('/') + ReplaceTemporaryPrefix + QStringLiteral("linkf")));
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + ReplaceTemporaryPrefix + QStringLiteral("folder")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QLatin1Char('/') + ReplaceTemporaryPrefix + QStringLiteral("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(WriteFile(folder + QStringLiteral("/.instaluj-moje"), "mine"));
    }
    const auto aimBefore = Snapshot(aim);
    SettingsRegistry registry(env.registryFolder, env.isRoot);
    registry.removeTemporaryFiles();
    RemoveTemporaryFiles(env);
    for (const QString& folder : folders) {
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeAll(GroupFolderName);
        left.sort();
        EXPECT_EQ(left.join(QLatin1Char('|')).toStdString(), (QStringList{QStringLiteral(".instaluj-moje"), ReplaceTemporaryPrefix + QStringLiteral("fifo"), ReplaceTemporaryPrefix + QStringLiteral("folder"),
                                     ReplaceTemporaryPrefix + QStringLiteral("link"), ReplaceTemporaryPrefix + QStringLiteral("linkf")}).join(QLatin1Char('|')).toStdString())
            << folder.toStdString();
    }
    EXPECT_EQ(test::Describe(Snapshot(aim)), test::Describe(aimBefore));
}

// The folder page prepares a folder, then the user names another one: the
// first is taken back with its record, the record follows the second, and
// a run killed then leaves nothing its uninstaller misses.
TEST_F(Unfinished, ASecondFolderChosenOnTheFolderPageTakesTheRecordAlong)
{
    const QString first = home.path() + QStringLiteral("/Pierwszy/Quib - Dorvanta");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        test::ScriptedMessages quiet;
        ProductRecord product(registry, quiet, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        TargetPreparation preparation;
        if (!preparation.prepare(first, self, env, std::nullopt, &registry)
            || !preparation.prepare(target, self, env, std::nullopt, &registry))
            ::_exit(2);
        ::_exit(0); // killed on the folder page
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Pierwszy")));
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        const QList<UnfinishedRun> runs = ReadUnfinished(registry);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].folder, target);
        EXPECT_EQ(runs[0].made, (QStringList{home.path() + QStringLiteral("/Programy"),
                                             home.path() + QStringLiteral("/Programy/Szkoła"), target}));
    }
    EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
    EXPECT_EQ(test::Describe(Snapshot(watched)), test::Describe(before));
}

// Kept data keeps the folder and the folders made on the way to it; they go
// with the uninstallation of the next installation into it.
TEST_F(Unfinished, TheFoldersMadeOnTheWayGoWithTheLastUninstallation)
{
    test::ScriptedMessages keep;
    ASSERT_TRUE(installNormally());
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        keep.answer(ResultNo);
        EXPECT_FALSE(UninstallProgram(env, target, registry, keep).everythingRemoved);
    }
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Dokumenty")).isDir());
    ASSERT_TRUE(installNormally());
    EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
    EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
}

TEST_F(Unfinished, AKilledRunBesideAnotherInstallationLeavesThatOneAsItWas)
{
    QString first = home.path() + QStringLiteral("/Pierwsza/Quib - Dorvanta");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(first).path()));
    std::swap(target, first);
    ASSERT_TRUE(installNormally());
    std::swap(target, first);
    SettingsRegistry registry(env.registryFolder, env.isRoot);
    const QString string = registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")).value_or(QString());
    killedAt(QString());
    EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Programy")));
    // The first installation is still recorded, whole, and removable.
    SettingsRegistry after(env.registryFolder, env.isRoot);
    EXPECT_EQ(after.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")), string);
    EXPECT_EQ(QDir(GroupFolder(env)).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(uninstallFrom(first).everythingRemoved);
}

// Something in the install folder where the payload needs a folder (a
// link, a file) or a file (a folder, a pipe, a device): named, and nothing
// is written or made, through it or elsewhere.
TEST_F(Unfinished, AnEntryInThePayloadsWayIsNamedAndNothingIsMade)
{
    const QString elsewhere = home.root() + QStringLiteral("/mapy gdzie indziej");
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/plan.map"), "mine"));
    enum Kind { Link, Fifo, Device, Folder };
    const struct {
        const char* name;
        Kind kind;
        bool needsFolder;
    } cases[] = {
        {"Mapy", Link, true},
        {"defprofil.txt", Fifo, false},
        {"pomoc/index.html", Fifo, false},
        {"Licencja.txt", Device, false},
        {"fpl.ico", Folder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = target + QLatin1Char('/') + QString::fromUtf8(c.name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray native = QFile::encodeName(path);
        switch (c.kind) {
        case Link: ASSERT_TRUE(QFile::link(elsewhere, path)); break;
        case Fifo: ASSERT_EQ(::mkfifo(native.constData(), 0644), 0); break;
        case Device:
            if (::mknod(native.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
                ASSERT_TRUE(QDir(target).removeRecursively());
                continue; // a device needs root
            }
            break;
        case Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
        }
        const auto targetBefore = Snapshot(target);
        const auto elsewhereBefore = Snapshot(elsewhere);
        messages.records.clear();
        ASSERT_FALSE(installNormally());
        ASSERT_FALSE(messages.records.isEmpty());
        EXPECT_EQ(messages.texts().last(), texts::EntryInTheWay(path, c.needsFolder));
        EXPECT_EQ(test::Describe(Snapshot(elsewhere)), test::Describe(elsewhereBefore));
        // The routine made nothing; the folder page's copy goes with its undo.
        auto left = Snapshot(target);
        left.remove(QStringLiteral("odinstaluj"));
        EXPECT_EQ(test::Describe(left), test::Describe(targetBefore));
        ASSERT_TRUE(QDir(target).removeRecursively());
    }
}

TEST_F(Unfinished, LeftoversOfAKilledExtractionGoButAUsersFoldersOfLikeNamesStay)
{
    ASSERT_TRUE(QDir().mkpath(target));
    // A data folder the extraction had made under its temporary name.
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/.instaluj-k2x9") + TemporaryFolderInfix + QStringLiteral("1/file.dir"), ""));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/.instaluj-k2x9") + TemporaryFolderInfix + QStringLiteral("2")));
    // The user's: another name, or more in it than a marker.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/.instaluj-moje")));
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/.instaluj-k2x9") + TemporaryFolderInfix + QStringLiteral("3/moje.txt"), "mine"));
    RemoveLeftovers(OpenFolder::openPath(target));
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".instaluj-k2x9") + TemporaryFolderInfix + QStringLiteral("3"),
                           QStringLiteral(".instaluj-moje")}));
}

TEST_F(Unfinished, ARunThatInstallsNothingLeavesNoRecord)
{
    // A run killed in the wizard after its first write, then one that ends
    // with "Koniec": nothing of either stays.
    {
        SettingsRegistry registry(env.registryFolder, env.isRoot);
        ProductRecord product(registry, messages, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    }
    ASSERT_TRUE(QFileInfo::exists(env.registryFolder));
    SettingsRegistry registry(env.registryFolder, env.isRoot);
    ProductRecord product(registry, messages, MissingOutsidePaths(env));
    product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    // A folder prepared and left again.
    {
        TargetPreparation preparation;
        ASSERT_TRUE(preparation.prepare(target, self, env, std::nullopt, &registry));
    }
    TakeBackRecord(env, registry);
    EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
}

TEST_F(Unfinished, ACutOrEmptiedRecordStillLeavesTheHomeAsItWas)
{
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        ASSERT_TRUE(installNormally());
        const QString file = SettingsRegistry(env.registryFolder).fileOf(Hive::LocalMachine);
        const QByteArray bytes = ReadFile(file);
        ASSERT_TRUE(WriteFile(file, empty ? QByteArray() : bytes.left(bytes.indexOf("\n[software\\microsoft") + 1)));
        const UninstallOutcome outcome = uninstallFrom(target);
        EXPECT_TRUE(outcome.everythingRemoved) << outcome.message.toStdString();
        // What nobody can tell was there before and holds nothing goes too:
        // the maker's folder, the applications folder, the MIME database and
        // mimeapps.list. The folders made on the way to the install folder
        // and the base folders of the home are not known: they stay, empty.
        for (const char* kept : {"Programy/Szkoła", "Programy", ".local/share", ".local", ".config"})
            EXPECT_TRUE(QDir(home.path()).rmdir(QString::fromUtf8(kept))) << kept;
        EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
    }
}

TEST(ForeignInstallation, AnotherAccountsInstallationIsSaidSoAndNothingIsAsked)
{
    test::SandboxHome home(QStringLiteral("ania"));
    InstallerEnvironment env = home.env();
    const QString folder = home.root() + QStringLiteral("/opt/Quib - Dorvanta");
    for (const char* name : {"Quib", "odinstaluj", "defprofil.txt", "Dokumenty/file.dir"})
        ASSERT_TRUE(WriteFile(folder + QLatin1Char('/') + QString::fromUtf8(name), "x"));
    const auto installed = Snapshot(folder);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The uninstaller runs under an account that does not own the folder.
    env.uid = st.st_uid + 1;
    EXPECT_EQ(ForeignInstallationMessage(home.env(), folder), QString());
    const QString message = ForeignInstallationMessage(env, folder);
    ASSERT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("„") + folder + QStringLiteral("”")));
    EXPECT_TRUE(message.contains(st.st_uid == 0 ? QStringLiteral("administrator") : QStringLiteral("inny użytkownik")))
        << message.toStdString();
    test::ScriptedMessages messages; // any question fails the test
    SettingsRegistry registry(env.registryFolder, env.isRoot);
    UninstallProgram(env, folder, registry, messages);
    EXPECT_EQ(messages.texts(), QStringList{message});
    EXPECT_EQ(test::Describe(Snapshot(folder)), test::Describe(installed));
    EXPECT_FALSE(QFileInfo::exists(env.registryFolder));
}

} // namespace
} // namespace installer
