/*
 * Checks the byte layer under the record formats: Windows-1250 text in both directions, the
 * ten-byte extended real, and ByteWriter with ByteReader. Expected values come from iconv and from
 * byte vectors written by hand, or from a plainer way of reading the same bytes, such as one value
 * at a time or all bytes in memory. In the window tests a list of Field entries is the script:
 * WriteFields turns it into bytes, and ReadFields plays it on a reader and records values,
 * positions and damage as strings, so two readers agree when their lists are equal. FailingDevice
 * adds the read errors that QBuffer does not give.
 */
#include "school/ByteStream.h"
#include "school/Win1250.h"

#include <QBuffer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace quib;

TEST(Win1250, EveryByteMatchesIconvAndRoundTrips)
{
    // Byte b stands at index b, so once the size of 256 is confirmed, text[b] is the decoding of
    // byte b and needs no lookup table.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DecodeWin1250(all);
    ASSERT_EQ(text.size(), 256);
    // The round trip covers the undefined codes too: the encoder has to turn their C1 controls
    // back into the same bytes instead of question marks.
    EXPECT_EQ(EncodeWin1250(text), all);

    // These codes have no Windows-1250 character, so they are kept out of iconv's input and
    // compared with their own number instead.
    const QList<int> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    QByteArray defined;
    for (int b = 0; b < 256; ++b) {
        if (undefined.contains(b))
            EXPECT_EQ(text[b].unicode(), b) << "undefined code " << b << " stands for its C1 control";
        else
            defined.append(char(b));
    }

    // Every defined byte in one run; each becomes one UTF-16 unit.
    QProcess iconv;
    // Naming the little-endian form keeps iconv from writing a byte order mark, which would shift
    // the output by two bytes and break the size check below.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1250"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-16LE")});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(defined);
    // iconv reads until its input ends; with the channel left open it would keep waiting and
    // waitForFinished would time out.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QByteArray out = iconv.readAllStandardOutput();
    ASSERT_EQ(out.size(), 2 * defined.size());
    for (qsizetype i = 0; i < defined.size(); ++i) {
        // The index i counts defined bytes only, so it drifts from the byte value: index 0x81
        // holds byte 0x82, because 0x81 was left out.
        const int b = quint8(defined[i]);
        // The low byte comes first. Byte 0xA5 is U+0104, which arrives as 04 01 and gives 0x04 |
        // 0x01 << 8 = 0x0104. The quint8 casts stop a byte above 0x7F from being sign-extended
        // over the other half.
        const char16_t expected = char16_t(quint8(out[2 * i]) | (quint8(out[2 * i + 1]) << 8));
        EXPECT_EQ(text[b].unicode(), expected) << "byte " << b;
    }
}

// A text decodes as its bytes one by one do, whatever its length, where it
// starts and wherever its bytes above 0x7F lie: none, one at any place, or
// every one.
TEST(Win1250, ATextDecodesAsItsBytesOneByOne)
{
    const QByteArray pool = QByteArray("Zazolc gesla jazn 0123456789 ~\x7F") + QByteArray("\xB9\xEA\x9F\x80\xFF\x81", 6);
    for (qsizetype start = 0; start < 8; ++start) {
        for (qsizetype n = 0; n <= 40; ++n) {
            // The value -2 stands for no high byte, -1 for all high, and 0 or more for the one
            // high place. With n = 3 it runs from -2 to 2; with n = 0 both special values give the
            // empty text.
            for (qsizetype high = -2; high < n; ++high) {
                QByteArray bytes(start + n, 'x');
                for (qsizetype i = 0; i < n; ++i) {
                    const bool above = high == -1 || i == high;
                    // The first form stays within 0x80 to 0xFF: i = 2 and n = 5 give (74 + 5) %
                    // 128 = 79, so 0xCF. The second stays within the first 30 bytes of the pool,
                    // which are ASCII, so only `above` decides where a high byte lies.
                    bytes[start + i] = above ? char(0x80 + (i * 37 + n) % 128) : pool[(i + n) % 30];
                }
                const QByteArrayView text = QByteArrayView(bytes).sliced(start);
                QString expected;
                for (const char c : text)
                    expected.append(Win1250ToUnicode(quint8(c)));
                ASSERT_EQ(DecodeWin1250(text), expected) << "start " << start << ", " << n << " bytes, high " << high;
            }
        }
    }
}

