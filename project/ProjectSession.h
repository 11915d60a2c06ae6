#pragma once
// The open project: the data set, the timetable's editing state, the view
// the timetable pages share and the project commands' rules (which file opens at start, what a refused file
// needs before it is written over, the save before a new project, the
// backup). The main window asks for file names and shows pages; whatever
// the commands decide is here, and questions go through the message
// service, so the rules are checked without a window.

#include "school/ProjectData.h"
#include "school/ProjectEvents.h"
#include "school/StandardSettings.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanView.h"

#include <QList>
#include <QString>
#include <QTimer>

namespace quib {

class ProjectSession : public ProjectEvents {
    Q_OBJECT
public:
    // programFolder holds defprofil.txt and Dokumenty/.
    explicit ProjectSession(const QString& programFolder, QObject* parent = nullptr);

    ProjectData& Data() override { return data_; }
    const ProjectData& Data() const { return data_; }
    PlanEditState& EditState() { return editState_; }
    // The week, zoom and switches the timetable pages show; a load or a new
    // project leaves them as they are.
    PlanView& View() { return view_; }
    const QString& ProgramFolder() const { return programFolder_; }

    // The open project's path: the "Projekt" setting.
    QString ProjectPath() const;
    void SetProjectPath(const QString& path);

    // --- the project commands ---
    // The first show: the file named by the argument, else by the setting,
    // else the default project beside the program, becomes the setting; a
    // file that exists is loaded, else a new project waits for the first
    // save. A file that is no readable project leaves a new project that
    // replaces the file only after asking (see Save).
    void OpenAtStart(const QString& argument);
    // "Otwórz projekt" with the chosen file. False, with the open project,
    // its path and its data as they were, when the file is missing or
    // refused.
    bool Open(const QString& path);
    // "Nowy projekt", before the name is asked: asks whether to save first.
    // False when the user wanted the save and it did not happen, so the
    // project must not be thrown away.
    bool SaveBeforeNew();
    // The new project's chosen name becomes the path; Reset then empties it.
    void BeginNewProject(const QString& path);
    // A new empty project from defprofil.txt.
    void Reset();
    // Saves to the path; a file that was refused at start is replaced only
    // after the user agrees (declined, the user is told how to keep the
    // project). False when nothing was saved.
    bool Save();
    // "Zapisz projekt jako ...": the chosen name becomes the path and the
    // project is written there (the file dialog asked before overwriting).
    bool SaveAs(const QString& path);
    // The closing questions; true when the program may end.
    bool MayClose();

    // --- the page switch ---
    // The data work of showing page 1..5, before the main window shows it,
    // in this order: the cell switches read back from the settings (given
    // back for the menu and the plan pages), every teacher's tutored classes
    // rebuilt unless the class list shows, the plan reshaped to the lesson
    // hours and the classes on the pages that show it (3, 4 and 5).
    CellSettings PageShowing(int page);

    // The calendar year a new school year is named after: today's, unless
    // a test fixes it here.
    int FixedCalendarYear = 0;
    int CalendarYear() const;

    // --- the backup: "~" + the name beside the project, every interval ---
    // While true the ticks are skipped (a printout or the wizard runs).
    bool BackupBlocked = false;
    // The ticks start once the splash window has gone, and stop for good
    // when the program closes.
    void StartBackup();
    void StopBackup();
    void SetBackupInterval(int milliseconds) { backupTimer_.setInterval(milliseconds); }
    const QTimer& BackupTimer() const { return backupTimer_; }
    // One tick: writes the backup unless blocked or after an unexpected
    // error; beside a refused start file too, which it never touches. No
    // other tick comes while its save (or its message) runs. While the open
    // project is not what its file holds (a refused or missing start file, a
    // new project not saved yet), an existing backup may be the last good
    // copy of the school's year: it is kept, and the work goes to the first
    // of "~~" + the name, "~~~" + the name ... that replaces nothing. A
    // backup that cannot be written says so once for each cause.
    void BackupTick();
    // Where the last tick wrote, empty before the first.
    const QString& BackupPath() const { return backupPath_; }

Q_SIGNALS:
    // The project's path changed where the title bar shows it.
    void ProjectPathChanged();

private:
    bool Load(const QString& path);
    bool Write(const QString& path);
    bool IsRefusedStartFile(const QString& path) const;
    void WriteBackup(const QString& project);
    void TellBackupFailed(int error);
    // The open project came from its file or went to it.
    void MatchesFile(bool matches);

    QString programFolder_;
    ProjectData data_;
    PlanEditState editState_;
    PlanView view_{data_};
    // A file named at start that exists but was not a readable project: it
    // is replaced only after asking.
    QString refusedStartFile_;
    // The notice of a save over the old file has been shown.
    bool inPlaceSaid_ = false;
    // The open project is what its file holds: the backup may replace "~" +
    // the name.
    bool matchesFile_ = false;
    // The backup this project's work went to while it did not match its
    // file: replaced by the next ticks, as it holds nothing else.
    QString backupPath_;
    // The causes of failed backups already told.
    QList<int> backupFailuresShown_;
    QTimer backupTimer_;
    bool backupEnabled_ = false;
    bool backupRunning_ = false;
};

} // namespace quib
