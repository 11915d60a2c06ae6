#pragma once
// The class timetable's cell and slot records (stored raw in the project
// file) and the in-memory column table.

#include <QList>

#include <array>
#include <cstdint>

namespace quib {

inline constexpr int PlanDayCount = 7;

struct PlanPoint {
    qint32 X = 0; // cohort, from 1
    qint32 Y = 0; // class index, from 1
    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

// One week slot of a cell. Subject > 0 means the slot holds a lesson;
// -j in slot j is the folded-week marker.
struct Tlekcja {
    static constexpr int EncodedSize = 24;
    PlanPoint OwnerClass;
    qint32 Room = 0;       // Rooms index + 1, 0 none
    qint32 Subject = 0;    // Subjects index + 1, 0 empty
    qint32 Teacher = 0;    // Teachers index + 1, 0 none
    qint32 IsElective = 0;
    bool HasLesson() const { return Subject > 0; }
    friend bool operator==(const Tlekcja&, const Tlekcja&) = default;
};

struct Tkomorka {
    static constexpr int EncodedSize = 104;
    std::array<Tlekcja, 5> Weeks{}; // [1..4]; [0] unused so week numbers index directly
    qint32 Rotation = 0;
    qint32 SplitState = 0;
    friend bool operator==(const Tkomorka&, const Tkomorka&) = default;
};

using PlanRow = QList<Tkomorka>;
using PlanTable = QList<PlanRow>;

struct Tkolumna {
    qint32 Cohort = 0;     // from 1
    qint32 ClassIndex = 0; // from 1
    qint32 ErrorCount = 0;
    quint8 IsElective = 0;
    friend bool operator==(const Tkolumna&, const Tkolumna&) = default;
};

} // namespace quib
