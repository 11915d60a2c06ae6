#include "platform/QSettingsStore.h"

#include "platform/PathBytes.h"
#include "support/core/QtPrinters.h"
#include "support/core/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <time.h>

namespace quib {
namespace {

class QSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tavro Solne/Quib/1.0.ini"));

    void WriteFileDirectly(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
};

TEST_F(QSettingsStoreTest, RoundTripsTextsThatIniFilesTreatSpecially)
{
    const char* values[] = {
        "C:\\Program Files\\Quib\\Dokumenty\\Projekt podstawowy.fpl",
        "/home/sekretariat/Plan lekcji 2024, klasy ; sale.fpl",
        "Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓŁ",
        "/home/sekretariat/Plany \U0001F4DA/projekt.fpl", // a character outside the BMP: a surrogate pair
        " spacje z przodu i z tyłu ",
        "/home/sekretariat/plan 2026 ", // a blank at the end alone
        " z przodu",
        "@Variant(nie wariant)",
        "\"w cudzysłowie\"",
        "a=b",
        "#nie komentarz",
        "",
        "16777215",
        // Each character the store quotes or escapes, alone and at the ends.
        ";", ",", "=", "\"", "\\", "@", "@@", "\\koniec\\", "a,b", "a;b",
        "\n", "wiersz\r\ndrugi", "\t", "\a\b\f\v", "\x01" "a", "\x1f" "F", "\x7f",
    };
    QStringList texts;
    for (const char* v : values)
        texts << QString::fromUtf8(v);
    // A NUL and a control character followed by hex digits, which must stay
    // apart from their escapes.
    texts << QString(QChar(0)) + QStringLiteral("1a") << QStringLiteral("x") + QChar(0)
          << QString(QChar(2)) + QStringLiteral("Beef");
    // Qt keeps the files it has read and reads one again only when its size
    // or time changed: each value is read by Qt from a copy of its own.
    int copies = 0;
    auto qtValue = [&](const QString& name) {
        const QString copy = dir.filePath(QStringLiteral("kopia%1.ini").arg(++copies));
        EXPECT_TRUE(QFile::copy(path, copy));
        return QSettings(copy, QSettings::IniFormat).value(name);
    };
    QSettingsStore store(path);
    for (const QString& value : texts) {
        const std::string v = value.toStdString();
        store.Write(QStringLiteral("Projekt"), value);
        EXPECT_EQ(QSettingsStore(path).Read(QStringLiteral("Projekt")), value) << v;
        EXPECT_EQ(store.Read(QStringLiteral("Projekt")), value) << v;
        // The file stays in Qt's INI form.
        EXPECT_EQ(qtValue(QStringLiteral("Projekt")), QVariant(value)) << v;
    }

    // Names with the characters a key escapes keep their values apart.
    const QStringList names = {QStringLiteral("Kolor przedmiotu"), QStringLiteral("100%"),
                               QStringLiteral("Czcionka wydruku ąę"), QStringLiteral("x=y"), QStringLiteral("[s]")};
    for (const QString& name : names)
        store.Write(name, name + QStringLiteral(" wartość"));
    for (const QString& name : names) {
        EXPECT_EQ(QSettingsStore(path).Read(name), name + QStringLiteral(" wartość")) << name.toStdString();
        EXPECT_EQ(qtValue(name), QVariant(name + QStringLiteral(" wartość"))) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(path)) << "the folders and the file are created on write";
}

// A project named with bytes that are no UTF-8 is found again at the next
// start by the same bytes, whatever follows such a byte.
TEST_F(QSettingsStoreTest, APathWithBytesThatAreNoUtf8KeepsThem)
{
    for (const QByteArray& bytes : {QByteArray("/media/pendrive/plan \xb1\xe6.fpl"), QByteArray("/m/\xb1" "a1\xff"),
                                    QByteArray("\xb1")}) {
        const QString value = PathFromBytes(bytes);
        QSettingsStore(path).Write(QStringLiteral("Projekt"), value);
        const QString read = QSettingsStore(path).Read(QStringLiteral("Projekt"));
        EXPECT_EQ(read, value);
        EXPECT_TRUE(PathToBytes(read) == bytes);
    }
}

TEST_F(QSettingsStoreTest, KeepsEveryValueApart)
{
    QSettingsStore store(path);
    store.Write(QStringLiteral("PojemnoscKlas"), QStringLiteral("25"));
    store.Write(QStringLiteral("PojemnoscSal"), QStringLiteral("32"));
    store.Write(QStringLiteral("RozmiarKolorKomorki"), QString());
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("25"));
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscSal")), QStringLiteral("32"));
    EXPECT_EQ(store.Read(QStringLiteral("RozmiarKolorKomorki")), QString());
}

TEST_F(QSettingsStoreTest, MissingValueAndMissingFileReadEmpty)
{
    QSettingsStore store(path);
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QString());
    EXPECT_FALSE(QFile::exists(path));
    store.Write(QStringLiteral("Projekt"), QStringLiteral("x"));
    EXPECT_EQ(store.Read(QStringLiteral("MapaPE")), QString());
}

