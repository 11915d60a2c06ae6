// What root writes outside the install folder: its record in its own home,
// never in the folders HOME and XDG_DATA_HOME name; every file made or
// replaced in a held folder, a link planted at its name replaced and never
// written through; a record folder another account may change refused. And
// the modes of everything an installation makes, whatever the umask.

#include "installer/DesktopEntries.h"
#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/Registry.h"
#include "installer/UninstallRoutine.h"
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::ReadFile;
using test::Snapshot;
using test::WriteFile;

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

bool Chown(const QString& path, uid_t uid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

// Sets the umask for a scope.
struct Umask {
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
    mode_t before;
};

// Root with its system folders in a sandbox: a root home of its own, the
// shared applications and MIME folders and /etc/xdg, and a user's home
// (another account) holding what the user planted.
class AsRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root";
        const QString sys = home.root() + QStringLiteral("/system");
        rootHome = sys + QStringLiteral("/root");
        env = EnvironmentFor(true, rootHome, rootHome + QStringLiteral("/.local/share"), rootHome + QStringLiteral("/.config"));
        env.applicationsFolder = sys + QStringLiteral("/usr/local/share/applications");
        env.mimeFolder = sys + QStringLiteral("/usr/local/share/mime");
        env.mimeAppsList = sys + QStringLiteral("/etc/xdg/mimeapps.list");
        for (const QString& folder : {rootHome, env.applicationsFolder, env.mimeFolder + QStringLiteral("/packages"),
                                      QFileInfo(env.mimeAppsList).path()})
            ASSERT_TRUE(QDir().mkpath(folder));
        // What root's links must never reach: root-only files and a folder.
        secret = sys + QStringLiteral("/tajne");
        for (const char* name : {"shadow", "passwd", "sudoers"})
            ASSERT_TRUE(WriteFile(secret + QLatin1Char('/') + QString::fromUtf8(name), "root only\n"));
        ASSERT_TRUE(QDir().mkpath(secret + QStringLiteral("/katalog")));
        secretBefore = Snapshot(secret);
        target = sys + QStringLiteral("/opt/Quib - Dorvanta");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ::chmod(QFile::encodeName(home.root()).constData(), 0755);
    }

    bool install(Registry& registry)
    {
        InstallRequest request;
        request.targetText = target;
        request.payload = test::RealPayload();
        request.payloadSha256 = test::RealPayloadDigest();
        request.missingBefore = MissingOutsidePaths(env);
        ProductRecord product(registry, messages, request.missingBefore);
        test::NullProgress progress;
        return InstallProgram(request, env, registry, product, messages, progress).ok;
    }

    test::SandboxHome home{QStringLiteral("ania")};
    InstallerEnvironment env;
    QString rootHome, secret, target;
    QMap<QString, QString> secretBefore;
    test::ScriptedMessages messages;
};

TEST_F(AsRoot, TheRecordGoesIntoRootsOwnHomeWhateverHomeAndXdgSay)
{
    // "sudo -E" keeps the user's variables.
    const QByteArray homeBefore = qgetenv("HOME"), dataBefore = qgetenv("XDG_DATA_HOME"),
                     configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const InstallerEnvironment current = CurrentEnvironment();
    qputenv("HOME", homeBefore);
    qputenv("XDG_DATA_HOME", dataBefore);
    qputenv("XDG_CONFIG_HOME", configBefore);
    const QString rootsHome = QFile::decodeName(::getpwuid(0)->pw_dir);
    EXPECT_TRUE(current.isRoot);
    EXPECT_EQ(current.home, QDir::cleanPath(rootsHome));
    EXPECT_EQ(current.registryFolder, QDir::cleanPath(rootsHome) + QStringLiteral("/.local/share/Tavro Solne/Instaluj"));
    EXPECT_EQ(current.mimeAppsList, QStringLiteral("/etc/xdg/mimeapps.list"));
    EXPECT_EQ(current.applicationsFolder, QStringLiteral("/usr/local/share/applications"));
    for (const QString& folder : current.userFolders)
        EXPECT_FALSE(folder.startsWith(home.path())) << folder.toStdString();
}

