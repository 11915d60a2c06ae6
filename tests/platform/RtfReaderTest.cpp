#include "platform/RtfReader.h"

#include "support/core/TestPaths.h"

#include <QBrush>
#include <QDir>
#include <QFont>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quib {
namespace {

QTextCharFormat FormatAt(QTextDocument& document, const QString& text) {
    const int pos = int(document.toPlainText().indexOf(text));
    EXPECT_GE(pos, 0) << text.toStdString();
    QTextCursor cursor(&document);
    cursor.setPosition(pos + 1);
    return cursor.charFormat();
}

TEST(RtfReaderTest, ReadsTextFormatsAndSkipsTheTables) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}"
        "{\\*\\generator Edytor;}{\\info{\\title Tytu\\'b3}}"
        "\\pard\\fs20 Zwyk\\'b3y {\\b pogrubiony} {\\i kursywa}\\par"
        "{\\ul podkre\\'9clony}\\ulnone  {\\cf1 czerwony}\\line "
        "\\uc1\\u321?\\'f3d\\'9f {\\fs32 du\\'bfy}\\par}";
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(rtf, document));
    EXPECT_EQ(document.toPlainText(),
              QStringLiteral("Zwykły pogrubiony kursywa\npodkreślony czerwony\nŁódź duży\n"));
    EXPECT_EQ(FormatAt(document, QStringLiteral("pogrubiony")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, QStringLiteral("Zwykły")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("kursywa")).fontItalic());
    EXPECT_TRUE(FormatAt(document, QStringLiteral("podkreślony")).fontUnderline());
    EXPECT_EQ(FormatAt(document, QStringLiteral("czerwony")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(document, QStringLiteral("duży")).fontPointSize(), 16.0);
    EXPECT_EQ(FormatAt(document, QStringLiteral("Łódź")).fontPointSize(), 10.0);
}

// A format as text: every property, brushes by colour and style.
QString DescribeFormat(const QTextFormat& format) {
    QStringList parts;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant& v = it.value();
        QString value;
        if (v.metaType() == QMetaType::fromType<QBrush>()) {
            const QBrush brush = v.value<QBrush>();
            value = QStringLiteral("brush %1 %2").arg(brush.color().name(QColor::HexArgb)).arg(int(brush.style()));
        } else if (v.metaType() == QMetaType::fromType<double>()) {
            value = QString::number(v.toDouble(), 'g', 17);
        } else {
            value = QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + v.toString();
        }
        parts << QString::number(it.key(), 16) + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1String("; "));
}

// The document as text: every block with its formats, then its text in runs
// of one character format (a run is cut only where the format changes).
QString DescribeDocument(const QTextDocument& document) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += QStringLiteral("block [") + DescribeFormat(block.blockFormat()) + QStringLiteral("] [")
            + DescribeFormat(block.charFormat()) + QStringLiteral("]\n");
        QString text;
        QString format;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString f = DescribeFormat(fragment.charFormat());
            if (f != format && !text.isEmpty()) {
                out += QStringLiteral("  \"") + text + QStringLiteral("\" [") + format + QStringLiteral("]\n");
                text.clear();
            }
            format = f;
            text += fragment.text();
        }
        if (!text.isEmpty())
            out += QStringLiteral("  \"") + text + QStringLiteral("\" [") + format + QStringLiteral("]\n");
    }
    return out;
}

