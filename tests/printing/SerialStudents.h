#pragma once
// The school the serial document's tests draw for.

#include "support/core/SchoolFixture.h"

namespace quib::test {

constexpr qint32 Maths = 2;   // Subjects index 1, + 1
constexpr qint32 Physics = 3; // Subjects index 2, + 1
constexpr qint32 Art = 4;     // Subjects index 3, not taken by the students

// Subjects: the form period, Matematyka, Fizyka, Plastyka (all on scale 1
// but Fizyka, which is obligatory); the standard scales. Students:
// 0 Jan Kowalski (male; Matematyka 4, Fizyka 5), 1 Anna Nowak (female;
// Matematyka 1), 2 Piotr Lis (Matematyka x, Fizyka 1).
inline SchoolFixture SerialStudents()
{
    SchoolFixture f;
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Fizyka"))
        .Subject(QStringLiteral("Plastyka"))
        .StandardGradeScales();
    f.data().Subjects[2].GradeScale = 1 + ObligatorySubjectFlag;
    f.Student(QStringLiteral("Jan"), QStringLiteral("Kowalski"), 0, 0, SexMale, QStringLiteral("123"))
        .Address(QStringLiteral("ul. Polna 1\nŁódź"))
        .Grade(1, QStringLiteral("4"))
        .Grade(2, QStringLiteral("5"));
    f.Student(QStringLiteral("Anna"), QStringLiteral("Nowak"), 0, 0, SexFemale).Grade(1, QStringLiteral("1"));
    f.Student(QStringLiteral("Piotr"), QStringLiteral("Lis"), 0, 0, SexMale)
        .Grade(1, QStringLiteral("x"))
        .Grade(2, QStringLiteral("1"));
    f.Template(QStringLiteral("wzór"));
    return f;
}

} // namespace quib::test
