/*
 * Wraps a directory descriptor and does file work relative to it through the *at system calls, so
 * that a path swapped later cannot redirect the work. A folder is obtained through one of the
 * static open functions or from another open folder, and a failed open yields an object holding
 * -1, which later calls check for. New files are created exclusively, filled by WriteAll and
 * deleted again on failure; replaceFile builds on that and finishes with a rename. Entries are
 * classified by kindOf without following links, and the removal functions choose their action by
 * that result.
 */
#include "installer/OpenFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace installer {
namespace {

// O_NOFOLLOW refuses a link only in the last component of a name, which is why the walks below
// open one component per call.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A function-local static is constructed on first use, so the seam is ready whatever the order in
// which other statics are initialised.
RaceSeam& ReplaceSeam()
{
    static RaceSeam seam;
    return seam;
}

} // namespace

void SetReplaceSeam(RaceSeam seam)
{
    ReplaceSeam() = std::move(seam);
}

QByteArray NativeName(const QString& name)
{
    return QFile::encodeName(name);
}

OpenFolder::OpenFolder(int fd)
    : m_fd(fd)
{
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Ownership moves with the descriptor: the source is left at -1, so its destructor does not close
// what the new object now holds.
OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then lose it.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

OpenFolder OpenFolder::openPath(const QString& absolutePath, bool* notFound)
{
    if (notFound)
        *notFound = false;
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return {};
    OpenFolder folder(::open("/", FolderFlags));
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!folder.isOpen())
            return {};
        // The kernel would resolve ".." itself, so a path containing it is refused rather than
        // normalised.
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        // The new descriptor is opened relative to the current folder before the assignment below
        // closes that one. A failure stores -1, which ends the loop at the next component or is
        // returned after the last.
        const int fd = ::openat(folder.m_fd, NativeName(part).constData(), FolderFlags);
        if (fd < 0 && notFound && errno == ENOENT)
            *notFound = true;
        folder = OpenFolder(fd);
    }
    return folder;
}

// For example, a root-owned folder of mode 1777 passes as a parent but not as the target, one of
// mode 0775 fails as both, and one owned by another account fails whatever its mode.
bool SafeForRoot(const struct stat& st, bool isTarget)
{
    if (st.st_uid != 0)
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return !isTarget && (st.st_mode & S_ISVTX) != 0;
}

OpenFolder OpenFolder::openChain(const QString& absolutePath, bool forRoot, bool make, QStringList* made,
                                 QString* unsafe)
{
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return {};
    QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    OpenFolder current(::open("/", FolderFlags));
    QString path; // where current is, as reached
    int links = 0;
    while (current.isOpen()) {
        // The check is made on the open descriptor, not on the path, and covers "/" as well. With
        // no parts left the current folder is the target, for which the sticky bit is no excuse.
        if (forRoot && !SafeForRoot(current.status(), parts.isEmpty())) {
            if (unsafe)
                *unsafe = path.isEmpty() ? QStringLiteral("/") : path;
            return {};
        }
        if (parts.isEmpty())
            return current;
        const QString part = parts.takeFirst();
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        const QString next = path + QLatin1Char('/') + part;
        const QByteArray name = NativeName(part);
        const Kind kind = current.kindOf(part);
        // With make, a missing component is created and then opened below like an existing one. It
        // enters the made list before that open, so the list can be filled even when the walk
        // fails afterwards.
        if (kind == Kind::Missing) {
            if (!make || !current.makeFolder(part))
                return {};
            if (made)
                made->append(next);
        } else if (kind == Kind::Link && forRoot) {
            // Root follows a link only where nobody else could have put it:
            // the folder holding it is root's alone (checked above, and not
            // sticky, where another account may add names).
            if ((current.status().st_mode & (S_IWGRP | S_IWOTH)) != 0) {
                if (unsafe)
                    *unsafe = path.isEmpty() ? QStringLiteral("/") : path;
                return {};
            }
            // The count runs across the whole walk, so links that point at each other end in
            // failure at the 41st instead of looping forever.
            if (++links > 40)
                return {};
            char target[4096];
            const ssize_t n = ::readlinkat(current.m_fd, name.constData(), target, sizeof target - 1);
            if (n <= 0)
                return {};
            const QString to = QFile::decodeName(QByteArray(target, n));
            QStringList rest = to.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // ".." in a link's target goes up from where the link is.
            QStringList resolved;
            if (!to.startsWith(QLatin1Char('/')))
                resolved = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            for (const QString& r : rest) {
                if (r == QLatin1String(".."))
                    resolved.isEmpty() ? void() : resolved.removeLast();
                else if (r != QLatin1String("."))
                    resolved.append(r);
            }
            // The target's parts go in front of those still to be walked, and the walk restarts at
            // "/" so that each folder on the new route is checked too. With path "/opt", a link to
            // "../srv/q" and "sub" remaining, ".." removes "opt" and the parts become srv, q, sub.
            parts = resolved + parts;
            current = OpenFolder(::open("/", FolderFlags));
            path.clear();
            continue;
        }
        // For root O_NOFOLLOW stays on, so an entry turned into a link since kindOf looked makes
        // the open fail. For other users the kernel follows the link here, and O_DIRECTORY still
        // rejects anything that is not a folder.
        const int fd = ::openat(current.m_fd, name.constData(), forRoot ? FolderFlags : (FolderFlags & ~O_NOFOLLOW));
        current = OpenFolder(fd);
        path = next;
    }
    return {};
}

