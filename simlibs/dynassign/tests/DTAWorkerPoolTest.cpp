// The persistent pool of the destination passes: its threads are started once and reused, the
// calling thread takes part, every item of a shared cursor is done exactly once per pass, and a
// worker that comes late to a finished pass leaves it alone.
#include "simlibs/dynassign/manager/DTAWorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(DTAWorkerPoolTest, PassesShareOneCursorOnKeptThreads)
{
    DTAWorkerPool pool;
    const int items = 500;
    for (int workers : { 1, 4, 4, 2, 4 }) {
        std::vector<std::atomic<int>> done(items);
        std::atomic<int> cursor { 0 };
        std::atomic<bool> callerWorked { false };
        const std::thread::id caller = std::this_thread::get_id();
        pool.run(workers, [&](int index) {
            if (index == 0)
                callerWorked = std::this_thread::get_id() == caller;
            for (int i = cursor++; i < items; i = cursor++)
                ++done[static_cast<size_t>(i)];
        });
        for (int i = 0; i < items; ++i)
            ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << workers << " " << i;
        EXPECT_TRUE(callerWorked.load());
    }
    // Threads are started up to the largest pass and kept.
    EXPECT_EQ(pool.threadCount(), 3);
}

TEST(DTAWorkerPoolTest, NoWorkerRunsAfterItsPassEnded)
{
    DTAWorkerPool pool;
    for (int pass = 0; pass < 200; ++pass) {
        std::atomic<int> running { 0 };
        std::atomic<bool> passOver { false };
        std::atomic<bool> lateWorker { false };
        pool.run(3, [&](int) {
            ++running;
            if (passOver)
                lateWorker = true;
            --running;
        });
        passOver = true;
        EXPECT_EQ(running.load(), 0);
        EXPECT_FALSE(lateWorker.load());
    }
}
