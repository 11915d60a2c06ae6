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

inline int ClassColumnLimit(const ProjectData& d)
{
    return int(std::clamp<qsizetype>(d.ClassColumnCount, 0, d.PlanColumns.size()));
}

inline bool IsElectiveColumn(const ProjectData& d, int column)
{
    return column >= ClassColumnLimit(d) && column < d.PlanColumns.size();
}

} // namespace quib::plan
