#include "project/ProjectSession.h"

#include "platform/FatalError.h"
#include "platform/PathBytes.h"
#include "project/ProjectFile.h"
#include "project/ProjectPaths.h"
#include "school/Messages.h"
#include "school/SchoolData.h"
#include "school/Settings.h"
#include "timetable/PlanModel.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <utility>

namespace quib {

namespace {

constexpr int BackupIntervalMs = 600000;

bool SamePath(const QString& a, const QString& b)
{
    return QFileInfo(QDir::fromNativeSeparators(a)).absoluteFilePath()
        == QFileInfo(QDir::fromNativeSeparators(b)).absoluteFilePath();
}

const QString kNotSavedSaveAsHint = QStringLiteral(
    "Projekt nie został zapisany. Aby go zachować, zapisz go pod inną nazwą poleceniem \"Zapisz projekt jako ...\" "
    "z menu Plik.");
const QString kSavingInPlace = QStringLiteral(
    "Ten folder nie pozwala utworzyć nowego pliku, dlatego projekt zostanie zapisany wprost w miejscu starego pliku. "
    "Dopóki zapis się nie zakończy, folder nie przechowuje ani starej, ani nowej wersji projektu.");

// Tells the session's listeners once the file is open, before a byte of it
// is written, and the user, once a session, that a save goes over the old
// file.
class SessionWriter : public ProjectWriter {
public:
    SessionWriter(ProjectEvents& events, bool& inPlaceSaid)
        : events_(events)
        , inPlaceSaid_(inPlaceSaid)
    {
    }
    void BeforeWrite(ProjectData&) override { Q_EMIT events_.BeforeSave(); }
    void SavingInPlace() override
    {
        if (std::exchange(inPlaceSaid_, true))
            return;
        ShowMessageOk(kSavingInPlace);
    }

private:
    ProjectEvents& events_;
    bool& inPlaceSaid_;
};

// A backup's failure is told by the session, once for its cause.
class BackupWriter : public SessionWriter {
public:
    using SessionWriter::SessionWriter;
    void SaveFailed(int error) override { error_ = error; }
    int Error() const { return error_; }

private:
    int error_ = 0;
};

// The names a backup of work that does not match its file may take: "~~" +
// the name and on, after "~" + the name.
constexpr int kKeptBackupNames = 4;

enum class BackupFailure { NameTooLong, FolderRefuses, NoSpace, NamesTaken, Other };

BackupFailure BackupFailureOf(int error)
{
    switch (error) {
    case ENAMETOOLONG:
        return BackupFailure::NameTooLong;
    case EACCES:
    case EPERM:
    case EROFS:
        return BackupFailure::FolderRefuses;
    case ENOSPC:
    case EDQUOT:
        return BackupFailure::NoSpace;
    case EEXIST:
        return BackupFailure::NamesTaken;
    default:
        return BackupFailure::Other;
    }
}

QString BackupFailureMessage(BackupFailure cause)
{
    QString why;
    switch (cause) {
    case BackupFailure::NameTooLong:
        why = QStringLiteral("nazwa pliku kopii (\"~\" i nazwa projektu) jest za długa dla tego folderu");
        break;
    case BackupFailure::FolderRefuses:
        why = QStringLiteral("folder projektu nie pozwala zapisać w nim pliku kopii");
        break;
    case BackupFailure::NoSpace:
        why = QStringLiteral("na dysku brakuje miejsca");
        break;
    case BackupFailure::NamesTaken:
        why = QStringLiteral("nazwy kopii są zajęte przez wcześniejsze kopie, które program zachowuje");
        break;
    case BackupFailure::Other:
        why = QStringLiteral("pliku kopii nie daje się zapisać");
        break;
    }
    return QStringLiteral("Nie można zapisać kopii zapasowej projektu: ") + why + QStringLiteral(".\n")
        + QStringLiteral("Dotyczy to tylko kopii zapasowej. Sam projekt zapisuje się jak dotąd poleceniem "
                         "\"Zapisz projekt\". Z tej przyczyny ten komunikat nie pojawi się ponownie.");
}

} // namespace

ProjectSession::ProjectSession(const QString& programFolder, QObject* parent)
    : ProjectEvents(parent)
    , programFolder_(programFolder)
{
    backupTimer_.setInterval(BackupIntervalMs);
    connect(&backupTimer_, &QTimer::timeout, this, &ProjectSession::BackupTick);
}

QString ProjectSession::ProjectPath() const
{
    return ReadSetting(QLatin1String(ProjectSetting));
}

void ProjectSession::SetProjectPath(const QString& path)
{
    WriteSetting(QLatin1String(ProjectSetting), path);
}

bool ProjectSession::Load(const QString& path)
{
    if (!LoadProject(data_, path, programFolder_))
        return false;
    MatchesFile(true);
    Q_EMIT ProjectReplaced();
    return true;
}

void ProjectSession::Reset()
{
    ResetProject(data_, programFolder_);
    MatchesFile(false);
    Q_EMIT ProjectReplaced();
}

void ProjectSession::MatchesFile(bool matches)
{
    matchesFile_ = matches;
    backupPath_.clear();
}

bool ProjectSession::Write(const QString& path)
{
    SessionWriter writer(*this, inPlaceSaid_);
    if (!SaveProject(data_, path, writer))
        return false;
    MatchesFile(true);
    return true;
}

bool ProjectSession::IsRefusedStartFile(const QString& path) const
{
    return !refusedStartFile_.isEmpty() && SamePath(path, refusedStartFile_);
}

void ProjectSession::OpenAtStart(const QString& argument)
{
    if (ProjectPath().isEmpty() && argument.isEmpty()) {
        SetProjectPath(DefaultProjectPath(programFolder_));
        Q_EMIT ProjectPathChanged();
        Reset();
    }
    const QString path = ChooseStartupProject(argument, ProjectPath(), programFolder_);
    SetProjectPath(path);
    if (PathExists(path)) {
        const bool loaded = Load(path);
        Q_EMIT ProjectPathChanged();
        if (!loaded) {
            Reset();
            refusedStartFile_ = path;
        }
    } else {
        Q_EMIT ProjectPathChanged();
        Reset();
    }
}

bool ProjectSession::Open(const QString& path)
{
    if (path.isEmpty() || !PathExists(path))
        return false;
    if (!Load(path))
        return false;
    SetProjectPath(path);
    refusedStartFile_.clear();
    Q_EMIT ProjectPathChanged();
    return true;
}

bool ProjectSession::SaveBeforeNew()
{
    if (AskYesNo(QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany, przed utworzeniem nowego projektu?"))
        != AnswerFirst)
        return true;
    return Save();
}

void ProjectSession::BeginNewProject(const QString& path)
{
    SetProjectPath(path);
    refusedStartFile_.clear();
    Q_EMIT ProjectPathChanged();
}

bool ProjectSession::Save()
{
    const QString path = ProjectPath();
    if (IsRefusedStartFile(path) && PathExists(path)) {
        const QString name = ShownPath(QFileInfo(QDir::fromNativeSeparators(path)).fileName());
        if (AskYesNo(QStringLiteral("Plik ") + name
                     + QStringLiteral(" nie jest poprawnym plikiem projektu. Czy chcesz go zastąpić nowym projektem?"))
            != AnswerFirst) {
            // Whatever asked for the save (a close, a new project) stops
            // here: the user must know why and how to keep the work.
            ShowMessageOk(kNotSavedSaveAsHint);
            return false;
        }
    }
    if (!Write(path))
        return false;
    if (IsRefusedStartFile(path))
        refusedStartFile_.clear();
    return true;
}

bool ProjectSession::SaveAs(const QString& path)
{
    SetProjectPath(path);
    Q_EMIT ProjectPathChanged();
    if (!Write(path))
        return false;
    refusedStartFile_.clear();
    return true;
}

bool ProjectSession::MayClose()
{
    if (AskYesNo(QStringLiteral("Czy chcesz opuścić program?")) != AnswerFirst)
        return false;
    // When the save did not happen the program stays open, so nothing is lost.
    if (AskYesNo(QStringLiteral("Czy chcesz zapisać plan lekcji przed opuszczeniem programu?")) == AnswerFirst)
        return Save();
    return true;
}

CellSettings ProjectSession::PageShowing(int page)
{
    const CellSettings cells = LoadCellSettings();
    // Every page but the class list, where the form tutors are chosen, sees
    // the teachers' links follow those choices.
    if (page != 2)
        RebuildTutorLinks(data_);
    // The timetable, the print page and the teacher timetables draw the plan.
    if (page >= 3 && page <= 5)
        ReshapePlan(data_);
    return cells;
}

int ProjectSession::CalendarYear() const
{
    return FixedCalendarYear != 0 ? FixedCalendarYear : QDate::currentDate().year();
}

void ProjectSession::StartBackup()
{
    backupEnabled_ = true;
    backupTimer_.start();
}

void ProjectSession::StopBackup()
{
    backupTimer_.stop();
    backupEnabled_ = false;
}

void ProjectSession::BackupTick()
{
    if (BackupBlocked || backupRunning_ || UnexpectedErrorReported())
        return;
    const QString project = ProjectPath();
    if (project.isEmpty())
        return;
    backupRunning_ = true;
    backupTimer_.stop();
    WriteBackup(project);
    backupRunning_ = false;
    if (backupEnabled_)
        backupTimer_.start();
}

void ProjectSession::WriteBackup(const QString& project)
{
    BackupWriter writer(*this, inPlaceSaid_);
    if (matchesFile_) {
        const QString path = BackupPathFor(project);
        if (SaveProject(data_, path, writer))
            backupPath_ = path;
        else
            TellBackupFailed(writer.Error());
        return;
    }
    // Only a backup this work made itself is replaced.
    if (!backupPath_.isEmpty()) {
        if (!SaveProject(data_, backupPath_, writer))
            TellBackupFailed(writer.Error());
        return;
    }
    writer.Over = SaveOver::KeepExisting;
    QString path = BackupPathFor(project);
    for (int tildes = 1; tildes <= kKeptBackupNames; ++tildes) {
        if (SaveProject(data_, path, writer)) {
            backupPath_ = path;
            return;
        }
        if (writer.Error() != EEXIST)
            break;
        path = BackupPathFor(path);
    }
    TellBackupFailed(writer.Error());
}

void ProjectSession::TellBackupFailed(int error)
{
    const BackupFailure cause = BackupFailureOf(error);
    if (backupFailuresShown_.contains(int(cause)))
        return;
    backupFailuresShown_.append(int(cause));
    ShowMessageOk(BackupFailureMessage(cause));
}

} // namespace quib
