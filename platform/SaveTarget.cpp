#include "platform/SaveTarget.h"

#include "platform/PathBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

// Names tried for the new file before the save gives up.
constexpr int kNewNameTries = 16;

// A short hidden name, whatever the length of the file's own: ".~quib" and
// six letters or digits.
constexpr char kNewPrefix[] = ".~quib";
constexpr int kNewLetters = 6;
constexpr char kNewChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QByteArray NewFileName()
{
    QByteArray name(kNewPrefix);
    for (int i = 0; i < kNewLetters; ++i)
        name += kNewChars[QRandomGenerator::global()->bounded(int(sizeof kNewChars - 1))];
    return name;
}

bool IsNewFileName(const char* name)
{
    const size_t prefix = sizeof kNewPrefix - 1;
    if (std::strlen(name) != prefix + kNewLetters || std::strncmp(name, kNewPrefix, prefix) != 0)
        return false;
    for (int i = 0; i < kNewLetters; ++i)
        if (!std::strchr(kNewChars, name[prefix + i]))
            return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int OpenRetrying(int folder, const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The files this run's saves left complete, the latest last.
std::mutex gSavedMutex;
std::array<FileStamp, 256> gSaved;
size_t gSavedNext = 0;

void RememberSaved(const FileStamp& file)
{
    const std::lock_guard<std::mutex> lock(gSavedMutex);
    gSaved[gSavedNext % gSaved.size()] = file;
    ++gSavedNext;
}

} // namespace

bool SaveOver::Allows(const FileStamp& file) const
{
    return Any || (Written && *Written == file) || (ModifiedUpToNs && file.ModifiedNs <= *ModifiedUpToNs);
}

bool SavedByThisRun(const FileStamp& file)
{
    if (file.Size < 0)
        return false;
    const std::lock_guard<std::mutex> lock(gSavedMutex);
    return std::find(gSaved.begin(), gSaved.end(), file) != gSaved.end();
}

int SaveFileSystem::CreateNewFile(int folder, const char* name, mode_t mode)
{
    return OpenRetrying(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool SaveFileSystem::SyncFolder(int folder)
{
    // A file system that cannot sync a folder has nothing more to keep.
    return ::fsync(folder) == 0 || errno == EINVAL || errno == EROFS;
}

SaveTarget::~SaveTarget()
{
    Cancel();
    if (folder_ >= 0)
        ::close(folder_);
}

void SaveTarget::CloseFile()
{
    device_.close();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

SaveOpen SaveTarget::Open(const QString& path, SaveFileSystem& fs, const SaveOver& over)
{
    fs_ = &fs;
    over_ = over;
    replacing_.reset();
    error_ = 0;
    QFileInfo info(QDir::fromNativeSeparators(path));
    // A link is followed here, once, to the file it names; from here on no
    // link is followed. The name is taken as its bytes.
    struct stat link {};
    if (::lstat(PathToBytes(info.absoluteFilePath()).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* target = ::realpath(PathToBytes(info.absoluteFilePath()).constData(), nullptr)) {
            info = QFileInfo(PathFromBytes(target));
            std::free(target);
        }
    }
    const QString folderPath = FolderOfPath(info.absoluteFilePath());
    name_ = PathToBytes(info.fileName());
    if (name_.isEmpty())
        return SaveOpen::Failed;
    do
        folder_ = ::open(PathToBytes(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (folder_ < 0 && errno == EINTR);
    if (folder_ < 0)
        return Failing(SaveOpen::Failed);

    // What the name is now: nothing, or a regular file that stays writable.
    struct stat old {};
    bool exists = false;
    int oldFd = -1;
    if (::fstatat(folder_, name_.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!over.Any && !S_ISREG(old.st_mode)) {
            error_ = EEXIST;
            return SaveOpen::Exists;
        }
        if (!S_ISREG(old.st_mode))
            return SaveOpen::NotRegularFile;
        // Opened without waiting (a FIFO put there meanwhile) and checked
        // again on what was opened.
        oldFd = OpenRetrying(folder_, name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (oldFd < 0)
            return Failing(errno == ELOOP || errno == EISDIR || errno == ENXIO ? SaveOpen::NotRegularFile
                                                                             : SaveOpen::Failed);
        struct stat opened {};
        if (::fstat(oldFd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != old.st_dev
            || opened.st_ino != old.st_ino) {
            ::close(oldFd);
            return SaveOpen::NotRegularFile;
        }
        // Whether it may be replaced is decided on the file opened.
        if (!over.Any) {
            if (!over.Allows(StampOf(opened))) {
                ::close(oldFd);
                error_ = EEXIST;
                return SaveOpen::Exists;
            }
            replacing_ = StampOf(opened);
        }
        exists = true;
    } else if (errno != ENOENT) {
        return Failing(SaveOpen::Failed);
    }

    // A cut save's leftover must not take the room the new file needs.
    RemoveLeftovers();
    int createError = 0;
    for (int i = 0; i < kNewNameTries; ++i) {
        const QByteArray candidate = NewFileName();
        const int fd = fs.CreateNewFile(folder_, candidate.constData(), exists ? 0600 : 0666);
        if (fd >= 0) {
            // Locked before a byte is written. A save removing leftovers may
            // have locked the file first, or removed it before the lock came:
            // then another name.
            struct stat made {};
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &made) != 0 || made.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            // The new file keeps the old one's permissions.
            if (exists)
                ::fchmod(fd, old.st_mode & 07777);
            if (oldFd >= 0)
                ::close(oldFd);
            fd_ = fd;
            newName_ = candidate;
            break;
        }
        createError = errno;
        if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        // Only a folder that refuses new files is written in place: a full
        // disk or a failing one would leave the old file half overwritten.
        if (oldFd < 0 || (createError != EACCES && createError != EPERM)) {
            if (oldFd >= 0)
                ::close(oldFd);
            error_ = createError;
            return SaveOpen::Failed;
        }
        const int flags = ::fcntl(oldFd, F_GETFL);
        if (flags >= 0)
            ::fcntl(oldFd, F_SETFL, flags & ~O_NONBLOCK);
        fd_ = oldFd;
        inPlace_ = true;
    }
    if (!device_.open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        error_ = errno;
        Cancel();
        return SaveOpen::Failed;
    }
    return inPlace_ ? SaveOpen::InPlace : SaveOpen::NewFile;
}

bool SaveTarget::SyncData()
{
    if (fd_ >= 0 && device_.flush() && ::fdatasync(fd_) == 0)
        return true;
    return Failing(false);
}

bool SaveTarget::TakeName()
{
    if (over_.Any)
        return ::renameat(folder_, newName_.constData(), folder_, name_.constData()) == 0;
    // The file allowed at the opening is replaced only while the name still
    // holds it as allowed. No call checks and renames in one: the moment
    // between them is as short as it can be made.
    if (replacing_) {
        const int fd = OpenRetrying(folder_, name_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            FileStamp named;
            const bool same = StampOfOpenFile(fd, named) && named.Device == replacing_->Device
                && named.Inode == replacing_->Inode && over_.Allows(named);
            ::close(fd);
            if (!same) {
                errno = EEXIST;
                return false;
            }
            return ::renameat(folder_, newName_.constData(), folder_, name_.constData()) == 0;
        }
        if (errno != ENOENT) {
            // A link or another kind of file put there meanwhile is kept too.
            if (errno == ELOOP || errno == ENXIO)
                errno = EEXIST;
            return false;
        }
    }
    // A name that appeared since the opening is kept too.
    if (::renameat2(folder_, newName_.constData(), folder_, name_.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second link fails on any name.
    return ::linkat(folder_, newName_.constData(), folder_, name_.constData(), 0) == 0
        && ::unlinkat(folder_, newName_.constData(), 0) == 0;
}

bool SaveTarget::Commit(qint64 size)
{
    if (fd_ < 0)
        return false;
    if (inPlace_) {
        if (!(device_.flush() && ::ftruncate(fd_, off_t(size)) == 0 && ::fdatasync(fd_) == 0))
            return Failing(false);
        RemoveLeftovers();
        return true;
    }
    if (!device_.flush() || ::ftruncate(fd_, off_t(size)) != 0 || ::fsync(fd_) != 0) {
        error_ = errno;
        Cancel();
        return false;
    }
    // The lock is held until the file has its name: a save removing
    // leftovers meanwhile leaves it alone.
    if (!TakeName()) {
        error_ = errno;
        Cancel();
        return false;
    }
    // The file stays open for Done, which takes its stamp.
    newName_.clear();
    if (!fs_->SyncFolder(folder_))
        return Failing(false);
    RemoveLeftovers();
    return true;
}

FileStamp SaveTarget::Done()
{
    FileStamp stamp;
    if (StampOfOpenFile(fd_, stamp))
        RememberSaved(stamp);
    CloseFile();
    return stamp;
}

int SaveTarget::RemoveLeftovers()
{
    // The folder read through a descriptor of its own (a shared one would
    // share its position), every name looked at within the open folder.
    int listing;
    do
        listing = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (listing < 0 && errno == EINTR);
    if (listing < 0)
        return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsNewFileName(entry->d_name))
            continue;
        const int fd = OpenRetrying(folder_, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only an unlocked regular file, and only while the name is still
        // the file locked: a save that is writing holds its lock.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder_, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)
            && ::unlinkat(folder_, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

void SaveTarget::Cancel()
{
    CloseFile();
    if (!newName_.isEmpty() && folder_ >= 0)
        ::unlinkat(folder_, newName_.constData(), 0);
    newName_.clear();
}

} // namespace quib
