#pragma once
// The program's one way to run work side by side. RunSideBySide shares a
// job's tasks out among the helpers of the installed pool and the calling
// thread, and returns when all have ended. The pool is owned by the
// program's main (a test's or a benchmark's main installs one of its own),
// never by a static object; its helpers stay between jobs, so what Qt keeps
// per thread (font engines, glyph caches) is found again. Helpers must only
// read shared data and write their own task's results.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quib {

// Threads a job may run on, the calling one included: the CPUs this process
// may use (its CPU affinity, not the machine's count), at most the number
// the environment variable QUIB_THREADS gives (a whole number from 1), and
// never fewer than one.
int SideBySideThreads();

// Helpers for SideBySideThreads() - 1 tasks beside the calling thread's,
// started at construction, ended by the destructor.
class SideBySidePool {
public:
    SideBySidePool();
    ~SideBySidePool();
    SideBySidePool(const SideBySidePool&) = delete;
    SideBySidePool& operator=(const SideBySidePool&) = delete;

    int Helpers() const { return int(threads_.size()); }

private:
    friend void RunSideBySide(int count, const std::function<void(int)>& task);
    friend void RunOnEveryThread(const std::function<void(int)>& task);
    friend int EveryThreadCount();
    struct Job;
    // False where the pool is busy with another job (or the caller is one of
    // its helpers): the caller then does its job alone.
    bool Run(Job& job);
    void Work(int thread);

    std::mutex turn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Job* job_ = nullptr;
    unsigned generation_ = 0;
    int pending_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

// The pool RunSideBySide uses from now on (null: none); gives the one before.
SideBySidePool* InstallSideBySidePool(SideBySidePool* pool);

// A pool installed from construction to destruction: what a main holds.
class InstalledSideBySidePool {
public:
    InstalledSideBySidePool() : previous_(InstallSideBySidePool(&pool_)) {}
    ~InstalledSideBySidePool() { InstallSideBySidePool(previous_); }
    InstalledSideBySidePool(const InstalledSideBySidePool&) = delete;
    InstalledSideBySidePool& operator=(const InstalledSideBySidePool&) = delete;

private:
    SideBySidePool pool_;
    SideBySidePool* previous_;
};

// Runs task(0) .. task(count - 1), each once, on the calling thread and the
// installed pool's helpers, and returns when every task begun has ended. A
// task's exception stops the tasks not yet begun and is thrown again here,
// after the others have ended. Without a pool (or with one busy) the
// calling thread does every task.
void RunSideBySide(int count, const std::function<void(int)>& task);

// The threads RunOnEveryThread runs on now: the calling one and the
// installed pool's helpers.
int EveryThreadCount();

// Runs task(k) once on every thread of the installed pool: k = 0 on the
// calling thread, k = i on its helper i, always the same thread for the
// same k while the pool lives, so what task k keeps (a painter's fonts,
// whose engines belong to the thread that made them) is only ever used by
// one thread. Without a pool, or with one busy, only task(0) runs: the
// caller does what the other tasks did not. Exceptions as RunSideBySide.
void RunOnEveryThread(const std::function<void(int)>& task);

} // namespace quib
