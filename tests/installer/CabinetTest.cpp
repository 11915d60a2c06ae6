// The cabinet reader and its extraction: names that would reach outside the
// target folder, and all-or-nothing extraction.

#include "installer/Cabinet.h"
#include "support/CabinetWriter.h"
#include "support/InstallerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace installer {
namespace {

using test::Snapshot;
using test::StoredCabinet;

// Opens the folder anew for each call and leaves the fourth argument empty, so a test chooses just
// the cabinet, the folder, the runnable names and the callback. An empty std::function stands for
// no callback.
ExtractionResult Extract(const QByteArray& cabinet, const QString& folder, const QSet<QString>& runnable,
                         const std::function<void(const QString&)>& perFile)
{
    return ExtractCabinet(cabinet, OpenFolder::openPath(folder), runnable, {}, perFile);
}

TEST(CabinetNames, OnlyNamesInsideTheTargetAreAccepted)
{
    // Backslashes separate the parts of a name, and an accepted name comes back with forward
    // slashes. Dots count only as a whole part: "..x" passes, while "a\.\b" is refused. The
    // literal with \x01 is split in two because a "b" right after it would be read as another hex
    // digit.
    const struct {
        const char* name;
        const char* path; // empty: refused
    } cases[] = {
        {"..\\x", ""},       {"/etc/x", ""},         {"C:\\x", ""},      {"a\\\\b", ""},
        {"", ""},            {"a\\..\\..\\x", ""},   {"\\x", ""},        {"a\\.\\b", ""},
        {"a\\", ""},         {"a\x01" "b", ""},      {"Quib", "Quib"},   {"Dokumenty\\file.dir", "Dokumenty/file.dir"},
        {"..x", "..x"},
    };
    // A refusal is an empty optional, which value_or turns into the empty string of the table, so
    // one comparison covers both outcomes.
    for (const auto& c : cases)
        EXPECT_EQ(SafeEntryPath(QString::fromUtf8(c.name)).value_or(QString()), QString::fromUtf8(c.path))
            << "name: " << c.name;
}

TEST(CabinetNames, ACabinetWithABadNameWritesNothingAnywhere)
{
    for (const QByteArray& bad : {QByteArray("..\\x"), QByteArray("/etc/x"), QByteArray("C:\\x"), QByteArray("a\\\\b"),
                                 QByteArray(""), QByteArray("Mapy\\..\\..\\x")}) {
        QTemporaryDir sandbox;
        // The target lies one level below the sandbox, so "..\x" and "Mapy\..\..\x" would both
        // land at the sandbox's own "x", where the snapshot shows them.
        const QString target = sandbox.path() + QStringLiteral("/cel");
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(test::WriteFile(target + QStringLiteral("/ok.txt"), "old"));
        const auto before = Snapshot(sandbox.path());
        // The good entry comes first on purpose: extraction that wrote entries as it met them
        // would have replaced "old" in ok.txt before reaching the bad name.
        const QByteArray cabinet = StoredCabinet({{"ok.txt", "new"}, {bad, "evil"}});
        const ExtractionResult result = Extract(cabinet, target, {}, {});
        EXPECT_FALSE(result.ok) << bad.constData();
        EXPECT_EQ(test::Describe(Snapshot(sandbox.path())), test::Describe(before)) << bad.constData();
        // An absolute name would escape the sandbox altogether, so the snapshot cannot show it and
        // the path is checked by itself.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/x")));
    }
}

TEST(CabinetExtraction, EveryEntryInPlaceWithItsRunBit)
{
    QTemporaryDir sandbox;
    // The middle entry is empty and sits in a folder that does not exist yet, so it covers both
    // the making of a folder and a file without any data.
    const QByteArray cabinet = StoredCabinet({{"Quib", "#!program"}, {"Dokumenty\\file.dir", ""}, {"Licencja.txt", "tekst"}});
    EXPECT_EQ(CabinetFileCount(cabinet), 3);
    QStringList seen;
    const ExtractionResult result =
        Extract(cabinet, sandbox.path(), {QStringLiteral("Quib")}, [&](const QString& name) { seen.append(name); });
    ASSERT_TRUE(result.ok);
    // The callback gets each name as the cabinet stores it, backslash included, and in the
    // cabinet's order. It does not get the converted path.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Quib"), QStringLiteral("Dokumenty\\file.dir"), QStringLiteral("Licencja.txt")}));
    EXPECT_EQ(result.createdFolders, QStringList{QStringLiteral("Dokumenty")});
    EXPECT_EQ(test::ReadFile(sandbox.path() + QStringLiteral("/Quib")), "#!program");
    EXPECT_TRUE(QFileInfo(sandbox.path() + QStringLiteral("/Quib")).isExecutable());
    EXPECT_FALSE(QFileInfo(sandbox.path() + QStringLiteral("/Licencja.txt")).isExecutable());
    EXPECT_TRUE(QFileInfo(sandbox.path() + QStringLiteral("/Dokumenty/file.dir")).isFile());
    // Two files and one folder are all that may remain at the top. Hidden entries are listed too,
    // so a leftover temporary with a leading dot would raise the count.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

TEST(CabinetExtraction, ALongerOldFileIsReplacedWholly)
{
    QTemporaryDir sandbox;
    // The old text must be longer than the new one: four bytes written over it without truncation
    // would leave "nowych longer older text".
    ASSERT_TRUE(test::WriteFile(sandbox.path() + QStringLiteral("/Licencja.txt"), "a much longer older text"));
    ASSERT_TRUE(Extract(StoredCabinet({{"Licencja.txt", "nowy"}}), sandbox.path(), {}, {}).ok);
    EXPECT_EQ(test::ReadFile(sandbox.path() + QStringLiteral("/Licencja.txt")), "nowy");
}

TEST(CabinetExtraction, NothingIsWrittenThroughASymbolicLink)
{
    QTemporaryDir sandbox;
    const QString target = sandbox.path() + QStringLiteral("/cel");
    const QString outside = sandbox.path() + QStringLiteral("/poza");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(test::WriteFile(outside + QStringLiteral("/Quib"), "outside"));
    // A linked folder refuses the whole cabinet; a linked file is replaced as a link.
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/Mapy")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Quib"), target + QStringLiteral("/Quib")));
    const auto outsideBefore = Snapshot(outside);
    // The replaceable link comes before the entry in the linked folder. Quib must still be a link
    // afterwards, which shows that the refusal came before any entry was put in place.
    EXPECT_FALSE(Extract(StoredCabinet({{"Quib", "new"}, {"Mapy\\file.dir", ""}}), target, {}, {}).ok);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Quib")).isSymLink());
    // The same Quib entry without the linked folder now succeeds, and the link gives way to a
    // regular file while the file it pointed to keeps its content.
    ASSERT_TRUE(Extract(StoredCabinet({{"Quib", "new"}}), target, {}, {}).ok);
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/Quib")).isSymLink());
    EXPECT_EQ(test::ReadFile(target + QStringLiteral("/Quib")), "new");
    EXPECT_EQ(test::Describe(Snapshot(outside)), test::Describe(outsideBefore));
}

TEST(CabinetExtraction, ADamagedCabinetLeavesTheOldFilesAndNoTemporaries)
{
    QTemporaryDir sandbox;
    const QByteArray good = test::RealPayload();
    // The payload must be readable and hold files; otherwise the failures below would say nothing
    // about the damage.
    ASSERT_FALSE(good.isEmpty());
    ASSERT_GT(CabinetFileCount(good), 0);
    ASSERT_TRUE(test::WriteFile(sandbox.path() + QStringLiteral("/Quib"), "old program"));
    const auto before = Snapshot(sandbox.path());
    // Cuts at half the data and at 60 bytes, then the bare signature and no data at all. One
    // sandbox serves all four, since each failure has to leave it as it was.
    for (const QByteArray& damaged : {good.left(good.size() / 2), good.left(60), QByteArray("MSCF"), QByteArray()}) {
        EXPECT_FALSE(Extract(damaged, sandbox.path(), {}, {}).ok);
        EXPECT_EQ(test::Describe(Snapshot(sandbox.path())), test::Describe(before));
    }
}

} // namespace
} // namespace installer
