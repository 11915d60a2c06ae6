#pragma once
// The plan unfolded over the twelve weeks in which the rotations 1 to 4
// repeat together, found on its own, week by week, as a reader of the plan
// would: week w of a cell of rotation R is week ((w - 1) mod R) + 1 of its
// rotation, and each week slot holds the lesson of the week the model says
// it holds (SlotWeek: slot 1 of a folded cell that of its marked week). A
// lesson standing beyond its cell's rotation is read in its own week of
// every four.

#include "project/ProjectFile.h"
#include "school/ProjectData.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quib::test {

inline constexpr int TwelveWeeks = 12;

// The lessons of `cell` that take place in week `week` (1..12).
inline std::vector<const Tlekcja*> LessonsInWeek(const Tkomorka& cell, int week)
{
    std::vector<const Tlekcja*> lessons;
    const int rotation = cell.Rotation >= 1 && cell.Rotation <= 4 ? cell.Rotation : 1;
    for (int slot = 1; slot <= 4; ++slot) {
        const int held = SlotWeek(cell, slot);
        if (held == 0)
            continue;
        const int cycle = held > rotation ? 4 : rotation;
        if ((week - 1) % cycle + 1 == held)
            lessons.push_back(&cell.Weeks[slot]);
    }
    return lessons;
}

// The weeks (1..12) in which the two cells both have a lesson.
inline QList<int> CommonWeeks(const Tkomorka& a, const Tkomorka& b)
{
    QList<int> weeks;
    for (int w = 1; w <= TwelveWeeks; ++w)
        if (!LessonsInWeek(a, w).empty() && !LessonsInWeek(b, w).empty())
            weeks << w;
    return weeks;
}

// Every room and teacher booked twice in one of the twelve weeks of one hour.
inline QStringList DoubleBookings(const ProjectData& d)
{
    QStringList found;
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int w = 1; w <= TwelveWeeks; ++w) {
            QList<std::pair<int, const Tlekcja*>> met; // (column, lesson)
            for (int c = 0; c < d.Plan[r].size(); ++c)
                for (const Tlekcja* l : LessonsInWeek(d.Plan[r][c], w))
                    met.append({c, l});
            for (qsizetype i = 0; i < met.size(); ++i) {
                for (qsizetype k = i + 1; k < met.size(); ++k) {
                    const Tlekcja& a = *met[i].second;
                    const Tlekcja& b = *met[k].second;
                    if (met[i].first == met[k].first)
                        continue;
                    if (a.Room > 0 && a.Room == b.Room)
                        found << QStringLiteral("row %1 week %2 room %3").arg(r).arg(w).arg(a.Room);
                    if (a.Teacher > 0 && a.Teacher == b.Teacher)
                        found << QStringLiteral("row %1 week %2 teacher %3").arg(r).arg(w).arg(a.Teacher);
                }
            }
        }
    }
    return found;
}

// Every class whose students have two lessons in one of the twelve weeks of
// one hour: its own and an elective group's that it is a member of, or two
// elective groups' that it is a member of.
inline QStringList ClassesBookedTwice(const ProjectData& d)
{
    QStringList found;
    auto columnOf = [&d](qint32 code) {
        const MemberClass m = DecodeMemberCode(code);
        for (int c = 0; c < d.ClassColumnCount && c < d.PlanColumns.size(); ++c)
            if (d.PlanColumns[c].Cohort == m.Cohort && d.PlanColumns[c].ClassIndex == m.ClassIndex)
                return c;
        return -1;
    };
    for (int r = 0; r < d.Plan.size(); ++r) {
        for (int w = 1; w <= TwelveWeeks; ++w) {
            QList<int> lessons(d.PlanColumns.size(), 0); // per class column, its students' lessons
            for (int c = 0; c < d.Plan[r].size() && c < d.PlanColumns.size(); ++c) {
                if (LessonsInWeek(d.Plan[r][c], w).empty())
                    continue;
                if (c < d.ClassColumnCount) {
                    ++lessons[c];
                    continue;
                }
                const Tkolumna& e = d.PlanColumns[c];
                const Tklasa& group = d.Cohorts[e.Cohort - 1][e.ClassIndex - 1];
                for (int i = 0; i < group.CurriculumCount; ++i)
                    if (const int member = columnOf(group.Curriculum[i]); member >= 0)
                        ++lessons[member];
            }
            for (int c = 0; c < lessons.size(); ++c)
                if (lessons[c] > 1)
                    found << QStringLiteral("row %1 week %2 class column %3").arg(r).arg(w).arg(c);
        }
    }
    return found;
}

// The same for the plan as the project file stores it and reads it back.
inline QStringList SavedDoubleBookings(const ProjectData& d)
{
    ProjectData saved;
    if (!LoadProjectFromBytes(saved, EncodeProject(d), QString()))
        return {QStringLiteral("the saved project does not load")};
    return DoubleBookings(saved);
}

} // namespace quib::test
