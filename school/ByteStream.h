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
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u16(quint16 v);
    void i32(qint32 v);
    void u32(quint32 v);
    void u64(quint64 v);
    void f64(double v);
    // The 10-byte x87 extended real of the template fields.
    void f80(double v);
    void raw(const QByteArray& b) { bytes_.append(b); }
    void raw(const char* data, qsizetype n) { bytes_.append(data, n); }
    void zeros(qsizetype n) { bytes_.append(n, '\0'); }
    // A short string image: length byte, the characters, zeros to the capacity.
    template <int N> void shortString(const ShortString<N>& s) { shortStringImage(s.str(), N); }
    void shortStringImage(const QString& s, int capacity);
    // Windows-1250 characters without length.
    void chars(const QString& s) { bytes_.append(EncodeWin1250(s)); }

    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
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