TEST_F(AsRoot, PlantedLinksAreReplacedAndNothingIsWrittenThroughThem)
{
    const QString group = GroupFolder(env);
    const QString record = env.registryFolder + QStringLiteral("/HKEY_LOCAL_MACHINE.ini");
    ASSERT_TRUE(QDir().mkpath(env.registryFolder));
    const struct {
        QString link;
        QString to;
    } planted[] = {
        {env.applicationsFolder + QLatin1Char('/') + AssociationEntryName, secret + QStringLiteral("/shadow")},
        {env.mimeFolder + QStringLiteral("/packages/") + MimePackageName, secret + QStringLiteral("/passwd")},
        {env.mimeAppsList, secret + QStringLiteral("/sudoers")},
        {group, secret + QStringLiteral("/katalog")},
        // A link to a name that does not exist yet.
        {record, secret + QStringLiteral("/nowy")},
        {env.registryFolder + QStringLiteral("/HKEY_CLASSES_ROOT.ini"), secret + QStringLiteral("/shadow")},
    };
    for (const auto& p : planted)
        ASSERT_TRUE(QFile::link(p.to, p.link)) << p.link.toStdString();
    Umask all(0);
    SettingsRegistry registry(env.registryFolder, true);
    ASSERT_TRUE(install(registry)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::Describe(Snapshot(secret)), test::Describe(secretBefore));
    for (const auto& p : planted) {
        const QFileInfo info(p.link);
        EXPECT_FALSE(info.isSymLink()) << p.link.toStdString();
        EXPECT_EQ(ModeOf(p.link), mode_t(p.link == group ? 0755 : 0644)) << p.link.toStdString();
    }
    EXPECT_EQ(QDir(group).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(ReadFile(record).contains("UninstallString"));
    // Every folder and file root made, whatever the umask: nobody else may write it.
    for (const QString& top : {env.applicationsFolder, env.mimeFolder, QFileInfo(env.mimeAppsList).path(),
                               env.registryFolder, target}) {
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_EQ(ModeOf(path) & 022, mode_t(0)) << path.toStdString() << " " << std::oct << ModeOf(path);
        }
    }
}

// A folder on the way to root's record or to its menu that another account
// may change: the record is neither read nor written, the message names the
// folder, and nothing is written into the menu's folders. A sticky folder
// everybody may write is safe above them, never as their last folder, and a
// link in it (planted by anybody) is not followed.
TEST_F(AsRoot, AFolderOnTheRecordsOrTheMenusWayThatAnotherAccountMayChangeIsRefused)
{
    const QString dataHome = rootHome + QStringLiteral("/.local/share");
    const QString share = QFileInfo(env.applicationsFolder).path();
    // What a planted link leads to: a record naming a mimeapps.list that
    // was there before, and an empty menu folder.
    const QString plantedData = secret + QStringLiteral("/dane");
    const QString plantedMenu = secret + QStringLiteral("/menu");
    const QByteArray foreignRecord = "[software\\microsoft\\windows\\currentversion\\uninstall\\quib1.1]\nCreatedPaths="
        + QFile::encodeName(env.mimeAppsList) + "\n";
    ASSERT_TRUE(WriteFile(plantedData + QStringLiteral("/Tavro Solne/Instaluj/HKEY_LOCAL_MACHINE.ini"), foreignRecord));
    ASSERT_TRUE(QDir().mkpath(plantedMenu));
    ASSERT_TRUE(WriteFile(env.mimeAppsList, "[Default Applications]\n"));
    const struct {
        const char* what;
        QString folder;     // changed to mode and owner
        mode_t mode;
        uid_t owner;
        QString link;       // planted in folder, leading to linkTo; empty: none
        QString linkTo;
        bool record;        // the record's way, else the menu's
        QString named;      // the folder the record's refusal names
    } cases[] = {
        {"a folder above the record of another account", dataHome, 0755, 12345, {}, {}, true, dataHome},
        {"a sticky record folder everybody may write", env.registryFolder, 01777, 0, {}, {}, true, env.registryFolder},
        {"a link in a sticky folder above the record", dataHome, 01777, 0, QStringLiteral("Tavro Solne"),
         plantedData + QStringLiteral("/Tavro Solne"), true, dataHome},
        {"a sticky applications folder everybody may write", env.applicationsFolder, 01777, 0, {}, {}, false, {}},
        {"a link in a sticky folder above the menu", share, 01777, 0, QStringLiteral("applications"), plantedMenu, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(env.registryFolder));
        ASSERT_TRUE(WriteFile(env.registryFolder + QStringLiteral("/HKEY_LOCAL_MACHINE.ini"), foreignRecord));
        const QString link = c.folder + QLatin1Char('/') + c.link;
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QDir(link).removeRecursively());
            ASSERT_TRUE(QFile::link(c.linkTo, link));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(c.folder).constData(), c.mode), 0);
        ASSERT_TRUE(Chown(c.folder, c.owner));
        const auto rootHomeBefore = Snapshot(rootHome);
        const auto systemBefore = Snapshot(QFileInfo(rootHome).path());
        const auto secretNow = Snapshot(secret);
        messages.records.clear();
        SettingsRegistry registry(env.registryFolder, true);
        if (c.record) {
            EXPECT_EQ(registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue), std::nullopt);
            ProductRecord product(registry, messages);
            product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
            EXPECT_EQ(messages.texts(), QStringList{texts::UnsafeRecordFolder(c.named)});
            // The uninstaller of a copy elsewhere believes nothing of it.
            const QString elsewhere = home.root() + QStringLiteral("/pobrane");
            ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/odinstaluj"), "copy"));
            UninstallProgram(env, elsewhere, registry, messages);
        } else {
            EXPECT_FALSE(WriteGroup(env, target));
        }
        EXPECT_EQ(ReadFile(env.mimeAppsList), "[Default Applications]\n");
        EXPECT_EQ(test::Describe(Snapshot(rootHome)), test::Describe(rootHomeBefore));
        EXPECT_EQ(test::Describe(Snapshot(secret)), test::Describe(secretNow));
        // The menu's refusal writes nothing anywhere.
        if (!c.record) {
            EXPECT_EQ(test::Describe(Snapshot(QFileInfo(rootHome).path())), test::Describe(systemBefore));
        }
        // Back to root's own folders.
        ASSERT_EQ(::chmod(QFile::encodeName(c.folder).constData(), 0755), 0);
        ASSERT_TRUE(Chown(c.folder, 0));
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::remove(link));
            ASSERT_TRUE(QDir().mkpath(link));
        }
        ASSERT_TRUE(QDir(env.registryFolder).removeRecursively());
        QFile::remove(env.mimeAppsList);
        ASSERT_TRUE(WriteFile(env.mimeAppsList, "[Default Applications]\n"));
    }
}

