/*
 * Runs numbered tasks on a fixed set of helper threads plus the calling one. A job lives on the
 * caller's stack: Run publishes its address under mutex_, raises the generation and wakes the
 * helpers, then works as thread 0 and waits until pending_ is back at zero. Where Run refuses, the
 * caller does thread 0's work alone. A task's exception is kept in the job and thrown again once
 * the work has ended.
 */
#include "platform/SideBySide.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace quib {

int SideBySideThreads()
{
    int cpus = 0;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        cpus = CPU_COUNT(&set);
#endif
    if (cpus <= 0)
        cpus = QThread::idealThreadCount();
    bool ok = false;
    const int cap = qEnvironmentVariableIntValue("QUIB_THREADS", &ok);
    // The variable can only lower the count: with 8 CPUs, 4 gives 4 threads and 16 still gives 8,
    // while 0 or text that is no number is ignored.
    if (ok && cap >= 1)
        cpus = std::min(cpus, cap);
    return std::max(cpus, 1);
}

// One job's tasks, taken in turn by whichever thread is free.
struct SideBySidePool::Job {
    bool EveryThread = false; // task(k) on thread k, else the tasks in turn
    int Count = 0;
    const std::function<void(int)>* Task = nullptr;
    std::atomic<int> Next{0};
    std::atomic<bool> Stop{false};
    std::mutex FailureMutex;
    std::exception_ptr Failure;

    void Fail()
    {
        const std::lock_guard lock(FailureMutex);
        // The first exception is the one kept. Stop is read only where tasks are taken in turn, so
        // the one-per-thread form still runs its other tasks.
        if (!Failure)
            Failure = std::current_exception();
        Stop.store(true, std::memory_order_relaxed);
    }
    void Work(int thread)
    {
        if (EveryThread) {
            if (thread < Count) {
                try {
                    (*Task)(thread);
                } catch (...) {
                    Fail();
                }
            }
            return;
        }
        for (;;) {
            if (Stop.load(std::memory_order_relaxed))
                return;
            // Each index goes to one thread: with Count 3, the draws 0, 1 and 2 run a task and a
            // draw of 3 or more ends that thread's loop.
            const int k = Next.fetch_add(1, std::memory_order_relaxed);
            if (k >= Count)
                return;
            try {
                (*Task)(k);
            } catch (...) {
                Fail();
            }
        }
    }
};

namespace {

// Not a thread's owner: only which pool the program's main installed.
std::atomic<SideBySidePool*> installedPool{nullptr};
// Set on a pool's helper threads, so a job they start is not handed to the
// pool they belong to.
thread_local bool onPoolHelper = false;

} // namespace

SideBySidePool::SideBySidePool()
{
    const int helpers = SideBySideThreads() - 1;
    threads_.reserve(size_t(std::max(helpers, 0)));
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this, i] { Work(i + 1); });
        } catch (const std::system_error&) { // fewer helpers: the calling thread does the rest
            break;
        }
    }
}

SideBySidePool::~SideBySidePool()
{
    {
        // Set under the mutex, so a helper between testing its condition and falling asleep cannot
        // miss the wake-up.
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

bool SideBySidePool::Run(Job& job)
{
    if (onPoolHelper || threads_.empty())
        return false;
    std::unique_lock turn(turn_, std::try_to_lock);
    if (!turn.owns_lock())
        return false;
    {
        const std::lock_guard lock(mutex_);
        job_ = &job;
        // Counts the helpers that will find no task left too, since each still touches the job
        // before it counts itself off.
        pending_ = int(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    job.Work(0);
    // Every helper is waited for, so none still holds the job when the
    // caller goes on.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    return true;
}

void SideBySidePool::Work(int thread)
{
    onPoolHelper = true;
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The generation, not the wake-up, tells of a new job: a spurious wake-up goes back to
        // sleep, and a helper that first gets here after the job was published sees 1 against its
        // 0 and joins in.
        wake_.wait(lock, [&] { return ending_ || generation_ != seen; });
        if (ending_)
            return;
        seen = generation_;
        Job& job = *job_;
        lock.unlock();
        job.Work(thread);
        lock.lock();
        if (--pending_ == 0)
            done_.notify_all();
    }
}

SideBySidePool* InstallSideBySidePool(SideBySidePool* pool) { return installedPool.exchange(pool); }

void RunSideBySide(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    SideBySidePool::Job job;
    job.Count = count;
    job.Task = &task;
    SideBySidePool* pool = installedPool.load();
    if (count == 1 || !pool || !pool->Run(job))
        job.Work(0);
    // Read without FailureMutex, because no helper is still working on the job by now.
    if (job.Failure)
        std::rethrow_exception(job.Failure);
}

int EveryThreadCount()
{
    const SideBySidePool* pool = installedPool.load();
    // A helper gets 1 because Run turns it away, leaving it only task(0).
    return onPoolHelper || !pool ? 1 : 1 + pool->Helpers();
}

void RunOnEveryThread(const std::function<void(int)>& task)
{
    SideBySidePool::Job job;
    job.EveryThread = true;
    job.Task = &task;
    SideBySidePool* pool = installedPool.load();
    job.Count = pool ? 1 + pool->Helpers() : 1;
    if (!pool || !pool->Run(job))
        job.Work(0);
    if (job.Failure)
        std::rethrow_exception(job.Failure);
}

} // namespace quib
