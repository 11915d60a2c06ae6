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
#include <pwd.h>
#include <sys/stat.h>

namespace installer {
namespace {

QString Quoted(const QString& path)
{
    return QStringLiteral("„") + path + QStringLiteral("”");
}

// The folders outside the install folder that the installation made go when
// they are empty; only the installation's own paths are looked at, whatever
// the record says. With the record lost, the maker's folder and the
// applications folder go when they hold nothing.
void RemoveCreatedFolders(const InstallerEnvironment& env, const QStringList& created, bool recordLost)
{
    QStringList own = OutsidePaths(env);
    std::reverse(own.begin(), own.end());
    std::stable_sort(own.begin(), own.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    const QStringList emptyGoes{QFileInfo(QDir::cleanPath(env.registryFolder)).path(), QDir::cleanPath(env.applicationsFolder)};
    for (const QString& path : own) {
        if (!created.contains(path) && !(recordLost && emptyGoes.contains(path)))
            continue;
        const QFileInfo info(path);
        const OpenFolder parent = OpenFolder::openChain(info.path(), env.isRoot, false);
        const OpenFolder folder = parent.openChild(info.fileName());
        if (folder.isOpen() && folder.entries().isEmpty() && parent.holdsAs(info.fileName(), folder))
            parent.removeEmptyFolder(info.fileName());
    }
}

// True when folder holds every file of the payload that lies directly in it.
bool HoldsPayloadFiles(const OpenFolder& folder)
{
    for (const PayloadEntry& e : PayloadEntries) {
        const QString name = QString::fromUtf8(e.name);
        if (e.folderMarker || name.contains(QLatin1Char('\\')))
            continue;
        if (folder.kindOf(name) != OpenFolder::Kind::File)
            return false;
    }
    return true;
}

// The folder of a relative path below folder ("a/b/c" gives a/b), opened
// without following a link; invalid when a component is a link.
OpenFolder OpenBelow(const OpenFolder& folder, const QString& relativeFolder)
{
    OpenFolder current = folder.duplicate();
    if (relativeFolder == QLatin1String("."))
        return current;
    for (const QString& part : relativeFolder.split(QLatin1Char('/')))
        current = current.openChild(part);
    return current;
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

QString ForeignInstallationMessage(const InstallerEnvironment& env, const QString& runningFolder)
{
    if (env.isRoot)
        return {};
    const OpenFolder folder = OpenFolder::openPath(ResolvePath(QFileInfo(runningFolder).absoluteFilePath()));
    if (!folder.isOpen())
        return {};
    const struct stat st = folder.status();
    if (st.st_uid == env.uid)
        return {};
    const QString where = Quoted(ResolvePath(QFileInfo(runningFolder).absoluteFilePath()));
    if (st.st_uid == 0)
        return QStringLiteral("Program w folderze ") + where
            + QStringLiteral(" zainstalował administrator i tylko administrator może go usunąć. Uruchom program "
                             "usuwający jako administrator. Niczego nie usunięto.");
    QString owner = QString::number(st.st_uid);
    if (const passwd* pw = ::getpwuid(st.st_uid))
        owner = QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("Program w folderze ") + where + QStringLiteral(" zainstalował inny użytkownik (") + owner
        + QStringLiteral(") i tylko on albo administrator może go usunąć. Niczego nie usunięto.");
}

UninstallOutcome UninstallProgram(const InstallerEnvironment& env, const QString& runningFolder, Registry& registry,
                                  InstallerMessages& messages, const RaceSeam& seam)
{
    UninstallOutcome outcome;
    // Another account's installation is not this user's to remove: said at
    // once, and nothing is asked or deleted.
    if (const QString foreign = ForeignInstallationMessage(env, runningFolder); !foreign.isEmpty()) {
        outcome.message = foreign;
        messages.showInstallerMessage(QStringLiteral("Instalator"), outcome.message);
        return outcome;
    }
    const QString uninstallString =
        registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")).value_or(QString());
    QString recorded = InstallFolderFromUninstallString(uninstallString);
    QStringList created = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue)
                              .value_or(QString())
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList madeOnTheWay = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedFoldersValue)
                                   .value_or(QString())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::optional<QString> createdPathsValue = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue);
    // A record that names no folder (damaged, cut short, emptied): the
    // uninstaller's own folder stands in when it holds the program's files.
    // Which data folders the installation made is lost with it: those that
    // hold the installation's marker are offered; the question keeps them
    // unless the user says otherwise.
    const QString damaged = registry.damagedFile(Hive::LocalMachine);
    const QString running = ResolvePath(QFileInfo(runningFolder).absoluteFilePath());
    const OpenFolder runningHandle = OpenFolder::openPath(running);
    bool recordLost = false;
    if (recorded.isEmpty() && HoldsPayloadFiles(runningHandle)) {
        recorded = running;
        recordLost = !createdPathsValue;
        created.clear();
        madeOnTheWay.clear();
        for (const QString& name : DataFolderNames)
            if (HoldsMarker(runningHandle, name))
                created.append(name);
    }
    const QStringList createdOutside = createdPathsValue.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<UnfinishedRun> unfinished = ReadUnfinished(registry);