TEST_F(QSettingsStoreTest, ValueOfAnotherTypeReadsEmpty)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    WriteFileDirectly("[General]\nLista=a, b, c\nLiczba=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nTekst=ok\n");
    QSettingsStore store(path);
    EXPECT_EQ(store.Read(QStringLiteral("Lista")), QString());
    EXPECT_EQ(store.Read(QStringLiteral("Liczba")), QString());
    EXPECT_EQ(store.Read(QStringLiteral("Tekst")), QStringLiteral("ok"));
}

TEST_F(QSettingsStoreTest, AVariantLineOfAnyLengthIsABadValue)
{
    // Qt's own "@Variant(...)" form names a list of 2^31 - 1 texts here;
    // read as a variant it would ask for tens of gigabytes. The program's
    // values are plain texts: such a line reads as empty (its default), and
    // the values around it and later writes are untouched by it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    WriteFileDirectly("[General]\n"
                      "Projekt=/home/sekretariat/plan.fpl\n"
                      "PojemnoscKlas=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n"
                      "Bajty=@ByteArray(\\xff\\xff\\xff\\xff)\n"
                      "Malpa=@@pierwsza\n"
                      "Tekst=ok\n");
    QSettingsStore store(path);
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QString());
    EXPECT_EQ(store.Read(QStringLiteral("Bajty")), QString());
    EXPECT_EQ(store.Read(QStringLiteral("Malpa")), QStringLiteral("@pierwsza"));
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("/home/sekretariat/plan.fpl"));
    store.Write(QStringLiteral("PojemnoscSal"), QStringLiteral("31"));
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscSal")), QStringLiteral("31"));
    EXPECT_EQ(store.Read(QStringLiteral("Tekst")), QStringLiteral("ok"));
    // Writing the value in force replaces the bad line.
    store.Write(QStringLiteral("PojemnoscKlas"), QStringLiteral("30"));
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("30"));
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("/home/sekretariat/plan.fpl"));
}

TEST_F(QSettingsStoreTest, ReadsFilesInQtsIniForm)
{
    // Files written by earlier versions (through Qt's INI writer) read alike:
    // quotes, escapes, comments, other sections and line ends.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    WriteFileDirectly("; komentarz\r\n"
                      "[Inna]\r\n"
                      "Projekt=nie ten\r\n"
                      "[General]\r\n"
                      "Projekt=\"/home/a, b; c.fpl\"\r\n"
                      "  Spacje  =  \" z przodu \"  \r\n"
                      "Ucieczki=a\\tb\\\\c\\\"d\\x142\r\n"
                      "Polskie=Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\r\n"
                      "Klucz%20ze%20spacja=tak\r\n"
                      "Dwa=pierwszy\r\n"
                      "Pusty=\r\n"
                      "Dwa=drugi\r\n");
    QSettingsStore store(path);
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("/home/a, b; c.fpl"));
    EXPECT_EQ(store.Read(QStringLiteral("Spacje")), QStringLiteral(" z przodu "));
    EXPECT_EQ(store.Read(QStringLiteral("Ucieczki")), QStringLiteral("a\tb\\c\"dł"));
    EXPECT_EQ(store.Read(QStringLiteral("Polskie")), QStringLiteral("Zażółć"));
    EXPECT_EQ(store.Read(QStringLiteral("Klucz ze spacja")), QStringLiteral("tak"));
    EXPECT_EQ(store.Read(QStringLiteral("Pusty")), QString());
    // The same key twice: the last one counts, as Qt reads it, and a write
    // changes the one that counts.
    EXPECT_EQ(store.Read(QStringLiteral("Dwa")), QStringLiteral("drugi"));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Dwa")), QVariant(QStringLiteral("drugi")));
    store.Write(QStringLiteral("Dwa"), QStringLiteral("trzeci"));
    EXPECT_EQ(QSettingsStore(path).Read(QStringLiteral("Dwa")), QStringLiteral("trzeci"));
    store.Write(QStringLiteral("Nowy"), QStringLiteral("1"));
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("/home/a, b; c.fpl"));
    EXPECT_EQ(QSettingsStore(path).Read(QStringLiteral("Nowy")), QStringLiteral("1"));
}

TEST_F(QSettingsStoreTest, SeesAValueWrittenByAnotherCopyOfTheProgram)
{
    QSettingsStore first(path);
    QSettingsStore second(path);
    first.Write(QStringLiteral("Projekt"), QStringLiteral("a.fpl"));
    EXPECT_EQ(second.Read(QStringLiteral("Projekt")), QStringLiteral("a.fpl"));
    second.Write(QStringLiteral("Projekt"), QStringLiteral("b.fpl"));
    EXPECT_EQ(first.Read(QStringLiteral("Projekt")), QStringLiteral("b.fpl"));

    // Another process rewrites the file behind our back.
    WriteFileDirectly("[General]\nProjekt=z innego procesu.fpl\nPojemnoscKlas=28\n");
    EXPECT_EQ(first.Read(QStringLiteral("Projekt")), QStringLiteral("z innego procesu.fpl"));
    EXPECT_EQ(first.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("28"));
    // Our next write keeps what the other process wrote.
    first.Write(QStringLiteral("PojemnoscSal"), QStringLiteral("31"));
    EXPECT_EQ(second.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("28"));
    EXPECT_EQ(second.Read(QStringLiteral("PojemnoscSal")), QStringLiteral("31"));
}

