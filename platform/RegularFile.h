#pragma once
// Reading a file a user can name (a project, a map, a template, the help
// text, defprofil.txt) only when it is a regular file. The name is opened
// once, without waiting (a FIFO's open would wait for a writer for ever) and
// without making a terminal ours; the check is made on what was opened, so
// the file checked is the file read. A device, a FIFO, a socket or a folder
// is refused before a byte is read, and no more is read than the file held
// when it was opened: a file that grows meanwhile (or /dev/zero behind a
// link) cannot make a reader run on.

#include <QByteArray>
#include <QIODevice>
#include <QString>

struct stat;

namespace quib {

enum class FileOpen { Opened, Missing, NotRegularFile, Failed };

// Which file, as it stood when it was opened: equal stamps mean the same
// file with the same bytes, unless it changed within the clock's last tick.
struct FileStamp {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    qint64 ChangedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what the system says of a file.
FileStamp StampOf(const struct stat& st);
// The stamp of an open file; false when the system cannot give it.
bool StampOfOpenFile(int fd, FileStamp& stamp);

// A read-only, unbuffered device over the opened file: random access, and
// size() is the size at opening whatever the file does afterwards.
class RegularFile : public QIODevice {
public:
    RegularFile() = default;
    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Missing: nothing of that name (or a path through a non-folder).
    FileOpen Open(const QString& path);
    void close() override;

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    const FileStamp& Stamp() const { return stamp_; }
    bool seek(qint64 pos) override;

    // n bytes from position pos, without moving the device's position, so
    // several threads may read parts of the file at once. Never past size();
    // the bytes read, fewer when the file ends sooner, -1 when reading fails.
    qint64 ReadAt(qint64 pos, char* data, qint64 n) const;
    // The same for the n bytes at pos into data and the m after them into
    // more, in one read of the system where it gives them all at once.
    qint64 ReadAt(qint64 pos, char* data, qint64 n, char* more, qint64 m) const;

    // The whole file from its start, exactly size() bytes; false when the
    // file could not be read that far (it was cut meanwhile, a read failed,
    // or there is no memory for it).
    bool ReadAll(QByteArray& bytes);

    // The file's size and its modification and change times are those it
    // had when it was opened: what was read of it since is of one moment
    // (another program rewriting it in place meanwhile leaves a mix of old
    // and new bytes). The opening looked at the times, so the system gives
    // the next write a time of its own.
    bool Unchanged() const;
    // The name it was opened by still leads to this file: a program that
    // writes a new copy and gives it the name has not replaced it since.
    bool StillAtItsName() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    FileStamp stamp_;
    QByteArray name_;
};

// Open and ReadAll in one: Failed also when the read fails; bytes are empty
// unless Opened.
FileOpen ReadRegularFile(const QString& path, QByteArray& bytes);

} // namespace quib
