/*
 * Keeps the part of the ring that does not depend on the message type: the counters' start, the
 * room calculation and the overflow report. Messages themselves are stored and moved by Fifo,
 * which calls overflowed when a reservation finds no slot.
 */
#include "foundation/rings/FifoBase.h"

#include <cassert>
#include <cstdio>
#include <exception>
#include <utility>

FifoBase::FifoBase(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore)
    : FifoBase(name, capacity, std::move(semaphore), 0)
{
}

FifoBase::FifoBase(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore,
                   std::uint32_t firstCounter)
    : name(name), capacity(capacity), writeCounter(firstCounter), readCounter(firstCounter),
      semaphore(std::move(semaphore))
{
    // Slots are found by masking the counters, which only works for a power of two.
    assert(capacity > 0 && (capacity & (capacity - 1)) == 0);
}

FifoBase::~FifoBase() = default;

bool FifoBase::hasRoomFor(int count) const
{
    // Unsigned subtraction survives the wrap: write 2 and read 0xFFFFFFFE still give 4 queued.
    const std::uint32_t queued =
        writeCounter.load(std::memory_order_relaxed) - readCounter.load(std::memory_order_acquire);
    // Widened so a large count cannot overflow. One slot stays empty: capacity 8 with 5 queued
    // takes 2 more, not 3.
    return static_cast<std::int64_t>(queued) + count <= capacity - 1;
}

void FifoBase::overflowed(const char* sourceFile, int line) const
{
    std::fprintf(stderr, "A FIFO (%s) was overflowed. This is a serious bug. (%s:%d).\n", name, sourceFile, line);
    std::fputs("Note though that if you're running the FIFO test then it's normal to happen once per test.\n",
               stderr);
    throw std::exception();
}
