#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vexolin::audioengine
{
// The process-wide ten-second stereo memories that running delays borrow: made once, with the
// count named by the first caller, at the engine sample rate of that moment, and never added to.
// Borrowing and giving back are serialised by the pool's lock.
class DelayMemoryPool
{
public:
    // The audio output manager makes the pool with four memories; a delay that comes first, two.
    static constexpr int delayCount = 2;

    static DelayMemoryPool& getInstance(int count = delayCount);

    // Samples per memory channel: ten seconds at the engine rate.
    static int memoryLength();

    // The first memory not in use, now marked in use; null when all are lent out.
    AudioProcessBuffer* take();
    void giveBack(AudioProcessBuffer* memory);
    int size() const { return static_cast<int>(entries.size()); }

private:
    explicit DelayMemoryPool(int count);

    struct Entry
    {
        bool inUse = false;
        std::unique_ptr<AudioProcessBuffer> memory;
    };

    std::mutex lock;
    std::vector<Entry> entries;
};
} // namespace vexolin::audioengine
