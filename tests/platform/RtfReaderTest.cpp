#include "platform/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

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
              QString::fromUtf8("Zwykły pogrubiony kursywa\npodkreślony czerwony\nŁódź duży\n"));
    EXPECT_EQ(FormatAt(document, QStringLiteral("pogrubiony")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, QString::fromUtf8("Zwykły")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("kursywa")).fontItalic());
    EXPECT_TRUE(FormatAt(document, QString::fromUtf8("podkreślony")).fontUnderline());
    EXPECT_EQ(FormatAt(document, QStringLiteral("czerwony")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(document, QString::fromUtf8("duży")).fontPointSize(), 16.0);
    EXPECT_EQ(FormatAt(document, QString::fromUtf8("Łódź")).fontPointSize(), 10.0);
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
    }
}

TEST_F(HelpSectionTest, AMissingHeadingLeavesTheDocument) {
    const QString before = document.toPlainText();
    EXPECT_FALSE(KeepHelpSection(document, QStringLiteral("Krok siódmy")));
    EXPECT_EQ(document.toPlainText(), before);
}

} // namespace
} // namespace quib
