#pragma once
// Little-endian readers and writers for the program's binary files.
// The reader trusts nothing: reading past the end throws DamagedData, which
// the file routines turn into their message.

#include "school/ShortString.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace quib {

struct DamagedData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    void u8(quint8 v) { *grow(1) = char(v); }
    void u16(quint16 v) { putLittleEndian(v, 2); }
    void i32(qint32 v) { putLittleEndian(quint32(v), 4); }
    void u32(quint32 v) { putLittleEndian(v, 4); }
    void u64(quint64 v) { putLittleEndian(v, 8); }
    void f64(double v);
    // A 16-bit list count or length; a larger one is never written wrapped.
    void count16(qsizetype n);
    // The 10-byte x87 extended real of the template fields.
    void f80(double v);
    void raw(QByteArrayView b) { raw(b.data(), b.size()); }
    void raw(const char* data, qsizetype n);
    void zeros(qsizetype n);
    // A short string image: length byte, the characters, zeros to the capacity.
    template <int N> void shortString(const ShortString<N>& s) { shortStringImage(s.str(), N); }
    void shortStringImage(const QString& s, int capacity);
    // Windows-1250 characters without length.
    void chars(const QString& s) { raw(EncodeWin1250(s)); }

    qsizetype size() const { return size_; }
    QByteArrayView view() const { return {bytes_.constData(), size_}; }
    QByteArray bytes() const { return bytes_.first(size_); }
    QByteArray take();
    // Empties the writer, keeping its buffer for the next bytes.
    void clear() { size_ = 0; }

private:
    // Room for n more bytes; the buffer grows geometrically, so writing a
    // large file byte by byte stays linear.
    char* grow(qsizetype n);
    void putLittleEndian(quint64 v, int width)
    {
        char* p = grow(width);
        for (int i = 0; i < width; ++i)
            p[i] = char((v >> (8 * i)) & 0xFF);
    }

    QByteArray bytes_;
    qsizetype size_ = 0;
};

class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}
    // The reader keeps a view: the bytes must outlive it.
    explicit ByteReader(QByteArray&&) = delete;

    quint8 u8();
    quint16 u16();
    qint32 i32();
    quint32 u32();
    quint64 u64();
    double f64();
    // A 16-bit list count; one above limit is damage.
    int count16(int limit = 0xFFFF);
    double f80();
    QByteArray raw(qsizetype n);
    void skip(qsizetype n);
    // A short string image of the given capacity; a length byte above it is damage.
    QString shortStringImage(int capacity);
    template <int N> ShortString<N> shortString() { return ShortString<N>(shortStringImage(N)); }
    // n Windows-1250 characters without length.
    QString chars(qsizetype n);

    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Throws when fewer than n bytes are left.
    void need(qsizetype n) const;

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

// The x87 80-bit extended format, little-endian, converted without long double.
std::array<quint8, 10> DoubleToExtended(double v);
double ExtendedToDouble(const std::array<quint8, 10>& bytes);

} // namespace quib
