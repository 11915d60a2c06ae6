#pragma once
// The split dialog's model: a working copy of one plan row, one working
// column per class or elective group, each with four week slots. It loads
// the row (unfolding a folded week), checks moves between the weeks of a
// column against the other working columns, keeps track of the columns tied
// together by a shared teacher, room or elective group in different weeks,
// refuses tied columns whose rotations cannot run in step, runs the drag of
// the split grid and writes the copy back into Plan (folding again). The
// dialog only feeds it and paints it; nothing reaches Plan before
// ApplySplitToPlan.

#include "school/ProjectData.h"
#include "timetable/LessonPicker.h"
#include "timetable/PlanCellHint.h"
#include "timetable/PlanRules.h"

#include <QList>
#include <QString>

#include <functional>

namespace quib {

// Block codes of a group of tied columns, stored negated in SplitState.
inline constexpr qint32 SplitBlockWeekly = 1;    // a weekly column tied to a cycling one
inline constexpr qint32 SplitBlockThreeWeek = 3; // a three-week column tied to another period
inline constexpr qint32 SplitBlockFourWeek = 4;  // a four-week column unlike a two-week pattern

struct SplitElectiveClash {
    bool Clear = true;       // no clash
    qint32 ClashColumn = -1; // working column in the way
    qint32 ClashWeek = 0;    // its week slot, 1..4
    QString Message;
};

// What a release of the split drag came to.
enum class SplitRelease {
    Plain,    // no drag was armed; the links were validated
    Refused,  // an elective rule refused the drop; nothing changed
    Declined, // the question was answered no; nothing changed
    Dropped,  // the drop was carried out (or changed nothing) and validated
};

// What the insert command ("...", "Wstaw przedmiot", Enter or a double
// click on a week slot) comes to.
enum class SplitInsertAction {
    Nothing,    // no week slot of a working column is selected
    Refuse,     // Message is to be shown; the picker stays closed
    OpenPicker, // the picker opens with Opening
};

struct SplitInsertStart {
    SplitInsertAction Action = SplitInsertAction::Nothing;
    QString Message;
    TipOpening Opening;
    TakenSlots Taken;         // the other working columns' lessons of that week
    qint32 ClassStudents = 0; // rooms are measured against the class the dialog was opened on
    int TeacherRow = 0;       // grid row (plan row + 1) for the teachers' working hours
};

// The drag preview after a move over the grid.
struct SplitDragPreview {
    bool Ran = false;   // the preview was computed (the hint below is new)
    QString Hint;       // for the dialog's hint label
    bool Blink = false; // a warning over a cell other than the source cell
};

class SplitWorkingCopy {
public:
    explicit SplitWorkingCopy(ProjectData& data);

    // --- the working copy ---
    QList<Tkomorka> Columns;        // one cell per working column, in grid order
    qint32 PlanRow = 0;             // the plan row (from 0) being split
    qint32 PlanColumn = 0;          // the plan column the dialog was opened on: working column 0
    QList<qint32> SplitPlanColumns; // the plan column of each working column

    // --- links ---
    QList<QList<qint32>> SplitLinks; // per working column, the columns (from 0) it is tied to
    QList<qint32> SplitVisited;
    QList<qint32> SplitGroup; // working columns (from 1) of the group being checked
    bool OkEnabled = false;   // no working column carries a block code

    // --- the split clash marker ---
    qint32 SplitClashMarkKind = ClashMarkNone;
    qint32 SplitClashMarkColumn = 0; // working column (from 0)
    qint32 SplitClashMarkWeek = 0;   // week slot 1..4

    // --- the drag of the split grid ---
    qint32 SplitDragArmed = 0;
    quint8 SplitDragMoved = 0;
    qint32 SplitDragColumn = 0;
    qint32 SplitDragWeek = 0;     // 1..4
    qint32 SplitDragLastWeek = 0; // from 0
    QString DragText;

    // --- load and store ---
    // Builds the copy of PlanRow: working column 0 for PlanColumn, then every
    // other plan column with a week-1 lesson in that row.
    void LoadHourColumns();
    // Writes every working column back into its plan cell, folding a lesson
    // into slot 1 when week 1 is empty.
    void ApplySplitToPlan();

    // --- rotation, links and block codes ---
    // Changes the rotation of working column `column` to `period` (1..4),
    // asking first when lessons beyond the new period would go. False when
    // the question was declined (nothing changed).
    bool SetSplitRotation(int column, int period);
    void ValidateSplitLinks();
    void CollectLinkedSplitColumns(int n);              // n: working column from 1
    bool IsSplitFourWeekUnlikeTwoWeek(int n) const;     // n: position in SplitGroup from 1
    // "Nie można synchronizować bloku." for a block code, else empty.
    static QString SplitBlockErrorText(qint32 splitState);

