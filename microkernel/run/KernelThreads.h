#pragma once
// The thread primitives of the parallel update: a process-private counting semaphore and the
// start of a worker thread.

#include "microkernel/yxkernel_export.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class YXKERNEL_EXPORT KernelSemaphore
{
public:
    KernelSemaphore() = default;
    KernelSemaphore(const KernelSemaphore&) = delete;
    KernelSemaphore& operator=(const KernelSemaphore&) = delete;

    void Wait();
    /// Takes one unit when one is free; false otherwise.
    bool TryWait();
    void Post(int count = 1);
    /// Names the semaphore in diagnostics only.
    const std::string& Label() const { return label; }

private:
    friend KernelSemaphore& CreateKernelSemaphore(KernelSemaphore&, const char*, int);

    std::mutex mutex;
    std::condition_variable available;
    int value = 0;
    std::string label;
};

YXKERNEL_EXPORT KernelSemaphore& CreateKernelSemaphore(
    KernelSemaphore& semaphore, const char* label, int initial);
YXKERNEL_EXPORT std::thread StartKernelThread(void (*function)(void*), void* argument);
