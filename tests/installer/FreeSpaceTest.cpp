// The room the installation needs at its peak: the folder page and the
// routine refuse a disk with less, naming what is needed and what is free.

#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/Registry.h"
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::Snapshot;

// Each test gets its own sandbox and the real payload. The free space is replaced through
// env.freeBytes, while the block size is that of the disk the sandbox is on.
class FreeSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = home.env();
        registry = std::make_unique<SettingsRegistry>(env.registryFolder);
        target = home.path() + QStringLiteral("/Quib - Dorvanta");
        self = home.root() + QStringLiteral("/Instaluj");
        // The installer gets a known size that is not negligible, because the folder page counts
        // it in the need.
        ASSERT_TRUE(test::WriteFile(self, QByteArray(100000, 'i')));
        // Asked of the home folder, since the target inside it does not exist yet. Only the block
        // size is wanted here, and it must be positive because the tests divide by it.
        OpenFolder::openPath(home.path()).freeBytes(&block);
        ASSERT_GT(block, 0);
    }

    // The request holds a pointer to the preparation, so the caller has to keep that object alive
    // during the call.
    InstallOutcome install(const TargetPreparation& preparation)
    {
        InstallRequest request;
        request.targetText = target;
        request.payload = payload;
        request.payloadSha256 = test::RealPayloadDigest();
        request.prepared = &preparation;
        ProductRecord product(*registry, messages);
        test::NullProgress progress;
        return InstallProgram(request, env, *registry, product, messages, progress);
    }

    test::SandboxHome home;
    InstallerEnvironment env;
    std::unique_ptr<SettingsRegistry> registry;
    test::ScriptedMessages messages;
    QString target, self;
    const QByteArray payload = test::RealPayload();
    qint64 block = 0;
};

TEST_F(FreeSpace, TheNeedCoversTheCabinetBesideEveryExtractedFile)
{
    TargetPreparation preparation;
    ASSERT_TRUE(preparation.prepare(target, self, env, payload));
    ASSERT_TRUE(install(preparation).ok);
    preparation.keep();
    qint64 installed = 0;
    int files = 0;
    // The keys are paths relative to the target and include folders, which the isFile check leaves
    // out of the sum.
    for (const QString& entry : Snapshot(target).keys()) {
        const QFileInfo info(target + QLatin1Char('/') + entry);
        if (info.isFile()) {
            installed += info.size();
            ++files;
        }
    }
    // Installed size and cabinet together, each file to whole blocks at most.
    const qint64 need = SpaceNeeded(payload, block, 0);
    // Rounding up adds less than one block for each file and for the cabinet, hence files + 1.
    // With ten files and blocks of 4096 bytes the slack is at most 45056 bytes.
    EXPECT_GE(need, installed + payload.size());
    EXPECT_LE(need, installed + payload.size() + (files + 1) * block);
    // The third argument is extra room, rounded to whole blocks by itself: 5000 bytes take 8192
    // with blocks of 4096.
    EXPECT_EQ(SpaceNeeded(payload, block, 5000), need + ((5000 + block - 1) / block) * block);
    // Data that is no cabinet gives -1, so a caller must check for it before comparing with the
    // free space.
    EXPECT_EQ(SpaceNeeded("to nie jest archiwum", block, 0), -1);
}

TEST_F(FreeSpace, TheFolderPageRefusesLessThanTheNeedAndTakesExactlyIt)
{
    const qint64 need = SpaceNeeded(payload, block, QFileInfo(self).size());
    ASSERT_GT(need, 2 * payload.size());
    const auto before = Snapshot(home.root());
    // The exact need comes last because a successful preparation creates the target, after which
    // the snapshot taken before the loop would no longer match.
    for (const qint64 free : {need - 1, qint64(0), need}) {
        env.freeBytes = [free](const OpenFolder&) { return free; };
        TargetPreparation preparation;
        const bool ok = preparation.prepare(target, self, env, payload);
        EXPECT_EQ(ok, free >= need) << free;
        if (!ok) {
            EXPECT_EQ(preparation.refusal(), texts::NotEnoughSpace(target, need, free));
            EXPECT_EQ(test::Describe(Snapshot(home.root())), test::Describe(before)) << free;
        }
    }
}

TEST_F(FreeSpace, TheRoutineStopsBeforeWritingWhenTheDiskFilledMeanwhile)
{
    TargetPreparation preparation;
    ASSERT_TRUE(preparation.prepare(target, self, env, payload));
    // Taken after the preparation, so what that step put into the folder is not mistaken for
    // something the routine wrote.
    const auto prepared = Snapshot(target);
    // No extra room is counted here, unlike on the folder page: the routine's own need leaves out
    // the installer's size. One byte less than that has to stop it.
    const qint64 need = SpaceNeeded(payload, block, 0);
    env.freeBytes = [need](const OpenFolder&) { return need - 1; };
    EXPECT_FALSE(install(preparation).ok);
    EXPECT_EQ(messages.texts(), QStringList{texts::NotEnoughSpace(target, need, need - 1)});
    EXPECT_EQ(test::Describe(Snapshot(target)), test::Describe(prepared));
    EXPECT_TRUE(registry->dump().isEmpty());
}

TEST(SpaceText, TheNeedRoundsUpAndTheRoomDown)
{
    // A tenth of a megabyte is 104857 bytes in whole numbers. One byte over 20 MB already shows as
    // 20,1 when rounding up, and 104856 bytes over still show as 20,0 when rounding down.
    const qint64 mb = 1024 * 1024;
    EXPECT_EQ(texts::Megabytes(152 * mb + mb / 2, true), QStringLiteral("152,5 MB"));
    EXPECT_EQ(texts::Megabytes(20 * mb + 1, true), QStringLiteral("20,1 MB"));
    EXPECT_EQ(texts::Megabytes(20 * mb + mb / 10 - 1, false), QStringLiteral("20,0 MB"));
    // The need is a single byte above the room. Rounded the same way, both could read 100,0 MB and
    // the refusal would contradict itself.
    const QString text = texts::NotEnoughSpace(QStringLiteral("/opt/Quib - Dorvanta"), 100 * mb + 1, 100 * mb);
    EXPECT_TRUE(text.contains(QStringLiteral("„/opt/Quib - Dorvanta”"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("potrzebuje 100,1 MB, a wolne jest tylko 100,0 MB")))
        << text.toStdString();
}

} // namespace
} // namespace installer
