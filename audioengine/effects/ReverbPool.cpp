#include "audioengine/effects/ReverbPool.h"

#include "audioengine/graph/EngineGlobals.h"

namespace vexolin::audioengine
{
namespace
{
constexpr double poolPreDelaySeconds = 0.02;
} // namespace

ReverbPool& ReverbPool::getInstance(int count)
{
    static ReverbPool pool(count);
    return pool;
}

ReverbPool::ReverbPool(int count) : entries(static_cast<std::size_t>(count))
{
    for (Entry& entry : entries)
    {
        entry.model = std::make_unique<ReverbModel>(static_cast<int>(getEngineSampleRate()));
        entry.model->prepare(getEngineBlockSize());
        entry.model->setPreDelay(poolPreDelaySeconds);
    }
}

ReverbModel* ReverbPool::acquire()
{
    const std::lock_guard guard(lock);
    for (Entry& entry : entries)
        if (!entry.inUse)
        {
            entry.inUse = true;
            return entry.model.get();
        }
    return nullptr;
}

void ReverbPool::release(ReverbModel* model)
{
    const std::lock_guard guard(lock);
    for (Entry& entry : entries)
        if (entry.model.get() == model)
            entry.inUse = false;
}
} // namespace vexolin::audioengine