// The reader's documents of representative texts, character by character
// with every format, as the reader built them when each inserted run was
// laid out on its own: a faster build must give the same document.
TEST(RtfReaderTest, RepresentativeTextsGiveTheDocumentsTheyAlwaysGave) {
    const QString folder = test::SourceDir() + QStringLiteral("/tests/platform/rtf");
    struct Text {
        QString rtf;
        QString expected;
    };
    QList<Text> texts = {
        {test::SourceDir() + QStringLiteral("/data/pomoc.rtf"), folder + QStringLiteral("/pomoc.formats")},
        {test::SourceDir() + QStringLiteral("/fuzz/seeds/formaty.rtf"), folder + QStringLiteral("/formaty.formats")},
    };
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        texts.append(
            {folder + QLatin1Char('/') + name,
             folder + QLatin1Char('/') + QString(name).replace(QStringLiteral(".rtf"), QStringLiteral(".formats"))});
    ASSERT_GE(texts.size(), 6);
    for (const Text& t : texts) {
        SCOPED_TRACE(t.rtf.toStdString());
        QTextDocument document;
        ASSERT_TRUE(LoadRtfFile(t.rtf, document));
        const QString described = DescribeDocument(document);
        if (qEnvironmentVariableIsSet("QUIB_WRITE_RTF_FORMATS")) {
            QFile out(t.expected);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(described.toUtf8());
            continue;
        }
        QFile expected(t.expected);
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        EXPECT_EQ(described.toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
    }
}

TEST(RtfReaderTest, EscapedBracesAndBackslashesAreText) {
    QTextDocument document;
    ASSERT_TRUE(ReadRtf("{\\rtf1 a\\{b\\}c\\\\d}", document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a{b}c\\d"));
}

TEST(RtfReaderTest, TextThatIsNotRichTextIsRefused) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("stary"));
    EXPECT_FALSE(ReadRtf("zwykły tekst", document));
    EXPECT_TRUE(document.isEmpty());
    // A truncated file still reads what it holds.
    EXPECT_TRUE(ReadRtf("{\\rtf1 {\\b urwany", document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("urwany"));
}

// The help document's sections: from the heading to the next two empty lines.
const QByteArray HelpRtf = "{\\rtf1\\fs24 Wst\\'eap\\par Na pocz\\'b9tek.\\par\\par\\par "
                            "Krok pierwszy\\par Nauczyciele.\\par Jeszcze.\\par\\par\\par "
                            "Krok drugi\\par Klasy.\\par\\par\\par "
                            "Wydruki\\par Ostatni bez pustych linii.}";

class HelpSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReadRtf(HelpRtf, document));
    }
    QTextDocument document;
};

TEST_F(HelpSectionTest, KeepsFromTheHeadingToTheTwoEmptyLines) {
    struct Case {
        const char* heading;
        const char* expected;
    };
    const Case cases[] = {
        {"Krok drugi", "Krok drugi\nKlasy.\n"},
        {"Krok pierwszy", "Krok pierwszy\nNauczyciele.\nJeszcze.\n"},
        {"Wstęp", "Wstęp\nNa początek.\n"},
        {"Wydruki", "Wydruki\nOstatni bez pustych linii."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        QTextDocument copy;
        ASSERT_TRUE(ReadRtf(HelpRtf, copy));
        ASSERT_TRUE(KeepHelpSection(copy, QString::fromUtf8(c.heading)));
        EXPECT_EQ(copy.toPlainText(), QString::fromUtf8(c.expected));
        QTextCursor cursor(&copy);
        cursor.setPosition(2);
        EXPECT_EQ(cursor.charFormat().fontPointSize(), 8.0);

        // Loaded from the file, read only up to the section's end, the
        // section is the same, and so is its size.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pomoc.rtf"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(HelpRtf);
        }
        QTextDocument loaded;
        ASSERT_EQ(LoadHelpSection(path, QString::fromUtf8(c.heading), loaded), HelpSectionLoad::Loaded);
        EXPECT_EQ(loaded.toPlainText(), QString::fromUtf8(c.expected));
        QTextCursor inLoaded(&loaded);
        inLoaded.setPosition(2);
        EXPECT_EQ(inLoaded.charFormat().fontPointSize(), 8.0);
    }
}

