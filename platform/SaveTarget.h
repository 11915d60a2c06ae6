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
// moment it takes the name. The new files earlier saves left in the folder
// when they were cut short (killed, a power cut) are removed before the new
// file is made and again once it has the name, each only while holding its
// lock, so a file another running save is still writing is never touched and
// a leftover never takes the room a save needs.

#include "platform/RegularFile.h"

#include <QFile>
#include <QString>

#include <optional>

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

// What a save may do to a file already of that name: replace any (a
// project's own save), or only what one of these allows, keeping anything
// else (the save then fails with EEXIST).
struct SaveOver {
    bool Any = true;
    // The file a save of this run left there, as it left it.
    std::optional<FileStamp> Written;
    // A file last modified no later than this, in nanoseconds of the clock.
    std::optional<qint64> ModifiedUpToNs;

    static SaveOver Replace() { return {}; }
    static SaveOver KeepExisting() { return {false, {}, {}}; }
    bool Allows(const FileStamp& file) const;
};

// The file held this stamp when a save of this run left it complete (taken
// at the end of every save that ends well, the last few hundred kept).
bool SavedByThisRun(const FileStamp& file);

class SaveTarget {
public:
    SaveTarget() = default;
    // Removes a new file not committed.
    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    SaveOpen Open(const QString& path, SaveFileSystem& fs, const SaveOver& over = SaveOver::Replace());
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
    // The save is complete: what the name now holds is remembered as this
    // run's (SavedByThisRun) and its stamp given back. Call after Commit and
    // whatever is written in place after it.
    FileStamp Done();
    // Gives up: a new file is removed, the name keeps what it had.
    void Cancel();
    // Removes the leftovers of cut saves in the folder that no save holds
    // locked; how many went.
    int RemoveLeftovers();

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

    SaveFileSystem* fs_ = nullptr;
    int folder_ = -1;
    int fd_ = -1;
    QByteArray name_;
    QByteArray newName_; // empty in place
    bool inPlace_ = false;
    SaveOver over_;
    // The file of the name the save was allowed to replace, when it may not
    // replace any.
    std::optional<FileStamp> replacing_;
    int error_ = 0;
    QFile device_;
};

} // namespace quib
