#pragma once
// The serial-document template: its font and field records (stored raw, with
// 80-bit reals for positions) and the template itself.

#include "school/ShortString.h"

#include <QList>

#include <cstdint>

namespace quib {

// A field lies on a sheet of paper: an edge farther than this from the
// sheet's corner (10 km), or one that is no number, is damage in a file.
// Nothing the program does places an edge beyond it.
inline constexpr double MaxFieldPositionMm = 1e7;

// A template font's size in points, as the readers keep it (the print font
// stops at the same 400).
inline constexpr qint32 MinDocFontSize = 1;
inline constexpr qint32 MaxDocFontSize = 400;

struct Tczcionka {
    static constexpr int EncodedSize = 144;
    ShortString<128> Name;
    qint32 Size = 0;
    qint32 Color = 0;
    quint8 Underline = 0;
    quint8 StrikeOut = 0;
    quint8 Bold = 0;
    quint8 Italic = 0;
    friend bool operator==(const Tczcionka&, const Tczcionka&) = default;
};

struct Tpole {
    static constexpr int EncodedSize = 904;
    qint32 KindMet = 0;
    qint32 KindNotMet = 0;
    qint32 Condition = 0;
    qint32 LineStyleMet = 0;
    qint32 LineStyleNotMet = 0;
    double Left = 0;   // millimetres; 80-bit on disk
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
    quint8 AutoSize = 0;
    quint8 Reserved = 1;
    ShortString<255> TextMet;
    ShortString<255> TextNotMet;
    Tczcionka FontMet;
    Tczcionka FontNotMet;
    qint32 OwnFontMet = 0;
    qint32 OwnFontNotMet = 0;
    qint32 SourceMet = 0;
    qint32 SourceNotMet = 0;
    qint32 Alignment = 0;
    qint32 GradeSubjectMet = 0;    // Subjects index + 1, 0 automatic
    qint32 GradeSubjectNotMet = 0;
    qint32 Page = 1;
    quint8 Selected = 0;           // designer only; never stored as 1
    friend bool operator==(const Tpole&, const Tpole&) = default;
};

struct Tswiadestwo {
    qint32 Pages = 1; // DocPageMode: 1, 2 or 4
    ShortString<128> Title;
    Tczcionka Font;
    QList<Tpole> Fields;
    friend bool operator==(const Tswiadestwo&, const Tswiadestwo&) = default;
};

} // namespace quib
