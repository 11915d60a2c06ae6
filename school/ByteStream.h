#pragma once
// Little-endian readers and writers for the program's binary files.
// The reader trusts nothing: reading past the end throws DamagedData, which
// the file routines turn into their message.

#include "school/ShortString.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

class QIODevice;

namespace quib {

struct DamagedData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fixed-width little-endian fields at a place in a record's bytes, for the
// codecs that handle a whole record at once.
namespace le {
inline quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
inline qint32 I32(const char* p) { return qint32(U32(p)); }
inline quint64 U64(const char* p) { return qFromLittleEndian<quint64>(p); }
inline double F64(const char* p)
{
    const quint64 bits = U64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
inline void PutU16(char* p, quint16 v) { qToLittleEndian<quint16>(v, p); }
inline void PutU32(char* p, quint32 v) { qToLittleEndian<quint32>(v, p); }
inline void PutI32(char* p, qint32 v) { PutU32(p, quint32(v)); }
inline void PutU64(char* p, quint64 v) { qToLittleEndian<quint64>(v, p); }
inline void PutF64(char* p, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU64(p, bits);
}
} // namespace le

class ByteWriter {
public:
    void u8(quint8 v) { *grow(1) = char(v); }
    void u16(quint16 v) { le::PutU16(grow(2), v); }
    void i32(qint32 v) { le::PutI32(grow(4), v); }
    void u32(quint32 v) { le::PutU32(grow(4), v); }
    void u64(quint64 v) { le::PutU64(grow(8), v); }
    void f64(double v) { le::PutF64(grow(8), v); }
    // A 16-bit list count or length; a larger one is never written wrapped.
    void count16(qsizetype n);
    // The 10-byte x87 extended real of the template fields.
    void f80(double v);
    void raw(QByteArrayView b) { raw(b.data(), b.size()); }
    void raw(const char* data, qsizetype n)
    {
        if (n > 0)
            std::memcpy(grow(n), data, size_t(n));
    }
    void zeros(qsizetype n)
    {
        if (n > 0)
            std::memset(grow(n), 0, size_t(n));
    }
    // A short string image: length byte, the characters, zeros to the capacity.
    template <int N> void shortString(const ShortString<N>& s) { shortStringImage(s.str(), N); }
    void shortStringImage(const QString& s, int capacity) { PutShortStringImage(grow(capacity + 1), s, capacity); }
    // Windows-1250 characters without length.
    void chars(const QString& s) { EncodeWin1250Into(grow(s.size()), s); }

    // Room for n more bytes at once, to be filled by the caller: a record
    // written field by field at its offsets. The place stays valid until the
    // next write.
    char* grow(qsizetype n)
    {
        if (n > capacity_ - size_)
            reserveMore(n);
        char* p = data_ + size_;
        size_ += n;
        return p;
    }
    // Room for n more bytes without writing them, so a writer that knows its
    // size allocates once.
    void reserve(qsizetype n)
    {
        if (n > capacity_ - size_)
            reserveMore(n);
    }

    // The image of a short string at p: length byte, characters, zeros to
    // `capacity` (capacity + 1 bytes in all).
    static void PutShortStringImage(char* p, const QString& s, int capacity);

    qsizetype size() const { return size_; }
    QByteArrayView view() const { return {data_, size_}; }
    QByteArray bytes() const { return bytes_.first(size_); }
    QByteArray take();
    // Empties the writer, keeping its buffer for the next bytes.
    void clear() { size_ = 0; }

private:
    // The buffer grows geometrically, so writing a large file field by
    // field stays linear.
    void reserveMore(qsizetype n);

    QByteArray bytes_;
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

class ByteReader {
public:
    explicit ByteReader(QByteArrayView data);
    // The reader keeps a view: the bytes must outlive it.
    explicit ByteReader(QByteArray&&) = delete;
    // Reads the device from its current position to its end as the bytes
    // are asked for, holding only a window of them (at least `window`
    // bytes, more when one read asks for more), so a large file never sits
    // in memory whole. A device that cannot say its size is read whole.
    // Failing to read is damage, as a short file is.
    explicit ByteReader(QIODevice& device, qsizetype window = qsizetype(1) << 20);
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    quint8 u8() { return quint8(*take(1)); }
    quint16 u16() { return le::U16(take(2)); }
    qint32 i32() { return le::I32(take(4)); }
    quint32 u32() { return le::U32(take(4)); }
    quint64 u64() { return le::U64(take(8)); }
    double f64() { return le::F64(take(8)); }
    // n numbers in a row, as n calls of i32() or f64() read them, with one
    // check of the bytes left (the records' arrays).
    void i32s(qint32* out, qsizetype n)
    {
        const char* p = take(4 * n);
        for (qsizetype i = 0; i < n; ++i)
            out[i] = le::I32(p + 4 * i);
    }
    void f64s(double* out, qsizetype n)
    {
        const char* p = take(8 * n);
        for (qsizetype i = 0; i < n; ++i)
            out[i] = le::F64(p + 8 * i);
    }
    // A 16-bit list count; one above limit is damage.
    int count16(int limit = 0xFFFF);
    double f80();
    QByteArray raw(qsizetype n);
    void skip(qsizetype n);
    // Moves past the next n bytes without reading them (a part that is
    // decoded elsewhere): a device is read on from the new place. Past the
    // end is damage, as for skip.
    void skipUnread(qsizetype n);
    // A short string image of the given capacity; a length byte above it is damage.
    QString shortStringImage(int capacity);
    template <int N> ShortString<N> shortString() { return ShortString<N>::FromStored(shortStringImage(N)); }
    // n Windows-1250 characters without length.
    QString chars(qsizetype n);

    // The next n bytes, read past: a record decoded at its offsets. The
    // bytes stay valid until the next read.
    const char* take(qsizetype n)
    {
        need(n);
        const char* p = cur_;
        cur_ += n;
        return p;
    }

    qsizetype pos() const { return base_ + (cur_ - begin_); }
    qsizetype remaining() const { return total_ - pos(); }
    bool atEnd() const { return remaining() <= 0; }
    // Throws when fewer than n bytes are left; with a device, the n bytes
    // are read in.
    void need(qsizetype n)
    {
        if (n < 0 || n > end_ - cur_)
            fill(n);
    }

private:
    void fill(qsizetype n);

    const char* begin_ = nullptr; // the bytes at hand: the whole view, or the window
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    qsizetype base_ = 0;  // the stream position of begin_
    qsizetype total_ = 0; // bytes in the whole stream
    QIODevice* device_ = nullptr;
    qint64 origin_ = 0; // the device position of stream position 0
    qsizetype window_ = 0;
    QByteArray buffer_;
};

// The x87 80-bit extended format, little-endian, converted without long double.
std::array<quint8, 10> DoubleToExtended(double v);
double ExtendedToDouble(const std::array<quint8, 10>& bytes);

} // namespace quib
