/*
 * Keeps the one data set of the open project and carries it through start, open, save, closing and
 * a timed backup. The project's path is held in the settings and read again at each use, while
 * Load and Reset replace the data and then tell listeners with ProjectReplaced. Saves and backups
 * both go through SaveProject, with writers that emit BeforeSave once the file is open. A start
 * file that was refused is remembered, so that Save asks before replacing it. The backup tick
 * stands aside while a load or another backup runs.
 */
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
#include <unistd.h>

#include <utility>

namespace quib {

namespace {

// 600000 ms are ten minutes, counted from the end of one backup to the start of the next.
constexpr int BackupIntervalMs = 600000;

// Compares the paths as absolute text, so a relative and an absolute spelling of one file match.
// Links are not followed: two links to the same file count as different.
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
        // The first call finds false, sets true and goes on to the message; later calls return
        // here. The flag is the session's own, held by reference, so it outlives this writer and
        // is shared by ordinary saves and backups: whichever goes in place first uses up the one
        // message.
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
    // Replaces the default message box, since a backup may fail on one name and still succeed on
    // the next. The value is not cleared by a later success, so it means something only after
    // SaveProject has given false.
    void SaveFailed(int error) override { error_ = error; }
    int Error() const { return error_; }

private:
    int error_ = 0;
};

// Waits as the session's reader does; a refusal also names the copies kept
// beside the file.
class SessionReader : public ProjectReader {
public:
    SessionReader(ProjectReader& reader, const QString& keptCopies)
        : reader_(reader)
        , keptCopies_(keptCopies)
    {
    }
    // Passing the calls on keeps the waiting as the session's reader does it. The Loaded stamp is
    // not passed on: LoadProject fills the one in this wrapper, and Load takes it from here.
    void Pause(std::chrono::milliseconds time) override { reader_.Pause(time); }
    void Refused(const QString& message) override
    {
        reader_.Refused(keptCopies_.isEmpty() ? message : message + QLatin1Char('\n') + keptCopies_);
    }
    void Read() override { reader_.Read(); }

private:
    // Both are references, so the session's reader and the note must outlive this object; it is
    // made for a single load.
    ProjectReader& reader_;
    const QString& keptCopies_;
};

// The names a backup may take: "~" + the name, then "~~" + the name and on.
constexpr int kBackupNames = 4;

// Feeds each name back in to get the next: "plan.fpl" gives "~plan.fpl", "~~plan.fpl",
// "~~~plan.fpl" and "~~~~plan.fpl". The order matters, because WriteBackup tries them from the
// front, and the message for NamesTaken spells out these four, so it must change along with
// kBackupNames.
QStringList BackupNamesFor(const QString& project)
{
    QStringList names;
    QString name = project;
    for (int k = 0; k < kBackupNames; ++k)
        names.append(name = BackupPathFor(name));
    return names;
}

// For messages only: ShownPath may alter bytes that are no UTF-8, so the result must not be used
// to open a file.
QString FileNameOf(const QString& path)
{
    return ShownPath(QFileInfo(QDir::fromNativeSeparators(path)).fileName());
}

// The backup copies beside a file, as its refusal names them; empty when
// there is none.
QString KeptCopiesNote(const QString& project)
{
    QStringList kept;
    for (const QString& name : BackupNamesFor(project))
        if (KindOfPath(name) == PathKind::RegularFile)
            kept.append(FileNameOf(name));
    if (kept.isEmpty())
        return {};
    if (kept.size() == 1)
        return QStringLiteral("Obok pliku zachowała się jego kopia zapasowa: ") + kept[0]
            + QStringLiteral(". Program jej nie zmieni; aby wrócić do zapisanej w niej pracy, otwórz ją poleceniem "
                             "\"Otwórz projekt\" z menu Plik.");
    // The last name is taken off so that it can follow "i": three copies read as "a, b i c", two
    // as "a i b".
    const QString last = kept.takeLast();
    return QStringLiteral("Obok pliku zachowały się jego kopie zapasowe: ") + kept.join(QStringLiteral(", "))
        + QStringLiteral(" i ") + last
        + QStringLiteral(". Program ich nie zmieni; aby wrócić do zapisanej w nich pracy, otwórz jedną z nich "
                         "poleceniem \"Otwórz projekt\" z menu Plik.");
}

QString ShownFolderOf(const QString& path)
{
    return QDir::toNativeSeparators(ShownPath(FolderOfPath(path)));
}

// The causes of a failed backup, each told once a session in words of its own.
enum class BackupFailure {
    NameTooLong,
    FolderRefuses,
    ReadOnlyMedium,
    NoSpace,
    NoQuota,
    NamesTaken,
    FolderGone,
    MediumError,
    Other
};

// Several system errors fold into one cause, so EACCES after EPERM does not bring a second message
// about the same folder.
BackupFailure BackupFailureOf(int error)
{
    switch (error) {
    case ENAMETOOLONG:
        return BackupFailure::NameTooLong;
    case EACCES:
    case EPERM:
        return BackupFailure::FolderRefuses;
    case EROFS:
        return BackupFailure::ReadOnlyMedium;
    case ENOSPC:
        return BackupFailure::NoSpace;
    case EDQUOT:
        return BackupFailure::NoQuota;
    // WriteBackup moves on to the next name after this error, so it is reported only when the last
    // name is taken too.
    case EEXIST:
        return BackupFailure::NamesTaken;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return BackupFailure::FolderGone;
    case EIO:
        return BackupFailure::MediumError;
    // Error 0, a failure that is none of the system's, ends here as well.
    default:
        return BackupFailure::Other;
    }
}

const QString kSaveElsewhere =
    QStringLiteral("zapisz projekt w innym miejscu poleceniem \"Zapisz projekt jako ...\" z menu Plik.");

} // namespace