QString WriteHelpFile(const QTemporaryDir& dir, const QByteArray& rtf) {
    const QString path = dir.filePath(QStringLiteral("pomoc.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) ADD_FAILURE() << "cannot write the help file";
    return path;
}

// A section far into a help file, and one whose end is far, are found as in
// a small file, with the formats the heading's runs were read with, up to
// the bound of the reading: a heading that ends on its last byte is found,
// one a byte later is not, nor a heading missing from a file many times the
// bound, and the box's document then stays as it was.
TEST(HelpSectionFile, ASectionIsFoundWithinTheBoundOfTheReadingAndNoFurther) {
    const QByteArray filler = QByteArray("Wst\\'eap do pomocy.\\par ").repeated(8000); // about 200 KB
    const QByteArray heading = "{\\b Krok} dr{\\i ug}i"; // its text ends on its last byte
    const QByteArray section = "\\par Klasy.\\par\\par\\par Dalej.}";
    const QByteArray head = "{\\rtf1 ";
    // The bytes before the heading when it is to end after n + 5 bytes.
    const auto before = [&](qint64 n) {
        n -= head.size() + heading.size();
        return QByteArray(n, 'x') + "\\par ";
    };
    const struct {
        const char* name;
        QByteArray rtf;
        bool found;
    } cases[] = {
        {"far in", head + filler + heading + section, true},
        {"ending far in", head + heading + "\\par Klasy.\\par " + filler + "Koniec.\\par\\par\\par Dalej.}", true},
        {"after bare paragraph marks", head + QByteArray("\\par ").repeated(40000) + heading + section, true},
        {"ending on the bound's last byte", head + before(MaxHelpFileBytes - 5) + heading + section, true},
        {"ending a byte past it", head + before(MaxHelpFileBytes - 4) + heading + section, false},
        {"past bare paragraph marks of a megabyte", head + QByteArray("\\par ").repeated(200000) + heading + section,
         false},
        {"missing from a file of a megabyte", head + filler.repeated(5) + "}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = WriteHelpFile(dir, c.rtf);
        QTextDocument loaded;
        loaded.setPlainText(QStringLiteral("poprzedni tekst"));
        const HelpSectionLoad got = LoadHelpSection(path, QStringLiteral("Krok drugi"), loaded);
        if (!c.found) {
            EXPECT_EQ(got, HelpSectionLoad::NoSection);
            EXPECT_EQ(loaded.toPlainText(), QStringLiteral("poprzedni tekst"));
            continue;
        }
        ASSERT_EQ(got, HelpSectionLoad::Loaded);
        // As the bytes up to the bound give it: a section the bound cuts ends there.
        QTextDocument whole;
        ASSERT_TRUE(ReadRtf(c.rtf.left(MaxHelpFileBytes), whole));
        ASSERT_TRUE(KeepHelpSection(whole, QStringLiteral("Krok drugi")));
        EXPECT_EQ(loaded.toPlainText(), whole.toPlainText());
        EXPECT_TRUE(loaded.toPlainText().startsWith(QStringLiteral("Krok drugi")));
        EXPECT_EQ(loaded.toPlainText().endsWith(QStringLiteral("\n")), c.rtf.size() <= MaxHelpFileBytes);
        for (const int at : {1, 6, 8, 10}) {
            QTextCursor in(&loaded);
            in.setPosition(at);
            QTextCursor inWhole(&whole);
            inWhole.setPosition(at);
            EXPECT_EQ(in.charFormat().fontWeight(), inWhole.charFormat().fontWeight()) << at;
            EXPECT_EQ(in.charFormat().fontItalic(), inWhole.charFormat().fontItalic()) << at;
        }
        QTextCursor first(&loaded);
        first.setPosition(1);
        EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
    }
}

// The whole help text is read as far as the bound.
TEST(HelpSectionFile, TheHelpTextIsReadUpToTheBound) {
    QTemporaryDir dir;
    const QByteArray start = "{\\rtf1 Pocz\\'b9tek pomocy.\\par ";
    const QByteArray rtf = start + QByteArray(MaxHelpFileBytes - start.size(), 'x') + "ZA GRANICA}";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfFile(WriteHelpFile(dir, rtf), document));
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("Początek pomocy.\nxxx")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("ZA")));
    EXPECT_EQ(document.toPlainText().size(), qsizetype(16 + 1 + MaxHelpFileBytes - start.size()));
}

TEST_F(HelpSectionTest, AMissingHeadingLeavesTheDocument) {
    const QString before = document.toPlainText();
    EXPECT_FALSE(KeepHelpSection(document, QStringLiteral("Krok siódmy")));
    EXPECT_EQ(document.toPlainText(), before);
}

} // namespace
} // namespace quib
