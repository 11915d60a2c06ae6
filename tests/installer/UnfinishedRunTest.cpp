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
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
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
        before = Snapshot(home.path());
    }

    // The wizard's run up to the start page and, with a moment, the routine
    // up to it; the process is killed there.
    void killedAt(const QString& moment)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsRegistry registry(env.registryFolder);
            test::ScriptedMessages quiet;
            const QStringList missing = MissingOutsidePaths(env);
            ProductRecord product(registry, quiet, missing);
            product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
            TargetPreparation preparation;
            if (!preparation.prepare(target, self, env, std::nullopt, &registry))
                ::_exit(2);
            if (moment.isEmpty())
                ::_exit(0);
            InstallRequest request;
            request.payload = test::RealPayload();
            request.payloadSha256 = test::RealPayloadDigest();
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
        SettingsRegistry registry(env.registryFolder);
        return UninstallProgram(env, folder, registry, messages);
    }

    bool installNormally()
    {
        SettingsRegistry registry(env.registryFolder);
        const QStringList missing = MissingOutsidePaths(env);
        ProductRecord product(registry, messages, missing);
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
        TargetPreparation preparation;
        if (!preparation.prepare(target, self, env, std::nullopt, &registry))
            return false;
        InstallRequest request;
        request.payload = test::RealPayload();
        request.payloadSha256 = test::RealPayloadDigest();
        request.missingBefore = missing;
        request.prepared = &preparation;
        test::NullProgress progress;
        const InstallOutcome outcome = InstallProgram(request, env, registry, product, messages, progress);
        if (outcome.filesInPlace)
            preparation.keep();
        return outcome.ok;
    }

    test::SandboxHome home{QStringLiteral("ania")};
    InstallerEnvironment env;
    QString target, self;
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
        SettingsRegistry registry(env.registryFolder);
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue),
                  QStringLiteral("Dokumenty;Mapy;wzory"));
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, UninstallKey, UnfinishedValue).value_or(QString()), QString());
        EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
        EXPECT_EQ(test::Describe(Snapshot(home.path())), test::Describe(before));
    }
}

// Kept data keeps the folder and the folders made on the way to it; they go
// with the uninstallation of the next installation into it.
TEST_F(Unfinished, TheFoldersMadeOnTheWayGoWithTheLastUninstallation)
{
    test::ScriptedMessages keep;
    ASSERT_TRUE(installNormally());
    {
        SettingsRegistry registry(env.registryFolder);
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
    SettingsRegistry registry(env.registryFolder);
    const QString string = registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")).value_or(QString());
    killedAt(QString());
    EXPECT_TRUE(uninstallFrom(target).everythingRemoved);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Programy")));
    // The first installation is still recorded, whole, and removable.
    SettingsRegistry after(env.registryFolder);
    EXPECT_EQ(after.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")), string);
    EXPECT_EQ(QDir(GroupFolder(env)).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(uninstallFrom(first).everythingRemoved);
}

TEST_F(Unfinished, ADataFolderThatIsALinkIsNamedAndNothingIsMade)
{
    const QString elsewhere = home.root() + QStringLiteral("/mapy gdzie indziej");
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/plan.map"), "mine"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(elsewhere, target + QStringLiteral("/Mapy")));
    const auto targetBefore = Snapshot(target);
    const auto elsewhereBefore = Snapshot(elsewhere);
    EXPECT_FALSE(installNormally());
    EXPECT_EQ(messages.texts().last(), texts::EntryInTheWay(target + QStringLiteral("/Mapy"), true));
    EXPECT_EQ(test::Describe(Snapshot(elsewhere)), test::Describe(elsewhereBefore));
    // The routine made nothing; the folder page's copy goes with its undo.
    auto left = Snapshot(target);
    left.remove(QStringLiteral("odinstaluj"));
    EXPECT_EQ(test::Describe(left), test::Describe(targetBefore));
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
        SettingsRegistry registry(env.registryFolder);
        ProductRecord product(registry, messages, MissingOutsidePaths(env));
        product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    }
    ASSERT_TRUE(QFileInfo::exists(env.registryFolder));
    SettingsRegistry registry(env.registryFolder);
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
    SettingsRegistry registry(env.registryFolder);
    UninstallProgram(env, folder, registry, messages);
    EXPECT_EQ(messages.texts(), QStringList{message});
    EXPECT_EQ(test::Describe(Snapshot(folder)), test::Describe(installed));
    EXPECT_FALSE(QFileInfo::exists(env.registryFolder));
}

} // namespace
} // namespace installer
