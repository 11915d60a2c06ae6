/*
 * Exercises a registry kept in INI files, one per hive, inside temporary folders. The tests reach
 * the store from two sides: through its own calls for writing, reading, deleting and dumping, and
 * through the file fileOf names, which they write as raw bytes or open with QSettings. That file
 * is the state both sides share, so raw edits must be closed, and QSettings objects destroyed,
 * before the store is asked about them. Going the other way, Qt is given a fresh copy of what the
 * store wrote.
 */
#include "installer/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace installer {
namespace {

// Written in mixed case, while the raw lines below hold it folded: section [software], then
// tavro%20solne\quib, with the space as %20.
const QString Key = QStringLiteral("SOFTWARE\\Tavro Solne\\Quib");

// A file that cannot be opened gives the same empty bytes as an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy under a name of its own: Qt keeps files it has read in a cache,
// which a later change of the same size in the same millisecond passes by.
QString FreshCopy(const QString& path)
{
    // Counted over the whole process: the first copy ends in .kopia-1, the next in .kopia-2.
    // QFile::copy does not overwrite, so a repeated name would fail.
    static int copies = 0;
    const QString copy = path + QStringLiteral(".kopia-") + QString::number(++copies);
    return QFile::copy(path, copy) ? copy : QString();
}

// Replaces the whole file, since WriteOnly truncates. A short write counts as failure, and the
// file is closed on return, so the store can read it at once.
bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

TEST(RegistryStore, ValuesRoundTripAsPlainTexts)
{
    QTemporaryDir dir;
    SettingsRegistry registry(dir.path());
    // Each text holds something the INI form treats specially: backslashes, a comma and semicolon,
    // spaces at the ends, a leading @, quotes or letters outside ASCII.
    const char* values[] = {"C:\\Program Files\\Quib", "/home/a, b; c", " spacje ", "@Variant(nie wariant)",
                            "\"cudzysłów\"", "Zażółć", ""};
    for (const char* v : values) {
        const QString value = QString::fromUtf8(v);
        // Every pass writes the same name, so the read must give the newest text and not an
        // earlier one.
        ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja"), value));
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja")), value) << v;
    }
    // With no name given, the text is the key's default value. It is written under .fpl and read
    // as .FPL, so the case of a key must not matter.
    ASSERT_TRUE(registry.writeValue(Hive::ClassesRoot, QStringLiteral(".fpl"), QString(), QStringLiteral("Quib.Projekt")));
    EXPECT_EQ(registry.readValue(Hive::ClassesRoot, QStringLiteral(".FPL"), QString()), QStringLiteral("Quib.Projekt"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Brak")), std::nullopt);
    // The same key and name were written above, but in another hive; hives do not see each other's
    // values.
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
    // Appending leaves the first value in place and adds a second [software] section; the store
    // has to read both as one.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[software]\n"
               "tavro%20solne\\quib\\Zly=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n"
               "tavro%20solne\\quib\\Lista=a, b\n"
               "tavro%20solne\\quib\\Malpa=@@x\n");
    // QFile buffers what it writes, so without closing, the store could read the file before these
    // lines are in it.
    file.close();
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Zly")), std::nullopt);
    // An unquoted comma is how Qt writes a list, so this is no plain text and reads as no value.
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Lista")), std::nullopt);
    // A leading @ is doubled in the file to tell it from Qt's @Variant forms; reading takes one
    // off, so @@x gives @x.
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Malpa")), QStringLiteral("@x"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja")), QStringLiteral("/opt/quib"));
}

