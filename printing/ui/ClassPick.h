#pragma once
// The class pick: the main window waits for one class pressed on the class
// map, as the scope of a printout (PickPrintScope) or as a member of an
// elective group (PickMember). The pick holds its state and says what the
// windows around it are to show; each of them connects itself to what it
// follows.

#include "printing/ClassPick.h"
#include "school/ui/StatusLine.h"

#include <QObject>
#include <QString>

namespace quib {

class ClassPick : public QObject {
    Q_OBJECT
public:
    explicit ClassPick(ProjectData& d, QObject* parent = nullptr);

    // The main window's status line, which shows the hint while a pick waits.
    void SetStatusLine(const StatusLine& status) { status_ = status; }

    // Starts a pick; nothing starts (the user is told) without a class
    // structure. chosenClass: the print scope is "Wybraną klasę";
    // chosenCohort: it is "Wybrany rocznik".
    void Begin(int purpose, bool chosenClass, bool chosenCohort);
    // A class was pressed, or the pick was cancelled.
    void End();
    int Purpose() const { return purpose_; }

Q_SIGNALS:
    // A pick began, the map in its pick mode: for the print scope the
    // classes page is to be shown.
    void Started(int purpose, bool chosenCohort);
    // The page title while the pick waits, and after it ended.
    void TitleWanted(const QString& title);
    // True: every control of the main window but the class map and the page
    // labels is locked and the menu goes; false: each gets back the state it
    // had.
    void Locked(bool picking);
    // The class map is to be drawn in the pick's mode.
    void MapRedrawWanted();
    // A pick of the print scope ended, the main window unlocked: the print
    // page is shown again, at the zoom it was left at.
    void ScopeEnded();
    // Then the printout of the scope picked (the selection) is to be built.
    void ScopePicked();
    // A member pick ended with this class pressed (the group itself when
    // the pick was cancelled); the selection is still the class pressed.
    void MemberPicked(int cohort, int classIndex);

private:
    ProjectData& d_;
    StatusLine status_;
    int purpose_ = PickPrintScope;
};

} // namespace quib