TEST(Win1250, UnencodableCharactersBecomeQuestionMarks)
{
    // The euro sign has a place at 0x80, while U+4E2D has none and becomes the final "?"; six
    // characters still give six bytes.
    EXPECT_EQ(EncodeWin1250(QStringLiteral("Żółć€\u4e2d")), QByteArray("\xAF\xF3\xB3\xE6\x80?"));
    EXPECT_EQ(ToWin1250Representable(QStringLiteral("a\u4e2db")), QStringLiteral("a?b"));
    // A character outside the basic plane (two UTF-16 units) is one "?".
    EXPECT_EQ(ToWin1250Representable(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QStringLiteral("a?b"));
    EXPECT_EQ(UpperWin1250(QStringLiteral("ąćęłńóśźż")), QStringLiteral("ĄĆĘŁŃÓŚŹŻ"));
}

TEST(Extended80, KnownVectors)
{
    // The ten bytes are little-endian: eight of significand, whose top bit is an explicit leading
    // one, then two of sign and exponent biased by 0x3FFF. For 10.0 the significand A0 00... is
    // 1.25 and the exponent is 0x4002 - 0x3FFF = 3, so 1.25 * 8 = 10.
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
        // Exact comparison is right in both directions, because a double's 53-bit significand
        // always fits the 64 bits here.
        EXPECT_EQ(DoubleToExtended(v.value), v.bytes) << v.value;
        EXPECT_EQ(ExtendedToDouble(v.bytes), v.value) << v.value;
    }
    // Rounding of a significand wider than a double: 0.1 in full extended precision.
    EXPECT_EQ(ExtendedToDouble({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1);
    // With the exponent all ones, a bare leading one means infinity, and further significand bits
    // mean NaN.
    EXPECT_TRUE(std::isinf(ExtendedToDouble({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})));
    EXPECT_TRUE(std::isnan(ExtendedToDouble({1, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F})));
    const double tiny = 4.9406564584124654e-324; // smallest subnormal double
    // The extended exponent reaches far below that of a double, so this value is an ordinary
    // number in ten bytes and must turn subnormal again on the way back.
    EXPECT_EQ(ExtendedToDouble(DoubleToExtended(tiny)), tiny);
}

TEST(ByteReader, RefusesToReadPastTheEnd)
{
    const QByteArray data("\x01\x02\x03", 3);
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 0x0201);
    // One byte is left, half of what a u16 takes.
    EXPECT_THROW(r.u16(), DamagedData);
    const QByteArray longText("\x05" "abc", 4);
    ByteReader s(longText);
    // The bytes do hold the full image for capacity 3, a length byte and three characters, so it
    // is the length of 5 that is refused.
    EXPECT_THROW(s.shortStringImage(3), DamagedData) << "a length above the capacity is damage";
}

namespace {

// One field of a mixed record stream, as the file readers take them.
struct Field {
    // Need asks for `size` bytes without moving, and ReadFields then skips them; that is why
    // WriteFields gives it a run of zeros just like the skips.
    enum Kind { U8, U16, I32, U64, F64, F80, Short, Chars, Skip, SkipUnread, Raw, Need } kind;
    qsizetype size = 0; // capacity, length or count
};

QByteArray WriteFields(const QList<Field>& fields)
{
    ByteWriter w;
    // The place in the list, counted from 1, makes each value, so a reader that slips by a field
    // shows it. The I32 at place 3 is -3000009; the U16 at place 17 wraps from 69683 to 4147.
    int n = 0;
    for (const Field& f : fields) {
        ++n;
        switch (f.kind) {
        case Field::U8: w.u8(quint8(n * 7)); break;
        case Field::U16: w.u16(quint16(n * 4099)); break;
        case Field::I32: w.i32(-n * 1000003); break;
        case Field::U64: w.u64(quint64(n) * 0x0102030405060708ULL); break;
        case Field::F64: w.f64(n / 3.0); break;
        case Field::F80: w.f80(n / 7.0); break;
        case Field::Short: w.shortStringImage(QStringLiteral("Źdźbło %1").arg(n), int(f.size)); break;
        // The characters are U+0105 to U+0107, each a single Windows-1250 byte, so the byte count
        // that ReadFields passes to chars equals the character count written here.
        case Field::Chars: w.chars(QString(int(f.size), QChar(u'ą' + n % 3))); break;
        case Field::Skip:
        case Field::SkipUnread:
        case Field::Raw:
        case Field::Need: w.zeros(f.size); break;
        }
    }
    return w.take();
}

// Every value read, in order, then "end" or "damaged".
QStringList ReadFields(ByteReader& r, const QList<Field>& fields)
{
    QStringList out;
    try {
        for (const Field& f : fields) {
            switch (f.kind) {
            case Field::U8: out << QString::number(r.u8()); break;
            case Field::U16: out << QString::number(r.u16()); break;
            case Field::I32: out << QString::number(r.i32()); break;
            case Field::U64: out << QString::number(r.u64()); break;
            // Seventeen significant digits tell any two different finite doubles apart, so equal
            // strings mean equal values.
            case Field::F64: out << QString::number(r.f64(), 'g', 17); break;
            case Field::F80: out << QString::number(r.f80(), 'g', 17); break;
            case Field::Short: out << r.shortStringImage(int(f.size)); break;
            case Field::Chars: out << r.chars(f.size); break;
            case Field::Skip: r.skip(f.size); out << QStringLiteral("skip"); break;
            case Field::SkipUnread: r.skipUnread(f.size); out << QStringLiteral("skip"); break;
            case Field::Raw: out << QString::fromLatin1(r.raw(f.size).toHex()); break;
            case Field::Need:
                r.need(f.size);
                out << QStringLiteral("need");
                r.skip(f.size);
                break;
            }
            // Recording the place after each field catches a reader that gives the right value but
            // moves by the wrong amount.
            out << QString::number(r.pos()) + QLatin1Char('/') + QString::number(r.remaining());
        }
        out << QStringLiteral("end");
    } catch (const DamagedData&) {
        out << QStringLiteral("damaged");
    }
    return out;
}

// A device that fails to read once `failAt` bytes have been read.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    // The full size is reported even though reading will fail earlier, so a reader learns of the
    // failure only from the read itself.
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // pos() is the place of this very read only while the device is unbuffered; with
        // QIODevice's own buffer the two can differ, hence the Unbuffered flag in the tests.
        const qint64 at = pos();
        if (at >= failAt_)
            return -1;
        // A read that meets the failing place is shortened first and fails on the next call: with
        // failAt 50, 16 bytes asked for at 48 give 2, then -1.
        const qint64 n = std::min({max, failAt_ - at, qint64(bytes_.size()) - at});
        std::memcpy(data, bytes_.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

} // namespace

// A file read a window at a time gives the very values, positions and
// refusals of the same bytes read whole, whatever the window and wherever
// the file ends.
TEST(ByteReader, ReadingAFileInWindowsMatchesReadingItsBytesWhole)
{
    const QList<Field> fields = {
        {Field::U16}, {Field::Short, 25}, {Field::I32}, {Field::Chars, 40}, {Field::F80}, {Field::U8},
        {Field::Need, 300}, {Field::Skip, 7}, {Field::U64}, {Field::Short, 255}, {Field::Raw, 19}, {Field::F64},
        {Field::Skip, 1000}, {Field::Chars, 0}, {Field::I32}, {Field::Short, 5}, {Field::U16},
        {Field::SkipUnread, 3}, {Field::U8}, {Field::SkipUnread, 70}, {Field::I32}, {Field::SkipUnread, 0},
        {Field::Short, 5}, {Field::SkipUnread, 400}, {Field::U16},
    };
    const QByteArray whole = WriteFields(fields);
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const QByteArray bytes = whole.first(cut);
        ByteReader view(bytes);
        const QStringList expected = ReadFields(view, fields);
        // The script uses up the whole image exactly, so each shorter cut must end in damage.
        // Checking this first keeps two readers that are wrong in the same way from passing.
        ASSERT_EQ(expected.last(), cut == whole.size() ? QStringLiteral("end") : QStringLiteral("damaged"));
        // The windows lie on both sides of the field sizes: 1 is smaller than any number of
        // several bytes, 64 is smaller than the Need of 300, 301 just holds it, and 4096 takes in
        // even the skip of 1000.
        for (qsizetype window : {1, 16, 17, 64, 301, 4096}) {
            QBuffer device;
            device.setData(bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            ByteReader streamed(device, window);
            ASSERT_EQ(ReadFields(streamed, fields), expected) << "cut " << cut << ", window " << window;
        }
    }
}

TEST(ByteReader, AFileThatCannotBeReadToItsEndIsDamaged)
{
    // Read through, and with the failing place passed over unread.
    for (const QList<Field>& fields : {QList<Field>{{Field::I32}, {Field::Chars, 100}, {Field::I32}},
                                       QList<Field>{{Field::I32}, {Field::SkipUnread, 100}, {Field::I32}}}) {
        const QByteArray whole = WriteFields(fields);
        // The image has 4 + 100 + 4 = 108 bytes, so the failures fall before the first byte,
        // inside the first number, inside the middle run and at the last byte.
        for (qint64 failAt : {qint64(0), qint64(3), qint64(50), whole.size() - 1}) {
            FailingDevice device(whole, failAt);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
            ByteReader r(device, 16);
            EXPECT_EQ(ReadFields(r, fields).last(), QStringLiteral("damaged")) << failAt;
        }
        // Here every byte can be read before the device fails, so the same reader must reach the
        // end; this shows that the damage above came from the missing bytes.
        FailingDevice device(whole, whole.size());
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        ByteReader r(device, 16);
        EXPECT_EQ(ReadFields(r, fields).last(), QStringLiteral("end"));
    }
}

// A run of numbers read at once gives what reading them one by one gives:
// the values (every bit of a double, NaNs included), the place after them,
// and damage where the bytes end inside the run, from bytes and through a
// window of a file that ends inside the run or at its last byte.
TEST(ByteReader, ARunOfNumbersReadsAsTheNumbersOneByOne)
{
    const QList<qint32> ints = {0, 1, -1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                                0x01020304, -1000003, 128, 255, 65536};
    // NaN with a payload, minus infinity, minus zero and the smallest subnormal are values that
    // ordinary comparison or printing would blur, so they are compared by their bits.
    QList<quint64> bits = {0, 0x7FF8000000000001ULL, 0xFFF0000000000000ULL, 0x8000000000000000ULL, 1,
                           0x3FF0000000000000ULL};
    for (const int n : {0, 1, 2, 9, 128}) {
        ByteWriter w;
        w.u8(7); // the run starts at an odd place
        for (int i = 0; i < n; ++i)
            w.i32(ints[i % ints.size()]);
        for (int i = 0; i < n; ++i)
            w.u64(bits[i % bits.size()]);
        const QByteArray whole = w.take();
        // Cuts go byte by byte through about 40 bytes at each end and by 13 between. The long step
        // is taken only with at least 40 bytes to go, so the full size is never jumped over.
        for (qsizetype cut = 0; cut <= whole.size(); cut += cut < 40 || cut + 40 > whole.size() ? 1 : 13) {
            const QByteArray bytes = whole.first(cut);
            // What a reading gives: every value, then the place after them;
            // or damage alone.
            const auto outcome = [](ByteReader& r, const std::function<void(ByteReader&, QStringList&)>& read) {
                QStringList out;
                try {
                    out << QString::number(r.u8());
                    read(r, out);
                    out << QString::number(r.pos());
                } catch (const DamagedData&) {
                    // Reading one by one has already listed some values when the damage shows,
                    // while the run gives none; dropping them makes the two outcomes comparable.
                    out = QStringList{QStringLiteral("damaged")};
                }
                return out;
            };
            const auto bits = [](double v) {
                quint64 b;
                std::memcpy(&b, &v, sizeof b);
                return QString::number(b, 16);
            };
            const auto oneByOne = [&](ByteReader& r, QStringList& out) {
                for (int i = 0; i < n; ++i)
                    out << QString::number(r.i32());
                for (int i = 0; i < n; ++i)
                    out << bits(r.f64());
            };
            const auto atOnce = [&](ByteReader& r, QStringList& out) {
                std::vector<qint32> i32(static_cast<size_t>(n));
                std::vector<double> f64(static_cast<size_t>(n));
                // With n = 0 the vectors are empty and data() may be null, so this also covers an
                // empty run.
                r.i32s(i32.data(), n);
                r.f64s(f64.data(), n);
                for (const qint32 v : i32)
                    out << QString::number(v);
                for (const double v : f64)
                    out << bits(v);
            };
            ByteReader expectedReader(bytes);
            const QStringList expected = outcome(expectedReader, oneByOne);
            // A sound outcome has at least two entries, the first byte and the final position, so
            // a single entry can only be damage.
            ASSERT_EQ(expected.size() == 1, cut < whole.size()) << n << " cut " << cut;
            ByteReader view(bytes);
            EXPECT_EQ(outcome(view, atOnce), expected) << n << " cut " << cut;
            for (qsizetype window : {1, 5, 64}) {
                QBuffer device;
                device.setData(bytes);
                ASSERT_TRUE(device.open(QIODevice::ReadOnly));
                ByteReader streamed(device, window);
                EXPECT_EQ(outcome(streamed, atOnce), expected) << n << " cut " << cut << ", window " << window;
            }
        }
    }
}
