/*
 * Checks the thread count, the pool of helper threads and the task runners against the CPUs the
 * process may use and the QUIB_THREADS cap. The cap, the installed pool and the CPU mask outlive a
 * test unless put back, so scoped objects restore the first two and the mask is reset by hand.
 * Where a test needs both, it sets the cap before it builds its pool, because the number of
 * helpers is expected to follow the cap.
 */
#include "platform/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quib {
namespace {

// Sets QUIB_THREADS for one test and puts back what was there.
class ThreadCap {
public:
    // A null value removes the variable, so a test runs uncapped even when the environment it was
    // started from sets a cap.
    explicit ThreadCap(const char* value)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave. The
        // flag tells a variable set to empty from one that was not set.
        if (const char* old = std::getenv("QUIB_THREADS"))
            old_ = old, had_ = true;
        if (value)
            ::setenv("QUIB_THREADS", value, 1);
        else
            ::unsetenv("QUIB_THREADS");
    }
    ~ThreadCap()
    {
        if (had_)
            ::setenv("QUIB_THREADS", old_.c_str(), 1);
        else
            ::unsetenv("QUIB_THREADS");
    }

private:
    std::string old_;
    bool had_ = false;
};

// Counts the CPUs in the calling thread's affinity mask, not those of the machine, so under
// taskset on two CPUs it gives 2.
int AllowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof(set), &set), 0);
    return CPU_COUNT(&set);
}

TEST(SideBySideTest, ThreadsFollowTheCpusAllowedAndTheCap)
{
    // Expectations are worked out from the mask to hold on any machine: cap 2 gives 2 threads on
    // eight CPUs but 1 on a single one, and 999 never raises the count above the CPUs.
    const int cpus = AllowedCpus();
    struct Case {
        const char* cap;
        int expected;
    } cases[] = {
        {nullptr, cpus}, {"1", 1}, {"2", std::min(cpus, 2)}, {"999", cpus},
        // Not a whole number from 1: no cap.
        {"0", cpus}, {"-3", cpus}, {"dwa", cpus}, {"", cpus},
    };
    for (const Case& c : cases) {
        const ThreadCap cap(c.cap);
        EXPECT_EQ(SideBySideThreads(), c.expected) << (c.cap ? c.cap : "(unset)");
    }
}

TEST(SideBySideTest, ACallOnOneCpuCountsOneThreadWhateverTheMachineHas)
{
    const ThreadCap cap(nullptr);
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(before), &before), 0);
    // CPU 0 may lie outside the allowed mask, so the lowest allowed one is searched for. The
    // search ends because the mask of a running thread is never empty.
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
    // The count is kept and the mask put back before the check, because later tests, and the
    // threads they start, would otherwise inherit the single CPU.
    const int threads = SideBySideThreads();
    ASSERT_EQ(::sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(threads, 1);
}

// A pool for one test, installed while it lives.
class InstalledPool {
public:
    InstalledPool() : previous_(InstallSideBySidePool(&pool_)) {}
    ~InstalledPool() { InstallSideBySidePool(previous_); }
    SideBySidePool& Pool() { return pool_; }

private:
    // Declared before previous_, so the pool is fully built when its address is installed. The
    // destructor body uninstalls it before the members are destroyed.
    SideBySidePool pool_;
    SideBySidePool* previous_;
};

// No pool while it lives (the test program's main installs one).
class NoPool {
public:
    NoPool() : previous_(InstallSideBySidePool(nullptr)) {}
    ~NoPool() { InstallSideBySidePool(previous_); }

private:
    SideBySidePool* previous_;
};

TEST(SideBySideTest, APoolHasAHelperForEveryThreadButTheCallersOwn)
{
    for (const char* cap : {"1", "2", "3"}) {
        const ThreadCap set(cap);
        InstalledPool pool;
        EXPECT_EQ(pool.Pool().Helpers(), SideBySideThreads() - 1) << cap;
    }
}

