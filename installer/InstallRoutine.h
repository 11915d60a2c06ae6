#pragma once
// Preparing the install folder and installing the payload into it: the
// files, the installer's registry record, the .fpl association, the
// uninstall entry and the Start-menu group.

#include "installer/InstallerEnvironment.h"
#include "installer/InstallerMessages.h"
#include "installer/OpenFolder.h"
#include "installer/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace installer {

// The product record: given up after its first failed write, with one
// message, so a user without the rights is told once and files still go in.
class ProductRecord {
public:
    // missingBefore: MissingOutsidePaths when the program started; what of
    // it the first write makes (the record's folders) is recorded at once,
    // so that a run killed after it leaves nothing the uninstaller misses.
    ProductRecord(Registry& registry, InstallerMessages& messages, QStringList missingBefore = {});
    void writeValue(const QString& name, const QString& value);
    // Several values as one set (one write of the record's file), with
    // other changes of the same hive along.
    void writeValues(const QList<std::pair<QString, QString>>& values, const QList<RegistryChange>& extra = {});
    bool noRegistryRights() const { return m_noRegistryRights; }

private:
    Registry& m_registry;
    InstallerMessages& m_messages;
    bool m_noRegistryRights = false;
    bool m_firstWritten = false;
    QStringList m_missingBefore;
};

struct CreatedFolder {
    OpenFolder parent;
    QString name;
    QString path;
};

// A run that prepared a folder and has not finished, as recorded.
struct UnfinishedRun {
    QString folder;
    QStringList made; // what of the folder's path the run made, parents first
};
QList<UnfinishedRun> ReadUnfinished(Registry& registry);
QString UnfinishedText(const QList<UnfinishedRun>& runs);

// The folder page's preparation: the folder made and the installer copied
// into it as the uninstaller. What it made is taken back when the user
// leaves or names another folder; an uninstaller already there is put back.
class TargetPreparation {
public:
    TargetPreparation() = default;
    ~TargetPreparation();
    TargetPreparation(const TargetPreparation&) = delete;
    TargetPreparation& operator=(const TargetPreparation&) = delete;

    // False when the folder may not be used, cannot be made, or the copy
    // fails; nothing is left behind then. The folder is checked, then opened
    // (made where missing) one component at a time without following a
    // link, and held open: the installation works in what was checked.
    // With the payload, the folder's disk must also have the room the
    // installation needs at its peak.
    // With a registry, the folder and what of its path is missing are
    // recorded as an unfinished run before anything is made.
    bool prepare(const QString& text, const QString& selfPath, const InstallerEnvironment& env,
                 const std::optional<QByteArray>& payload = std::nullopt, Registry* registry = nullptr);
    // Why the last prepare failed, when it says more than the standard
    // message; empty otherwise.
    const QString& refusal() const { return m_refusal; }
    // Takes back what the last prepare made.
    void undo();
    // The installation has started: what was made stays.
    void keep();
    const QString& folder() const { return m_folder; }
    const OpenFolder& handle() const { return m_handle; }

private:
    QString m_folder;
    OpenFolder m_handle;
    std::vector<CreatedFolder> m_createdFolders; // deepest last
    bool m_copied = false;
    QString m_backup; // the uninstaller that was there, renamed in the folder
    QString m_refusal;
    Registry* m_registry = nullptr;
    bool m_recorded = false;
    QString m_unfinishedBefore; // the record's unfinished runs before prepare
};

// At the end of a run that installed nothing: the record goes again when
// no installation and no unfinished run is left in it, with the folders
// its first write made; an unfinished run whose folder is gone is dropped
// with the folders it made on the way, when they are empty.
void TakeBackRecord(const InstallerEnvironment& env, Registry& registry);

// The resolved folder t opened from "/" without following a link, each
// missing component made (and listed in created, with its parent). As root,
// a folder on the way that another account may write refuses the path, with
// the reason in refusal. Invalid on any failure.
OpenFolder OpenTargetFolder(const QString& t, const InstallerEnvironment& env, std::vector<CreatedFolder>& created,
                            QString& refusal);

class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    virtual void setLabel(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void step() = 0;
};

struct InstallRequest {
    QString targetText;      // the folder page's edit
    QString user;
    QString firma;
    QString installerFolder; // the running installer's folder, ending in "/"
    std::optional<QByteArray> payload;
    QByteArray payloadSha256; // hex
    QStringList missingBefore; // MissingOutsidePaths when the program started
    // The folder the folder page checked and holds open; null: the routine
    // checks and opens the folder named in targetText itself.
    const TargetPreparation* prepared = nullptr;
    // Called at "start", "cabinet", each "file" and "records".
    RaceSeam seam;
};

struct InstallOutcome {
    bool ok = false;           // false after a failure, which was reported
    bool filesInPlace = false; // the payload's files were put into the folder
    explicit operator bool() const { return ok; }
};

// What an installation needs free in its folder at its peak: the cabinet
// and every extracted file beside it before the renames, each rounded up to
// whole blocks, and copyBytes for the uninstaller's copy. -1 when the
// payload cannot be read.
qint64 SpaceNeeded(const QByteArray& payload, qint64 blockSize, qint64 copyBytes);

// True when the payload's SHA-256 is the given one (hex).
bool PayloadIsSound(const QByteArray& payload, const QByteArray& sha256);

// The install routine.
InstallOutcome InstallProgram(const InstallRequest& request, const InstallerEnvironment& env, Registry& registry,
                              ProductRecord& product, InstallerMessages& messages, InstallProgress& progress);

// Removes what a killed run left in the install folder: the temporary files
// of the extraction and of the self-copy, the cabinet, and a data folder
// the extraction had not yet given its name. Files and links, and folders
// of the extraction's own pattern holding nothing but a marker; any other
// folder of such a name is the user's.
void RemoveLeftovers(const OpenFolder& folder);

// Removes the folders of paths (parents first) that are empty, deepest
// first, each only while its name leads to a real folder.
void RemoveEmptyFolders(const QStringList& paths);

// The uninstall entry's record of what the installation made outside its
// folder, with the paths of missingBefore that exist now added, and those
// that the write of the record itself makes (madeWith and its parents).
QString CreatedOutsideValue(Registry& registry, const QStringList& missingBefore, const QString& madeWith = {});

// True when the data folder of the open install folder holds the marker
// that only an installation puts there (in a folder it makes).
bool HoldsMarker(const OpenFolder& folder, const QString& dataFolder);

// The uninstall string for the install folder t: the uninstaller's path in
// quotation marks.
QString UninstallString(const QString& t);
// The open command of the association for t.
QString OpenCommand(const QString& t);

} // namespace installer
