#pragma once
// A text field of fixed capacity N: stored as one length byte followed by N
// characters in Windows-1250. In memory it is a QString that always fits.

#include "school/Win1250.h"

#include <QString>

#include <utility>

namespace quib {

template <int N>
class ShortString {
public:
    static constexpr int Capacity = N;
    static constexpr int EncodedSize = N + 1;

    ShortString() = default;
    ShortString(const QString& text) { set(text); } // NOLINT: implicit on purpose
    ShortString(const char* text) { set(QString::fromUtf8(text)); } // NOLINT

    // A text read from a file: at most N characters, every one decoded from
    // Windows-1250, so it is kept as it is (set() would give the same text).
    static ShortString FromStored(QString text)
    {
        ShortString s;
        if (text.size() <= N)
            s.value_ = std::move(text);
        else
            s.set(text);
        return s;
    }

    // Cuts the text to the capacity; characters with no Windows-1250 code become "?".
    void set(const QString& text) { value_ = ToWin1250Representable(text).left(N); }
    const QString& str() const { return value_; }
    operator const QString&() const { return value_; } // NOLINT
    ShortString& operator=(const QString& text) { set(text); return *this; }
    bool isEmpty() const { return value_.isEmpty(); }
    int size() const { return int(value_.size()); }

    friend bool operator==(const ShortString& a, const ShortString& b) { return a.value_ == b.value_; }

private:
    QString value_;
};

} // namespace quib
