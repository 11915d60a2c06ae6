#include "installer/UninstallRoutine.h"

#include "installer/DesktopEntries.h"
#include "installer/InstallRoutine.h"
#include "installer/InstallerNames.h"
#include "installer/PayloadTable.h"
#include "installer/TargetFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace installer {
namespace {

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString Quoted(const QString& path)
{
    return QStringLiteral("„") + path + QStringLiteral("”");
}

// The folders outside the install folder that the installation made go when
// they are empty; only the installation's own paths are looked at, whatever
// the record says.
void RemoveCreatedFolders(const InstallerEnvironment& env, const QStringList& created)
{
    QStringList own = OutsidePaths(env);
    std::reverse(own.begin(), own.end());
    std::stable_sort(own.begin(), own.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString& path : own) {
        const QFileInfo info(path);
        if (created.contains(path) && info.isDir() && !info.isSymLink())
            QDir().rmdir(path);
    }
}

// True when folder holds every file of the payload that lies directly in it.
bool HoldsPayloadFiles(const QString& folder)
{
    for (const PayloadEntry& e : PayloadEntries) {
        const QString name = QString::fromUtf8(e.name);
        if (e.folderMarker || name.contains(QLatin1Char('\\')))
            continue;
        const QFileInfo info(folder + QLatin1Char('/') + name);
        if (!info.isFile() || info.isSymLink())
            return false;
    }
    return true;
}

} // namespace

QString InstallFolderFromUninstallString(const QString& uninstallString)
{
    QString path = uninstallString.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (!QDir::isAbsolutePath(path) || QFileInfo(path).fileName().isEmpty())
        return {};
    return QFileInfo(path).path();
}

bool RemoveTreeNoFollow(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path) || !Exists(path);
    bool ok = true;
    const QFileInfoList children = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
    for (const QFileInfo& child : children)
        ok = RemoveTreeNoFollow(child.filePath()) && ok;
    return QDir().rmdir(path) && ok;
}

