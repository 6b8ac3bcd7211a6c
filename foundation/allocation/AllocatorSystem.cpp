/*
 * Gives each calling thread its own record in one fixed, process-wide table, keyed by thread id. A
 * thread claims a free slot on its first request and finds the same slot by id afterwards;
 * threadStopped hands the slot back by zeroing the id. Both paths change the table only under the
 * lock.
 */
#include "foundation/allocation/AllocatorSystem.h"

#include "foundation/osal/ThreadId.h"

#include <cstdio>
#include <cstring>
#include <exception>

AllocatorSystem::~AllocatorSystem()
{
    unregisterCallback(this);
}

void AllocatorSystem::getCurrentThreadRecord(ThreadRecord& out)
{
    const auto id = osal::currentThreadId();
    std::scoped_lock hold(lock);
    ThreadRecord* found = nullptr;
    // The whole table is searched for the id before a free slot is taken; stopping at the first
    // free one could give a thread a second record.
    for (auto& record : records)
        if (record.threadId == id)
            found = &record;

    if (found == nullptr)
    {
        for (auto& record : records)
        {
            if (record.threadId == 0)
            {
                // threadStopped clears only the id, so bytes left by the slot's previous owner are
                // wiped here.
                std::memset(&record, 0, sizeof(record));
                record.threadId = id;
                found = &record;
                break;
            }
        }
        if (found == nullptr)
        {
            std::fputs("AllocatorSystem: Out of thread spaces!\n", stderr);
            throw std::exception();
        }
        armThreadStoppedGuard();
    }
    // Copied while the lock is still held; the caller gets a snapshot, and changes to it do not
    // reach the table.
    out = *found;
}

void AllocatorSystem::threadStopped(std::uint32_t threadId)
{
    std::scoped_lock hold(lock);
    for (auto& record : records)
        if (record.threadId == threadId)
            record.threadId = 0;
}

AllocatorSystem& globalAllocatorSystem()
{
    static AllocatorSystem system;
    return system;
}

namespace
{
// Built during static initialisation, as the table must exist before main runs.
[[maybe_unused]] AllocatorSystem& builtBeforeMain = globalAllocatorSystem();
} // namespace

void registerAllocatorSystem()
{
    ThreadStoppedCallback::registerCallback(&globalAllocatorSystem());
}

void getCurrentThreadRecord(AllocatorSystem::ThreadRecord& out)
{
    globalAllocatorSystem().getCurrentThreadRecord(out);
}
