#include "foundation/rings/Fifo.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdint>
#include <random>
#include <thread>

namespace
{
// Several words derived from the sequence number, so a message copied while half-written shows.
struct Record
{
    std::uint32_t sequence;
    std::uint32_t inverted;
    std::uint64_t squared;
};

Record recordFor(std::uint32_t sequence)
{
    return {sequence, ~sequence, std::uint64_t{sequence} * sequence};
}

constexpr std::uint32_t messageCount = 1'000'000;
} // namespace

// One writer sends a running sequence in bursts of random length, spinning while the ring is full;
// one reader takes bursts of random length, sometimes waiting, sometimes not, and checks every
// record. A small ring keeps both sides at the full and the empty edge all the time.
TEST(FifoThreads, ReaderSeesTheWritersRunningSequenceInOrder)
{
    Fifo<Record> fifo("stress", 64, boost::make_shared<osal::Semaphore>(0));

    std::thread writer([&] {
        std::minstd_rand random(1);
        for (std::uint32_t next = 0; next < messageCount;)
        {
            for (auto burst = random() % 100; burst > 0 && next < messageCount; --burst)
            {
                Record* slot;
                while ((slot = fifo.tryReserve()) == nullptr)
                    std::this_thread::yield();
                *slot = recordFor(next++);
                fifo.commit();
            }
        }
    });

    std::minstd_rand random(2);
    std::uint32_t expected = 0;
    std::uint32_t mismatches = 0;
    while (expected < messageCount)
    {
        const bool wait = random() % 2 == 0;
        for (auto burst = random() % 100; burst > 0 && expected < messageCount; --burst)
        {
            Record record{};
            if (!fifo.pop(record, wait))
                break;
            const Record want = recordFor(expected++);
            if (record.sequence != want.sequence || record.inverted != want.inverted || record.squared != want.squared)
                ++mismatches;
        }
    }
    writer.join();

    EXPECT_EQ(mismatches, 0u);
    Record leftover{};
    EXPECT_FALSE(fifo.pop(leftover, false));
}
