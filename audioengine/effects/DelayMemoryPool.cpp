#include "audioengine/effects/DelayMemoryPool.h"

#include "audioengine/graph/EngineGlobals.h"

#include <cmath>

namespace vexolin::audioengine
{
DelayMemoryPool& DelayMemoryPool::getInstance(int count)
{
    static DelayMemoryPool pool(count);
    return pool;
}

int DelayMemoryPool::memoryLength()
{
    return static_cast<int>(std::floor(getEngineSampleRate() * 10.0 + 0.5));
}

DelayMemoryPool::DelayMemoryPool(int count) : entries(static_cast<std::size_t>(count))
{
    const int length = memoryLength();
    for (Entry& entry : entries)
    {
        entry.memory = std::make_unique<AudioProcessBuffer>(2, length);
        entry.memory->clear();
        entry.memory->validLength = length;
    }
}

AudioProcessBuffer* DelayMemoryPool::take()
{
    const std::lock_guard guard(lock);
    for (Entry& entry : entries)
        if (!entry.inUse)
        {
            entry.inUse = true;
            return entry.memory.get();
        }
    return nullptr;
}

void DelayMemoryPool::giveBack(AudioProcessBuffer* memory)
{
    const std::lock_guard guard(lock);
    for (Entry& entry : entries)
        if (entry.memory.get() == memory)
            entry.inUse = false;
}
} // namespace vexolin::audioengine
