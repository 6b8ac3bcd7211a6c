/*
 * Exercises the ring that passes messages from a producer to a consumer. A message is sent by
 * reserving a slot, filling it and committing, and is received with pop, which can wait or return
 * at once. The tests cover the full and the empty ring, the wrap of the 32-bit counters, slot
 * clearing, waiting, lifetime and freedom from allocation. A subclass opens the protected counters
 * to them.
 */
#include "foundation/allocation/AllocationHeader.h"
#include "foundation/rings/Fifo.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <limits>
#include <new>

namespace
{
struct Message
{
    std::uint32_t sequence;
    std::uint32_t tag;
    std::uint64_t payload;
};

// A ring whose counters may start anywhere (to reach the wrap at 2^32) and can be read by the test.
class TestFifo : public Fifo<Message>
{
public:
    // The semaphore is moved on to the ring, so no extra reference is left to disturb the use
    // counts checked below.
    explicit TestFifo(int capacity, std::uint32_t firstCounter = 0,
                      boost::shared_ptr<osal::Semaphore> semaphore = boost::make_shared<osal::Semaphore>(0))
        : Fifo<Message>("testfifo", capacity, std::move(semaphore), firstCounter)
    {
    }

    std::uint32_t written() const { return writeCounter.load(); }
    std::uint32_t taken() const { return readCounter.load(); }

    void send(std::uint32_t sequence)
    {
        reserve()->sequence = sequence;
        commit();
    }

    std::uint32_t receive()
    {
        // Does not wait: an empty ring fails the check instead of hanging the test.
        Message out{};
        EXPECT_TRUE(pop(out, false));
        return out.sequence;
    }
};

constexpr std::uint32_t maxCounter = std::numeric_limits<std::uint32_t>::max();
} // namespace

// Starting at or just before 2^32, the counters wrap during the test; the ring must not notice.
TEST(FifoCapacity, RingOfFourHoldsThreeSaysSoAndOverflowChangesNoCounterAlsoAcrossTheWrap)
{
    // From maxCounter - 1 the counter reaches 0 after two messages, in the middle of the first
    // round.
    for (const std::uint32_t firstCounter : {0u, maxCounter - 1, maxCounter})
    {
        SCOPED_TRACE(firstCounter);
        TestFifo fifo(4, firstCounter);
        std::uint32_t next = 0;
        for (int round = 0; round < 3; ++round)
        {
            EXPECT_TRUE(fifo.hasRoomFor(3));
            EXPECT_FALSE(fifo.hasRoomFor(4));
            for (int i = 0; i < 3; ++i)
                fifo.send(next++);
            EXPECT_FALSE(fifo.hasRoomFor(1));
            const auto written = fifo.written();
            const auto taken = fifo.taken();

            // Captured around reserve alone, as that is the call expected to report the overflow.
            testing::internal::CaptureStderr();
            EXPECT_THROW(fifo.reserve(), std::exception);
            const std::string report = testing::internal::GetCapturedStderr();
            // The same full ring without an exception: tryReserve answers with null.
            EXPECT_EQ(fifo.tryReserve(), nullptr);

            EXPECT_EQ(fifo.written(), written);
            EXPECT_EQ(fifo.taken(), taken);
            EXPECT_NE(report.find("A FIFO (testfifo) was overflowed. This is a serious bug. ("), std::string::npos);
            EXPECT_NE(report.find("Note though that if you're running the FIFO test then it's normal to happen "
                                  "once per test.\n"),
                      std::string::npos);

            // Takes the three messages of this round in order, 3, 4 and 5 in the second, and
            // leaves the ring empty for the next.
            for (std::uint32_t expected = next - 3; expected < next; ++expected)
                EXPECT_EQ(fifo.receive(), expected);
        }
        // Three rounds of three messages. Unsigned subtraction gives 9 even when the counter has
        // wrapped.
        EXPECT_EQ(fifo.written() - firstCounter, 9u);
    }
}

TEST(FifoSlots, ReservedSlotIsZeroedEvenWhereAnEarlierMessageLay)
{
    // Two slots and three rounds, so at least one slot is handed out again after being filled with
    // ones.
    TestFifo fifo(2);
    for (int round = 0; round < 3; ++round)
    {
        Message* slot = fifo.reserve();
        EXPECT_EQ(slot->sequence | slot->tag | slot->payload, 0u);
        *slot = {~0u, ~0u, ~0ull};
        fifo.commit();
        fifo.receive();
    }
}

TEST(FifoSlots, BufferBeyond32BitsFailsAsBadAlloc)
{
    struct Large
    {
        std::array<std::uint8_t, 4096> bytes;
    };
    auto semaphore = boost::make_shared<osal::Semaphore>(0);
    // 4096 bytes times 2^20 slots is 2^32, one more than 32 bits can hold; cut to 32 bits the size
    // would be 0.
    EXPECT_THROW(Fifo<Large>("large", 1 << 20, semaphore), std::bad_alloc);
}

TEST(FifoPop, EmptyRingReturnsFalseAtOnceAndLeavesTheOutputAlone)
{
    TestFifo fifo(4);
    // Nonzero, so that clearing the output would show as well.
    Message out{7, 7, 7};
    EXPECT_FALSE(fifo.pop(out, false));
    EXPECT_EQ(out.sequence, 7u);
    EXPECT_EQ(fifo.taken(), 0u);
}

TEST(FifoThreads, WaitingPopBlocksUntilTheProducerCommits)
{
    TestFifo fifo(4);
    // The future is declared after the ring, so it is destroyed first and its thread has ended
    // before the ring goes.
    auto popped = std::async(std::launch::async, [&] {
        Message out{};
        fifo.pop(out, true);
        return out.sequence;
    });
    // A negative check: the consumer must still be waiting, however long it is given.
    EXPECT_EQ(popped.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    Message* slot = fifo.reserve();
    slot->sequence = 42;
    fifo.commit();
    EXPECT_EQ(popped.get(), 42u);
}

TEST(FifoLifetime, DestroyingARingWithQueuedMessagesDiscardsThemAndReleasesTheSemaphore)
{
    auto semaphore = boost::make_shared<osal::Semaphore>(0);
    {
        TestFifo fifo(8, 0, semaphore);
        fifo.send(1);
        fifo.send(2);
        // One reference here and one in the ring.
        EXPECT_EQ(semaphore.use_count(), 2);
    }
    EXPECT_EQ(semaphore.use_count(), 1);
}

// The audio thread produces with tryReserve and drains with pop(out, false).
TEST(FifoRealTime, ProducingAndDrainingWithoutWaitingAllocateNothing)
{
    // The counters wrap after 21 messages, well before the 100 are sent.
    TestFifo fifo(16, maxCounter - 20);
    Message out{};
    std::uint32_t sent = 0;
    // Read after the ring is built, so its own buffer does not count.
    const auto before = allocation::allocationsOnThisThread();
    while (sent < 100)
    {
        // Fills the ring to its 15 messages before draining, so sent grows by 15 a turn and ends
        // at 105.
        while (Message* slot = fifo.tryReserve())
        {
            slot->sequence = sent++;
            fifo.commit();
        }
        while (fifo.pop(out, false))
        {
        }
    }
    EXPECT_EQ(allocation::allocationsOnThisThread(), before);
    // The last, failed pop leaves out alone, so it still holds the newest message, 104.
    EXPECT_EQ(out.sequence, sent - 1);
}
