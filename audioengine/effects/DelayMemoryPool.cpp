/*
 * Keeps one static pool of zeroed stereo memories, all as long as memoryLength was when the pool
 * was made.
 */
#include "audioengine/effects/DelayMemoryPool.h"

#include "audioengine/graph/EngineGlobals.h"

#include <cmath>

namespace vexolin::audioengine
{
DelayMemoryPool& DelayMemoryPool::getInstance(int count)
{
    // A count passed after the first call has no effect.
    static DelayMemoryPool pool(count);
    return pool;
}

int DelayMemoryPool::memoryLength()
{
    return static_cast<int>(std::floor(getEngineSampleRate() * 10.0 + 0.5));
}

DelayMemoryPool::DelayMemoryPool(int count)
    : LendingPool(count, [length = memoryLength()] {
          auto memory = std::make_unique<AudioProcessBuffer>(2, length);
          memory->clear();
          memory->validLength = length;
          return memory;
      })
{
}
} // namespace vexolin::audioengine
