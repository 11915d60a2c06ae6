/*
 * Checks that only one copy of the program holds the lock of a folder, both between two objects in
 * one process and between processes, and what the user is told when a start is refused. The tests
 * that take locks use a temporary folder of their own, so a copy the user has running does not
 * disturb them. ClaimSingleInstance reports through the installed message service, which a
 * scripted one replaces to record the calls.
 */
#include "platform/SingleInstance.h"

#include "support/core/ScriptedMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace quib {
namespace {

using test::ScopedMessageService;
using test::ScriptedMessageService;

const QString AlreadyRunning = QStringLiteral("Program jest już uruchomiony.");

// A child process that takes the lock, reports, and waits to be killed.
struct LockingChild {
    // Is -1 when no child is known to hold the lock, so tests assert that it is positive before
    // they rely on the child.
    pid_t pid = -1;

    explicit LockingChild(const QString& folder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The loop below never ends, so this object is not destroyed and the child never
            // returns into the test code it was forked from.
            SingleInstance instance(folder);
            const char taken = instance.TryAcquire() ? 'y' : 'n';
            [[maybe_unused]] const auto written = write(fds[1], &taken, 1);
            for (;;)
                pause();
        }
        // With the parent's copy of the write end closed, a child that dies early gives end of
        // file instead of a read that blocks forever. A successful read means the lock is already
        // taken when the constructor returns.
        close(fds[1]);
        char taken = 0;
        if (read(fds[0], &taken, 1) != 1 || taken != 'y')
            pid = -1;
        close(fds[0]);
    }

    void Kill()
    {
        if (pid <= 0)
            return;
        // SIGKILL cannot be handled, so no destructor runs in the child and its lock file stays on
        // disk.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0); // reaped: its process number names no process now
        pid = -1;
    }

    ~LockingChild() { Kill(); }
};

TEST(SingleInstanceTest, SecondCopyIsRefusedWithTheMessageUntilTheFirstEnds)
{
    QTemporaryDir folder;
    ScriptedMessageService messages;
    ScopedMessageService install(messages);

    auto first = std::make_unique<SingleInstance>(folder.path());
    ASSERT_TRUE(ClaimSingleInstance(*first));
    EXPECT_TRUE(first->IsHeld());
    EXPECT_TRUE(first->LockPath().endsWith(QStringLiteral("/ApplicationQuib10PlanLekcji.lock")));
    EXPECT_TRUE(messages.Calls().isEmpty());

    SingleInstance second(folder.path());
    EXPECT_FALSE(ClaimSingleInstance(second));
    EXPECT_EQ(messages.Messages(), QStringList{AlreadyRunning});

    // Destroying the first object releases the lock, so the same second object can now claim it.
    first.reset();
    messages.ClearCalls();
    EXPECT_TRUE(ClaimSingleInstance(second));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(SingleInstanceTest, RunningCopyInAnotherProcessRefusesTheStart)
{
    QTemporaryDir folder;
    LockingChild child(folder.path());
    ASSERT_GT(child.pid, 0);

    SingleInstance instance(folder.path());
    EXPECT_FALSE(instance.TryAcquire());
}

TEST(SingleInstanceTest, LockLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    QTemporaryDir folder;
    LockingChild child(folder.path());
    ASSERT_GT(child.pid, 0);
    const QString lockPath = SingleInstance(folder.path()).LockPath();
    child.Kill();
    // Without a leftover file the claim below would succeed trivially and prove nothing about
    // stale locks.
    ASSERT_TRUE(QFile::exists(lockPath)) << "the killed copy should have left its lock file behind";

    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    SingleInstance next(folder.path());
    EXPECT_TRUE(ClaimSingleInstance(next));
    EXPECT_TRUE(next.IsHeld());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST(SingleInstanceTest, LockFolderBelongsToTheUserAlone)
{
    const QFileInfo folder(SingleInstanceFolder());
    ASSERT_TRUE(folder.isDir()) << folder.filePath().toStdString();
    EXPECT_EQ(folder.ownerId(), getuid()) << folder.filePath().toStdString();
    EXPECT_FALSE(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        << "a folder others can write in would let their running copy refuse this user's start";
}

TEST(SingleInstanceTest, FolderThatCannotHoldTheLockLetsTheProgramRun)
{
    QTemporaryDir folder;
    // A "folder" that is a regular file: no lock can be made inside it.
    const QString notAFolder = folder.filePath(QStringLiteral("plik"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    SingleInstance instance(notAFolder);
    EXPECT_TRUE(ClaimSingleInstance(instance));
    // A true claim means that the program may run, not that it holds the lock; here only IsHeld
    // tells the two apart.
    EXPECT_FALSE(instance.IsHeld());
    EXPECT_TRUE(messages.Calls().isEmpty());
}

} // namespace
} // namespace quib
