#include "installer/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace installer {
namespace {

const QString Key = QStringLiteral("SOFTWARE\\Tavro Solne\\Quib");

TEST(RegistryStore, ValuesRoundTripAsPlainTexts)
{
    QTemporaryDir dir;
    SettingsRegistry registry(dir.path());
    const char* values[] = {"C:\\Program Files\\Quib", "/home/a, b; c", " spacje ", "@Variant(nie wariant)",
                            "\"cudzysłów\"", "Zażółć", ""};
    for (const char* v : values) {
        const QString value = QString::fromUtf8(v);
        ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja"), value));
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja")), value) << v;
    }
    ASSERT_TRUE(registry.writeValue(Hive::ClassesRoot, QStringLiteral(".fpl"), QString(), QStringLiteral("Quib.Projekt")));
    EXPECT_EQ(registry.readValue(Hive::ClassesRoot, QStringLiteral(".FPL"), QString()), QStringLiteral("Quib.Projekt"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Brak")), std::nullopt);
    EXPECT_EQ(registry.readValue(Hive::CurrentUser, Key, QStringLiteral("Instalacja")), std::nullopt);
}

TEST(RegistryStore, AVariantLineOfAnyLengthReadsAsNoValue)
{
    // Qt's own "@Variant(...)" form naming a list of 2^31 - 1 texts: read as
    // a variant it would ask for tens of gigabytes. It is a bad value, and the
    // values beside it still read.
    QTemporaryDir dir;
    SettingsRegistry registry(dir.path());
    ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja"), QStringLiteral("/opt/quib")));
    QFile file(registry.fileOf(Hive::LocalMachine));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[software]\n"
               "tavro%20solne\\quib\\Zly=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n"
               "tavro%20solne\\quib\\Lista=a, b\n"
               "tavro%20solne\\quib\\Malpa=@@x\n");
    file.close();
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Zly")), std::nullopt);
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Lista")), std::nullopt);
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Malpa")), QStringLiteral("@x"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja")), QStringLiteral("/opt/quib"));
}

} // namespace
} // namespace installer
