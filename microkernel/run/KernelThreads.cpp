#include "microkernel/run/KernelThreads.h"

void KernelSemaphore::Wait()
{
    std::unique_lock<std::mutex> guard(mutex);
    available.wait(guard, [this] { return value > 0; });
    --value;
}

bool KernelSemaphore::TryWait()
{
    std::lock_guard<std::mutex> guard(mutex);
    if (value <= 0)
        return false;
    --value;
    return true;
}

void KernelSemaphore::Post(int count)
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        value += count;
    }
    if (count == 1)
        available.notify_one();
    else
        available.notify_all();
}

KernelSemaphore& CreateKernelSemaphore(KernelSemaphore& semaphore, const char* label, int initial)
{
    std::lock_guard<std::mutex> guard(semaphore.mutex);
    semaphore.value = initial > 0 ? initial : 0;
    semaphore.label = label ? label : "";
    return semaphore;
}

std::thread StartKernelThread(void (*function)(void*), void* argument)
{
    return std::thread(function, argument);
}