TEST(RegistryStore, AHiveWithAHugeVariantLineStillTakesWritesAndDeletions)
{
    // Qt's own reader, which parses every line of the file before it writes
    // one, would ask for tens of gigabytes for the second line.
    QTemporaryDir dir;
    SettingsRegistry registry(dir.path());
        const QByteArray bad = "tavro%20solne\\quib\\Zly=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)";
    const QByteArray kept = "[software]\n"
                            "tavro%20solne\\quib\\Instalacja=/opt/quib\n"
                            + bad + "\n"
                            "; komentarz\n"
                            "tavro%20solne\\quibek\\Obok=zostaje\n"
                            "\n"
                            "[.fpl]\n"
                            "Default=Quib.Projekt\n";
    const QString path = registry.fileOf(Hive::LocalMachine);
    ASSERT_TRUE(WriteAll(path, kept));
    // A line that cannot be read as a value does not make the whole hive count as damaged.
    ASSERT_TRUE(registry.damagedFile(Hive::LocalMachine).isEmpty());

    // Three kinds of write: a new name in a key that exists, a new text for an old name, and a key
    // whose section is not in the file yet.
    ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, Key, QStringLiteral("User"), QStringLiteral("Anna Kowalska")));
    ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja"), QStringLiteral("/srv/quib")));
    ASSERT_TRUE(registry.writeValue(Hive::LocalMachine, QStringLiteral("Nowy\\Klucz"), QString(), QStringLiteral("tak")));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Zly")), std::nullopt);
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("User")), QStringLiteral("Anna Kowalska"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("Instalacja")), QStringLiteral("/srv/quib"));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, QStringLiteral("nowy\\klucz"), QString()), QStringLiteral("tak"));
    // The other lines stand as they were, the bad one and the comment too.
    const QByteArray written = ReadAll(path);
    // Looks for each line anywhere in the file, so the order is not checked. The Instalacja line
    // is left out because it was rewritten above.
    for (const QByteArray& line : kept.split('\n')) {
        if (!line.startsWith("tavro%20solne\\quib\\Instalacja=")) {
            EXPECT_TRUE(written.contains(line + '\n')) << line.toStdString() << "\n" << written.toStdString();
        }
    }
    EXPECT_TRUE(SettingsRegistry::LooksWhole(written));
    // In a dump, the key is folded and its parts are joined by slashes, while the value's name
    // keeps its case.
    EXPECT_EQ(registry.dump().value(QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/User")),
              QStringLiteral("Anna Kowalska"));
    EXPECT_FALSE(registry.dump().contains(QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quib/Zly")));

    // The key goes with every value under it, the bad one too; a key that
    // only begins with the same letters stays.
    ASSERT_TRUE(registry.deleteKey(Hive::LocalMachine, Key));
    EXPECT_EQ(registry.readValue(Hive::LocalMachine, Key, QStringLiteral("User")), std::nullopt);
    // Looks at the raw bytes, since readValue gives nullopt for the bad line whether or not it is
    // still there.
    EXPECT_FALSE(ReadAll(path).contains("Zly"));
    const QMap<QString, QString> expected = {
        {QStringLiteral("HKEY_LOCAL_MACHINE/software/tavro solne/quibek/Obok"), QStringLiteral("zostaje")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/.fpl/Default"), QStringLiteral("Quib.Projekt")},
        {QStringLiteral("HKEY_LOCAL_MACHINE/nowy/klucz/Default"), QStringLiteral("tak")},
    };
    EXPECT_EQ(registry.dump(), expected);
    // A top key takes its whole tree along, here the quibek value that outlived the deletion of
    // quib.
    ASSERT_TRUE(registry.deleteKey(Hive::LocalMachine, QStringLiteral("software")));
    ASSERT_TRUE(registry.deleteKey(Hive::LocalMachine, QStringLiteral(".FPL")));
    ASSERT_TRUE(registry.deleteKey(Hive::LocalMachine, QStringLiteral("nowy")));
    EXPECT_TRUE(registry.dump().isEmpty());
    registry.removeEmptyStore();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(RegistryStore, HiveFilesStayQtSettingsFiles)
{
    // What the installer writes, Qt reads as the same texts; what Qt wrote,
    // the installer reads and edits without touching the rest.
    const QString values[] = {QStringLiteral("C:\\Program Files\\Quib"), QStringLiteral("/home/a, b; c=d"),
                              QStringLiteral(" spacje "), QStringLiteral("@Variant(nie wariant)"), QStringLiteral("@"),
                              QStringLiteral("\"cudzysłów\" \\ ukośnik"), QStringLiteral("wiersz\ndrugi\tz\x01" "7"),
                              QString::fromUtf8("Zażółć \xF0\x9F\x99\x82"), QString(), QStringLiteral("#;[x]")};
    // QSettings keeps [General] for keys without a group, so a real group of that name needs
    // another spelling in the file. The slash in the value's name and the dot in Quib1.1 test the
    // escaping.
    const struct {
        QString key, name;
    } places[] = {{Key, QStringLiteral("Instalacja")}, {QStringLiteral(".fpl"), QString()},
                  {QStringLiteral("General\\Ogólny"), QStringLiteral("Nazwa z/ukośnikiem")},
                  {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quib1.1"),
                   QStringLiteral("DisplayName")}};
    QTemporaryDir dir;
    // The rejestr folder is not made here; the store has to create it.
    SettingsRegistry registry(dir.path() + QStringLiteral("/rejestr"));
    const QString path = registry.fileOf(Hive::CurrentUser);
    for (const QString& value : values) {
        for (const auto& place : places) {
            ASSERT_TRUE(registry.writeValue(Hive::CurrentUser, place.key, place.name, value));
            // The path as Qt sees it: .fpl with no name becomes .fpl/Default.
            const QString full = SettingsRegistry::FoldKey(place.key) + QLatin1Char('/')
                                 + (place.name.isEmpty() ? QStringLiteral("Default") : place.name);
            QSettings qt(FreshCopy(path), QSettings::IniFormat);
            // The type is checked as well, because toString would also turn some other types into
            // a text.
            EXPECT_EQ(qt.value(full).typeId(), QMetaType::QString) << full.toStdString();
            EXPECT_EQ(qt.value(full).toString(), value) << full.toStdString();
            EXPECT_EQ(registry.readValue(Hive::CurrentUser, place.key, place.name), value) << value.toStdString();
        }
    }
    // Ten values went to four places, so four keys must remain: each write replaces the line
    // before it.
    EXPECT_EQ(QSettings(FreshCopy(path), QSettings::IniFormat).allKeys().size(), qsizetype(std::size(places)));

    const QString qtPath = registry.fileOf(Hive::ClassesRoot);
    {
        // The block ends the QSettings object, whose destructor writes the file out before the
        // store reads it.
        QSettings qt(qtPath, QSettings::IniFormat);
        for (const QString& value : values)
            qt.setValue(QStringLiteral("klucz/") + QString::number(&value - values), value);
        qt.setValue(QStringLiteral("klucz/pod/wartość"), QStringLiteral("x"));
        qt.setValue(QStringLiteral("inny/Default"), QStringLiteral("y"));
    }
    for (const QString& value : values)
        EXPECT_EQ(registry.readValue(Hive::ClassesRoot, QStringLiteral("KLUCZ"), QString::number(&value - values)), value);
    // Index 3 is the @Variant(nie wariant) text, so the store replaces a line that Qt escaped.
    ASSERT_TRUE(registry.writeValue(Hive::ClassesRoot, QStringLiteral("klucz"), QStringLiteral("3"), QStringLiteral("z")));
    ASSERT_TRUE(registry.deleteKey(Hive::ClassesRoot, QStringLiteral("Klucz\\Pod")));
    QSettings qt(FreshCopy(qtPath), QSettings::IniFormat);
    QStringList keys;
    for (const QString& value : values) {
        const QString name = QStringLiteral("klucz/") + QString::number(&value - values);
        // The names run from klucz/0 to klucz/9, so only klucz/3 ends in 3.
        EXPECT_EQ(qt.value(name).toString(), name.endsWith(QLatin1Char('3')) ? QStringLiteral("z") : value);
        keys.append(name);
    }
    keys.append(QStringLiteral("inny/Default"));
    keys.sort();
    EXPECT_EQ(qt.allKeys(), keys);
}

TEST(RegistryStore, AValueContinuedOverALineEndReadsAsQtReadsIt)
{
    // A backslash at the end of a line carries the value on to the next, at
    // either form of line end; the line end itself is no part of it.
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end);
        const QByteArray lineEnd(end);
        QTemporaryDir dir;
        SettingsRegistry registry(dir.path());
                const QString path = registry.fileOf(Hive::LocalMachine);
        // The second line holds an equals sign but starts no new key: ab and cd=e join to abcd=e.
        // Po shows that reading picks up again at the right line.
        ASSERT_TRUE(WriteAll(path, QByteArray("[klucz]") + lineEnd + "Dalej=ab\\" + lineEnd + "cd=e" + lineEnd + "Po=f" + lineEnd));
        const QString qt = QSettings(FreshCopy(path), QSettings::IniFormat).value(QStringLiteral("klucz/Dalej")).toString();
        // Pins Qt's answer to a fixed text, so that the comparison below cannot pass with both
        // sides wrong alike.
        EXPECT_EQ(qt, QStringLiteral("abcd=e"));
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, QStringLiteral("klucz"), QStringLiteral("Dalej")), qt);
        EXPECT_EQ(registry.readValue(Hive::LocalMachine, QStringLiteral("klucz"), QStringLiteral("Po")), QStringLiteral("f"));
    }
}

} // namespace
} // namespace installer
