#include "platform/SideBySide.h"

#include <QtGlobal>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
    if (ok && cap >= 1)
        cpus = std::min(cpus, cap);
    return std::max(cpus, 1);
}

void RunSideBySide(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                return;
            const int k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= count)
                return;
            try {
                task(k);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                stop.store(true, std::memory_order_relaxed);
            }
        }
    };
    const int helpers = std::min(SideBySideThreads(), count) - 1;
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(helpers, 0)));
    for (int i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) { // fewer helpers: the calling thread does the rest
            break;
        }
    }
    work();
    // Every helper is waited for before a failure is looked at, so none is
    // still writing results when the caller goes on.
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quib
