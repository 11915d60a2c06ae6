#include "installer/InstallRoutine.h"

#include "installer/Cabinet.h"
#include "installer/DesktopEntries.h"
#include "installer/InstallerNames.h"
#include "installer/PayloadTable.h"
#include "installer/TargetFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace installer {
namespace {

QString TempName(const QString& name)
{
    return TemporaryPrefix + name + QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The data folders' markers as stored in the cabinet, by their folder.
QMap<QString, QString> MarkerEntries()
{
    QMap<QString, QString> out;
    for (const PayloadEntry& e : PayloadEntries)
        if (e.folderMarker) {
            const QString name = QString::fromUtf8(e.name);
            out.insert(name.section(QLatin1Char('\\'), 0, 0), name);
        }
    return out;
}

QSet<QString> RunnableEntries()
{
    QSet<QString> out;
    for (const PayloadEntry& e : PayloadEntries)
        if (e.runnable)
            out.insert(QString::fromUtf8(e.name));
    return out;
}

} // namespace

ProductRecord::ProductRecord(Registry& registry, InstallerMessages& messages, QStringList missingBefore)
    : m_registry(registry)
    , m_messages(messages)
    , m_missingBefore(std::move(missingBefore))
{
}

void ProductRecord::writeValue(const QString& name, const QString& value)
{
    writeValues({{name, value}});
}

void ProductRecord::writeValues(const QList<std::pair<QString, QString>>& values, const QList<RegistryChange>& extra)
{
    if (m_noRegistryRights)
        return;
    QList<RegistryChange> changes = extra;
    for (const auto& [name, value] : values)
        changes.append({ProductRegistryKey, name, value});
    // The first write makes the record's folders: what of them was missing
    // is recorded with it, so a run killed after it leaves nothing unrecorded.
    if (!m_firstWritten) {
        const QString outside = CreatedOutsideValue(m_registry, m_missingBefore, m_registry.storeFolder());
        if (outside != m_registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue).value_or(QString()))
            changes.append({UninstallKey, CreatedPathsValue, outside});
    }
    if (m_registry.apply(Hive::LocalMachine, changes)) {
        m_firstWritten = true;
    } else {
        // A damaged file is not a matter of rights: say which file it is.
        // Nor is a folder another account may change.
        const QString damaged = m_registry.damagedFile(Hive::LocalMachine);
        const QString unsafe = m_registry.unsafeFolder();
        m_messages.showInstallerMessage(QStringLiteral("Informacja"),
                                        !unsafe.isEmpty()  ? texts::UnsafeRecordFolder(unsafe)
                                        : damaged.isEmpty() ? texts::NoRegistryRights
                                                            : texts::DamagedRegistry(damaged));
        m_noRegistryRights = true;
    }
}

QString CreatedOutsideValue(Registry& registry, const QStringList& missingBefore, const QString& madeWith)
{
    // What this run made outside the folder, with what an earlier run made
    // and recorded: the uninstallation takes it back.
    QStringList createdOutside = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue)
                                     .value_or(QString())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& path : missingBefore)
        if (!createdOutside.contains(path)
            && (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || path == madeWith
                || (!madeWith.isEmpty() && madeWith.startsWith(path + QLatin1Char('/')))))
            createdOutside.append(path);
    return createdOutside.join(QLatin1Char('\n'));
}

bool HoldsMarker(const OpenFolder& folder, const QString& dataFolder)
{
    const QString marker = MarkerEntries().value(dataFolder).section(QLatin1Char('\\'), 1);
    const OpenFolder data = folder.openChild(dataFolder);
    return !marker.isEmpty() && data.kindOf(marker) == OpenFolder::Kind::File;
}

void RemoveLeftovers(const OpenFolder& folder)
{
    static const QRegularExpression dataFolder(QRegularExpression::escape(TemporaryPrefix) + QStringLiteral("[0-9a-z]+")
                                               + QRegularExpression::escape(TemporaryFolderInfix) + QStringLiteral("[0-9]+$"));
    QSet<QString> markers;
    for (const QString& entry : MarkerEntries())
        markers.insert(entry.section(QLatin1Char('\\'), 1));
    for (const QString& name : folder.entries()) {
        if (!name.startsWith(TemporaryPrefix) && name != CabinetFileName)
            continue;
        const OpenFolder::Kind kind = folder.kindOf(name);
        if (kind == OpenFolder::Kind::File || kind == OpenFolder::Kind::Link) {
            folder.removeFile(name);
        } else if (kind == OpenFolder::Kind::Folder && dataFolder.match(name).hasMatch()) {
            const OpenFolder inside = folder.openChild(name);
            const QStringList held = inside.entries();
            if (std::all_of(held.begin(), held.end(), [&](const QString& e) {
                    return markers.contains(e) && inside.kindOf(e) == OpenFolder::Kind::File;
                }))
                folder.removeTree(name);
        }
    }
}

