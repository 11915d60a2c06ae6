/*
 * Appends little-endian fields to a growing buffer, and reads them back from bytes in memory or
 * through a window that slides over a device. Writes get their room from grow, which calls
 * reserveMore only when the buffer is used up; reads go through take and need, which call fill
 * only when too few bytes are at hand. The reader's position is base_ plus the offset within the
 * window, so these change together. The last two functions convert between double and the 10-byte
 * extended format.
 */
#include "school/ByteStream.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace quib {

void ByteWriter::reserveMore(qsizetype n)
{
    // Small writes give capacities of 256, 768 and 1792; a write too large for that step gets just
    // the room it needs.
    const qsizetype wanted = std::max(size_ + n, capacity_ * 2 + 256);
    bytes_.resize(wanted);
    data_ = bytes_.data();
    capacity_ = wanted;
}

QByteArray ByteWriter::take()
{
    // The buffer is longer than what was written, so its spare end is cut off while size_ still
    // tells where. Capacity 0 makes the next write allocate afresh.
    bytes_.truncate(size_);
    size_ = 0;
    capacity_ = 0;
    data_ = nullptr;
    return std::move(bytes_);
}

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

void ByteWriter::PutShortStringImage(char* p, const QString& s, int capacity)
{
    // Text beyond the capacity is cut. With capacity 10, a text of 4 characters gives the byte 4,
    // the characters and 6 zeros, 11 bytes in all.
    const int n = int(std::min<qsizetype>(s.size(), capacity));
    p[0] = char(quint8(n));
    EncodeWin1250Into(p + 1, QStringView(s).first(n));
    std::memset(p + 1 + n, 0, size_t(capacity - n));
}

ByteReader::ByteReader(QByteArrayView data)
    : begin_(data.data())
    , cur_(data.data())
    , end_(data.data() + data.size())
    , total_(data.size())
{
}

// The lower bound of 16 also keeps skip moving: it steps by window_, and steps of zero would never
// end.
ByteReader::ByteReader(QIODevice& device, qsizetype window)
    : window_(std::max<qsizetype>(window, 16))
{
    if (device.isSequential()) {
        // No size to check counts against: the bytes are taken whole.
        buffer_ = device.readAll();
        begin_ = cur_ = buffer_.constData();
        end_ = begin_ + buffer_.size();
        total_ = buffer_.size();
        return;
    }
    device_ = &device;
    origin_ = device.pos();
    total_ = std::max<qint64>(0, device.size() - origin_);
}

ByteReader::~ByteReader() = default;

void ByteReader::fill(qsizetype n)
{
    const qsizetype at = pos();
    const qsizetype left = total_ - at;
    if (n < 0 || n > left || !device_)
        throw DamagedData("read past the end");
    // The unread bytes move to the front of the window, the rest is read in.
    const qsizetype kept = end_ - cur_;
    // With a window of 16, 4 bytes unread, 10 asked for and 100 left, size is 16: the 4 are kept
    // and up to 12 are read behind them.
    const qsizetype size = std::min(std::max(n, window_), left);
    if (buffer_.size() < size) {
        QByteArray larger(size, Qt::Uninitialized);
        if (kept > 0)
            std::memcpy(larger.data(), cur_, size_t(kept));
        buffer_ = std::move(larger);
    } else if (kept > 0) {
        std::memmove(buffer_.data(), cur_, size_t(kept));
    }
    base_ = at;
    char* data = buffer_.data();
    qsizetype have = kept;
    // A device may give less than asked, so this repeats until n bytes are at hand; the rest of
    // the window may stay unfilled.
    while (have < n) {
        const qint64 got = device_->read(data + have, size - have);
        if (got <= 0)
            throw DamagedData("the file could not be read to its end");
        have += got;
    }
    begin_ = cur_ = data;
    end_ = data + have;
}

int ByteReader::count16(int limit)
{
    const int n = u16();
    if (n > limit)
        throw DamagedData("more entries than the data can hold");
    return n;
}

double ByteReader::f80()
{
    const char* p = take(10);
    std::array<quint8, 10> b{};
    std::memcpy(b.data(), p, b.size());
    return ExtendedToDouble(b);
}

QByteArray ByteReader::raw(qsizetype n)
{
    return QByteArray(take(n), n);
}

void ByteReader::skip(qsizetype n)
{
    if (n < 0 || n > remaining())
        throw DamagedData("read past the end");
    // A long skip in a file goes a window at a time.
    while (device_ && n > end_ - cur_) {
        const qsizetype step = std::min(n, window_);
        take(step);
        n -= step;
    }
    take(n);
}

void ByteReader::skipUnread(qsizetype n)
{
    if (n < 0 || n > remaining())
        throw DamagedData("read past the end");
    if (n <= end_ - cur_) {
        cur_ += n;
        return;
    }
    // Beyond the window: the window empties and the device moves on.
    const qsizetype to = pos() + n;
    // Without a device all remaining bytes are at hand, so the branch above has returned. fill
    // reads from the device's own position, which must be the stream position of end_.
    if (!device_->seek(origin_ + to))
        throw DamagedData("the file could not be read to its end");
    base_ = to;
    begin_ = cur_ = end_ = buffer_.constData();
}

QString ByteReader::shortStringImage(int capacity)
{
    const char* p = take(capacity + 1);
    // char may be signed: without the cast a length of 200 would turn negative.
    const int len = quint8(p[0]);
    if (len > capacity)
        throw DamagedData("text longer than its field");
    return DecodeWin1250(QByteArrayView(p + 1, len));
}

QString ByteReader::chars(qsizetype n)
{
    return DecodeWin1250(QByteArrayView(take(n), n));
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
        // The highest set bit moves to bit 63. The smallest double has mant 1, so top is 0 and e
        // is 15309.
        sig = mant << (63 - top);
        e = quint16(top - 1074 + 16383);
    } else {
        // The exponent changes its bias and the leading 1 becomes a stored bit: 1.0 has exp 1023
        // and gives e 16383 with only bit 63 set in sig.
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
        // The shift drops the leading bit, so only the fraction tells infinity from NaN.
        value = (sig << 1) == 0 ? HUGE_VAL : std::nan("");
    } else if (sig == 0) {
        value = 0.0;
    } else {
        int unbiased = (e == 0 ? 1 : e) - 16383;
        // Rounds the 64-bit significand to 53 bits once, then scales exactly.
        value = std::ldexp(double(sig), unbiased - 63);
    }
    // Negating the value, zero included, keeps the sign of -0.0.
    return negative ? -value : value;
}

} // namespace quib
