/*
 * Tests the global operator new, which keeps each block's requested size and counts allocations
 * per thread, and then the limited set of thread records in AllocatorSystem. The record tests need
 * many threads alive at once, so RecordHolder parks a thread after its request: one promise tells
 * the constructor that the request is over, the other lets the thread end. Results may be read as
 * soon as the constructor returns.
 */
#include "foundation/allocation/AllocationHeader.h"
#include "foundation/allocation/AllocatorSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

TEST(GlobalAllocation, BlocksAre16ByteAlignedAndCarryTheirSize)
{
    for (std::size_t size : {0u, 1u, 7u, 16u, 33u, 4096u, 1000000u})
    {
        // An array of char needs no element count in front of it, so the size passed to operator
        // new is exactly the one asked for.
        auto block = std::make_unique<char[]>(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 16, 0u) << size;
        EXPECT_EQ(allocation::requestedSize(block.get()), size);
    }
}

TEST(GlobalAllocation, ZeroSizedBlocksAreDistinct)
{
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(allocation::requestedSize(a), 0u);
    ::operator delete(a);
    ::operator delete(b);
    ::operator delete(nullptr);
}

TEST(GlobalAllocation, SizesThatCannotTakeTheHeaderAreRefused)
{
    // Adding a header of more than 8 bytes would wrap around: with 16 bytes the sum would be 7.
    volatile std::size_t huge = SIZE_MAX - 8; // volatile: the compiler would refuse the constant
    EXPECT_THROW((void)::operator new(huge), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
}

TEST(GlobalAllocation, CountsTheCallingThreadsAllocationsOnly)
{
    const auto before = allocation::allocationsOnThisThread();
    // Joining first means that the worker's own allocation has already happened when the count is
    // read, and it must not appear there.
    std::thread([] { delete new int(1); }).join();
    auto* p = new int(2);
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 1u + 1u /* std::thread's state */);
    delete p;
}

namespace
{
// Holds a thread alive until released, after it has taken (or failed to take) its record.
struct RecordHolder
{
    AllocatorSystem& system;
    bool gotRecord = false;
    std::uint32_t recordId = 0;
    std::promise<void> taken;
    std::promise<void> release;
    std::thread thread;

    explicit RecordHolder(AllocatorSystem& s) : system(s)
    {
        // Started in the body, when both promises exist. The thread keeps this pointer, so a
        // holder must stay at its address.
        thread = std::thread([this] {
            try
            {
                AllocatorSystem::ThreadRecord record{};
                system.getCurrentThreadRecord(record);
                gotRecord = true;
                recordId = record.threadId;
            }
            catch (const std::exception&)
            {
            }
            // Also reached after a refusal; otherwise the constructor would wait forever.
            taken.set_value();
            release.get_future().wait();
        });
        taken.get_future().wait();
    }
    ~RecordHolder()
    {
        // After end() the thread is no longer joinable, and setting the promise a second time
        // would throw out of the destructor.
        if (thread.joinable())
        {
            release.set_value();
            thread.join();
        }
    }
    void end()
    {
        release.set_value();
        thread.join();
    }
};
} // namespace

TEST(AllocatorSystem, SixteenThreadsGetRecordsTheSeventeenthOnlyAfterOneEnds)
{
    AllocatorSystem system;
    ThreadStoppedCallback::registerCallback(&system);

    std::vector<std::unique_ptr<RecordHolder>> holders;
    // The holders stay in the vector, so no record comes free during the loop.
    for (int i = 0; i < AllocatorSystem::recordCount; ++i)
    {
        holders.push_back(std::make_unique<RecordHolder>(system));
        EXPECT_TRUE(holders.back()->gotRecord);
        EXPECT_NE(holders.back()->recordId, 0u);
    }
    testing::internal::CaptureStderr();
    RecordHolder seventeenth(system);
    EXPECT_FALSE(seventeenth.gotRecord);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AllocatorSystem: Out of thread spaces!\n");

    // end() joins, so the thread is gone before the next one asks.
    holders.front()->end();
    RecordHolder afterOneEnded(system);
    EXPECT_TRUE(afterOneEnded.gotRecord);
}

TEST(AllocatorSystem, OneThreadAskingTwiceGetsTheSameRecord)
{
    AllocatorSystem system;
    AllocatorSystem::ThreadRecord first{}, second{};
    system.getCurrentThreadRecord(first);
    system.getCurrentThreadRecord(second);
    EXPECT_EQ(first.threadId, second.threadId);
    // Zero is the value the records start with, so it would mean that nothing was filled in.
    EXPECT_NE(first.threadId, 0u);
}
