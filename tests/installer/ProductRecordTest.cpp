// The product record without the rights to write it: one message, then
// every later write skipped, and the files installed all the same.

#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "support/InstallerTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace installer {
namespace {

// The local-machine hive refuses every write, as without the rights.
class LockedMachineRegistry : public SettingsRegistry {
public:
    using SettingsRegistry::SettingsRegistry;
    bool apply(Hive hive, const QList<RegistryChange>& changes) override
    {
        if (hive == Hive::LocalMachine) {
            ++refused;
            return false;
        }
        return SettingsRegistry::apply(hive, changes);
    }
    int refused = 0;
};

TEST(ProductRecordTest, WithoutRightsOneMessageAndTheFilesStillGoIn)
{
    test::SandboxHome home;
    const InstallerEnvironment env = home.env();
    LockedMachineRegistry registry(env.registryFolder);
    test::ScriptedMessages messages;
    ProductRecord product(registry, messages);
    product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));
    EXPECT_TRUE(product.noRegistryRights());

    InstallRequest request;
    request.targetText = home.path() + QStringLiteral("/Quib - Dorvanta");
    request.payload = test::RealPayload();
    request.payloadSha256 = test::RealPayloadDigest();
    test::NullProgress progress;
    EXPECT_TRUE(InstallProgram(request, env, registry, product, messages, progress));
    product.writeValue(QStringLiteral("Instalacja"), QStringLiteral("instaluj"));

    ASSERT_EQ(messages.records.size(), 1);
    EXPECT_EQ(messages.records[0].title, QStringLiteral("Informacja"));
    EXPECT_EQ(messages.records[0].text, texts::NoRegistryRights);
    EXPECT_TRUE(QFileInfo(request.targetText + QStringLiteral("/Quib")).isExecutable());
    // The product record gave up after the first refusal; the uninstall entry
    // was tried on its own, as one set, and failed silently.
    EXPECT_EQ(registry.refused, 1 + 1);
}

TEST(ProductRecordTest, AFolderThatCannotTakeTheRecordIsAFailedWrite)
{
    test::SandboxHome home;
    // A file where the record's folder would be.
    ASSERT_TRUE(test::WriteFile(home.root() + QStringLiteral("/rejestr"), "x"));
    SettingsRegistry registry(home.root() + QStringLiteral("/rejestr/Instaluj"));
    EXPECT_FALSE(registry.writeValue(Hive::LocalMachine, ProductRegistryKey, QStringLiteral("User"), QStringLiteral("A")));
    SettingsRegistry good(home.root() + QStringLiteral("/dobry"));
    EXPECT_TRUE(good.writeValue(Hive::LocalMachine, ProductRegistryKey, QStringLiteral("User"), QStringLiteral("A")));
    EXPECT_EQ(good.readValue(Hive::LocalMachine, QStringLiteral("software\\TAVRO SOLNE\\QUIB"), QStringLiteral("User")),
              QStringLiteral("A"));
    EXPECT_TRUE(good.deleteKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Tavro Solne\\QUIB")));
    EXPECT_TRUE(good.dump().isEmpty());
}

} // namespace
} // namespace installer
