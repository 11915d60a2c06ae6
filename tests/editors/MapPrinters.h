#pragma once
// Readable GoogleTest output for building plans: a failing comparison shows
// names, locks and elements rather than the records' bytes.

#include "editors/MapGeometry.h"
#include "school/MapRecords.h"

#include <ostream>

namespace quib {

inline void PrintTo(const Todcinek& e, std::ostream* os)
{
    *os << "{kind " << e.Kind << " (" << e.X1 << "," << e.Y1 << ")-(" << e.X2 << "," << e.Y2 << ") opening "
        << e.OpeningFrom << ".." << e.OpeningTo << " selected " << int(e.End1Selected) << int(e.End2Selected) << "}";
}

inline void PrintTo(const MapPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

inline void PrintTo(const Tmapa& m, std::ostream* os)
{
    *os << "{\"" << m.Name.str().toStdString() << "\" locked " << m.Locked << ", " << m.Elements.size()
        << " elements, " << m.ReservedElements.size() << " reserved, " << m.Areas.size() << " areas, reserved word "
        << m.Reserved << "}";
}

} // namespace quib
