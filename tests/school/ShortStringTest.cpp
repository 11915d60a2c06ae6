// Every text field of the records goes through ShortString: what it keeps is
// what the project file stores.
#include "school/ShortString.h"
#include "support/core/QtPrinters.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

TEST(ShortString, KeepsAtMostItsCapacityAsTheCodePageCanHoldIt)
{
    const struct {
        const char* in;
        const char* kept;
    } cases[] = {
        {"", ""},
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"ABCDEFGHIJK", "ABCDEFGHIJ"},
        // Polish letters are one character each, as in the file.
        {"Zażółć gęślą jaźń", "Zażółć gęś"},
        {"ŻŹĆŃĄŚŁĘÓżź", "ŻŹĆŃĄŚŁĘÓż"},
        // No code in the code page: one "?" per character, within the capacity.
        {"a\u4e2db", "a?b"},
        {"\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb", "??????????"},
        {"Łódź \u2192 Kraków", "Łódź ? Kra"},
    };
    for (const auto& c : cases) {
        const ShortString<10> s(QString::fromUtf8(c.in));
        EXPECT_EQ(s.str(), QString::fromUtf8(c.kept)) << c.in;
        EXPECT_LE(s.size(), 10);
    }
}

TEST(ShortString, EveryWayOfSettingCuts)
{
    ShortString<3> s;
    s = QStringLiteral("abcdef");
    EXPECT_EQ(s.str(), QStringLiteral("abc"));
    s.set(QStringLiteral("żółw"));
    EXPECT_EQ(s.str(), QStringLiteral("żół"));
    const ShortString<3> fromLiteral("\xC5\x81\xC3\xB3\x64\xC5\xBA"); // "Łódź" in UTF-8
    EXPECT_EQ(fromLiteral.str(), QStringLiteral("Łód"));
    // A longer field given to a shorter one is cut as well.
    const ShortString<255> full(QStringLiteral("Wychowanie fizyczne"));
    s = full;
    EXPECT_EQ(s.str(), QStringLiteral("Wyc"));
}

} // namespace
} // namespace quib
