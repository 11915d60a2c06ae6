#pragma once
// The plan unfolded over the twelve weeks in which the rotations 1 to 4
// repeat together, found on its own, week by week, as a reader of the plan
// would: week w of a cell of rotation R is week ((w - 1) mod R) + 1 of its
// rotation; a folded cell (week 1 empty, -j in slot j) keeps that week's
// lesson in slot 1. A lesson standing beyond its cell's rotation is read in
// its own week of every four.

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
    const int own = (week - 1) % rotation + 1;
    int folded = 0;
    for (int j = 2; j <= 4 && rotation > 1 && folded == 0; ++j)
        if (cell.Weeks[j].Subject < 0)
            folded = j;
    const Tlekcja* lesson = nullptr;
    if (folded == 0)
        lesson = &cell.Weeks[own];
    else if (own == folded)
        lesson = &cell.Weeks[1];
    else if (own != 1)
        lesson = &cell.Weeks[own];
    if (lesson && lesson->HasLesson())
        lessons.push_back(lesson);
    for (int j = rotation + 1; j <= 4; ++j)
        if (cell.Weeks[j].HasLesson() && (week - 1) % 4 + 1 == j)
            lessons.push_back(&cell.Weeks[j]);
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

// The same for the plan as the project file stores it and reads it back.
inline QStringList SavedDoubleBookings(const ProjectData& d)
{
    ProjectData saved;
    if (!LoadProjectFromBytes(saved, EncodeProject(d), QString()))
        return {QStringLiteral("the saved project does not load")};
    return DoubleBookings(saved);
}

} // namespace quib::test
