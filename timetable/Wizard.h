#pragma once
// The timetable wizard's engine: its criteria and their settings, the
// candidate teachers and rooms of a subject, the lesson search for one empty
// cell, the greedy sweep that fills the class columns, and the automatic
// pick for one cell. Nothing here shows a window: the run reports its
// progress, asks its clearing question and learns of a cancel through hooks.

#include "school/ProjectData.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace quib {

// The criteria of a run, as the wizard's dialog shows them.
struct WizardOptions {
    qint32 LatestStart = 6; // O6: a day's first lesson no later than hour O6 + 1 (0..29)
    qint32 MaxPerDay = 9;   // O7: lessons of a class on one day (1..30)
    qint32 MaxGaps = 0;     // O8: free hours allowed after a day's last lesson (0..50)
    bool AllowOutsideHours = false; // O1
    bool AllowSmallRooms = false;   // O2
    bool QualifiedOnly = true;      // O3
    bool SuitableRoomsOnly = true;  // O4
    bool ClearFirst = true;         // O5
    std::array<bool, 7> Days{true, true, true, true, true, false, false}; // Monday..Sunday

    friend bool operator==(const WizardOptions&, const WizardOptions&) = default;
};

inline constexpr int WizardLatestStartMax = 29;
inline constexpr int WizardMaxPerDayMin = 1;
inline constexpr int WizardMaxPerDayMax = 30;
inline constexpr int WizardMaxGapsMax = 50;

// The criteria from the settings "KreatorO1".."KreatorO9", "Kreator10"..
// "Kreator15": a missing or unreadable value takes its default, a number is
// kept within its field's range.
WizardOptions ReadWizardOptions();
// Stores all fifteen values.
void SaveWizardOptions(const WizardOptions& options);

// The teachers to try for subject `subject` (Subjects index), as numbers
// (Teachers index + 1): those qualified for it first, then those with no
// qualification at all, then the rest, each group gathered by swapping it to
// the front. With qualifiedOnly only the first group.
QList<qint32> OrderCandidateTeachers(const ProjectData& d, int subject, bool qualifiedOnly);
// The rooms to try for subject `subject`, as numbers (Rooms index + 1):
// those prepared for it, then the general ones, then the rest, gathered in
// the same way. With suitableOnly the rest is cut off. Availability plays no
// part here.
QList<qint32> OrderCandidateRooms(const ProjectData& d, int subject, bool suitableOnly);

struct LessonPickOptions {
    bool SuitableRoomsOnly = true;
    bool QualifiedOnly = true;
    bool AllowSmallRooms = false;
    bool AllowOutsideHours = false;
};

struct LessonPick {
    bool Found = false;
    qint32 Subject = 0; // Subjects index + 1
    qint32 Room = 0;    // Rooms index + 1
    qint32 Teacher = 0; // Teachers index + 1
};

// The first lesson that may stand in week slot 1 of the empty cell at plan
// row `planRow` (from 0), class column `column`. subject -1 tries the
// class's curriculum in order, each subject with hours still to place;
// otherwise only that subject (Subjects index). For each subject the teacher
// and room lists are walked side by side: a teacher who clashes, or works
// at another time, makes way for the next one, a room that clashes or is too
// small for the next one. The form period needs the class's own tutor. A
// room that is not available is never offered; a subject without a teacher
// or a room to try gives way to the next subject. An elective group's
// column has no curriculum and gets nothing.
//
// The cell's week slot 1 holds a subject while each pair is checked and is
// empty again afterwards; the pair is checked for the weeks in which the
// lesson takes place as AutoPickLessonForCell writes it (the cell's
// rotation, 1 when it has none), the sweep's for a weekly lesson.
LessonPick PickLessonForCell(ProjectData& d, int subject, const LessonPickOptions& options, int column, int planRow);

// --- the run ---

struct WizardHooks {
    // The clearing question; true to clear and go on. Unset: AskYesNo.
    std::function<bool()> ConfirmClear;
    // Shows the status line's text and lets the window process pending
    // events (where Esc is seen); called at the start of every sweep, and
    // once before the sweeps with an empty text: repaint, the text stays.
    std::function<void(const QString& status)> ShowProgress;
    // Called between the columns of a sweep: the window may process events
    // when it has not for a while. It must not touch the plan.
    std::function<void()> KeepResponsive;
    // Clears a cancel request (at the start of the sweeps) and asks whether
    // one came.
    std::function<void()> ResetCancel;
    std::function<bool()> CancelRequested;
};

enum class WizardOutcome {
    Declined,  // the clearing question was not answered yes: nothing changed
    EmptyPlan, // the plan has no rows
    Finished,
    Cancelled, // stopped after the sweep in which the cancel was seen
};

struct WizardResult {
    WizardOutcome Outcome = WizardOutcome::Declined;
    qint32 Sweeps = 0;
    qint32 Placed = 0;
};

// Stopping rule of the sweeps. The literal rule runs at least five passes of
// as many sweeps as the plan has rows. A sweep that places nothing leaves
// the plan as it found it, so every later sweep places nothing as well: the
// early rule stops there, with the same plan.
enum class WizardStop { Early, Literal };

inline constexpr char WizardClearQuestion[] =
    "Została zaznaczona opcja wyczyszczenia planu lekcji przed rozpoczęciem układania. Czy chcesz wymazać cały "
    "plan lekcji i kontynuować pracę kreatora?";

// Fills the class columns greedily, day by day, hour by hour, a sweep at a
// time, within the chosen days and criteria. Only week slot 1 of empty cells
// is written, with Rotation 1; a cell whose week 1 is empty but which holds
// a lesson in a later week slot is not filled, as the weekly rotation would
// move that lesson into other weeks.
WizardResult RunTimetableWizard(ProjectData& d, const WizardOptions& options, const WizardHooks& hooks,
                                WizardStop stop = WizardStop::Early);

// The status line's text at the start of a sweep, with `placed` of the
// `toPlace` lessons the class columns lacked placed; the closing text once
// none is left. A finished run ends with the closing text.
QString WizardProgressText(int placed, int toPlace);

// The automatic pick for one cell (Shift and a double click): refused with
// "Operacja doboru przedmiotu dostępna jest tylko dla pustych komórek." when
// week slot 1 holds a lesson; otherwise the first suitable lesson with a
// working, qualified teacher in a suitable, large enough room goes into week
// slot 1, with Rotation 1 when it was 0 and the elective mark of the
// column's kind. True when the cell changed.
bool AutoPickLessonForCell(ProjectData& d, int column, int planRow);

} // namespace quib
