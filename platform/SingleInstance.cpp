#include "platform/SingleInstance.h"

#include "school/Messages.h"

#include <QDir>
#include <QStandardPaths>

namespace quib {

SingleInstance::SingleInstance(const QString& folder)
    : path_(QDir(folder).filePath(QLatin1String(SingleInstanceName) + QStringLiteral(".lock")))
    , lock_(path_)
{
    // Never stale by age: only a dead owner frees the lock, however long the
    // program has been running.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::TryAcquire()
{
    if (lock_.isLocked())
        return true;
    if (lock_.tryLock(0))
        return true;
    // Only a lock held by a live copy refuses the start; a temporary folder
    // that cannot hold the lock at all must not keep the program from running.
    return lock_.error() != QLockFile::LockFailedError;
}

QString SingleInstanceFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    // The temporary folder is shared by every user of the machine here; the
    // runtime folder is the user's alone.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
#endif
}

bool ClaimSingleInstance(SingleInstance& instance)
{
    if (instance.TryAcquire())
        return true;
    ShowMessageOk(QStringLiteral("Program jest już uruchomiony."));
    return false;
}

} // namespace quib