TEST(SideBySideTest, EveryTaskRunsOnceForAnyCountWithAndWithoutAPool)
{
    for (const char* cap : {"1", "2", "8"}) {
        const ThreadCap set(cap);
        for (bool withPool : {false, true}) {
            // Declared before the pool, so it goes last: the pool's end puts back the null
            // installed here, then this puts back the pool of the test program.
            const NoPool none;
            std::unique_ptr<InstalledPool> pool = withPool ? std::make_unique<InstalledPool>() : nullptr;
            for (int count : {0, 1, 2, 3, 17, 1000}) {
                // Counters rather than flags, so a task run twice shows as 2. They are atomic
                // because the tasks may run on several threads.
                std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
                RunSideBySide(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
                for (int k = 0; k < count; ++k)
                    EXPECT_EQ(runs[size_t(k)].load(), 1)
                        << "cap " << cap << ", pool " << withPool << ", count " << count << ", task " << k;
            }
        }
    }
}

TEST(SideBySideTest, ThePoolsHelpersTakeTasksBesideTheCallingThread)
{
    if (AllowedCpus() < 2)
        GTEST_SKIP() << "one CPU";
    const ThreadCap cap("2");
    const InstalledPool pool;
    // Each of two tasks waits for the other to have begun: only two threads
    // at once can end them.
    std::atomic<int> begun{0};
    std::atomic<int> met{0};
    RunSideBySide(2, [&](int) {
        begun.fetch_add(1);
        // The deadline turns a hang into a failure. With one thread the first task would give up
        // seeing begun at 1, the second would see 2 at once, and met would end at 1 instead of 2.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (begun.load() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        if (begun.load() == 2)
            met.fetch_add(1);
    });
    EXPECT_EQ(met.load(), 2);
}

TEST(SideBySideTest, AJobStartedInsideATaskIsDoneByItsThreadAlone)
{
    const ThreadCap cap("4");
    const InstalledPool pool;
    std::vector<std::atomic<int>> runs(8 * 8);
    RunSideBySide(8, [&](int outer) {
        const std::thread::id here = std::this_thread::get_id();
        // Each pair has its own slot, outer 2 with inner 3 counting in slot 19, so a lost or
        // repeated inner task shows as well as one on a foreign thread.
        RunSideBySide(8, [&, outer, here](int inner) {
            EXPECT_EQ(std::this_thread::get_id(), here);
            runs[size_t(outer * 8 + inner)].fetch_add(1);
        });
    });
    for (const std::atomic<int>& r : runs)
        EXPECT_EQ(r.load(), 1);
}

TEST(SideBySideTest, EveryThreadTakesItsOwnTaskOnTheSameThreadEveryTime)
{
    {
        const ThreadCap cap("3");
        InstalledPool pool;
        const int threads = 1 + pool.Pool().Helpers();
        ASSERT_EQ(EveryThreadCount(), threads);
        const size_t n = static_cast<size_t>(threads);
        std::vector<std::thread::id> first(n);
        for (int round = 0; round < 5; ++round) {
            std::vector<std::thread::id> ran(n);
            std::atomic<int> calls{0};
            // Task k writes only slot k, so the ids need no lock; the shared call counter does.
            RunOnEveryThread([&](int k) {
                ran[size_t(k)] = std::this_thread::get_id();
                calls.fetch_add(1);
            });
            EXPECT_EQ(calls.load(), threads);
            EXPECT_EQ(ran[0], std::this_thread::get_id());
            // Round 0 sets the reference that the four later rounds must repeat.
            if (round == 0)
                first = ran;
            EXPECT_EQ(ran, first) << "round " << round;
        }
        // Equal rounds alone would also pass if one thread ran all the tasks, so the ids must
        // differ pairwise.
        for (int k = 0; k < threads; ++k)
            for (int j = 0; j < k; ++j)
                EXPECT_NE(first[size_t(k)], first[size_t(j)]);
    }
    // Without a pool the calling thread's task alone.
    const NoPool none;
    EXPECT_EQ(EveryThreadCount(), 1);
    std::vector<int> ran;
    RunOnEveryThread([&](int k) { ran.push_back(k); });
    EXPECT_EQ(ran, std::vector<int>{0});
}

TEST(SideBySideTest, AFailureComesBackOnlyAfterEveryTaskBegunHasEnded)
{
    const ThreadCap cap("4");
    for (bool withPool : {false, true}) {
        const NoPool none;
        std::unique_ptr<InstalledPool> pool = withPool ? std::make_unique<InstalledPool>() : nullptr;
        std::atomic<int> running{0};
        std::atomic<int> begun{0};
        // Stays at -1 if no failure is caught, which the check for 0 below cannot mistake for
        // success.
        int stillRunningAtFailure = -1;
        try {
            RunSideBySide(64, [&](int k) {
                running.fetch_add(1);
                begun.fetch_add(1);
                if (k == 1) {
                    running.fetch_sub(1);
                    throw std::runtime_error("uszkodzony");
                }
                // The pause keeps other tasks under way when task 1 throws, so a failure passed on
                // too early would be caught with running above 0. It also leaves many of the 64
                // tasks not yet begun at that moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                running.fetch_sub(1);
            });
            ADD_FAILURE() << "the failure did not come back";
        } catch (const std::runtime_error& e) {
            stillRunningAtFailure = running.load();
            EXPECT_STREQ(e.what(), "uszkodzony");
        }
        EXPECT_EQ(stillRunningAtFailure, 0) << withPool;
        // The tasks not yet begun were dropped.
        EXPECT_LT(begun.load(), 64) << withPool;
    }
}

} // namespace
} // namespace quib
