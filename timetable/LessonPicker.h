#pragma once
// The lesson picker's model: the subject list of a cell (the curriculum
// hours still to place), the rooms and teachers free at the cell's hour,
// a typed room number, where the picker opens, and the writing of the
// choice into a cell. The window Ttip shows these lists and calls these
// routines; the split dialog builds its lists from its own working copy
// through the same routines.

#include "school/ProjectData.h"
#include "timetable/PlanRules.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The subject list: one row per subject still to place, or one message row.
struct TipSubjectList {
    QStringList Rows;              // the texts shown
    QList<qint32> Profiles;        // TipSubjectProfiles: Subjects index of each row; empty for a message
    int SelectedRow = 0;           // the row to select
    int TopRow = 0;                // the list's first visible row
    bool Enabled = false;          // the room and teacher lists and "&OK"
};

// The subject list of plan cell (gridRow - 1, column). presetSubject (the
// Subject of the edited slot when the picker opened) is preselected when it
// is listed. The edited slot is expected emptied by the caller while this
// runs, so its lesson counts as still to place.
TipSubjectList FillTipSubjectList(const ProjectData& d, int gridRow, int column, qint32 presetSubject);

// Where a list shows row s: its top row.
int TipListTopRow(int row, int rowCount);

// A class's curriculum subjects with the hours still to place: the curriculum
// hours less the lessons of that subject in plan column planColumn, all rows
// but skipRow (-1: none) counted. "Przedmioty zostały ustalone." when nothing
// is left; presetSubject is preselected when listed.
TipSubjectList CurriculumSubjectList(const ProjectData& d, const Tklasa& k, int planColumn, qint32 presetSubject,
                                     int skipRow = -1);

struct TipRoomRow {
    QString Number;   // column 0: the room number (Rooms index + 1), "?" for the first row
    QString Prepared; // column 1: the subject the room is prepared for, "ogólna", or "dowolna sala"
    qint32 Room = 0;  // Rooms index + 1, 0 for the first row
};
struct TipRoomList {
    QList<TipRoomRow> Rows;
    bool HasRooms = false; // TipHasRooms
    int SelectedRow = 0;
    int TopRow = 0;
};
struct TipTeacherList {
    QStringList Rows;
    QList<qint32> RowTeachers; // Teachers index + 1 of each row, 0 for "bez nauczyciela"
    int SelectedRow = 0;
    int TopRow = 0;
};

// The week slots that hold the hour's other lessons: their rooms and
// teachers are taken.
using TakenSlots = QList<Tlekcja>;
// In the plan: the lessons of every other column at the plan row, found as
// the move check finds them (ForEachLessonMeeting), for a lesson taking place
// every week: the rotation is chosen in the picker after the lists are
// built, so it offers only what is free all through the cycle.
TakenSlots PlanTakenSlots(const ProjectData& d, int planRow, int column);

// Rooms that no taken slot with a lesson uses, unavailable rooms left out.
TipRoomList FillTipRoomList(const ProjectData& d, const TakenSlots& taken, qint32 presetRoom);
// Teachers that no taken slot with a lesson has.
TipTeacherList FillTipTeacherList(const ProjectData& d, const TakenSlots& taken, qint32 presetTeacher);

// Text widths as the list paints them, in pixels.
using TextWidth = std::function<int(const QString&)>;
// `text` within `width`: whole when it fits, else cut at its end and
// followed by "...".
QString CutWithEllipsis(const QString& text, int width, const TextWidth& measure);
// A note (a sentence) within `width`: broken at its blanks into lines that
// fit; a word wider than a line alone is cut with "...".
QStringList BreakAtBlanks(const QString& text, int width, const TextWidth& measure);
// A teacher's row of the teacher list within `width`: the whole name when
// it fits; else the title and first name cut with "..." before the whole
// surname, the part one looks for; else "..." and the surname; else the
// surname cut with "...". A name shortened at all shows "...".
QString FitTeacherName(const ProjectData& d, qint32 teacher, int width, const TextWidth& measure);

// The room row whose number is `typed`; "0" gives the first row; -1 when
// no row has that number.
int MatchTypedRoom(const TipRoomList& rooms, const QString& typed);

// Where the picker opens: beside the cell, above it when it would leave the
// screen at the bottom, right-aligned with the cell when at the right.
struct TipPlacement {
    QPoint GridOrigin;   // screen position of the grid's client origin
    int Column = 0;      // selected column and row
    int Row = 0;
    int LeftCol = 0;     // leftmost visible column, top visible row
    int TopRow = 0;
    int ColumnWidth = 0;
    int RowHeight = 0;
    QSize Picker;
    QSize Screen;
};
QPoint PlaceTip(const TipPlacement& p);

// What the picker's controls say when applied.
struct TipChoice {
    qint32 SubjectIndex = -1; // TipSubjectProfiles entry of the selected row; -1 none
    qint32 Rotation = 1;      // the checked radio, 1..4
    bool Elective = false;    // "Fakultet"
    qint32 Teacher = 0;       // RowTeachers entry of the selected row
    qint32 Room = 0;          // the selected room row's number, 0 for "?" or no rooms
};

enum class TipApplyResult {
    NothingToApply,
    Declined, // a question was answered no: nothing written
    Refused,  // the rules refused it (the message was shown): nothing written
    Written,
};

// Writes the choice into week slot `week` of the cell. A change of a set
// rotation asks first when the cell holds any lesson, and then empties
// every slot.
TipApplyResult ApplyTipToCell(Tkomorka& cell, int week, const TipChoice& choice);
// In the plan: the cell (planRow, column), week ShownWeek. A lesson written
// into the marked week of a folded cell makes the lesson kept in slot 1 the
// lesson of week 1, as the main plan shows it: it is checked there first
// (CheckKeptLessonInWeekOne) and, as a move, refused with the rules'
// message, or asked about on a room or teacher clash (unless
// moveWithoutAsking, the "Przenoś" switch) and on yes kept without the
// clashing room or teacher.
TipApplyResult ApplyTip(ProjectData& d, int planRow, int column, const TipChoice& choice,
                        bool moveWithoutAsking = false);
// In the split dialog's working cell: week w of the working copy, raising its
// rotation to w when lower.
TipApplyResult ApplyTipInSplit(Tkomorka& cell, int week, const TipChoice& choice);

// Everything the picker shows when the insert command opens it for a plan
// cell.
struct TipOpening {
    QString TutorText;       // Label3
    qint32 PresetSubject = 0;
    qint32 PresetRoom = 0;
    qint32 PresetTeacher = 0;
    TipSubjectList Subjects;
    int Rotation = 1;            // the radio to check
    bool RadiosEnabled = true;   // only while week 1 is shown
    bool Elective = false;       // "Fakultet"
    bool ElectiveEnabled = true; // off in an elective column, where it is always on
    bool ReadOnly = false;       // the cell was planned in the split dialog
    bool DeleteEnabled = false;  // "&Usuń"
};
// The form tutor line of a class or elective group: "Wychowawca ..." or
// "Brak wychowawcy".
QString TutorLine(const ProjectData& d, const Tklasa* k);
TipOpening PreparePlanTip(ProjectData& d, int planRow, int column);

} // namespace quib