    // The files go only when the recorded folder is one that may be an install
    // folder and it is where this uninstaller runs from. It is checked, then
    // opened and held before anything is asked: every deletion is made
    // relative to it, and a link swapped in later leads nowhere.
    QString x = recorded.isEmpty() ? QString() : CheckTargetFolder(recorded, env);
    if (seam)
        seam(QStringLiteral("checked"));
    bool gone = false;
    OpenFolder folder = x.isEmpty() ? OpenFolder() : OpenFolder::openPath(x, &gone);
    bool own = folder.isOpen() && folder.sameAs(runningHandle);
    // The record, the group and the association belong to the recorded
    // installation: they go with it, or when its folder is gone or unknown.
    // An uninstaller that deletes no file of an installation that is still
    // there (another folder's, or a folder swapped since) leaves them as
    // they are.
    const bool recordOwner = x.isEmpty() || gone || own;

    // A run that prepared this folder and never finished (killed, failed):
    // its folder is cleaned whatever installation the record names, and the
    // folders it made on the way go with it.
    const auto here = std::find_if(unfinished.begin(), unfinished.end(), [&](const UnfinishedRun& run) {
        const QString checked = CheckTargetFolder(run.folder, env);
        return !checked.isEmpty() && OpenFolder::openPath(checked).sameAs(runningHandle);
    });
    if (here != unfinished.end()) {
        if (!own) {
            x = CheckTargetFolder(here->folder, env);
            folder = OpenFolder::openPath(x);
            own = folder.sameAs(runningHandle);
            gone = false;
            madeOnTheWay.clear();
            created.clear();
            for (const QString& name : DataFolderNames)
                if (HoldsMarker(folder, name))
                    created.append(name);
        }
        for (const QString& m : here->made)
            if (m != x && !madeOnTheWay.contains(m))
                madeOnTheWay.append(m);
        unfinished.erase(here);
    }
    const QString leaf = QFileInfo(x).fileName();
    const OpenFolder parent = x.isEmpty() ? OpenFolder() : OpenFolder::openPath(QFileInfo(x).path());

    // What a killed run left of its writes outside the folder goes with the
    // records; an uninstaller that removes nothing leaves it too.
    if (recordOwner || own) {
        registry.removeTemporaryFiles();
        RemoveTemporaryFiles(env);
    }
    if (recordOwner) {
        QList<RegistryChange> changes{{ProductRegistryKey, QString(), std::nullopt}, {UninstallKey, QString(), std::nullopt}};
        // Other folders' unfinished runs stay known.
        if (!unfinished.isEmpty())
            changes.append({UninstallKey, UnfinishedValue, UnfinishedText(unfinished)});
        registry.apply(Hive::LocalMachine, changes);
        registry.deleteKey(Hive::ClassesRoot, QStringLiteral(".fpl"));
        RemoveAssociation(env, createdOutside, recordLost);
        RemoveGroup(env);
        registry.removeEmptyStore();
        RemoveCreatedFolders(env, createdOutside, recordLost);
    } else if (own) {
        registry.writeValue(Hive::LocalMachine, UninstallKey, UnfinishedValue, UnfinishedText(unfinished));
    }

