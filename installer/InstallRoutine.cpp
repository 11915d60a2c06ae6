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

namespace installer {
namespace {

QString TempSibling(const QString& path)
{
    return QFileInfo(path).path() + QLatin1Char('/') + TemporaryPrefix + QFileInfo(path).fileName() + QLatin1Char('-')
        + QString::number(QRandomGenerator::global()->generate64(), 36);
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

ProductRecord::ProductRecord(Registry& registry, InstallerMessages& messages)
    : m_registry(registry)
    , m_messages(messages)
{
}

void ProductRecord::writeValue(const QString& name, const QString& value)
{
    if (m_noRegistryRights)
        return;
    if (!m_registry.writeValue(Hive::LocalMachine, ProductRegistryKey, name, value)) {
        // A damaged file is not a matter of rights: say which file it is.
        const QString damaged = m_registry.damagedFile(Hive::LocalMachine);
        m_messages.showInstallerMessage(QStringLiteral("Informacja"),
                                        damaged.isEmpty() ? texts::NoRegistryRights : texts::DamagedRegistry(damaged));
        m_noRegistryRights = true;
    }
}

void RemoveLeftovers(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {TemporaryPrefix + QLatin1Char('*'), CabinetFileName},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QFileInfo& entry : entries)
        if (entry.isSymLink() || entry.isFile())
            QFile::remove(entry.filePath());
}

TargetPreparation::~TargetPreparation()
{
    undo();
}

bool TargetPreparation::prepare(const QString& text, const QString& selfPath, const InstallerEnvironment& env)
{
    undo();
    const QString t = CheckTargetFolder(text, env);
    if (t.isEmpty())
        return false;
    m_folder = t;
    // Make the missing folders one by one, so that exactly those are taken back.
    QStringList missing;
    for (QString p = t; !QFileInfo::exists(p) && !QFileInfo(p).isSymLink(); p = QFileInfo(p).path())
        missing.prepend(p);
    for (const QString& p : missing) {
        if (!QDir().mkdir(p)) {
            undo();
            return false;
        }
        m_createdFolders.append(p);
    }
    if (!QFileInfo(t).isDir()) {
        undo();
        return false;
    }
    RemoveLeftovers(t);
    const QString target = t + QLatin1Char('/') + UninstallerFileName;
    const QString temp = TempSibling(target);
    if (!QFile::copy(selfPath, temp)) {
        QFile::remove(temp);
        undo();
        return false;
    }
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir()) {
            QFile::remove(temp);
            undo();
            return false;
        }
        m_backup = TempSibling(target);
        if (!QFile::rename(target, m_backup)) {
            m_backup.clear();
            QFile::remove(temp);
            undo();
            return false;
        }
    }
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        undo();
        return false;
    }
    m_copy = target;
    return true;
}

void TargetPreparation::undo()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
    if (!m_backup.isEmpty())
        QFile::rename(m_backup, m_copy.isEmpty() ? m_folder + QLatin1Char('/') + UninstallerFileName : m_copy);
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_copy.clear();
    m_backup.clear();
    m_createdFolders.clear();
    m_folder.clear();
}

void TargetPreparation::keep()
{
    if (!m_backup.isEmpty())
        QFile::remove(m_backup);
    m_copy.clear();
    m_backup.clear();
    m_createdFolders.clear();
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

    const QString t = CheckTargetFolder(request.targetText, env);
    if (t.isEmpty() || !QDir().mkpath(t))
        return fail();
    progress.setMaximum(1);
    progress.setPosition(0);

    if (!request.payload) {
        messages.showPlainMessage(texts::NoPayload);
        return fail();
    }
    // The cabinet is written out, read back and checked before anything of
    // it is extracted; it never outlives the routine.
    const QString cabPath = t + QLatin1Char('/') + CabinetFileName;
    QByteArray cabinet;
    {
        // A cabinet a killed run left goes first; a link in its place is
        // removed, never written through.
        QFile::remove(cabPath);
        QFile out(cabPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail();
        const bool written = out.write(*request.payload) == request.payload->size() && out.flush();
        out.close();
        if (!written || out.error() != QFileDevice::NoError) {
            QFile::remove(cabPath);
            return fail();
        }
        QFile in(cabPath);
        if (!in.open(QIODevice::ReadOnly)) {
            QFile::remove(cabPath);
            return fail();
        }
        cabinet = in.readAll();
    }
    const QByteArray digest = QCryptographicHash::hash(cabinet, QCryptographicHash::Sha256).toHex();
    const int count = digest == request.payloadSha256.toLower() ? CabinetFileCount(cabinet) : -1;
    if (count < 0) {
        QFile::remove(cabPath);
        return fail();
    }
    progress.setMaximum(count + 2);

    QStringList dataBefore;
    for (const QString& name : DataFolderNames)
        if (QFileInfo::exists(t + QLatin1Char('/') + name) || QFileInfo(t + QLatin1Char('/') + name).isSymLink())
            dataBefore.append(name);
    const ExtractionResult extracted = ExtractCabinet(cabinet, t, RunnableEntries(), [&](const QString& name) {
        progress.setLabel(name);
        progress.step();
    });
    QFile::remove(cabPath);
    if (!extracted.ok)
        return fail();
    outcome.filesInPlace = true;
    progress.setLabel(QStringLiteral("Aktualizuje system operacyjny..."));

    product.writeValue(QStringLiteral("Instalacja"), t);
    product.writeValue(QStringLiteral("Setup"), request.installerFolder);
    product.writeValue(QStringLiteral("User"), request.user);
    product.writeValue(QStringLiteral("Firma"), request.firma);
    product.writeValue(QStringLiteral("Projekt"), QString());

    registry.writeValue(Hive::ClassesRoot, QStringLiteral(".fpl\\DefaultIcon"), QString(),
                        t + QLatin1Char('/') + IconFileName);
    registry.writeValue(Hive::ClassesRoot, QStringLiteral(".fpl\\shell\\open\\command"), QString(), OpenCommand(t));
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
        if (previousCreated.contains(name) || (!dataBefore.contains(name) && extracted.createdFolders.contains(name)))
            created.append(name);
    registry.writeValue(Hive::LocalMachine, UninstallKey, QStringLiteral("DisplayName"), ProductName);
    registry.writeValue(Hive::LocalMachine, UninstallKey, QStringLiteral("UninstallString"), UninstallString(t));
    registry.writeValue(Hive::LocalMachine, UninstallKey, CreatedDataFoldersValue, created.join(QLatin1Char(';')));

    progress.setPosition(count + 2);
    progress.setMaximum(count + 1);
    // The group makes the applications folder when a fresh home has none.
    bool ok = true;
    if (!env.applicationsFolder.isEmpty())
        ok = WriteGroup(env.applicationsFolder, t);
    progress.setMaximum(count + 2);

    // What this run made outside the folder, with what an earlier
    // installation made and recorded: the uninstallation takes it back.
    QStringList createdOutside =
        registry.readValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue).value_or(QString()).split(
            QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& path : request.missingBefore)
        if (!createdOutside.contains(path) && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
            createdOutside.append(path);
    registry.writeValue(Hive::LocalMachine, UninstallKey, CreatedPathsValue, createdOutside.join(QLatin1Char('\n')));
    if (!ok)
        return fail();
    outcome.ok = true;
    return outcome;
}

} // namespace installer
