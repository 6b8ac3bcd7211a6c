#pragma once

#include "audioengine/streaming/CaterpillarBlock.h"
#include "foundation/osal/Semaphore.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace vexolin::audioengine
{
class StreamingClip;

// The process's pool of decoded-audio blocks. Blocks are reused and never freed while the program
// runs. Any thread but the audio thread may take and return blocks; each call holds the pool's
// lock for a few list operations.
class CaterpillarBlockManager
{
public:
    // The process-wide pool, made on the first call with that count; later counts are ignored.
    static CaterpillarBlockManager& getInstance(unsigned initialCount = 0);

    // Holds max(initialCount, 8) blocks. With initialCount 0 the pool grows by 8 whenever it runs
    // dry; otherwise it never grows.
    explicit CaterpillarBlockManager(unsigned initialCount);
    // Deletes the blocks on the free list; blocks still out are not deleted.
    virtual ~CaterpillarBlockManager();

    CaterpillarBlockManager(const CaterpillarBlockManager&) = delete;
    CaterpillarBlockManager& operator=(const CaterpillarBlockManager&) = delete;

    // A block with reference count 0 holding stale samples, or null (with a notice on standard
    // output) when a fixed-size pool is exhausted. Both arguments are ignored.
    CaterpillarBlock* getFreeBlock(StreamingClip* owner, int hint);
    // Gives one block back; null is ignored.
    void returnBlock(StreamingClip* owner, CaterpillarBlock* block);
    // returnBlock for each entry in order, nulling each.
    void returnBlocks(StreamingClip* owner, std::vector<CaterpillarBlock*>& blocks);

    int getFreeCount();
    int getInUseCount();

private:
    class Lock;
    void addBlocks(int count);

    osal::Semaphore lock;
    std::int32_t inUseCount = 0;
    std::deque<CaterpillarBlock*> freeList;
    std::int32_t fixedSize;
};
} // namespace vexolin::audioengine
