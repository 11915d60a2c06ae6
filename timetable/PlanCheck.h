#pragma once
// The consistency check of the class timetable: seven kinds of problems,
// counted over a range of plan columns, each with the first cell that shows
// it, and the report's texts.

#include "school/ProjectData.h"

#include <QList>
#include <QString>

#include <array>

namespace quib {

// The kinds, numbered as the report's "Pokaż ..." buttons are tagged.
inline constexpr int CheckNoRoom = 1;
inline constexpr int CheckUnsuitableRoom = 2;
inline constexpr int CheckRoomTooSmall = 3;
inline constexpr int CheckNoTeacher = 4;
inline constexpr int CheckTeacherNotWorking = 5;
inline constexpr int CheckTeacherNotQualified = 6;
inline constexpr int CheckUnplannedLessons = 7;
inline constexpr int CheckKindCount = 7;

struct PlanCheckCounter {
    qint32 Count = 0;
    // The first hit: plan column number (from 1), plan row number (from 1),
    // week slot 1..4; all 0 while Count is 0.
    qint32 Column = 0;
    qint32 Row = 0;
    qint32 Week = 0;
};

struct PlanCheckCounts {
    std::array<PlanCheckCounter, CheckKindCount + 1> Counters{}; // [1..7]
    // The shortfall of the last short column checked.
    qint32 Shortfall = 0;
    const PlanCheckCounter& operator[](int kind) const { return Counters[size_t(kind)]; }
};

// Counts the problems of plan columns firstColumn..lastColumn (numbers from
// 1; column number c + 1 is PlanColumns entry c). A range reaching past the
// plan is cut to it. A column falls short when the week slots holding a
// lesson are fewer than it needs: one for an elective group, otherwise the
// class's weekly hours, where a code below zero (-1, -2, -3) needs one lesson.
PlanCheckCounts CountPlanErrors(const ProjectData& d, int firstColumn, int lastColumn);

struct PlanCheckLine {
    int Kind = 0; // 1..7
    QString Text; // the label's text with its number
};

struct PlanCheckReport {
    QList<PlanCheckLine> Lines; // the kinds found, in order 1..7
    // The line shown while nothing was found, empty otherwise.
    QString NoErrorText;
};

// The texts of the report; oneColumn when a single column was checked.
PlanCheckReport PlanCheckTexts(const PlanCheckCounts& counts, bool oneColumn);

} // namespace quib
