#include "codec/Win1250.h"

#include <array>
#include <cstring>

namespace codec {
namespace {

// Characters of the bytes 0x80..0xFF. The undefined codes 0x81, 0x83, 0x88,
// 0x90 and 0x98 stand for the C1 controls of the same value.
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Every byte's character.
constexpr std::array<char16_t, 256> ByteToChar = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 0x80; ++b)
        t[size_t(b)] = char16_t(b);
    for (int b = 0; b < 0x80; ++b)
        t[size_t(0x80 + b)] = HighHalf[size_t(b)];
    return t;
}();

// The byte of every character below the table's end, -1 for none. The
// highest character of the code page is U+2122.
constexpr int CharTableSize = 0x2123;
const std::array<qint16, CharTableSize>& CharToByte()
{
    static const std::array<qint16, CharTableSize> table = [] {
        std::array<qint16, CharTableSize> t{};
        t.fill(-1);
        for (int b = 0; b < 0x80; ++b)
            t[size_t(b)] = qint16(b);
        for (int b = 0; b < 0x80; ++b)
            t[HighHalf[size_t(b)]] = qint16(0x80 + b);
        return t;
    }();
    return table;
}

} // namespace

QChar Win1250ToUnicode(quint8 byte)
{
    return QChar(ByteToChar[byte]);
}

int UnicodeToWin1250(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    return u < CharTableSize ? CharToByte()[u] : -1;
}

QString DecodeWin1250(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString();
    QString out(n, Qt::Uninitialized);
    DecodeWin1250Into(reinterpret_cast<char16_t*>(out.data()), bytes);
    return out;
}

void DecodeWin1250Into(char16_t* out, QByteArrayView bytes)
{
    const char* src = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Eight bytes at a time where none is above 0x7F: those are their own
    // characters, and most of a Polish text is such runs.
    for (; i + 8 <= n; i += 8) {
        quint64 eight;
        std::memcpy(&eight, src + i, sizeof eight);
        if (eight & 0x8080808080808080ULL) {
            for (qsizetype k = i; k < i + 8; ++k)
                out[k] = ByteToChar[quint8(src[k])];
        } else {
            for (qsizetype k = i; k < i + 8; ++k)
                out[k] = char16_t(quint8(src[k]));
        }
    }
    for (; i < n; ++i)
        out[i] = ByteToChar[quint8(src[i])];
}

void EncodeWin1250Into(char* out, QStringView text)
{
    const std::array<qint16, CharTableSize>& table = CharToByte();
    const char16_t* src = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = src[i];
        const int b = u < CharTableSize ? table[u] : -1;
        out[i] = char(b < 0 ? '?' : b);
    }
}

QByteArray EncodeWin1250(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    EncodeWin1250Into(out.data(), text);
    return out;
}

} // namespace codec
