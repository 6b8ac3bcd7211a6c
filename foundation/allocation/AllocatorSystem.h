#pragma once

#include "foundation/threads/ThreadStoppedCallback.h"

#include <array>
#include <cstdint>
#include <mutex>

// A fixed table of 16 per-thread records; a thread's record is freed when the thread ends.
class AllocatorSystem : public ThreadStoppedCallback
{
public:
    static constexpr int recordCount = 16;

    ~AllocatorSystem() override;

    // 80 bytes: the owning thread's id (0 = free) and zeros.
    struct ThreadRecord
    {
        std::uint32_t threadId;
        std::uint8_t reserved[76];
    };
    static_assert(sizeof(ThreadRecord) == 80);

    // Copies the calling thread's record into out, creating it on first use. Throws std::exception
    // (after a line on stderr) when all 16 records are taken.
    void getCurrentThreadRecord(ThreadRecord& out);

    void threadStopped(std::uint32_t threadId) override;

private:
    std::recursive_mutex lock;
    std::array<ThreadRecord, recordCount> records{};
};

// The process-wide table, built before main.
AllocatorSystem& globalAllocatorSystem();

// Lets the process-wide table free the records of ending threads; the application calls it first.
void registerAllocatorSystem();

void getCurrentThreadRecord(AllocatorSystem::ThreadRecord& out);
