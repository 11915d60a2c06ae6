/*
 * Plain value types for a building plan, which holds its elements and areas in lists that the
 * codec stores behind their counts.
 */
#pragma once
// Building plans: elements, areas and plans.

#include "school/ShortString.h"

#include <QList>

#include <array>
#include <cstdint>

namespace quib {

enum MapElementKind : qint32 { MapWall = 0, MapDoor = 1, MapWindow = 2, MapStairs = 3 };

struct Todcinek {
    // Eight 32-bit fields, the two selection bytes with two bytes of padding, and two more 32-bit
    // fields: 32 + 4 + 8.
    static constexpr int EncodedSize = 44;
    qint32 Kind = MapWall;
    qint32 Reserved1 = 0;
    qint32 OpeningFrom = 0;
    qint32 OpeningTo = 0;
    qint32 X1 = 0;
    qint32 X2 = 0;
    qint32 Y1 = 0;
    qint32 Y2 = 0;
    quint8 End1Selected = 0;
    quint8 End2Selected = 0;
    qint32 Reserved2 = 0;
    qint32 Reserved3 = 0;
    friend bool operator==(const Todcinek&, const Todcinek&) = default;
};

using MapReservedEntry = std::array<quint8, 44>;

struct Tobszar {
    qint32 Reserved1 = 0;
    QList<quint64> Outline; // raw 8-byte points, never interpreted
    ShortString<31> Description;
    qint32 Reserved2 = 0;
    friend bool operator==(const Tobszar&, const Tobszar&) = default;
};

struct Tmapa {
    QList<Todcinek> Elements;
    QList<MapReservedEntry> ReservedElements;
    QList<Tobszar> Areas;
    ShortString<100> Name;
    qint32 Reserved = 0;
    // Not part of the stored plan image: a decoded plan has 0 here.
    qint32 Locked = 0;
    friend bool operator==(const Tmapa&, const Tmapa&) = default;
};

} // namespace quib
