#pragma once
// The open project: the data set, the timetable's editing state, the view
// the timetable pages share and the project commands' rules (which file opens at start, what a refused file
// needs before it is written over, the save before a new project, the
// backup). The main window asks for file names and shows pages; whatever
// the commands decide is here, and questions go through the message
// service, so the rules are checked without a window.

#include "platform/RegularFile.h"
#include "project/ProjectFile.h"
#include "school/ProjectData.h"
#include "school/ProjectEvents.h"
#include "school/StandardSettings.h"
#include "timetable/PlanEditState.h"
#include "timetable/PlanView.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

#include <optional>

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
    // save (a folder that does not exist is told at once). A file that is no
    // readable project leaves a new project that replaces the file only
    // after asking (see Save); its refusal names the backup copies beside it.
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
    // A name typed for a new project or a save as: false, with the message,
    // when its folder does not exist.
    bool FolderExistsFor(const QString& path) const;
    // The closing questions; true when the program may end.
    bool MayClose();

    // How loads wait for a file that changed lately: by default they sleep;
    // the main window gives one that keeps it painting. Not owned.
    void SetReader(ProjectReader* reader) { reader_ = reader ? reader : &sleepingReader_; }
    // A load (and its wait) runs.
    bool Loading() const { return loading_; }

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
    // One tick: writes the backup unless blocked, while a load runs or after
    // an unexpected error; beside a refused start file too, which it never
    // touches. No other tick comes while its save (or its message) runs.
    // "~" + the name may be the last good copy of the school's year: it is
    // replaced only when this session wrote it, or when this session loaded
    // the project's file and the copy was no newer than the file then. Else
    // the work goes to the first of "~~" + the name, "~~~", "~~~~" that
    // holds no other copy, and the next ticks keep to that name. A backup
    // that cannot be written says so once for each cause.
    void BackupTick();
    // Where the last tick wrote, empty before the first.
    const QString& BackupPath() const { return backupPath_; }

Q_SIGNALS:
    // The project's path changed where the title bar shows it.
    void ProjectPathChanged();

private:
    // keptCopies: what a refusal adds, the copies found beside the file.
    bool Load(const QString& path, const QString& keptCopies = {});
    bool Write(const QString& path);
    bool IsRefusedStartFile(const QString& path) const;
    void WriteBackup(const QString& project);
    void TellBackupFailed(int error, const QString& project);

    QString programFolder_;
    ProjectData data_;
    PlanEditState editState_;
    PlanView view_{data_};
    // A file named at start that exists but was not a readable project: it
    // is replaced only after asking.
    QString refusedStartFile_;
    // The notice of a save over the old file has been shown.
    bool inPlaceSaid_ = false;
    // The project file this session loaded, as it was read: a "~" copy no
    // newer than it may be replaced. None for a new, refused or missing
    // start file.
    struct LoadedFile {
        QString path;
        qint64 modifiedNs = 0;
    };
    std::optional<LoadedFile> loaded_;
    // The name the open project's backups keep to once taken, and the
    // project it was taken for.
    QString backupPath_;
    QString backupProject_;
    // Each backup this session wrote, by its name, as it left it.
    QHash<QString, FileStamp> writtenBackups_;
    ProjectReader sleepingReader_;
    ProjectReader* reader_ = &sleepingReader_;
    bool loading_ = false;
    // The causes of failed backups already told.
    QList<int> backupFailuresShown_;
    QTimer backupTimer_;
    bool backupEnabled_ = false;
    bool backupRunning_ = false;
};

// The message of a backup that failed for the system's error number `error`
// (0: a cause of none of the system's). projectWritable: where the folder
// refuses new files, the project's own file can still be written over.
QString BackupFailureMessage(int error, bool projectWritable);

} // namespace quib