void RemoveEmptyFolders(const QStringList& paths)
{
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        const QFileInfo info(*it);
        const OpenFolder parent = OpenFolder::openPath(info.path());
        const OpenFolder folder = parent.openChild(info.fileName());
        if (folder.isOpen() && folder.entries().isEmpty() && parent.holdsAs(info.fileName(), folder))
            parent.removeEmptyFolder(info.fileName());
    }
}

QList<UnfinishedRun> ReadUnfinished(Registry& registry)
{
    QList<UnfinishedRun> runs;
    const QString text = registry.readValue(Hive::LocalMachine, UninstallKey, UnfinishedValue).value_or(QString());
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.isEmpty() || !fields.first().startsWith(QLatin1Char('/')))
            continue;
        const QString folder = fields.takeFirst();
        runs.append({folder, fields});
    }
    return runs;
}

QString UnfinishedText(const QList<UnfinishedRun>& runs)
{
    QStringList lines;
    for (const UnfinishedRun& run : runs)
        lines.append((QStringList{run.folder} + run.made).join(QLatin1Char('\t')));
    return lines.join(QLatin1Char('\n'));
}

void TakeBackRecord(const InstallerEnvironment& env, Registry& registry)
{
    Q_UNUSED(env);
    registry.removeTemporaryFiles();
    QList<UnfinishedRun> runs = ReadUnfinished(registry);
    const qsizetype before = runs.size();
    for (auto it = runs.begin(); it != runs.end();) {
        bool gone = false;
        OpenFolder::openPath(it->folder, &gone);
        if (!gone) {
            ++it;
            continue;
        }
        RemoveEmptyFolders(it->made);
        it = runs.erase(it);
    }
    const bool installed =
        !registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString")).value_or(QString()).isEmpty();
    if (installed || !runs.isEmpty()) {
        if (runs.size() != before)
            registry.writeValue(Hive::LocalMachine, UninstallKey, UnfinishedValue, UnfinishedText(runs));
        return;
    }
    // Nothing installed and nothing unfinished: what the run's first write
    // made goes with the record.
    const QStringList createdOutside = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue)
                                           .value_or(QString())
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!registry.apply(Hive::LocalMachine, {{ProductRegistryKey, QString(), std::nullopt},
                                             {UninstallKey, QString(), std::nullopt}}))
        return;
    registry.removeEmptyStore();
    const QString store = QDir::cleanPath(registry.storeFolder());
    QStringList ours;
    for (const QString& path : createdOutside)
        if (!store.isEmpty() && (store == path || store.startsWith(path + QLatin1Char('/'))))
            ours.append(path);
    std::sort(ours.begin(), ours.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    RemoveEmptyFolders(ours);
}

OpenFolder OpenTargetFolder(const QString& t, const InstallerEnvironment& env, std::vector<CreatedFolder>& created,
                            QString& refusal)
{
    OpenFolder current = OpenFolder::openPath(QStringLiteral("/"));
    QString path;
    bool made = false;
    for (const QString& part : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!current.isOpen())
            return {};
        if (env.isRoot && !made && !SafeForRoot(current.status(), false)) {
            refusal = texts::UnsafeForRoot(path.isEmpty() ? QStringLiteral("/") : path);
            return {};
        }
        path += QLatin1Char('/') + part;
        OpenFolder next = current.openChild(part);
        if (!next.isOpen()) {
            // Only a missing folder is made; a link or a file in its place is
            // not the folder that was checked.
            if (current.kindOf(part) != OpenFolder::Kind::Missing || !current.makeFolder(part))
                return {};
            next = current.openChild(part);
            if (!next.isOpen())
                return {};
            created.push_back({current.duplicate(), part, path});
            made = true;
        }
        current = std::move(next);
    }
    if (env.isRoot && !made && !SafeForRoot(current.status(), true)) {
        refusal = texts::UnsafeForRoot(t);
        return {};
    }
    return current;
}

qint64 SpaceNeeded(const QByteArray& payload, qint64 blockSize, qint64 copyBytes)
{
    const std::optional<QList<qint64>> sizes = CabinetFileSizes(payload);
    if (!sizes)
        return -1;
    const qint64 block = std::max<qint64>(blockSize, 1);
    auto whole = [block](qint64 bytes) { return (bytes + block - 1) / block * block; };
    qint64 need = whole(payload.size()) + whole(copyBytes);
    for (const qint64 size : *sizes)
        need += whole(size);
    return need;
}

