#pragma once
// One running copy of the program: a lock file in the temporary folder named
// after the program's instance marker. The lock records the owner's process,
// so a lock left behind by a copy that was killed does not block the next start.

#include <QLockFile>
#include <QString>

namespace quib {

inline constexpr char SingleInstanceName[] = "ApplicationQuib10PlanLekcji";

class SingleInstance {
public:
    // The lock file lives in `folder` (SingleInstanceFolder() in the program).
    explicit SingleInstance(const QString& folder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another live copy holds the lock. A lock that cannot be
    // made at all (an unwritable folder) lets the program run unguarded.
    bool TryAcquire();
    bool IsHeld() const { return lock_.isLocked(); }
    QString LockPath() const { return path_; }

private:
    QString path_;
    QLockFile lock_;
};

// The folder of the program's lock: the user's own temporary folder, so that
// one user's running copy does not refuse another user's start.
QString SingleInstanceFolder();

// Takes the lock; when another copy holds it, tells the user with
// "Program jest już uruchomiony." and gives false.
bool ClaimSingleInstance(SingleInstance& instance);

} // namespace quib
