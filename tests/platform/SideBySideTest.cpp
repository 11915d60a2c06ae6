#include "platform/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quib {
namespace {

// Sets QUIB_THREADS for one test and puts back what was there.
class ThreadCap {
public:
    explicit ThreadCap(const char* value)
    {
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

int AllowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof(set), &set), 0);
    return CPU_COUNT(&set);
}

TEST(SideBySideTest, ThreadsFollowTheCpusAllowedAndTheCap)
{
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
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
    const int threads = SideBySideThreads();
    ASSERT_EQ(::sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(threads, 1);
}

TEST(SideBySideTest, EveryTaskRunsOnceForAnyCount)
{
    for (const char* cap : {"1", "2", "8"}) {
        const ThreadCap set(cap);
        for (int count : {0, 1, 2, 3, 17, 1000}) {
            std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
            RunSideBySide(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(runs[size_t(k)].load(), 1) << "cap " << cap << ", count " << count << ", task " << k;
        }
    }
}

TEST(SideBySideTest, AFailureComesBackOnlyAfterEveryTaskBegunHasEnded)
{
    const ThreadCap cap("4");
    std::atomic<int> running{0};
    std::atomic<int> stillRunningAtFailure{-1};
    try {
        RunSideBySide(64, [&](int k) {
            running.fetch_add(1);
            if (k == 1) {
                running.fetch_sub(1);
                throw std::runtime_error("uszkodzony");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            running.fetch_sub(1);
        });
        ADD_FAILURE() << "the failure did not come back";
    } catch (const std::runtime_error& e) {
        stillRunningAtFailure = running.load();
        EXPECT_STREQ(e.what(), "uszkodzony");
    }
    EXPECT_EQ(stillRunningAtFailure.load(), 0);
}

} // namespace
} // namespace quib