UninstallOutcome UninstallProgram(const InstallerEnvironment& env, const QString& runningFolder, Registry& registry,
                                  InstallerMessages& messages)
{
    UninstallOutcome outcome;
    const QString uninstallString =
        registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")).value_or(QString());
    QString recorded = InstallFolderFromUninstallString(uninstallString);
    QStringList created = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue)
                              .value_or(QString())
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A damaged record names no folder: the uninstaller's own folder stands
    // in when it holds the program's files. Which data folders the
    // installation made is lost with it, so all of them are offered; the
    // question keeps them unless the user says otherwise.
    const QString damaged = registry.damagedFile(Hive::LocalMachine);
    if (recorded.isEmpty() && !damaged.isEmpty() && HoldsPayloadFiles(runningFolder)) {
        recorded = QFileInfo(runningFolder).absoluteFilePath();
        created = DataFolderNames;
    }
    const QStringList createdOutside = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue)
                                           .value_or(QString())
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    registry.deleteKey(Hive::LocalMachine, ProductRegistryKey);
    registry.deleteKey(Hive::LocalMachine, UninstallKey);
    registry.deleteKey(Hive::ClassesRoot, QStringLiteral(".fpl"));
    RemoveAssociation(env, createdOutside);
    const QString programs = ProgramsFolder(env);
    if (!programs.isEmpty())
        RemoveGroup(programs);
    registry.removeEmptyStore();
    RemoveCreatedFolders(env, createdOutside);

    // The files go only when the recorded folder is one that may be an install
    // folder and it is where this uninstaller runs from.
    const QString x = recorded.isEmpty() ? QString() : CheckTargetFolder(recorded, env);
    const QString running = ResolvePath(QFileInfo(runningFolder).absoluteFilePath());
    if (x.isEmpty()) {
        outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale nie usunięto żadnego pliku: "
                                         "nie wiadomo, w którym folderze zainstalowano program.");
    } else if (!Exists(x)) {
        outcome.message = QStringLiteral("Usuwanie programu zostało zakończone. Folder ") + Quoted(x)
            + QStringLiteral(", w którym zainstalowano program, już nie istnieje, więc nie było w nim plików do "
                             "usunięcia.");
    } else if (x != running) {
        outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale folder ") + Quoted(x)
            + QStringLiteral(" pozostał bez zmian: program usuwający uruchomiono z innego folderu (")
            + Quoted(running) + QStringLiteral("), więc nie usunięto żadnego pliku.");
    } else {
        QDir::setCurrent(env.tempFolder);
        QStringList dataFolders;
        for (const QString& name : DataFolderNames)
            if (created.contains(name) && Exists(x + QLatin1Char('/') + name))
                dataFolders.append(x + QLatin1Char('/') + name);
        bool removeData = false;
        // Return and Esc keep the user's work: only "Tak" deletes it.
        if (!dataFolders.isEmpty()) {
            QStringList quoted;
            for (const QString& f : dataFolders)
                quoted.append(Quoted(f));
            removeData = messages.myMsg(QStringLiteral("Czy usunąć również foldery z danymi, razem ze wszystkim, co w "
                                                       "nich zapisano: ")
                                            + quoted.join(QStringLiteral(", ")) + QLatin1Char('?'),
                                        1, ResultNo)
                == ResultYes;
        }
        bool ok = true;
        if (removeData)
            for (const QString& f : dataFolders)
                ok = RemoveTreeNoFollow(f) && ok;
        QStringList own{UninstallerFileName};
        QStringList ownFolders; // the program's own subfolders (help pages), deepest first
        for (const PayloadEntry& e : PayloadEntries) {
            if (e.folderMarker)
                continue;
            const QString name = QString::fromUtf8(e.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
            own.append(name);
            for (QString dir = QFileInfo(name).path(); dir != QStringLiteral("."); dir = QFileInfo(dir).path())
                if (!ownFolders.contains(dir))
                    ownFolders.append(dir);
        }
        std::sort(ownFolders.begin(), ownFolders.end(),
                  [](const QString& a, const QString& b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
        for (const QString& name : own) {
            // A subfolder replaced by a link leads out of the folder: nothing
            // in it is the program's.
            bool throughLink = false;
            for (QString dir = QFileInfo(name).path(); dir != QStringLiteral("."); dir = QFileInfo(dir).path())
                throughLink = throughLink || QFileInfo(x + QLatin1Char('/') + dir).isSymLink();
            if (throughLink)
                continue;
            const QString path = x + QLatin1Char('/') + name;
            const QFileInfo info(path);
            if ((info.isSymLink() || info.isFile()) && !QFile::remove(path))
                ok = false;
        }
        // Only when emptied: a file the user put there keeps its folder.
        for (const QString& dir : ownFolders) {
            const QFileInfo info(x + QLatin1Char('/') + dir);
            if (info.isDir() && !info.isSymLink())
                QDir().rmdir(info.filePath());
        }
        // What a killed installation left is the installation's own too.
        RemoveLeftovers(x);
        QDir().rmdir(x);
        if (!Exists(x)) {
            outcome.everythingRemoved = true;
            outcome.message = texts::UninstallDone;
        } else if (!ok) {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale folder ") + Quoted(x)
                + QStringLiteral(" pozostał: niektórych plików nie udało się usunąć.");
        } else if (!dataFolders.isEmpty() && !removeData) {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone. Folder ") + Quoted(x)
                + QStringLiteral(" pozostał, ponieważ są w nim zachowane foldery z danymi.");
        } else {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone. Folder ") + Quoted(x)
                + QStringLiteral(" pozostał, ponieważ są w nim pliki, których instalator nie zapisał.");
        }
    }
    if (!damaged.isEmpty())
        outcome.message += QStringLiteral(" Uszkodzony plik ") + Quoted(damaged) + QStringLiteral(" pozostał bez zmian.");
    messages.showInstallerMessage(QStringLiteral("Instalator"), outcome.message);
    return outcome;
}

} // namespace installer
