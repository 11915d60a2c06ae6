#pragma once
// Where a save writes: the file's folder is opened once and everything after
// works through it, so the name checked is the name written. A name that
// exists must be a regular file (a link is followed to its file once, when
// the target is opened); a FIFO, a device, a folder or a link to one is never
// replaced. The new bytes go to a new file with a short name of its own in
// the same folder, which takes the name only once it is complete, so a name
// of any length the folder holds can be saved. Where the folder refuses new
// files, the existing file itself is written over.
//
// The new file is locked (flock) by its writer from its making to the
// moment it takes the name. A complete save removes the new files earlier
// saves left in the folder when they were cut short (killed, a power cut),
// each only while holding its lock, so a file another running save is still
// writing is never touched.

#include <QFile>
#include <QString>

#include <sys/types.h>

namespace quib {

// How a save reaches the file system. The defaults do the real work; a test
// injects a folder that refuses new files or watches the syncs.
class SaveFileSystem {
public:
    virtual ~SaveFileSystem() = default;
    // Makes the new file `name` in the open folder for writing, or -1 with
    // errno set. It must not exist yet.
    virtual int CreateNewFile(int folder, const char* name, mode_t mode);
    // Syncs the open folder once the new file has taken the name, so the name
    // survives a power cut. False when the folder could not be synced.
    virtual bool SyncFolder(int folder);
};

enum class SaveOpen {
    NewFile,        // a new file beside the old one, to take its name at Commit
    InPlace,        // the folder refuses new files: the old file is written over
    NotRegularFile, // the name is a FIFO, a device, a folder or a link to one
    Failed,         // no folder, or neither a new file nor the old one can be written
    Exists,         // the name exists, and the save was to keep what it holds
};

// What a save may do to a file already of that name.
enum class SaveOver { Replace, KeepExisting };

class SaveTarget {
public:
    SaveTarget() = default;
    // Removes a new file not committed.
    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    SaveOpen Open(const QString& path, SaveFileSystem& fs, SaveOver over = SaveOver::Replace);
    // The system's error number of the last failure, 0 when there was none
    // (EEXIST for Exists).
    int Error() const { return error_; }

    // The file to write: unbuffered, at position 0.
    QFile& Device() { return device_; }
    bool InPlace() const { return inPlace_; }

    // The bytes written so far reach the disk.
    bool SyncData();
    // The end of the save, the file `size` bytes long. A new file is synced,
    // takes the name (never a name that appeared meanwhile, where the save
    // keeps what exists) and the folder is synced; a file written in place
    // is cut to the size and synced. Then the leftovers of cut saves go.
    bool Commit(qint64 size);
    // Gives up: a new file is removed, the name keeps what it had.
    void Cancel();

private:
    void CloseFile();
    // Keeps errno as the failure's error.
    template <class T>
    T Failing(T result)
    {
        error_ = errno;
        return result;
    }
    bool TakeName();
    void RemoveLeftovers();

    SaveFileSystem* fs_ = nullptr;
    int folder_ = -1;
    int fd_ = -1;
    QByteArray name_;
    QByteArray newName_; // empty in place
    bool inPlace_ = false;
    SaveOver over_ = SaveOver::Replace;
    int error_ = 0;
    QFile device_;
};

} // namespace quib
