#pragma once
// Every teacher's timetable, derived from the class timetable and never
// edited: one cell per plan row and teacher listing the lessons the teacher
// gives at that hour, with the lessons that have no teacher counted and their
// classes named.

#include "school/ProjectData.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace quib {

// One lesson of a teacher.
struct Tlekcjanauczyciela {
    qint32 Column = 0;     // plan column + 1
    qint32 Room = 0;       // Rooms index + 1, 0 none
    qint32 Subject = 0;    // Subjects index + 1; the slot holds a lesson when > 0
    qint32 IsElective = 0;
    bool HasLesson() const { return Subject > 0; }
    friend bool operator==(const Tlekcjanauczyciela&, const Tlekcjanauczyciela&) = default;
};

// One teacher's cell at one plan row. The slots fill from 1 upwards in the
// order the lessons are met (every week-1 lesson of the plan first), not by week.
struct Tkomorkanauczyciela {
    std::array<Tlekcjanauczyciela, 5> Weeks{}; // [1..4]; [0] unused
    qint32 Rotation = 0;
    friend bool operator==(const Tkomorkanauczyciela&, const Tkomorkanauczyciela&) = default;
};

// Row r is plan row r; entry t of a row is teacher t.
using TeacherPlanTable = QList<QList<Tkomorkanauczyciela>>;

struct TeacherPlanResult {
    // False when a teacher had more than four lessons at one hour: the
    // build stopped there and the table holds only what came before.
    bool Complete = true;
    // Week slots holding a lesson without a teacher.
    qint32 LessonsWithoutTeacherCount = 0;
    // Their classes, "1a, 2b", each once, in the order met.
    QString ClassesWithoutTeacher;
};

inline constexpr char BadPlanMessage[] = "Plan został źle przygotowany.";

// Rebuilds `plan` from d.Plan. On the fifth lesson of one teacher at one
// hour it shows "Plan został źle przygotowany." and stops at once. With
// `warnWithoutTeacher` (the print page is the current page) a build that
// met lessons without teacher shows the warning naming their classes.
TeacherPlanResult BuildTeacherPlan(const ProjectData& d, TeacherPlanTable& plan, bool warnWithoutTeacher);

// The warning shown for lessons without teacher, with the class list.
QString LessonsWithoutTeacherWarning(const QString& classes);

// Shortens a text to a pixel width: a text that fits with one blank after
// it stays whole; otherwise characters go from its end until it fits with
// the suffix, which it then carries. `measure` gives a text's width.
QString FitTextWithEllipsis(const QString& text, const QString& suffix, int width,
                            const std::function<int(const QString&)>& measure);

// Cells of the teacher grid: column = teacher (Teachers index), row 0 the
// names, row r plan row r - 1. The lesson of the shown week slot, or none;
// a cell outside the table given never has one.
const Tlekcjanauczyciela* TeacherCellLesson(const ProjectData& d, const TeacherPlanTable& plan, int column,
                                            int row);
bool TeacherCellHasLesson(const ProjectData& d, const TeacherPlanTable& plan, int column, int row);

// The hint of a teacher grid cell, lines joined by carriage returns; the
// text stays as it was for column or row -1.
void BuildTeacherCellHint(const ProjectData& d, const TeacherPlanTable& plan, int column, int row, QString& text);

// How a teacher grid cell is painted; the texts come unshortened.
struct TeacherCellPaint {
    QColor Fill = Qt::white;     // white, or light grey for days 2, 4 and 6
    bool Header = false;         // row 0
    QString HeaderText;          // the teacher's name
    bool SilverTopLine = false;
    bool HasLesson = false;
    QColor Box;                  // the lesson box
    QString ClassText;           // bold, at the left
    QString SubjectText;
    QString RoomText;            // "s.101" while room numbers are shown
};
TeacherCellPaint BuildTeacherCellPaint(const ProjectData& d, const TeacherPlanTable& plan, int column, int row,
                                       bool selected, bool showRooms);

} // namespace quib
