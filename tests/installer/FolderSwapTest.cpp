// The install folder swapped for a symbolic link to another folder at the
// moment a routine reaches it: after the folder page's check, while the
// cabinet is written, between extracted files, before the records, after the
// uninstaller's check and while its question is shown. Nothing outside the
// checked folder is written or deleted, and no record names the other folder.

#include "installer/DesktopEntries.h"
#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/Registry.h"
#include "installer/UninstallRoutine.h"
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::ReadFile;
using test::Snapshot;
using test::WriteFile;

class FolderSwap : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = home.env();
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
        target = home.path() + QStringLiteral("/Quib - Dorvanta");
        moved = home.path() + QStringLiteral("/przeniesiony");
        self = home.root() + QStringLiteral("/nośnik/Instaluj");
        ASSERT_TRUE(WriteFile(self, "installer"));
        // Another folder with files of the payload's names and a user's data.
        other = home.root() + QStringLiteral("/cudzy folder");
        for (const char* name : {"defprofil.txt", "Quib", "odinstaluj", "pomoc/index.html", "Dokumenty/plan.fpl",
                                 "Dokumenty/file.dir", "Mapy/szkoła.map", "wzory/file.dir"})
            ASSERT_TRUE(WriteFile(other + QLatin1Char('/') + QString::fromUtf8(name), "cudze"));
        otherBefore = Snapshot(other);
    }

    // The folder renamed away and a link to the other folder in its place.
    void swap()
    {
        ASSERT_TRUE(QDir().rename(target, moved));
        ASSERT_TRUE(QFile::link(other, target));
    }
    void swapBack()
    {
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QDir().rename(moved, target));
    }

    InstallOutcome install(const TargetPreparation& preparation, const RaceSeam& seam)
    {
        InstallRequest request;
        request.targetText = target;
        request.installerFolder = home.root() + QStringLiteral("/nośnik/");
        request.payload = test::RealPayload();
        request.payloadSha256 = test::RealPayloadDigest();
        request.missingBefore = MissingOutsidePaths(env);
        request.prepared = &preparation;
        request.seam = seam;
        ProductRecord product(*registry, messages);
        test::NullProgress progress;
        return InstallProgram(request, env, *registry, product, messages, progress);
    }

    bool installNormally()
    {
        TargetPreparation preparation;
        if (!preparation.prepare(target, self, env))
            return false;
        const bool ok = install(preparation, {}).ok;
        preparation.keep();
        return ok;
    }

    // No record, entry or association names the other folder.
    void expectNothingNamesTheOtherFolder(const char* what)
    {
        const QMap<QString, QString> values = registry->dump();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            EXPECT_FALSE(it.value().contains(other)) << what << ": " << it.key().toStdString();
        EXPECT_FALSE(values.contains(QStringLiteral("HKEY_LOCAL_MACHINE/") + SettingsRegistry::FoldKey(UninstallKey)
                                     + QStringLiteral("/UninstallString")))
            << what;
        EXPECT_FALSE(QFileInfo::exists(env.applicationsFolder + QLatin1Char('/') + GroupFolderName)) << what;
    }

    test::SandboxHome home{QStringLiteral("Ania")};
    InstallerEnvironment env;
    std::unique_ptr<SettingsRegistry> registry;
    test::ScriptedMessages messages;
    QString target, moved, self, other;
    QMap<QString, QString> otherBefore;
};

TEST_F(FolderSwap, TheInstallationWritesNothingIntoAFolderSwappedInAtAnyMoment)
{
    for (const char* moment : {"start", "cabinet", "file", "records"}) {
        SCOPED_TRACE(moment);
        TargetPreparation preparation;
        ASSERT_TRUE(preparation.prepare(target, self, env));
        bool swapped = false;
        const InstallOutcome outcome = install(preparation, [&](const QString& m) {
            if (!swapped && m == QLatin1String(moment)) {
                swapped = true;
                swap();
            }
        });
        ASSERT_TRUE(swapped);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(test::Describe(Snapshot(other)), test::Describe(otherBefore));
        expectNothingNamesTheOtherFolder(moment);
        ASSERT_FALSE(messages.records.isEmpty());
        EXPECT_EQ(messages.records.last().text, texts::FolderChanged(target));
        preparation.undo();
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QDir(moved).removeRecursively());
        messages.records.clear();
    }
}

TEST_F(FolderSwap, ALinkSwappedInAndOutAtEveryFileChangesNothingOutside)
{
    TargetPreparation preparation;
    ASSERT_TRUE(preparation.prepare(target, self, env));
    bool swapped = false;
    const InstallOutcome outcome = install(preparation, [&](const QString& m) {
        if (m != QLatin1String("file"))
            return;
        swapped ? swapBack() : swap();
        swapped = !swapped;
    });
    if (swapped)
        swapBack();
    preparation.keep();
    EXPECT_EQ(test::Describe(Snapshot(other)), test::Describe(otherBefore));
    // Whatever the last swap left, every file went into the checked folder.
    if (outcome.ok) {
        EXPECT_EQ(ReadFile(target + QStringLiteral("/Quib")), ReadFile(QStringLiteral(QUIB_TEST_PROGRAM_DIR "/Quib")));
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/pomoc/index.html")).isFile());
    } else {
        expectNothingNamesTheOtherFolder("swapped at the end");
    }
}

TEST_F(FolderSwap, TheUninstallationDeletesNothingInAFolderSwappedIn)
{
    const struct {
        const char* moment;
        bool question; // while the data-folder question is shown
    } cases[] = {{"checked", false}, {"question", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_TRUE(installNormally());
        messages.records.clear();
        bool swapped = false;
        auto swapOnce = [&] {
            if (!swapped) {
                swapped = true;
                swap();
            }
        };
        if (c.question) {
            messages.onQuestion = [&](const QString&) { swapOnce(); };
            messages.answer(ResultYes);
        }
        const RaceSeam seam = [&](const QString& m) {
            if (!c.question && m == QLatin1String(c.moment))
                swapOnce();
        };
        const UninstallOutcome outcome = UninstallProgram(env, target, *registry, messages, seam);
        messages.onQuestion = nullptr;
        ASSERT_TRUE(swapped);
        EXPECT_FALSE(outcome.everythingRemoved);
        EXPECT_EQ(test::Describe(Snapshot(other)), test::Describe(otherBefore));
        EXPECT_TRUE(QFileInfo(target).isSymLink());
        // Said as it is: the folder was swapped, not kept for files of the user's.
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("zastąp"))) << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("nie zapisał"))) << outcome.message.toStdString();
        // Swapped before anything was deleted: nothing was, and that comes first.
        if (!c.question) {
            EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Niczego nie usunięto:"))) << outcome.message.toStdString();
        }
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QDir(moved).removeRecursively());
        QDir(env.registryFolder).removeRecursively();
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
    }
}

} // namespace
} // namespace installer
