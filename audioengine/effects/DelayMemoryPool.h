#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/LendingPool.h"

namespace vexolin::audioengine
{
// The process-wide ten-second stereo memories that running delays borrow: made once, with the
// count named by the first caller, at the engine sample rate of that moment.
class DelayMemoryPool : public LendingPool<AudioProcessBuffer>
{
public:
    // The audio output manager makes the pool with four memories; a delay that comes first, two.
    static constexpr int delayCount = 2;

    static DelayMemoryPool& getInstance(int count = delayCount);

    // Samples per memory channel: ten seconds at the engine rate.
    static int memoryLength();

private:
    explicit DelayMemoryPool(int count);
};
} // namespace vexolin::audioengine
