#include "school/ByteStream.h"
#include "school/Win1250.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace quib;

TEST(Win1250, EveryByteMatchesIconvAndRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DecodeWin1250(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeWin1250(text), all);

    const QList<int> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int b = 0; b < 256; ++b) {
        if (undefined.contains(b)) {
            EXPECT_EQ(text[b].unicode(), b) << "undefined code " << b << " stands for its C1 control";
            continue;
        }
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1250"), QStringLiteral("-t"), QStringLiteral("UTF-16LE")});
        ASSERT_TRUE(iconv.waitForStarted());
        iconv.write(QByteArray(1, char(b)));
        iconv.closeWriteChannel();
        ASSERT_TRUE(iconv.waitForFinished());
        const QByteArray out = iconv.readAllStandardOutput();
        ASSERT_EQ(out.size(), 2) << "byte " << b;
        const char16_t expected = char16_t(quint8(out[0]) | (quint8(out[1]) << 8));
        EXPECT_EQ(text[b].unicode(), expected) << "byte " << b;
    }
}

TEST(Win1250, UnencodableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeWin1250(QStringLiteral("Żółć€\u4e2d")), QByteArray("\xAF\xF3\xB3\xE6\x80?"));
    EXPECT_EQ(ToWin1250Representable(QStringLiteral("a\u4e2db")), QStringLiteral("a?b"));
    // A character outside the basic plane (two UTF-16 units) is one "?".
    EXPECT_EQ(ToWin1250Representable(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QStringLiteral("a?b"));
    EXPECT_EQ(UpperWin1250(QStringLiteral("ąćęłńóśźż")), QStringLiteral("ĄĆĘŁŃÓŚŹŻ"));
}

TEST(Extended80, KnownVectors)
{
    struct Vec { double value; std::array<quint8, 10> bytes; };
    const Vec vectors[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
        {10.0, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        {297.0, {0, 0, 0, 0, 0, 0, 0x80, 0x94, 0x07, 0x40}},
    };
    for (const Vec& v : vectors) {
        EXPECT_EQ(DoubleToExtended(v.value), v.bytes) << v.value;
        EXPECT_EQ(ExtendedToDouble(v.bytes), v.value) << v.value;
    }
    // Rounding of a significand wider than a double: 0.1 in full extended precision.
    EXPECT_EQ(ExtendedToDouble({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1);
    EXPECT_TRUE(std::isinf(ExtendedToDouble({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})));
    EXPECT_TRUE(std::isnan(ExtendedToDouble({1, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F})));
    const double tiny = 4.9406564584124654e-324; // smallest subnormal double
    EXPECT_EQ(ExtendedToDouble(DoubleToExtended(tiny)), tiny);
}

TEST(ByteReader, RefusesToReadPastTheEnd)
{
    const QByteArray data("\x01\x02\x03", 3);
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_THROW(r.u16(), DamagedData);
    const QByteArray longText("\x05" "abc", 4);
    ByteReader s(longText);
    EXPECT_THROW(s.shortStringImage(3), DamagedData) << "a length above the capacity is damage";
}
