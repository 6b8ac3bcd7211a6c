#include "foundation/osal/Semaphore.h"

#include <gtest/gtest.h>

#include <exception>
#include <thread>
#include <vector>

TEST(SemaphoreCount, TryWaitTakesOnlyTheCountsThereAre)
{
    osal::Semaphore semaphore(2);
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.tryWait());
    semaphore.post();
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.tryWait());
}

TEST(SemaphoreCount, NegativeStartAndPostBeyondTheMaximumThrow)
{
    EXPECT_THROW(osal::Semaphore(-1), std::exception);
    osal::Semaphore full(osal::Semaphore::maximumCount);
    EXPECT_THROW(full.post(), std::exception);
    EXPECT_TRUE(full.tryWait());
    EXPECT_NO_THROW(full.post());
}

// A count of one used as wait-to-enter, post-to-leave: the plain counter below is a data race (and
// loses updates) unless the semaphore lets one thread in at a time.
TEST(SemaphoreThreads, CountOfOneLetsOneThreadInAtATime)
{
    osal::Semaphore lock(1);
    long counter = 0;
    constexpr int threadCount = 4;
    constexpr int rounds = 20000;

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < rounds; ++i)
            {
                lock.wait();
                ++counter;
                lock.post();
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(counter, long{threadCount} * rounds);
    lock.wait();
    EXPECT_FALSE(lock.tryWait());
    lock.post();
}
