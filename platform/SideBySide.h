#pragma once
// The program's one way to run work side by side. A call starts its helpers,
// shares the tasks out among them and the calling thread, and ends them
// before it returns, so no thread outlives the call and none belongs to a
// static object. Helpers must only read shared data and write their own
// task's results.

#include <functional>

namespace quib {

// Threads a job may run on, the calling one included: the CPUs this process
// may use (its CPU affinity, not the machine's count), at most the number
// the environment variable QUIB_THREADS gives (a whole number from 1), and
// never fewer than one.
int SideBySideThreads();

// Runs task(0) .. task(count - 1), each once, on up to SideBySideThreads()
// threads, the calling thread included, and returns when every task begun
// has ended. A task's exception stops the tasks not yet begun and is
// thrown again here, after the others have ended. Where no helper can be
// started the calling thread does every task.
void RunSideBySide(int count, const std::function<void(int)>& task);

} // namespace quib
