#include "simlibs/dynassign/manager/DTAWorkerPool.h"

DTAWorkerPool::~DTAWorkerPool()
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void DTAWorkerPool::run(int workers, const std::function<void(int)>& task)
{
    if (workers <= 1) {
        task(0);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mutex);
        while (static_cast<int>(threads.size()) < workers - 1) {
            const int index = static_cast<int>(threads.size()) + 1;
            threads.emplace_back([this, index] { loop(index); });
        }
        job = &task;
        wanted = workers;
        open = true;
        ++generation;
    }
    wake.notify_all();
    task(0);
    std::unique_lock<std::mutex> lock(mutex);
    open = false;
    done.wait(lock, [this] { return active == 0; });
    job = nullptr;
}

void DTAWorkerPool::loop(int index)
{
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping)
            return;
        seen = generation;
        if (!open || index >= wanted)
            continue;
        ++active;
        const std::function<void(int)>* task = job;
        lock.unlock();
        (*task)(index);
        lock.lock();
        if (--active == 0)
            done.notify_all();
    }
}
