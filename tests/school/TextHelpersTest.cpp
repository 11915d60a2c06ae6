/*
 * Checks how the text helpers parse whole numbers, capitalize words and turn stored line breaks
 * into shown ones. Most tests walk a table of inputs and expected outputs, turning each UTF-8
 * literal into a QString before the call. The tests share no state.
 */
#include "school/TextHelpers.h"
#include "support/core/QtPrinters.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

// 2147483647, the largest qint32, is the result for text that is not purely ASCII digits and also
// for numbers too large to fit. Signs and surrounding spaces count as foreign characters, while
// leading zeros do not add to the value, however many there are.
TEST(TextHelpers, ParseNonNegativeInt)
{
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {
        {"", 2147483647},
        {"12a", 2147483647},
        {"a12", 2147483647},
        {"-5", 2147483647},
        {"+5", 2147483647},
        {" 5", 2147483647},
        {"5 ", 2147483647},
        {"0", 0},
        {"007", 7},
        {"999", 999},
        {"2147483646", 2147483646},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"4294967297", 2147483647}, // would wrap to 1 in 32 bits
        {"99999999999999999999", 2147483647},
        {"99999999999999999999x", 2147483647},
        {"00000000000000000012", 12},
    };
    // The quotes in the failure message make an empty input or an outer space visible.
    for (const auto& c : cases)
        EXPECT_EQ(ParseNonNegativeInt(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, ParseNonNegativeIntRejectsNonAsciiDigits)
{
    // Arabic-Indic and full-width digits are digits to QChar, not to the parser.
    EXPECT_EQ(ParseNonNegativeInt(QString::fromUtf8("\u0661\u0662")), 2147483647);
    EXPECT_EQ(ParseNonNegativeInt(QString::fromUtf8("\uFF11")), 2147483647);
}

// Only the first letter of a word changes, so "mcDonald" keeps its inner capital. A space or
// hyphen starts a new word; an apostrophe or a digit does not, which leaves "1a" as it is.
TEST(TextHelpers, CapitalizeWords)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"jan kowalski-nowak", "Jan Kowalski-Nowak"},
        {"JAN", "JAN"},
        {"mcDonald", "McDonald"},
        {"łukasz żak", "Łukasz Żak"},
        {"ćma ąę-śó źń", "Ćma Ąę-Śó Źń"},
        {"", ""},
        {" anna", " Anna"},
        {"anna  maria", "Anna  Maria"},
        {"a-", "A-"},
        {"o'neil", "O'neil"},
        {"1a b", "1a B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapitalizeWords(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A plain QString::toUpper would turn "ß" into "SS" and lengthen the text.
TEST(TextHelpers, CapitalizeWordsLeavesLettersWithoutAWin1250CapitalAlone)
{
    // "ß" has no single capital; Greek "α" has no Windows-1250 code in either case.
    EXPECT_EQ(CapitalizeWords(QStringLiteral("ß α")), QStringLiteral("ß α"));
}

// CR LF has to be taken as a pair before a lone CR is, or the Kraków row would gain an empty line.
TEST(TextHelpers, ShownTextBreaksLinesOnCrCrLfAndLf)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"jedna linia", "jedna linia"},
        {"liczba godzin.\rCzy chcesz kontynuować?", "liczba godzin.\nCzy chcesz kontynuować?"},
        {"ul. Krótka 1\r\nKraków", "ul. Krótka 1\nKraków"},
        {"a\nb", "a\nb"},
        {"a\r\rb", "a\n\nb"},      // two CRs: an empty line between
        {"a\n\rb", "a\n\nb"},      // LF CR is two breaks, not one
        {"a\r\n\r\nb", "a\n\nb"}, // CR LF twice
        {"\ra\r", "\na\n"},
        {"\r", "\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
} // namespace quib
