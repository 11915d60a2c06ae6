#include "school/ByteStream.h"

#include <bit>
#include <cmath>
#include <algorithm>
#include <cstring>

namespace quib {

char* ByteWriter::grow(qsizetype n)
{
    const qsizetype at = size_;
    if (at + n > bytes_.size())
        bytes_.resize(std::max(at + n, bytes_.size() * 2 + 256));
    size_ += n;
    return bytes_.data() + at;
}

void ByteWriter::raw(const char* data, qsizetype n)
{
    if (n > 0)
        std::memcpy(grow(n), data, size_t(n));
}

void ByteWriter::zeros(qsizetype n)
{
    if (n > 0)
        std::memset(grow(n), 0, size_t(n));
}

QByteArray ByteWriter::take()
{
    bytes_.truncate(size_);
    size_ = 0;
    return std::move(bytes_);
}

void ByteWriter::f64(double v) { u64(std::bit_cast<quint64>(v)); }

void ByteWriter::count16(qsizetype n)
{
    if (n < 0 || n > 0xFFFF)
        throw DamagedData("too long for a 16-bit count");
    u16(quint16(n));
}

void ByteWriter::f80(double v)
{
    const auto b = DoubleToExtended(v);
    raw(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

void ByteWriter::shortStringImage(const QString& s, int capacity)
{
    const QByteArray bytes = EncodeWin1250(s.left(capacity));
    u8(quint8(bytes.size()));
    raw(bytes);
    zeros(capacity - bytes.size());
}

void ByteReader::need(qsizetype n) const
{
    if (n < 0 || n > remaining())
        throw DamagedData("read past the end");
}

quint8 ByteReader::u8()
{
    need(1);
    return quint8(data_[pos_++]);
}

quint16 ByteReader::u16()
{
    need(2);
    const quint16 v = quint16(quint8(data_[pos_]) | (quint8(data_[pos_ + 1]) << 8));
    pos_ += 2;
    return v;
}

quint32 ByteReader::u32()
{
    need(4);
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(data_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
}

qint32 ByteReader::i32() { return qint32(u32()); }

quint64 ByteReader::u64()
{
    need(8);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v |= quint64(quint8(data_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return v;
}

double ByteReader::f64() { return std::bit_cast<double>(u64()); }

int ByteReader::count16(int limit)
{
    const int n = u16();
    if (n > limit)
        throw DamagedData("more entries than the data can hold");
    return n;
}

double ByteReader::f80()
{
    need(10);
    std::array<quint8, 10> b{};
    for (int i = 0; i < 10; ++i)
        b[size_t(i)] = quint8(data_[pos_ + i]);
    pos_ += 10;
    return ExtendedToDouble(b);
}

QByteArray ByteReader::raw(qsizetype n)
{
    need(n);
    QByteArray out(data_.data() + pos_, n);
    pos_ += n;
    return out;
}

void ByteReader::skip(qsizetype n)
{
    need(n);
    pos_ += n;
}

QString ByteReader::shortStringImage(int capacity)
{
    need(capacity + 1);
    const int len = quint8(data_[pos_]);
    if (len > capacity)
        throw DamagedData("text longer than its field");
    const QString s = DecodeWin1250(data_.sliced(pos_ + 1, len));
    pos_ += capacity + 1;
    return s;
}

QString ByteReader::chars(qsizetype n)
{
    need(n);
    const QString s = DecodeWin1250(data_.sliced(pos_, n));
    pos_ += n;
    return s;
}

std::array<quint8, 10> DoubleToExtended(double v)
{
    const quint64 bits = std::bit_cast<quint64>(v);
    const quint16 sign = quint16((bits >> 63) & 1);
    const int exp = int((bits >> 52) & 0x7FF);
    const quint64 mant = bits & ((quint64(1) << 52) - 1);

    quint16 e = 0;
    quint64 sig = 0;
    if (exp == 0 && mant == 0) {
        // zero keeps only its sign
    } else if (exp == 0x7FF) {
        e = 0x7FFF;
        sig = (quint64(1) << 63) | (mant << 11);
    } else if (exp == 0) {
        // subnormal double: normal in the wider exponent range
        const int top = 63 - std::countl_zero(mant); // 0..51
        sig = mant << (63 - top);
        e = quint16(top - 1074 + 16383);
    } else {
        e = quint16(exp - 1023 + 16383);
        sig = (quint64(1) << 63) | (mant << 11);
    }
    std::array<quint8, 10> out{};
    for (int i = 0; i < 8; ++i)
        out[size_t(i)] = quint8((sig >> (8 * i)) & 0xFF);
    const quint16 se = quint16((sign << 15) | e);
    out[8] = quint8(se & 0xFF);
    out[9] = quint8(se >> 8);
    return out;
}

double ExtendedToDouble(const std::array<quint8, 10>& b)
{
    quint64 sig = 0;
    for (int i = 0; i < 8; ++i)
        sig |= quint64(b[size_t(i)]) << (8 * i);
    const quint16 se = quint16(b[8] | (b[9] << 8));
    const bool negative = (se & 0x8000) != 0;
    int e = se & 0x7FFF;

    double value;
    if (e == 0x7FFF) {
        value = (sig << 1) == 0 ? HUGE_VAL : std::nan("");
    } else if (sig == 0) {
        value = 0.0;
    } else {
        int unbiased = (e == 0 ? 1 : e) - 16383;
        // Rounds the 64-bit significand to 53 bits once, then scales exactly.
        value = std::ldexp(double(sig), unbiased - 63);
    }
    return negative ? -value : value;
}

} // namespace quib