// Puts the text for the cause between a common opening and closing. projectWritable changes the
// wording only where the folder refuses new files; the other causes ignore it.
QString BackupFailureMessage(int error, bool projectWritable)
{
    QString text;
    switch (BackupFailureOf(error)) {
    case BackupFailure::NameTooLong:
        text = QStringLiteral("nazwa pliku kopii (\"~\" i nazwa projektu) jest za długa dla tego folderu.\n"
                              "Sam projekt zapisuje się jak dotąd poleceniem \"Zapisz projekt\"; aby miał kopię "
                              "zapasową, zapisz go pod krótszą nazwą poleceniem \"Zapisz projekt jako ...\" z menu "
                              "Plik.");
        break;
    case BackupFailure::FolderRefuses:
        // A folder that refuses new files still lets SaveProject write over an existing writable
        // file, so in that case the user is told that ordinary saving goes on working.
        text = projectWritable
            ? QStringLiteral("folder projektu nie pozwala utworzyć w nim nowego pliku.\n"
                             "Sam projekt zapisuje się poleceniem \"Zapisz projekt\" wprost w miejscu swojego "
                             "pliku; aby miał kopię zapasową, ")
                + kSaveElsewhere
            : QStringLiteral("folder projektu nie pozwala zapisać w nim żadnego pliku, więc nie da się w nim zapisać "
                             "także samego projektu.\nAby zachować pracę, ")
                + kSaveElsewhere;
        break;
    case BackupFailure::ReadOnlyMedium:
        text = QStringLiteral("dysk projektu jest tylko do odczytu, więc nie da się na nim zapisać także samego "
                              "projektu.\nAby zachować pracę, ")
            + kSaveElsewhere;
        break;
    case BackupFailure::NoSpace:
        text = QStringLiteral("na dysku projektu brakuje miejsca, więc może się nie dać zapisać także samego "
                              "projektu.\nZwolnij miejsce na tym dysku albo ")
            + kSaveElsewhere;
        break;
    case BackupFailure::NoQuota:
        text = QStringLiteral("wyczerpał się przydział miejsca na dysku dla tego użytkownika, więc może się nie dać "
                              "zapisać także samego projektu.\nUsuń niepotrzebne pliki z tego dysku albo ")
            + kSaveElsewhere;
        break;
    case BackupFailure::NamesTaken:
        text = QStringLiteral("nazwy kopii (\"~\", \"~~\", \"~~~\" i \"~~~~\" przed nazwą projektu) zajmują "
                              "wcześniejsze kopie, które program zachowuje.\n"
                              "Sam projekt zapisuje się jak dotąd poleceniem \"Zapisz projekt\". Aby znów powstawały "
                              "kopie zapasowe, przenieś wcześniejsze kopie, gdy nie będą już potrzebne, do innego "
                              "folderu.");
        break;
    case BackupFailure::FolderGone:
        text = QStringLiteral("folder projektu nie istnieje (dysk mógł zostać odłączony), więc nie da się w nim "
                              "zapisać także samego projektu.\nAby zachować pracę, podłącz dysk ponownie albo ")
            + kSaveElsewhere;
        break;
    case BackupFailure::MediumError:
        text = QStringLiteral("dysk projektu zgłosił błąd zapisu (mógł zostać odłączony albo jest uszkodzony), więc "
                              "może się nie dać zapisać także samego projektu.\nAby zachować pracę, ")
            + kSaveElsewhere;
        break;
    case BackupFailure::Other:
        // With error 0 there is no system number to show, so the text leaves it out.
        text = (error != 0 ? QStringLiteral("system nie pozwolił zapisać pliku kopii (błąd nr %1).\n").arg(error)
                           : QStringLiteral("pliku kopii nie daje się zapisać.\n"))
            + QStringLiteral("Zapisz projekt poleceniem \"Zapisz projekt\"; gdyby i to się nie udało, ")
            + kSaveElsewhere;
        break;
    }
    // This promise is kept by TellBackupFailed, which remembers the causes already told.
    return QStringLiteral("Nie można zapisać kopii zapasowej projektu: ") + text
        + QStringLiteral("\nZ tej przyczyny ten komunikat nie pojawi się ponownie.");
}