// A new user's home with everything made by the installation, under a
// umask that gives all and under one that gives nothing.
TEST(Modes, EverythingAnInstallationMakesHasItsModeWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0), mode_t(077)}) {
        SCOPED_TRACE(mask);
        test::SandboxHome home(QStringLiteral("ania"));
        const InstallerEnvironment env = home.env();
        const QString target = home.path() + QStringLiteral("/Programy/Szkoła/Quib - Dorvanta");
        const QString self = home.root() + QStringLiteral("/Instaluj");
        ASSERT_TRUE(WriteFile(self, "installer"));
        Umask all(mask);
        SettingsRegistry registry(env.registryFolder);
        test::ScriptedMessages messages;
        TargetPreparation preparation;
        ASSERT_TRUE(preparation.prepare(target, self, env, std::nullopt, &registry));
        InstallRequest request;
        request.payload = test::RealPayload();
        request.payloadSha256 = test::RealPayloadDigest();
        request.missingBefore = MissingOutsidePaths(env);
        request.prepared = &preparation;
        ProductRecord product(registry, messages, request.missingBefore);
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        test::NullProgress progress;
        ASSERT_TRUE(InstallProgram(request, env, registry, product, messages, progress).ok)
            << messages.texts().join(QLatin1Char('|')).toStdString();
        preparation.keep();
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        int checked = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            const QString name = info.fileName();
            mode_t expected = info.isDir() ? 0755 : 0644;
            if (name == QStringLiteral("Quib") || name == QStringLiteral("odinstaluj"))
                expected = 0755;
            if (info.path() == env.registryFolder)
                expected = 0600;
            // The MIME database is the rebuilding program's: nobody else may write it.
            if (path.startsWith(env.mimeFolder) && !path.startsWith(env.mimeFolder + QStringLiteral("/packages"))) {
                EXPECT_EQ(ModeOf(path) & 022, mode_t(0)) << path.toStdString();
                continue;
            }
            EXPECT_EQ(ModeOf(path), expected) << path.toStdString() << " " << std::oct << ModeOf(path);
            ++checked;
        }
        EXPECT_GT(checked, 30);
    }
}

} // namespace
} // namespace installer