    if (x.isEmpty()) {
        outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale nie usunięto żadnego pliku: "
                                         "nie wiadomo, w którym folderze zainstalowano program.");
    } else if (gone) {
        outcome.message = QStringLiteral("Usuwanie programu zostało zakończone. Folder ") + Quoted(x)
            + QStringLiteral(", w którym zainstalowano program, już nie istnieje, więc nie było w nim plików do "
                             "usunięcia.");
    } else if (!folder.isOpen()) {
        // Nothing was removed here, and the message says so first.
        outcome.message = QStringLiteral("Niczego nie usunięto: folder ") + Quoted(x)
            + QStringLiteral(" nie jest już folderem, w którym zainstalowano program (został przeniesiony albo "
                             "zastąpiony innym). Pliki programu, jego wpisy, skróty w menu i skojarzenie plików "
                             "pozostały bez zmian.");
    } else if (!own) {
        outcome.message = QStringLiteral("Niczego nie usunięto: program usuwający uruchomiono z innego folderu (")
            + Quoted(running) + QStringLiteral(") niż ten, w którym zainstalowano program (") + Quoted(x)
            + QStringLiteral("). Pliki tamtej instalacji, jej wpisy, skróty w menu i skojarzenie plików pozostały "
                             "bez zmian.");
    } else {
        QDir::setCurrent(env.tempFolder);
        QStringList dataFolders;
        for (const QString& name : DataFolderNames)
            if (created.contains(name) && folder.kindOf(name) == OpenFolder::Kind::Folder)
                dataFolders.append(name);
        bool removeData = false;
        // Return and Esc keep the user's work: only "Tak" deletes it.
        if (!dataFolders.isEmpty()) {
            QStringList paths;
            for (const QString& f : dataFolders)
                paths.append(x + QLatin1Char('/') + f);
            removeData = messages.myMsg(texts::DataFolderQuestion(paths), 1, ResultNo) == ResultYes;
        }
        bool ok = true;
        if (removeData)
            for (const QString& f : dataFolders)
                ok = folder.removeTree(f) && ok;
        QStringList ownFiles{UninstallerFileName};
        QStringList ownFolders; // the program's own subfolders (help pages), deepest first
        for (const PayloadEntry& e : PayloadEntries) {
            if (e.folderMarker)
                continue;
            const QString name = QString::fromUtf8(e.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
            ownFiles.append(name);
            for (QString dir = QFileInfo(name).path(); dir != QStringLiteral("."); dir = QFileInfo(dir).path())
                if (!ownFolders.contains(dir))
                    ownFolders.append(dir);
        }
        std::sort(ownFolders.begin(), ownFolders.end(),
                  [](const QString& a, const QString& b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
        for (const QString& name : ownFiles) {
            // A subfolder replaced by a link leads out of the folder: nothing
            // in it is the program's, and it is not opened.
            const OpenFolder in = OpenBelow(folder, QFileInfo(name).path());
            const QString file = QFileInfo(name).fileName();
            const OpenFolder::Kind kind = in.kindOf(file);
            if ((kind == OpenFolder::Kind::File || kind == OpenFolder::Kind::Link) && !in.removeFile(file))
                ok = false;
        }
        // Only when emptied: a file the user put there keeps its folder.
        for (const QString& dir : ownFolders) {
            const OpenFolder in = OpenBelow(folder, QFileInfo(dir).path());
            if (in.kindOf(QFileInfo(dir).fileName()) == OpenFolder::Kind::Folder)
                in.removeEmptyFolder(QFileInfo(dir).fileName());
        }
        // What a killed installation left is the installation's own too.
        RemoveLeftovers(folder);
        // The data folders still there keep the folder: the user's own, or
        // those the user chose to keep.
        QStringList kept;
        for (const QString& name : DataFolderNames)
            if (folder.kindOf(name) != OpenFolder::Kind::Missing)
                kept.append(Quoted(x + QLatin1Char('/') + name));
        // The folder itself only while its name still leads to it; then the
        // folders the installation made on the way to it, when empty.
        const bool stillThere = parent.holdsAs(leaf, folder);
        outcome.everythingRemoved = stillThere && parent.removeEmptyFolder(leaf);
        if (outcome.everythingRemoved) {
            RemoveEmptyFolders(madeOnTheWay);
        } else if (stillThere && !madeOnTheWay.isEmpty()) {
            // The folder stays (data kept, files of the user's): the folders
            // made on the way to it stay recorded with it, so that the next
            // installation into it takes them over and its uninstallation
            // removes them; so do the record's own folders, made again.
            const QString store = QDir::cleanPath(registry.storeFolder());
            QStringList outside;
            for (const QString& path : createdOutside)
                if (QFileInfo::exists(path) || path == store || store.startsWith(path + QLatin1Char('/')))
                    outside.append(path);
            QList<UnfinishedRun> runs = ReadUnfinished(registry);
            runs.append({x, madeOnTheWay});
            registry.apply(Hive::LocalMachine, {{UninstallKey, UnfinishedValue, UnfinishedText(runs)},
                                                {UninstallKey, CreatedPathsValue, outside.join(QLatin1Char('\n'))}});
        }
        if (outcome.everythingRemoved) {
            outcome.message = texts::UninstallDone;
        } else if (!stillThere) {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale folder ") + Quoted(x)
                + QStringLiteral(" pozostał: w czasie usuwania przeniesiono go albo zastąpiono innym (na przykład "
                                 "dowiązaniem symbolicznym), więc nie usunięto ani jego, ani tego, co jest teraz "
                                 "w jego miejscu.");
        } else if (!ok) {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone, ale folder ") + Quoted(x)
                + QStringLiteral(" pozostał: niektórych plików nie udało się usunąć.");
        } else if (!kept.isEmpty()) {
            outcome.message = QStringLiteral("Usuwanie programu zostało zakończone. Folder ") + Quoted(x)
                + QStringLiteral(" pozostał, ponieważ są w nim zachowane foldery z danymi: ")
                + kept.join(QStringLiteral(", ")) + QLatin1Char('.');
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