namespace {

// The room check of the folder page and of the routine's start: the text
// to show when the disk has less than need, else empty.
QString RoomRefusal(const OpenFolder& folder, const QString& t, const InstallerEnvironment& env,
                    const QByteArray& payload, qint64 copyBytes)
{
    qint64 block = 0;
    const qint64 real = folder.freeBytes(&block);
    const qint64 free = env.freeBytes ? env.freeBytes(folder) : real;
    const qint64 need = SpaceNeeded(payload, block, copyBytes);
    // A payload that cannot be read is refused later, with its own message.
    return need >= 0 && free >= 0 && free < need ? texts::NotEnoughSpace(t, need, free) : QString();
}

} // namespace

TargetPreparation::~TargetPreparation()
{
    undo();
}

bool TargetPreparation::prepare(const QString& text, const QString& selfPath, const InstallerEnvironment& env,
                                const std::optional<QByteArray>& payload, Registry* registry)
{
    undo();
    m_refusal.clear();
    const QString t = CheckTargetFolder(text, env);
    if (t.isEmpty())
        return false;
    // Recorded before anything is made: the folder, and what of its path is
    // missing, so that whatever a run killed from here on leaves is known.
    if (registry) {
        QStringList missing;
        QString path;
        for (const QString& part : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            if (!missing.isEmpty() || !(QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
                missing.append(path);
        }
        m_registry = registry;
        m_unfinishedBefore = registry->readValue(Hive::LocalMachine, UninstallKey, UnfinishedValue).value_or(QString());
        QList<UnfinishedRun> runs = ReadUnfinished(*registry);
        auto run = std::find_if(runs.begin(), runs.end(), [&](const UnfinishedRun& r) { return r.folder == t; });
        if (run == runs.end()) {
            runs.append({t, missing});
        } else {
            for (const QString& m : missing)
                if (!run->made.contains(m))
                    run->made.append(m);
        }
        m_recorded = registry->writeValue(Hive::LocalMachine, UninstallKey, UnfinishedValue, UnfinishedText(runs));
    }
    m_handle = OpenTargetFolder(t, env, m_createdFolders, m_refusal);
    if (!m_handle.isOpen()) {
        undo();
        return false;
    }
    m_folder = t;
    if (payload) {
        m_refusal = RoomRefusal(m_handle, t, env, *payload, QFileInfo(selfPath).size());
        if (!m_refusal.isEmpty()) {
            undo();
            return false;
        }
    }
    RemoveLeftovers(m_handle);
    const QString temp = TempName(UninstallerFileName);
    if (!m_handle.copyFileIn(selfPath, temp, 0755)) {
        undo();
        return false;
    }
    const OpenFolder::Kind existing = m_handle.kindOf(UninstallerFileName);
    if (existing == OpenFolder::Kind::Folder) {
        m_handle.removeFile(temp);
        undo();
        return false;
    }
    if (existing != OpenFolder::Kind::Missing) {
        m_backup = TempName(UninstallerFileName);
        if (!m_handle.rename(UninstallerFileName, m_backup)) {
            m_backup.clear();
            m_handle.removeFile(temp);
            undo();
            return false;
        }
    }
    if (!m_handle.rename(temp, UninstallerFileName)) {
        m_handle.removeFile(temp);
        undo();
        return false;
    }
    m_copied = true;
    return true;
}

void TargetPreparation::undo()
{
    if (m_copied)
        m_handle.removeFile(UninstallerFileName);
    if (!m_backup.isEmpty())
        m_handle.rename(m_backup, UninstallerFileName);
    for (auto it = m_createdFolders.rbegin(); it != m_createdFolders.rend(); ++it)
        it->parent.removeEmptyFolder(it->name);
    m_copied = false;
    m_backup.clear();
    m_createdFolders.clear();
    m_handle = OpenFolder();
    m_folder.clear();
    if (m_recorded && m_registry)
        m_registry->writeValue(Hive::LocalMachine, UninstallKey, UnfinishedValue, m_unfinishedBefore);
    m_recorded = false;
    m_registry = nullptr;
}

void TargetPreparation::keep()
{
    if (!m_backup.isEmpty())
        m_handle.removeFile(m_backup);
    m_copied = false;
    m_backup.clear();
    m_createdFolders.clear();
    // The record of the run stays as the routine left it.
    m_recorded = false;
    m_registry = nullptr;
}

QString UninstallString(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('/') + UninstallerFileName + QLatin1Char('"');
}

QString OpenCommand(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('/') + ProgramFileName + QStringLiteral("\" \"%1\"");
}


bool PayloadIsSound(const QByteArray& payload, const QByteArray& sha256)
{
    return QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex() == sha256.toLower();
}

InstallOutcome InstallProgram(const InstallRequest& request, const InstallerEnvironment& env, Registry& registry,
                              ProductRecord& product, InstallerMessages& messages, InstallProgress& progress)
{
    InstallOutcome outcome;
    auto fail = [&] {
        messages.showInstallerMessage(QStringLiteral("Informacja"), texts::InstallError);
        return outcome;
    };

    auto reached = [&](const QString& moment) {
        if (request.seam)
            request.seam(moment);
    };
    reached(QStringLiteral("start"));
    // The folder the folder page checked and holds, or, without one, the
    // folder named, checked and opened here; from here on everything is made
    // relative to it.
    OpenFolder own;
    std::vector<CreatedFolder> made;
    QString refusal;
    const QString t = request.prepared ? request.prepared->folder() : CheckTargetFolder(request.targetText, env);
    if (!request.prepared && !t.isEmpty())
        own = OpenTargetFolder(t, env, made, refusal);
    const OpenFolder& folder = request.prepared ? request.prepared->handle() : own;
    if (!refusal.isEmpty()) {
        messages.showInstallerMessage(QStringLiteral("Informacja"), refusal);
        return outcome;
    }
    if (t.isEmpty() || !folder.isOpen())
        return fail();
    // The paths written into the records must lead to the folder the files
    // went into.
    auto changed = [&] {
        messages.showInstallerMessage(QStringLiteral("Informacja"), texts::FolderChanged(t));
        return outcome;
    };
    if (!folder.isAt(t))
        return changed();
    progress.setMaximum(1);
    progress.setPosition(0);

    if (!request.payload) {
        messages.showPlainMessage(texts::NoPayload);
        return fail();
    }
    // Every folder the payload goes into must be a folder, or missing: a link
    // or a file in its place is named before anything is written.
    for (const PayloadEntry& e : PayloadEntries) {
        const QStringList parts = QString::fromUtf8(e.name).split(QLatin1Char('\\'));
        OpenFolder in = folder.duplicate();
        QString relative;
        for (qsizetype i = 0; i < parts.size() && in.isOpen(); ++i) {
            relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
            const OpenFolder::Kind kind = in.kindOf(parts[i]);
            const bool last = i + 1 == parts.size();
            const bool blocked = last ? kind == OpenFolder::Kind::Folder || kind == OpenFolder::Kind::Other
                                      : kind != OpenFolder::Kind::Missing && kind != OpenFolder::Kind::Folder;
            if (blocked) {
                messages.showInstallerMessage(QStringLiteral("Informacja"),
                                              texts::EntryInTheWay(t + QLatin1Char('/') + relative, !last));
                return outcome;
            }
            if (!last)
                in = in.openChild(parts[i]);
        }
    }
    // The disk may have filled since the folder page; the uninstaller's copy
    // is in place by now.
    if (const QString room = RoomRefusal(folder, t, env, *request.payload, 0); !room.isEmpty()) {
        messages.showInstallerMessage(QStringLiteral("Informacja"), room);
        return outcome;
    }
    // The cabinet is written out, read back and checked before anything of
    // it is extracted; it never outlives the routine. A cabinet a killed run
    // left goes first; a link in its place is removed, never written through.
    QByteArray cabinet;
    folder.removeFile(CabinetFileName);
    if (!folder.createFile(CabinetFileName, *request.payload, 0600)
        || !folder.readFile(CabinetFileName, cabinet)) {
        folder.removeFile(CabinetFileName);
        return fail();
    }
    reached(QStringLiteral("cabinet"));
    const QByteArray digest = QCryptographicHash::hash(cabinet, QCryptographicHash::Sha256).toHex();
    const int count = digest == request.payloadSha256.toLower() ? CabinetFileCount(cabinet) : -1;
    if (count < 0) {
        folder.removeFile(CabinetFileName);
        return fail();
    }
    progress.setMaximum(count + 2);

    // A marker goes only into a data folder the run makes, so it says that
    // an installation made the folder. A folder that was there before keeps
    // what it held; one that holds a marker was made by an earlier
    // installation (and kept by its uninstallation) and is the
    // installation's own again.
    QStringList dataBefore;
    QStringList markedBefore;
    QSet<QString> left;
    const QMap<QString, QString> markers = MarkerEntries();
    for (const QString& name : DataFolderNames) {
        if (folder.kindOf(name) == OpenFolder::Kind::Missing)
            continue;
        dataBefore.append(name);
        left.insert(markers.value(name));
        if (HoldsMarker(folder, name))
            markedBefore.append(name);
    }
    const ExtractionResult extracted = ExtractCabinet(cabinet, folder, RunnableEntries(), left, [&](const QString& name) {
        progress.setLabel(name);
        progress.step();
        reached(QStringLiteral("file"));
    }, QSet<QString>(markers.cbegin(), markers.cend()));
    folder.removeFile(CabinetFileName);
    if (!extracted.ok)
        return fail();
    outcome.filesInPlace = true;
    progress.setLabel(QStringLiteral("Aktualizuje system operacyjny..."));
    reached(QStringLiteral("records"));
    if (!folder.isAt(t))
        return changed();

    // What a killed run left of its writes outside the folder goes first.
    registry.removeTemporaryFiles();
    RemoveTemporaryFiles(env);
    // What the association and the group are about to make outside the
    // folder is recorded with the product record, before it is made.
    QStringList outside = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue)
                              .value_or(QString())
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& path : request.missingBefore)
        if (!outside.contains(path))
            outside.append(path);
    product.writeValues({{QStringLiteral("Instalacja"), t},
                         {QStringLiteral("Setup"), request.installerFolder},
                         {QStringLiteral("User"), request.user},
                         {QStringLiteral("Firma"), request.firma},
                         {QStringLiteral("Projekt"), QString()}},
                        {{UninstallKey, CreatedPathsValue, outside.join(QLatin1Char('\n'))}});

    registry.apply(Hive::ClassesRoot, {{QStringLiteral(".fpl\\DefaultIcon"), QString(), t + QLatin1Char('/') + IconFileName},
                                       {QStringLiteral(".fpl\\shell\\open\\command"), QString(), OpenCommand(t)}});
    WriteAssociation(env, t);

    // Which data folders are the installation's own: those it made now, and
    // those an earlier installation into this folder made.
    QStringList created;
    const auto previous = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue);
    const auto previousString = registry.readValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString"));
    const QStringList previousCreated = previous && previousString == UninstallString(t)
        ? previous->split(QLatin1Char(';'), Qt::SkipEmptyParts)
        : QStringList();
    for (const QString& name : DataFolderNames)
        if (previousCreated.contains(name) || markedBefore.contains(name)
            || (!dataBefore.contains(name) && extracted.createdFolders.contains(name)))
            created.append(name);

    progress.setPosition(count + 2);
    progress.setMaximum(count + 1);
    // The group makes the applications folder when a fresh home has none.
    bool ok = true;
    if (!env.applicationsFolder.isEmpty())
        ok = WriteGroup(env, t);
    progress.setMaximum(count + 2);

    // The uninstall entry, with what the installation made outside its
    // folder (the group's applications folder included) and on the way to
    // it; the run is no longer unfinished.
    QStringList madeOnTheWay;
    if (previousString == UninstallString(t))
        madeOnTheWay = registry.readValue(Hive::LocalMachine, UninstallKey, CreatedFoldersValue)
                           .value_or(QString())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<UnfinishedRun> runs = ReadUnfinished(registry);
    for (const UnfinishedRun& run : runs)
        if (run.folder == t)
            for (const QString& m : run.made)
                if (m != t && !madeOnTheWay.contains(m))
                    madeOnTheWay.append(m);
    for (const CreatedFolder& m : made)
        if (m.path != t && !madeOnTheWay.contains(m.path))
            madeOnTheWay.append(m.path);
    runs.erase(std::remove_if(runs.begin(), runs.end(), [&](const UnfinishedRun& r) { return r.folder == t; }), runs.end());
    QList<RegistryChange> entry{{UninstallKey, QStringLiteral("DisplayName"), ProductName},
                                {UninstallKey, QStringLiteral("UninstallString"), UninstallString(t)},
                                {UninstallKey, CreatedDataFoldersValue, created.join(QLatin1Char(';'))},
                                {UninstallKey, CreatedFoldersValue, madeOnTheWay.join(QLatin1Char('\n'))},
                                {UninstallKey, CreatedPathsValue, CreatedOutsideValue(registry, request.missingBefore)}};
    if (!runs.isEmpty() || registry.readValue(Hive::LocalMachine, UninstallKey, UnfinishedValue))
        entry.append({UninstallKey, UnfinishedValue, UnfinishedText(runs)});
    registry.apply(Hive::LocalMachine, entry);
    if (!ok)
        return fail();
    outcome.ok = true;
    return outcome;
}

} // namespace installer