OpenFolder OpenFolder::openFollowing(const QString& path)
{
    return OpenFolder(::open(NativeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

OpenFolder OpenFolder::duplicate() const
{
    // Unlike a plain dup, F_DUPFD_CLOEXEC also keeps the copy from being inherited by an executed
    // program.
    return OpenFolder(m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0));
}

OpenFolder OpenFolder::openChild(const QString& name) const
{
    // A name with a slash would lead through further folders, where O_NOFOLLOW guards only the
    // last one.
    if (m_fd < 0 || name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return OpenFolder(::openat(m_fd, NativeName(name).constData(), FolderFlags));
}

bool OpenFolder::statusOf(const QString& name, struct stat& st) const
{
    return m_fd >= 0 && ::fstatat(m_fd, NativeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

struct stat OpenFolder::status() const
{
    struct stat st {};
    if (m_fd >= 0)
        ::fstat(m_fd, &st);
    return st;
}

// Two closed folders do not count as the same.
bool OpenFolder::sameAs(const OpenFolder& other) const
{
    struct stat a {}, b {};
    return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &a) == 0 && ::fstat(other.m_fd, &b) == 0 && SameFile(a, b);
}

bool OpenFolder::isAt(const QString& absolutePath) const
{
    return sameAs(openPath(absolutePath));
}

// The entry's own status is compared, so a link that points to the other folder gives false.
bool OpenFolder::holdsAs(const QString& name, const OpenFolder& other) const
{
    struct stat a {}, b {};
    return m_fd >= 0 && other.m_fd >= 0
        && ::fstatat(m_fd, NativeName(name).constData(), &a, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(a.st_mode)
        && ::fstat(other.m_fd, &b) == 0 && SameFile(a, b);
}

OpenFolder::Kind OpenFolder::kindOf(const QString& name) const
{
    struct stat st {};
    // Any failure of fstatat reads as Missing, not only an absent name.
    if (m_fd < 0 || ::fstatat(m_fd, NativeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    return Kind::Other;
}

// Gives -1 on failure; for a link the size is that of the link itself, not of the file it points
// to.
qint64 OpenFolder::sizeOf(const QString& name) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, NativeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    return qint64(st.st_size);
}

// Opening "." anew gives a separate read position, whereas a descriptor from duplicate() would
// share one with m_fd. The names are gathered before returning, so callers may delete entries
// while going through the list.
QStringList OpenFolder::entries() const
{
    QStringList out;
    if (m_fd < 0)
        return out;
    // fdopendir takes the descriptor it is given: a copy, rewound.
    const int copy = ::openat(m_fd, ".", FolderFlags);
    if (copy < 0)
        return out;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return out;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            out.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return out;
}

namespace {

// write may take fewer bytes than asked: if it accepts 40000 of 65536, the loop goes on with the
// remaining 25536. A result of 0 counts as failure, as it would otherwise repeat without progress.
// Empty data succeeds at once.
bool WriteAll(int fd, const char* p, qint64 left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool OpenFolder::copyFileIn(const QString& sourcePath, const QString& name, mode_t mode) const
{
    // The source is opened first, so an unreadable one leaves no new file behind. A link at
    // sourcePath is followed, unlike one at the target name.
    const int source = ::open(NativeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const int fd = m_fd < 0 ? -1
                            : ::openat(m_fd, NativeName(name).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        ::close(source);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAll(fd, buffer, n)) {
            ok = false;
            break;
        }
    }
    ::close(source);
    // The umask may have reduced the mode given to openat, so it is set again. The call stands
    // before "&& ok" so that it, and the close after it, run even when copying failed.
    ok = ::fchmod(fd, mode) == 0 && ok;
    // close can report a write error that came late, so its result counts too.
    ok = ::close(fd) == 0 && ok;
    // O_EXCL guarantees that this call made the file, so deleting the partial copy cannot remove
    // an earlier one.
    if (!ok)
        ::unlinkat(m_fd, NativeName(name).constData(), 0);
    return ok;
}

bool OpenFolder::createFile(const QString& name, const QByteArray& data, mode_t mode) const
{
    if (m_fd < 0)
        return false;
    const int fd = ::openat(m_fd, NativeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            mode);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data.constData(), data.size());
    ok = ::fchmod(fd, mode) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlinkat(m_fd, NativeName(name).constData(), 0);
    return ok;
}

bool OpenFolder::readFile(const QString& name, QByteArray& data, bool followLink) const
{
    data.clear();
    if (m_fd < 0)
        return false;
    const int fd = ::openat(m_fd, NativeName(name).constData(), O_RDONLY | (followLink ? 0 : O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The type is tested on the opened descriptor, so what was checked is what gets read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file; a negative result is an error, and data may then hold
            // only part of the content.
            ok = n == 0;
            break;
        }
        data.append(buffer, n);
    }
    ::close(fd);
    return ok;
}

bool OpenFolder::makeFolder(const QString& name, mode_t mode) const
{
    if (m_fd < 0 || ::mkdirat(m_fd, NativeName(name).constData(), mode) != 0)
        return false;
    // mkdirat takes the umask off the mode; the folder gets it whole.
    const OpenFolder made = openChild(name);
    return made.isOpen() && ::fchmod(made.m_fd, mode) == 0;
}

// The temporary file lies in the same folder, so the rename stays within one file system and
// readers see either the old content or the new, not a half-written file.
bool OpenFolder::replaceFile(const QString& name, const QByteArray& data, mode_t mode) const
{
    if (m_fd < 0 || name.isEmpty() || name.contains(QLatin1Char('/')) || kindOf(name) == Kind::Folder)
        return false;
    // A name of the system's randomness, taken again where it exists: a run
    // killed at the rename left one, possibly from a process forked from
    // this one's state.
    QString temp;
    for (int attempt = 0;; ++attempt) {
        temp = ReplaceTemporaryPrefix + name + QLatin1Char('-')
            + QString::number(QRandomGenerator::system()->generate64(), 36);
        if (createFile(temp, data, mode))
            break;
        // Only a name that is already taken is worth another try; other errors would recur.
        // Attempts run from 0 to 8, so nine names are tried at most.
        if (errno != EEXIST || attempt == 8)
            return false;
    }
    if (ReplaceSeam())
        ReplaceSeam()(QStringLiteral("replace ") + name);
    if (!rename(temp, name)) {
        ::unlinkat(m_fd, NativeName(temp).constData(), 0);
        return false;
    }
    return true;
}

void OpenFolder::removeReplaceLeftovers(bool forRoot) const
{
    if (m_fd < 0 || (forRoot && !SafeForRoot(status(), true)))
        return;
    // The prefix alone is not enough to delete an entry: it must also be a regular file by its own
    // status, which leaves out links and folders.
    for (const QString& name : entries()) {
        struct stat st {};
        if (name.startsWith(ReplaceTemporaryPrefix) && statusOf(name, st) && S_ISREG(st.st_mode))
            ::unlinkat(m_fd, NativeName(name).constData(), 0);
    }
}

// The kernel tests for the target and renames in one step, so no other process can create the name
// in between.
bool OpenFolder::renameNoReplace(const QString& from, const QString& to) const
{
    return m_fd >= 0
        && ::renameat2(m_fd, NativeName(from).constData(), m_fd, NativeName(to).constData(), RENAME_NOREPLACE) == 0;
}

bool OpenFolder::rename(const QString& from, const QString& to) const
{
    return renameInto(from, *this, to);
}

// renameat does not copy between file systems, so a target folder on another one gives false.
bool OpenFolder::renameInto(const QString& from, const OpenFolder& folder, const QString& to) const
{
    return m_fd >= 0 && folder.m_fd >= 0
        && ::renameat(m_fd, NativeName(from).constData(), folder.m_fd, NativeName(to).constData()) == 0;
}

bool OpenFolder::removeFile(const QString& name) const
{
    const Kind kind = kindOf(name);
    if (kind == Kind::Missing)
        return true;
    if (kind == Kind::Folder)
        return false;
    // ENOENT counts as success because another process may have removed the entry after kindOf saw
    // it.
    return ::unlinkat(m_fd, NativeName(name).constData(), 0) == 0 || errno == ENOENT;
}

bool OpenFolder::removeEmptyFolder(const QString& name) const
{
    if (kindOf(name) == Kind::Missing)
        return true;
    return m_fd >= 0 && ::unlinkat(m_fd, NativeName(name).constData(), AT_REMOVEDIR) == 0;
}

// Recurses through open child folders and holds one descriptor open per level.
bool OpenFolder::removeTree(const QString& name) const
{
    if (kindOf(name) != Kind::Folder)
        return removeFile(name);
    const OpenFolder child = openChild(name);
    bool ok = child.isOpen();
    if (ok)
        for (const QString& entry : child.entries())
            ok = child.removeTree(entry) && ok;
    return removeEmptyFolder(name) && ok;
}

bool OpenFolder::setMode(const QString& name, mode_t mode) const
{
    if (m_fd < 0)
        return false;
    // fchmod needs an open descriptor, so the file must be readable by this account; a link at the
    // name is refused.
    const int fd = ::openat(m_fd, NativeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

qint64 OpenFolder::freeBytes(qint64* blockSize) const
{
    struct statvfs vfs {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &vfs) != 0)
        return -1;
    if (blockSize)
        *blockSize = qint64(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
    // f_bavail leaves out blocks reserved for root and is counted in f_frsize units, with f_bsize
    // standing in where that is 0: 1000 blocks of 4096 bytes give 4096000.
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
}

} // namespace installer
