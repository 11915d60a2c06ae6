#pragma once
// Checked access to the plan and the class structure: a cell, a class or a
// column that does not exist gives nothing, never an out-of-range read.

#include "school/ProjectData.h"

#include <algorithm>

namespace quib::plan {

inline const Tkomorka* CellAt(const ProjectData& d, int planRow, int column)
{
    if (planRow < 0 || planRow >= d.Plan.size())
        return nullptr;
    const PlanRow& row = d.Plan[planRow];
    if (column < 0 || column >= row.size())
        return nullptr;
    return &row[column];
}

inline Tkomorka* CellAt(ProjectData& d, int planRow, int column)
{
    if (planRow < 0 || planRow >= d.Plan.size() || column < 0 || column >= d.Plan[planRow].size())
        return nullptr;
    return &d.Plan[planRow][column];
}

// The lesson slot of the week shown: ShownWeek when it names one of the four
// weeks, the first week otherwise.
inline int ShownSlot(const ProjectData& d) { return d.ShownWeek >= 1 && d.ShownWeek <= 4 ? d.ShownWeek : 1; }

inline const Tklasa* ClassAt(const ProjectData& d, int cohort, int classIndex)
{
    if (cohort < 1 || cohort > d.Cohorts.size())
        return nullptr;
    const auto& entries = d.Cohorts[cohort - 1];
    if (classIndex < 1 || classIndex > entries.size())
        return nullptr;
    return &entries[classIndex - 1];
}

inline const Tklasa* ColumnClass(const ProjectData& d, int column)
{
    if (column < 0 || column >= d.PlanColumns.size())
        return nullptr;
    const Tkolumna& c = d.PlanColumns[column];
    return ClassAt(d, c.Cohort, c.ClassIndex);
}

// A subject or a room by its number (from 1); 0 and numbers past the list
// give nothing.
inline const Tprzedmiot* SubjectOf(const ProjectData& d, qint32 subject)
{
    return subject >= 1 && subject <= d.Subjects.size() ? &d.Subjects[subject - 1] : nullptr;
}

inline const Tsala* RoomOf(const ProjectData& d, qint32 room)
{
    return room >= 1 && room <= d.Rooms.size() ? &d.Rooms[room - 1] : nullptr;
}

inline QString RoomSymbol(const ProjectData& d, qint32 room)
{
    const Tsala* r = RoomOf(d, room);
    return r ? r->Symbol.str() : QString();
}

inline int ClassColumnLimit(const ProjectData& d)
{
    return int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
}

inline bool IsElectiveColumn(const ProjectData& d, int column)
{
    return column >= ClassColumnLimit(d) && column < d.PlanColumns.size();
}

// Where a column of a class is sought: a class has its column among the
// class columns, an elective group among the columns after them.
enum class ColumnRange { All, ClassColumns, ElectiveColumns };

// The first plan column of class `classIndex` of cohort `cohort` (both from
// 1) within `range`; -1 when it has none.
inline int ColumnOfClass(const ProjectData& d, int cohort, int classIndex, ColumnRange range = ColumnRange::All)
{
    const int limit = ClassColumnLimit(d);
    const int first = range == ColumnRange::ElectiveColumns ? limit : 0;
    const int end = range == ColumnRange::ClassColumns ? limit : int(d.PlanColumns.size());
    for (int i = first; i < end; ++i)
        if (d.PlanColumns[i].Cohort == cohort && d.PlanColumns[i].ClassIndex == classIndex)
            return i;
    return -1;
}

} // namespace quib::plan
