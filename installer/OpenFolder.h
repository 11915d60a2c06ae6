#pragma once
// A folder checked once and then worked on through what was checked: it is
// opened without following any symbolic link, held open, and every file in
// it is made, read, renamed and deleted relative to that open folder
// (openat, mkdirat, renameat, unlinkat), never by its path again. A folder
// swapped for a link or another folder after the check is thereby never
// written or deleted in.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace installer {

// Called by the routines at the moments a test may swap the folder under
// them (the name of the moment as its argument); empty in the program.
using RaceSeam = std::function<void(const QString& moment)>;

// Every temporary file that replaceFile makes starts so. They lie outside
// the install folder (the record, the menu, the association), so a run
// killed before the rename leaves them where the uninstaller and the next
// installation look for them.
inline const QString ReplaceTemporaryPrefix = QStringLiteral(".quib-instaluj-");

// Called by replaceFile with "replace <name>" once its temporary file is
// written and before it is renamed over the name; tests kill the run
// there. Empty in the program.
void SetReplaceSeam(RaceSeam seam);

class OpenFolder {
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The folder at an absolute path, opened from "/" one component at a
    // time without following a link; invalid when a component is a link or
    // not a folder. notFound is set when a component does not exist.
    static OpenFolder openPath(const QString& absolutePath, bool* notFound = nullptr);
    // A folder of the environment (a data or applications folder), links
    // on the way followed as the account has them; the entries below it are
    // then worked on without following one.
    static OpenFolder openFollowing(const QString& path);
    // A folder of the environment at an absolute path, opened from "/" one
    // component at a time; with make, what is missing is made (mode 0755)
    // and listed in made, parents first. A user's links are followed as the
    // account has them. As root (forRoot) every folder on the way must be
    // one only root may change, and a link is followed only where it lies in
    // such a folder; otherwise the walk stops with the folder that another
    // account may change in unsafe. Invalid on any failure.
    static OpenFolder openChain(const QString& absolutePath, bool forRoot, bool make, QStringList* made = nullptr,
                                QString* unsafe = nullptr);
    // An entry of this folder that is a real folder (not a link).
    OpenFolder openChild(const QString& name) const;
    // A second handle of the same open folder.
    OpenFolder duplicate() const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The same folder (device and inode) as other.
    bool sameAs(const OpenFolder& other) const;
    // True when the path, opened again without following a link, still
    // leads to this very folder.
    bool isAt(const QString& absolutePath) const;
    // True when the entry name of this folder is the folder other, not a link.
    bool holdsAs(const QString& name, const OpenFolder& other) const;

    // The kind of an entry, links not followed.
    enum class Kind { Missing, File, Folder, Link, Other };
    Kind kindOf(const QString& name) const;
    qint64 sizeOf(const QString& name) const;

    // Every entry but "." and "..".
    QStringList entries() const;
    // A new file (never an existing one, never through a link) with data.
    bool createFile(const QString& name, const QByteArray& data, mode_t mode) const;
    // A new file with the content of the file at sourcePath.
    bool copyFileIn(const QString& sourcePath, const QString& name, mode_t mode) const;
    // A regular file's content; false for a link (unless followLink), a
    // folder or on failure.
    bool readFile(const QString& name, QByteArray& data, bool followLink = false) const;
    // mkdirat, then the mode set whatever the umask; true when made.
    bool makeFolder(const QString& name, mode_t mode = 0755) const;
    // The file name holding data with the mode, whatever the umask: written
    // to a new temporary file and renamed over the name, so that a link or a
    // file at the name is replaced, never written through. A folder at the
    // name is not replaced.
    bool replaceFile(const QString& name, const QByteArray& data, mode_t mode) const;
    // Removes what a killed replaceFile left here: regular files named with
    // ReplaceTemporaryPrefix, never a link, a folder or what a link points
    // to. forRoot: only in a folder root alone may change.
    void removeReplaceLeftovers(bool forRoot) const;
    // renameat2 without replacing: false when the target exists.
    bool renameNoReplace(const QString& from, const QString& to) const;
    // renameat within this folder or into another open folder.
    bool rename(const QString& from, const QString& to) const;
    bool renameInto(const QString& from, const OpenFolder& folder, const QString& to) const;
    // A file or a link (never what it points to); true when it is gone.
    bool removeFile(const QString& name) const;
    // An empty folder; true when it is gone.
    bool removeEmptyFolder(const QString& name) const;
    // A file, a link, or a folder with everything in it, links removed as
    // links; true when it is gone.
    bool removeTree(const QString& name) const;
    // Sets the permissions of a regular file of this folder.
    bool setMode(const QString& name, mode_t mode) const;
    // The bytes free for this account on the folder's file system, and its
    // block size.
    qint64 freeBytes(qint64* blockSize = nullptr) const;
    // The owner and mode of the folder.
    struct stat status() const;
    // The status of an entry, links not followed; false when missing.
    bool statusOf(const QString& name, struct stat& st) const;

private:
    explicit OpenFolder(int fd);
    int m_fd = -1;
};

// The name's bytes in the file-name encoding.
QByteArray NativeName(const QString& name);

// As root: a folder that only root may change. A sticky folder (like /tmp)
// lets others add entries but not rename or delete those of root, so it is
// safe as a parent, never as the folder written in itself.
bool SafeForRoot(const struct stat& st, bool isTarget);

} // namespace installer
