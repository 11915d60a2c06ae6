#pragma once
// Students with their final grades, and the grade scales.

#include "school/ShortString.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace quib {

inline constexpr qint32 ObligatorySubjectFlag = 1024;
inline constexpr int MaxGradesPerScale = 64;
inline const QString NoGradeMark = QStringLiteral("x");

enum StudentSex : quint8 { SexUnset = 0, SexMale = 1, SexFemale = 2 };

struct Tuczen {
    ShortString<50> FirstName;
    ShortString<50> Surname;
    ShortString<15> IdNumber;
    QString Address;     // any length, line breaks as typed
    QString ExtraInfo;   // any length
    QList<QString> Grades;      // one per SubjectIds entry; first character is the grade
    QList<quint16> SubjectIds;  // Subjects index, from 0
    qint32 SearchHit = 0;
    qint32 Reserved1 = 0;
    qint32 Reserved2 = 0;
    qint32 Reserved3 = 0;
    quint8 Sex = SexUnset;
    qint32 Cohort = 0; // from 1, 0 without class
    qint32 Class = 0;  // from 1, 0 without class
    friend bool operator==(const Tuczen&, const Tuczen&) = default;
};

struct Tskala {
    static constexpr int EncodedSize = 68;
    ShortString<60> Name;
    std::array<quint8, 7> Reserved{}; // kept as read
    friend bool operator==(const Tskala&, const Tskala&) = default;
};

struct Tocena {
    static constexpr int EncodedSize = 73;
    ShortString<5> Symbol;
    ShortString<15> Abbreviation;
    ShortString<50> FullName;
    friend bool operator==(const Tocena&, const Tocena&) = default;
};

} // namespace quib
