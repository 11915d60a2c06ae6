/*
 * Reads a regular file through one descriptor, held from a successful Open until close. Open
 * checks the descriptor itself, then records stamp, size and name; the reads are bounded by that
 * size, and Unchanged and StillAtItsName compare against that record. Reading as a device moves a
 * position that seek sets both in QIODevice and in the descriptor, while ReadAt takes its offset
 * with the call and leaves both alone. Both ways go through ReadUpTo, which joins short reads.
 */
#include "platform/RegularFile.h"

#include "platform/PathBytes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace quib {

namespace {

// Up to `want` bytes, one `step(n, done)` after another (n bytes wanted,
// done read so far), past interruptions: what was read, or -1 when the
// first step failed.
template <typename Step>
qint64 ReadUpTo(qint64 want, Step step)
{
    qint64 done = 0;
    // A want of zero or less, as for a position at or past the end, gives 0 without a system call.
    while (want > 0) {
        const ssize_t got = step(size_t(want), done);
        if (got < 0 && errno == EINTR)
            continue;
        // An error after some bytes returns the count so far, so a short result can mean a failure
        // as well as the end of the file.
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        done += got;
        want -= got;
    }
    return done;
}

} // namespace

FileStamp StampOf(const struct stat& st)
{
    // Each time becomes one count of nanoseconds: 2 s and 5 ns give 2000000005.
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

bool StampOfOpenFile(int fd, FileStamp& stamp)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    stamp = StampOf(st);
    return true;
}

RegularFile::~RegularFile()
{
    close();
}

FileOpen RegularFile::Open(const QString& path)
{
    // One object can open file after file; a failed Open leaves it closed, not on the former file.
    close();
    const QByteArray name = PathToBytes(path);
    if (name.isEmpty())
        return FileOpen::Missing;
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileOpen::Missing : FileOpen::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return FileOpen::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileOpen::NotRegularFile;
    }
    // A regular file never blocks; the flag only kept the open from waiting.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    stamp_ = StampOf(st);
    size_ = stamp_.Size;
    name_ = name;
    // Unbuffered, so that QIODevice reads nothing ahead and the descriptor's position stays in
    // step with pos().
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return FileOpen::Opened;
}

void RegularFile::close()
{
    if (fd_ < 0)
        return;
    // The base class announces the closing first, while the descriptor is still open.
    QIODevice::close();
    ::close(fd_);
    fd_ = -1;
    size_ = 0;
    stamp_ = {};
    name_.clear();
}

bool RegularFile::seek(qint64 pos)
{
    // The end itself is a valid position. The descriptor is moved too, because readData reads from
    // wherever it stands.
    if (fd_ < 0 || pos < 0 || pos > size_ || ::lseek(fd_, off_t(pos), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(pos);
}

qint64 RegularFile::readData(char* data, qint64 maxSize)
{
    if (fd_ < 0)
        return -1;
    // Never past the size at opening, however the file grew.
    return ReadUpTo(qMin(maxSize, size_ - pos()),
                    [this, data](size_t n, qint64 done) { return ::read(fd_, data + done, n); });
}

qint64 RegularFile::ReadAt(qint64 pos, char* data, qint64 n) const
{
    if (fd_ < 0 || pos < 0 || n < 0)
        return -1;
    return ReadUpTo(qMin(n, size_ - pos), [this, pos, data](size_t count, qint64 done) {
        return ::pread(fd_, data + done, count, off_t(pos + done));
    });
}

qint64 RegularFile::ReadAt(qint64 pos, char* data, qint64 n, char* more, qint64 m) const
{
    if (fd_ < 0 || pos < 0 || n < 0 || m < 0)
        return -1;
    return ReadUpTo(qMin(n + m, size_ - pos), [this, pos, data, n, more](size_t left, qint64 done) {
        // What is still missing of the two pieces.
        iovec pieces[2];
        int count = 0;
        const qint64 end = done + qint64(left);
        // With n = 10 and m = 6, a first read that stops at done = 4 leaves 6 bytes at data + 4
        // and 6 at more; one that stops at done = 12 leaves only 4 bytes at more + 2.
        if (done < n)
            pieces[count++] = {data + done, size_t(qMin(n, end) - done)};
        if (end > n)
            pieces[count++] = {more + qMax<qint64>(0, done - n), size_t(end - qMax(done, n))};
        return ::preadv(fd_, pieces, count, off_t(pos + done));
    });
}

bool RegularFile::ReadAll(QByteArray& bytes)
{
    bytes.clear();
    if (fd_ < 0 || !seek(0))
        return false;
    try {
        bytes.resize(size_);
    } catch (const std::bad_alloc&) {
        bytes = QByteArray();
        return false;
    }
    qint64 have = 0;
    while (have < size_) {
        const qint64 got = read(bytes.data() + have, size_ - have);
        // Zero here means the file ended before size_ bytes; the part already read is dropped.
        if (got <= 0) {
            bytes = QByteArray();
            return false;
        }
        have += got;
    }
    return true;
}

bool RegularFile::Unchanged() const
{
    FileStamp now;
    return StampOfOpenFile(fd_, now) && now == stamp_ && now.Size == size_;
}

bool RegularFile::StillAtItsName() const
{
    struct stat named {};
    // Only the identity is compared, so a file rewritten in place still counts as being at its
    // name.
    return fd_ >= 0 && ::stat(name_.constData(), &named) == 0 && quint64(named.st_dev) == stamp_.Device
        && quint64(named.st_ino) == stamp_.Inode;
}

FileOpen ReadRegularFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    RegularFile file;
    const FileOpen opened = file.Open(path);
    if (opened != FileOpen::Opened)
        return opened;
    return file.ReadAll(bytes) ? FileOpen::Opened : FileOpen::Failed;
}

} // namespace quib
