#pragma once
// The class timetable's cell and slot records (stored raw in the project
// file) and the in-memory column table.

#include <QList>
#include <QtGlobal>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// A cell's four week slots, indexed by week number as the plan counts weeks
// (1..4); there is no slot 0, so a cell holds its stored fields only.
class CellWeeks {
public:
    static constexpr int Count = 4;

    template <std::integral I> constexpr Tlekcja& operator[](I week) { return slots_[Slot(week)]; }
    template <std::integral I> constexpr const Tlekcja& operator[](I week) const { return slots_[Slot(week)]; }
    friend bool operator==(const CellWeeks&, const CellWeeks&) = default;

private:
    template <std::integral I> static constexpr size_t Slot(I week)
    {
        const auto w = static_cast<long long>(week);
        Q_ASSERT(w >= 1 && w <= Count); // a week outside 1..4 is a caller's mistake
        return size_t(w - 1);
    }

    std::array<Tlekcja, Count> slots_{};
};

struct Tkomorka {
    static constexpr int EncodedSize = 104;
    CellWeeks Weeks; // [1..4]
    qint32 Rotation = 0;
    qint32 SplitState = 0;
    friend bool operator==(const Tkomorka&, const Tkomorka&) = default;
};

// The fold of a cell: a cycle of 2, 3 or 4 weeks whose first week has no
// lesson keeps its first later week's lesson in slot 1 and marks that
// week's slot with a negative subject. The marked slot (2..Rotation): the
// first one within the cell's rotation holding a negative subject, whatever
// its value; 0 for a cell that is not folded. A marker beyond the rotation,
// or in a cell of another rotation, marks nothing (those slots are unused).
// Every reader of the plan decodes the fold through this and SlotWeek, so
// the rules, the split dialog and the printouts read a damaged cell alike.
inline int FoldedWeek(const Tkomorka& cell)
{
    if (cell.Rotation < 2 || cell.Rotation > CellWeeks::Count)
        return 0;
    for (int j = 2; j <= cell.Rotation; ++j)
        if (cell.Weeks[j].Subject < 0)
            return j;
    return 0;
}

// The week of its cycle (1..4) whose lesson week slot `slot` (1..4) of
// `cell` holds: the slot's own week, but slot 1 of a folded cell holds the
// lesson of the marked week. 0 when the slot holds no lesson (empty, a
// marker, or a slot outside 1..4).
inline int SlotWeek(const Tkomorka& cell, int slot)
{
    if (slot < 1 || slot > CellWeeks::Count || !cell.Weeks[slot].HasLesson())
        return 0;
    if (slot == 1) {
        if (const int folded = FoldedWeek(cell))
            return folded;
    }
    return slot;
}

// Where the machine keeps a cell exactly as the file stores it (little-endian,
// every field at its stored offset, no padding), a row of cells is read and
// written as its bytes.
inline constexpr bool CellIsStoredImage = Q_BYTE_ORDER == Q_LITTLE_ENDIAN && std::is_trivially_copyable_v<Tkomorka>
    && std::is_standard_layout_v<Tkomorka> && std::has_unique_object_representations_v<Tkomorka>
    && sizeof(Tlekcja) == Tlekcja::EncodedSize && offsetof(Tlekcja, OwnerClass) == 0
    && offsetof(Tlekcja, Room) == 8 && offsetof(Tlekcja, Subject) == 12 && offsetof(Tlekcja, Teacher) == 16
    && offsetof(Tlekcja, IsElective) == 20 && sizeof(CellWeeks) == CellWeeks::Count * Tlekcja::EncodedSize
    && offsetof(Tkomorka, Weeks) == 0 && offsetof(Tkomorka, Rotation) == 96 && offsetof(Tkomorka, SplitState) == 100
    && sizeof(Tkomorka) == Tkomorka::EncodedSize;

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