    // --- rules ---
    // The main grid's clash rules (timetable/ClashRules.h) asked about the
    // week slots of the working columns, read slot by slot: only the working
    // columns take part, and a member class without a working column is
    // passed over.
    SplitElectiveClash CheckElectiveClashInSplit(int column, int week, bool moving) const;
    // Moving the lesson of week sourceWeek of working column sourceColumn to
    // week targetWeek of targetColumn; weeks from 0. Sets the marker.
    MoveCheckResult CheckMoveConflictsInSplit(int sourceWeek, int sourceColumn, int targetColumn, int targetWeek);
    // Whether a member class of the elective working column has a lesson in
    // week `week`; the message says so.
    bool CheckElectiveMembersBusyInSplit(int column, int week, QString& message) const;
    // The picker's subject list for week `week` of working column `column`.
    TipSubjectList FillTipSubjectListInSplit(int week, int column, qint32 presetSubject) const;

    // --- editing ---
    // The Delete key on a week slot: its subject goes; a column left without
    // any lesson takes rotation 1. The links are validated at once. False
    // when the slot held no lesson.
    bool DeleteSplitLesson(int column, int week);
    // The picker's choice for week `week` of working column `column`, then
    // the validation.
    TipApplyResult ApplyTipInSplit(int column, int week, const TipChoice& choice);
    // What the picker shows when the "..." command opens it for a slot.
    TipOpening PrepareSplitTip(int column, int week) const;
    // The insert command on week `week` of working column `column`, checked
    // in this order: the elective clash, a plan that lost the class's
    // column, a member class with a lesson that week. Shows nothing.
    SplitInsertStart StartSplitInsert(int column, int week) const;
    // The other working columns' lessons that meet a lesson put into that
    // week (in any of the twelve weeks in which it takes place), and the
    // teachers and rooms that would tie the column into a block whose
    // rotations cannot run in step: none of them is offered.
    TakenSlots SplitTakenSlots(int column, int week) const;

    // --- the drag ---
    // A press on the selected slot: arms the drag when it holds a lesson.
    bool ArmSplitDrag(int column, int week);
    // The selection moved to (column, week) while the button is down.
    SplitDragPreview MoveSplitDrag(int column, int week);
    // The button came up over (column, week). noConfirm: "Przenoszenie bez
    // potwierdzenia" is ticked.
    SplitRelease ReleaseSplitDrag(int column, int week, bool noConfirm);
    void DisarmSplitDrag();
    bool DragMoving() const { return SplitDragArmed == 1 && SplitDragMoved == 1; }

    // --- what the dialog shows ---
    // The main window's status labels for a working slot; InPlan is false
    // for a week outside 1..4.
    PlanStatusTexts BuildSplitStatus(int column, int week) const;
    // The working column's class (its OwnerClass); null when it names none.
    const Tklasa* ColumnClass(int column) const;
    bool IsElectiveColumn(int column) const;
    // "klasa"/"fakultet" and "1a"/"inf kl.1" of the header row.
    QString HeaderKind(int column) const;
    QString HeaderName(int column) const;
    // "tydzień" .. "cztery tygodnie" for rotation 1..4, empty otherwise.
    static QString RotationText(qint32 rotation);
    // The grey text of an empty slot taken by an elective group: its
    // subject, "bez profilu", or "Inna klasa" in an elective column; empty
    // when nothing takes it.
    QString ElectiveClashText(int column, int week) const;

    const ProjectData& Data() const { return d_; }

private:
    friend class SplitHourWeeks; // the clash rules' view of the working copy
    Tkomorka LoadColumn(int planColumn, bool isFirst) const;
    int WorkingColumnOf(qint32 memberCode) const;
    int PlanColumnOfClass(int column) const;
    qint32 ClassCode(int column) const;
    bool SlotHasLesson(int column, int week) const;
    QString ClashHint(const MoveCheckResult& check) const;

    ProjectData& d_;
};

// Greedy word wrap: the text is cut after each blank (a word keeps its
// blank) and a word goes on the current line while the line stays within
// maxWidth, else it starts a new line after a CR.
QString WrapSplitHintText(const QString& text, int maxWidth, const std::function<int(const QString&)>& measure);

// The split grid's size for n working columns of width w on a screen
// `screenWidth` wide, the grid standing `gridLeft` from the window's left.
struct SplitGridLayout {
    int GridWidth = 0;
    int GridHeight = 0;
    int WindowWidth = 0;
    bool Scrolls = false; // only whole columns show; the scroll bar reaches the rest
};
SplitGridLayout LayoutSplitGrid(int n, int columnWidth, int screenWidth, int gridLeft, int headerHeight,
                                int rowHeight);

} // namespace quib