TEST_F(QSettingsStoreTest, UnwritableLocationLosesTheWriteQuietly)
{
    // The parent of the settings file is a plain file: nothing can be created.
    const QString blocker = dir.filePath(QStringLiteral("blokada"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QSettingsStore store(blocker + QStringLiteral("/1.0.ini"));
    store.Write(QStringLiteral("Projekt"), QStringLiteral("x"));
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QString());
}

// The file is read once for each change of it, not once for each value:
// every read opens it and sees whether it is another file or has changed.
TEST_F(QSettingsStoreTest, TheFileIsReadOncePerChangeNotOncePerValue)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Written long ago, as a settings file normally is when the program starts.
    const auto settle = [&] {
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    WriteFileDirectly("[General]\nProjekt=a.fpl\nPojemnoscKlas=28\n");
    settle();
    QSettingsStore store(path);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("a.fpl"));
        EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("28"));
    }
    EXPECT_EQ(store.FileReads(), 1);

    // Another program changes it: read again, once.
    WriteFileDirectly("[General]\nProjekt=b.fpl\nPojemnoscKlas=28\n");
    settle();
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("b.fpl"));
    EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QStringLiteral("28"));
    EXPECT_EQ(store.FileReads(), 2);

    // A file changed just now may change again unseen within the clock's
    // tick: it is read each time until it has settled.
    WriteFileDirectly("[General]\nProjekt=c.fpl\n");
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("c.fpl"));
    WriteFileDirectly("[General]\nProjekt=d.fpl\n");
    EXPECT_EQ(store.Read(QStringLiteral("Projekt")), QStringLiteral("d.fpl"));
}

// A settings file that is no regular file, or too large for settings, gives
// empty settings at once; the user is told once, and the file is never
// written over. An empty file is a file without values, and one at the limit
// is read.
TEST_F(QSettingsStoreTest, AFileThatCannotBeSettingsGivesEmptySettingsSaidOnce)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray value = "[General]\nProjekt=a.fpl\n";
    const auto padded = [&](qint64 size) { return value + QByteArray(size - value.size(), ';'); };
    struct Case {
        const char* name;
        std::function<bool()> make;
        bool taken;
        QString projekt; // what "Projekt" reads when taken
    };
    const Case cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, false, {}},
        // A device node of our own (the zero device's numbers): a store that
        // wrongly wrote over it would replace only this node, never the system's.
        {"link to a device",
         [&] {
             const QString device = dir.filePath(QStringLiteral("zero"));
             return ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0
                 && QFile::link(device, path);
         },
         false, {}},
        {"folder", [&] { return QDir().mkdir(path); }, false, {}},
        {"one byte over the limit",
         [&] {
             WriteFileDirectly(padded(MaxSettingsFileBytes + 1));
             return true;
         },
         false, {}},
        {"at the limit",
         [&] {
             WriteFileDirectly(padded(MaxSettingsFileBytes));
             return true;
         },
         true, QStringLiteral("a.fpl")},
        {"empty",
         [&] {
             WriteFileDirectly(QByteArray());
             return true;
         },
         true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QDir().rmdir(path);
        if (!c.make()) {
            ASSERT_NE(::geteuid(), 0U) << "cannot make the file";
            continue; // only root makes a device node
        }
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        test::ScriptedMessageService messages;
        test::ScopedMessageService install(messages);
        QSettingsStore store(path);
        EXPECT_EQ(store.Read(QStringLiteral("Projekt")), c.projekt);
        EXPECT_EQ(store.Read(QStringLiteral("PojemnoscKlas")), QString());
        // A value more would take the file at the limit past it.
        if (c.projekt.isEmpty()) {
            store.Write(QStringLiteral("PojemnoscSal"), QStringLiteral("31"));
            EXPECT_EQ(store.Read(QStringLiteral("PojemnoscSal")), c.taken ? QStringLiteral("31") : QString());
        }
        EXPECT_EQ(messages.Messages().size(), c.taken ? 0 : 1);
        if (!c.taken) {
            EXPECT_TRUE(messages.Messages().value(0).contains(QStringLiteral("pustymi ustawieniami")));
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "never written over";
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }
    }
    QFile::remove(path);
}

TEST(QSettingsStoreLocation, ProgramLocationIsUnderTheConfigFolder)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(QSettingsStore::ProgramLocation(),
              QStringLiteral("HKEY_USERS\\.DEFAULT\\SOFTWARE\\Tavro Solne\\Quib\\1.0"));
#else
    EXPECT_EQ(QSettingsStore::ProgramLocation(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/Tavro Solne/Quib/1.0.ini"));
    EXPECT_FALSE(QSettingsStore::ProgramLocation().startsWith(QDir::homePath() + QStringLiteral("/.config/Tavro")))
        << "tests run in Qt's test mode, away from the user's settings";
#endif
}

} // namespace
} // namespace quib