// Only prepares the timer; no backup is made until StartBackup runs.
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

bool ProjectSession::Load(const QString& path, const QString& keptCopies)
{
    SessionReader reader(*reader_, keptCopies);
    // The reader's pause may let events through, the backup timer's among them. While this is set
    // BackupTick returns at once, so no backup is written from data that is being loaded.
    loading_ = true;
    const bool loaded = LoadProject(data_, path, programFolder_, reader);
    loading_ = false;
    if (!loaded)
        return false;
    // Another project's backups keep to names of their own.
    loaded_ = LoadedFile{path, reader.Loaded.ModifiedNs};
    // With no remembered path WriteBackup finds no match among the names and starts again from the
    // first.
    backupPath_.clear();
    Q_EMIT ProjectReplaced();
    return true;
}

void ProjectSession::Reset()
{
    ResetProject(data_, programFolder_);
    // A fresh project came from no file, so no existing copy may be replaced on account of its
    // age, and backups found beside the path are kept.
    loaded_.reset();
    backupPath_.clear();
    Q_EMIT ProjectReplaced();
}

bool ProjectSession::Write(const QString& path)
{
    SessionWriter writer(*this, inPlaceSaid_);
    return SaveProject(data_, path, writer);
}

bool ProjectSession::IsRefusedStartFile(const QString& path) const
{
    return !refusedStartFile_.isEmpty() && SamePath(path, refusedStartFile_);
}

void ProjectSession::OpenAtStart(const QString& argument)
{
    // Neither the command line nor the settings name a project. The default path is stored and
    // then treated like any other below, so a default file that exists is still loaded.
    if (ProjectPath().isEmpty() && argument.isEmpty()) {
        SetProjectPath(DefaultProjectPath(programFolder_));
        Q_EMIT ProjectPathChanged();
        Reset();
    }
    const QString path = ChooseStartupProject(argument, ProjectPath(), programFolder_);
    SetProjectPath(path);
    if (PathExists(path)) {
        const bool loaded = Load(path, KeptCopiesNote(path));
        Q_EMIT ProjectPathChanged();
        if (!loaded) {
            // The path stays on the refused file while the data becomes an empty project. The mark
            // set next is what makes Save ask before that file is replaced.
            Reset();
            refusedStartFile_ = path;
        }
    } else {
        Q_EMIT ProjectPathChanged();
        Reset();
        // Nothing could ever be saved there: said now, not by the backup later.
        if (KindOfPath(FolderOfPath(path)) != PathKind::Folder)
            ShowMessageOk(QStringLiteral("Nie ma folderu ") + ShownFolderOf(path)
                          + QStringLiteral(", w którym miał być projekt ") + FileNameOf(path)
                          + QStringLiteral(". Otwarto nowy, pusty projekt; aby go zachować, zapisz go w istniejącym "
                                           "folderze poleceniem \"Zapisz projekt jako ...\" z menu Plik."));
    }
}

bool ProjectSession::Open(const QString& path)
{
    // LoadProject gives true for a missing file and changes nothing, so without this check a path
    // that does not exist would become the open project's path.
    if (path.isEmpty() || !PathExists(path))
        return false;
    if (!Load(path))
        return false;
    // Stored only after the load succeeded: a refused file leaves both the open project and its
    // path as they were.
    SetProjectPath(path);
    refusedStartFile_.clear();
    Q_EMIT ProjectPathChanged();
    return true;
}

bool ProjectSession::FolderExistsFor(const QString& path) const
{
    if (KindOfPath(FolderOfPath(path)) == PathKind::Folder)
        return true;
    ShowMessageOk(QStringLiteral("Nie ma folderu ") + ShownFolderOf(path) + QStringLiteral(". Wybierz istniejący folder."));
    return false;
}

