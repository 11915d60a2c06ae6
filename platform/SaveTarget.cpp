#include "platform/SaveTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

// Names tried for the new file before the save gives up.
constexpr int kNewNameTries = 16;

// A short hidden name, whatever the length of the file's own: ".~quib" and
// six letters or digits.
QByteArray NewFileName()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".~quib");
    for (int i = 0; i < 6; ++i)
        name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return name;
}

int OpenRetrying(int folder, const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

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

SaveOpen SaveTarget::Open(const QString& path, SaveFileSystem& fs)
{
    fs_ = &fs;
    QFileInfo info(QDir::fromNativeSeparators(path));
    // A link is followed here, once, to the file it names; from here on no
    // link is followed.
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            info = QFileInfo(target);
    }
    name_ = QFile::encodeName(info.fileName());
    if (name_.isEmpty())
        return SaveOpen::Failed;
    do
        folder_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (folder_ < 0 && errno == EINTR);
    if (folder_ < 0)
        return SaveOpen::Failed;

    // What the name is now: nothing, or a regular file that stays writable.
    struct stat old {};
    bool exists = false;
    int oldFd = -1;
    if (::fstatat(folder_, name_.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(old.st_mode))
            return SaveOpen::NotRegularFile;
        // Opened without waiting (a FIFO put there meanwhile) and checked
        // again on what was opened.
        oldFd = OpenRetrying(folder_, name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (oldFd < 0)
            return errno == ELOOP || errno == EISDIR || errno == ENXIO ? SaveOpen::NotRegularFile : SaveOpen::Failed;
        struct stat opened {};
        if (::fstat(oldFd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != old.st_dev
            || opened.st_ino != old.st_ino) {
            ::close(oldFd);
            return SaveOpen::NotRegularFile;
        }
        exists = true;
    } else if (errno != ENOENT) {
        return SaveOpen::Failed;
    }

    for (int i = 0; i < kNewNameTries; ++i) {
        const QByteArray candidate = NewFileName();
        const int fd = fs.CreateNewFile(folder_, candidate.constData(), exists ? 0600 : 0666);
        if (fd >= 0) {
            // The new file keeps the old one's permissions.
            if (exists)
                ::fchmod(fd, old.st_mode & 07777);
            if (oldFd >= 0)
                ::close(oldFd);
            fd_ = fd;
            newName_ = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        if (oldFd < 0)
            return SaveOpen::Failed;
        const int flags = ::fcntl(oldFd, F_GETFL);
        if (flags >= 0)
            ::fcntl(oldFd, F_SETFL, flags & ~O_NONBLOCK);
        fd_ = oldFd;
        inPlace_ = true;
    }
    if (!device_.open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        Cancel();
        return SaveOpen::Failed;
    }
    return inPlace_ ? SaveOpen::InPlace : SaveOpen::NewFile;
}

bool SaveTarget::SyncData()
{
    return fd_ >= 0 && device_.flush() && ::fdatasync(fd_) == 0;
}

bool SaveTarget::Commit(qint64 size)
{
    if (fd_ < 0)
        return false;
    if (inPlace_)
        return device_.flush() && ::ftruncate(fd_, off_t(size)) == 0 && ::fdatasync(fd_) == 0;
    if (!device_.flush() || ::ftruncate(fd_, off_t(size)) != 0 || ::fsync(fd_) != 0) {
        Cancel();
        return false;
    }
    CloseFile();
    if (::renameat(folder_, newName_.constData(), folder_, name_.constData()) != 0) {
        Cancel();
        return false;
    }
    newName_.clear();
    return fs_->SyncFolder(folder_);
}

void SaveTarget::Cancel()
{
    CloseFile();
    if (!newName_.isEmpty() && folder_ >= 0)
        ::unlinkat(folder_, newName_.constData(), 0);
    newName_.clear();
}

} // namespace quib
