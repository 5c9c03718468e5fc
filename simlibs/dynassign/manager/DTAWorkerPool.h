#pragma once
// Threads kept for the whole assignment and reused by every parallel pass, so that a pass costs
// a wake-up rather than a thread start. The calling thread does its own share: a pass never
// waits for a worker that has not started on it yet.

#include "simlibs/dynassign/dynassign_export.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DYNASSIGN_EXPORT DTAWorkerPool
{
public:
    DTAWorkerPool() = default;
    DTAWorkerPool(const DTAWorkerPool&) = delete;
    DTAWorkerPool& operator=(const DTAWorkerPool&) = delete;
    /// Stops and joins the threads.
    ~DTAWorkerPool();

    /// Runs task(i) for i = 0 … workers − 1: i = 0 on the calling thread, the others on pool
    /// threads (started on first need and kept). Returns when every task that started is done;
    /// a worker that wakes after the caller finished its own share skips the pass, so tasks
    /// must share their work through a common cursor.
    void run(int workers, const std::function<void(int)>& task);
    /// Pool threads started so far.
    int threadCount() const { return static_cast<int>(threads.size()); }

private:
    void loop(int index);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(int)>* job = nullptr;
    unsigned generation = 0;
    int wanted = 0;
    int active = 0;
    bool open = false;
    bool stopping = false;
};