// True means the caller may go on, which includes the user declining to save. False comes only
// from a save that was wanted and did not happen.
bool ProjectSession::SaveBeforeNew()
{
    if (AskYesNo(QStringLiteral("Czy mam zapisać aktualnie wprowadzone zmiany, przed utworzeniem nowego projektu?"))
        != AnswerFirst)
        return true;
    return Save();
}

// Changes the name alone: nothing is written, and the data stays until Reset is called.
void ProjectSession::BeginNewProject(const QString& path)
{
    SetProjectPath(path);
    refusedStartFile_.clear();
    Q_EMIT ProjectPathChanged();
}

bool ProjectSession::Save()
{
    const QString path = ProjectPath();
    // Asks only while the refused file is still there; once it is gone there is nothing to replace
    // and the save goes ahead.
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
    // The file now holds a complete project, so later saves need no question.
    if (IsRefusedStartFile(path))
        refusedStartFile_.clear();
    return true;
}

bool ProjectSession::SaveAs(const QString& path)
{
    // Stored before the write, so the new path stays the project's path even when the write fails.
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

// Page 2 gets neither step, page 4 gets both with the links first, and page 0 gets the links only.
// The cell settings are read afresh at each call.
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
    // Any value but 0 takes the place of the clock's year.
    return FixedCalendarYear != 0 ? FixedCalendarYear : QDate::currentDate().year();
}

void ProjectSession::StartBackup()
{
    // Kept apart from the timer's own state, because BackupTick stops the timer during a write and
    // needs to know afterwards whether to start it again.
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
    // Returning here leaves the timer running, so a skipped backup is tried again at the next
    // interval.
    if (BackupBlocked || backupRunning_ || loading_ || UnexpectedErrorReported())
        return;
    const QString project = ProjectPath();
    if (project.isEmpty())
        return;
    backupRunning_ = true;
    backupTimer_.stop();
    WriteBackup(project);
    backupRunning_ = false;
    // A StopBackup that arrives during the write clears the flag, and the timer then stays
    // stopped.
    if (backupEnabled_)
        backupTimer_.start();
}

// Tries the names in order until one can be written. A name held by a file that must be kept leads
// to the next one; success or another failure ends the search.
void ProjectSession::WriteBackup(const QString& project)
{
    const QStringList names = BackupNamesFor(project);
    // Once a name is taken, the backups keep to it.
    const qsizetype kept = backupProject_ == project ? names.indexOf(backupPath_) : -1;
    const bool loadedThis = loaded_ && SamePath(loaded_->path, project);
    BackupWriter writer(*this, inPlaceSaid_);
    // If the last backup of this project went to "~~plan.fpl", kept is 1 and "~plan.fpl" is not
    // tried again. With no match kept is -1 and the search starts at 0.
    for (qsizetype k = qMax<qsizetype>(0, kept); k < names.size(); ++k) {
        const QString& name = names[k];
        // Set anew for each name, so that leave given for one file does not carry over to the
        // next. The stamp of the session's last write to a name then lets it replace its own
        // backup there.
        writer.Over = SaveOver::KeepExisting();
        if (const auto written = writtenBackups_.constFind(name); written != writtenBackups_.constEnd())
            writer.Over.Written = *written;
        // A copy no newer than the project file as loaded may be replaced; a newer one may hold
        // work that file lacks. With a project file changed at 10:00, a copy from 9:50 gives way,
        // while one from 10:20 is kept and the "~~" name is tried.
        if (k == 0 && loadedThis)
            writer.Over.ModifiedUpToNs = loaded_->modifiedNs;
        if (SaveProject(data_, name, writer)) {
            backupPath_ = name;
            backupProject_ = project;
            // Loading another project does not clear these stamps, so on returning to this one the
            // session can still replace its own copy.
            writtenBackups_.insert(name, writer.Saved);
            return;
        }
        // Another name helps only when this one is taken. A full disk would fail again, and a name
        // that is too long only grows.
        if (writer.Error() != EEXIST)
            break;
    }
    TellBackupFailed(writer.Error(), project);
}

void ProjectSession::TellBackupFailed(int error, const QString& project)
{
    const BackupFailure cause = BackupFailureOf(error);
    // Checked by cause and not by error number, for the whole life of the session, even if backups
    // succeeded in between.
    if (backupFailuresShown_.contains(int(cause)))
        return;
    backupFailuresShown_.append(int(cause));
    // Where the folder refuses new files, the project's own file may still
    // be written over.
    const bool projectWritable = KindOfPath(project) == PathKind::RegularFile
        && ::access(PathToBytes(project).constData(), W_OK) == 0;
    ShowMessageOk(BackupFailureMessage(error, projectWritable));
}

} // namespace quib
