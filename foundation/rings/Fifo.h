#pragma once

#include "foundation/rings/FifoBase.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A single-producer/single-consumer ring of fixed-size records whose consumer is woken by the
// semaphore. The producer reserves a slot, fills it and commits it; the consumer pops. tryReserve,
// commit and pop(out, false) neither allocate, lock nor log, so the audio thread may use them.
template <typename T>
class Fifo : public FifoBase
{
    static_assert(std::is_trivially_copyable_v<T>, "ring slots are zero-filled and copied bytewise");

public:
    // Allocates capacity slots once; std::bad_alloc when they would take 2^32 bytes or more.
    Fifo(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore);
    // Queued messages are discarded, not handed to the consumer.
    ~Fifo() override;

    // The next free slot, all zeros, or nullptr when the ring is full. For real-time producers.
    T* tryReserve() noexcept;
    // As tryReserve, but a full ring is reported on stderr and thrown as std::exception, changing
    // nothing. Not for the audio thread.
    T* reserve();
    // Publishes the reserved slot, then wakes the consumer: it never sees a half-written message.
    void commit();
    // Takes one message, waiting for it when wait is true; otherwise false at once when none is there.
    bool pop(T& out, bool wait);

protected:
    Fifo(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore, std::uint32_t firstCounter);

private:
    std::uint32_t mask() const { return static_cast<std::uint32_t>(capacity) - 1; }
    static std::unique_ptr<T[]> allocateSlots(int capacity);

    std::unique_ptr<T[]> slots;
};

template <typename T>
Fifo<T>::Fifo(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore)
    : Fifo(name, capacity, std::move(semaphore), 0)
{
}

template <typename T>
Fifo<T>::Fifo(const char* name, int capacity, boost::shared_ptr<osal::Semaphore> semaphore,
              std::uint32_t firstCounter)
    : FifoBase(name, capacity, std::move(semaphore), firstCounter), slots(allocateSlots(capacity))
{
}

template <typename T>
Fifo<T>::~Fifo()
{
    readCounter.store(writeCounter.load(std::memory_order_acquire), std::memory_order_release);
}

template <typename T>
T* Fifo<T>::tryReserve() noexcept
{
    const std::uint32_t write = writeCounter.load(std::memory_order_relaxed);
    // Acquire: the consumer has finished copying out every slot it has counted as read.
    if (write - readCounter.load(std::memory_order_acquire) + 1 == static_cast<std::uint32_t>(capacity))
        return nullptr;
    T* slot = &slots[write & mask()];
    std::memset(static_cast<void*>(slot), 0, sizeof(T));
    return slot;
}

template <typename T>
T* Fifo<T>::reserve()
{
    T* slot = tryReserve();
    if (slot == nullptr)
        overflowed(__FILE__, __LINE__);
    return slot;
}

template <typename T>
void Fifo<T>::commit()
{
    writeCounter.store(writeCounter.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    semaphore->post();
}

template <typename T>
bool Fifo<T>::pop(T& out, bool wait)
{
    if (wait)
        semaphore->wait();
    else if (!semaphore->tryWait())
        return false;
    // The count says the message is there; this acquire pairs with commit() so its bytes are seen.
    writeCounter.load(std::memory_order_acquire);
    const std::uint32_t read = readCounter.load(std::memory_order_relaxed);
    out = slots[read & mask()];
    readCounter.store(read + 1, std::memory_order_release);
    return true;
}

template <typename T>
std::unique_ptr<T[]> Fifo<T>::allocateSlots(int capacity)
{
    const auto bytes = std::uint64_t{static_cast<std::uint32_t>(capacity)} * sizeof(T);
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    return std::make_unique<T[]>(static_cast<std::size_t>(capacity));
}
