#pragma once

#include "foundation/osal/Semaphore.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>

// The counters and the wake-up semaphore of a single-producer/single-consumer ring. Each counter is
// written by one side only and runs freely, wrapping at 2^32; write - read is the number of queued
// messages, at most capacity - 1.
class FifoBase
{
public:
    FifoBase(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore);
    virtual ~FifoBase();

    FifoBase(const FifoBase&) = delete;
    FifoBase& operator=(const FifoBase&) = delete;

    // Producer side: whether count more messages fit now. The consumer only frees slots, so the
    // answer stays true until the producer itself commits.
    bool hasRoomFor(int count) const;

protected:
    // Both counters start at firstCounter, so tests can reach the wrap at 2^32 quickly.
    FifoBase(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore,
             std::uint32_t firstCounter);

    // Writes the two overflow lines to stderr and throws a std::exception without text.
    [[noreturn]] void overflowed(const char* sourceFile, int line) const;

    const char* name; // not owned
    std::int32_t capacity; // a power of two
    std::atomic<std::uint32_t> writeCounter;
    std::atomic<std::uint32_t> readCounter;
    boost::shared_ptr<osal::Semaphore> semaphore; // may be shared by several rings

    static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
};
