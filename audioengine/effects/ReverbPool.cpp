/*
 * Builds the shared reverb cores on the first getInstance call; later calls return the same pool
 * and ignore their count.
 */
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

ReverbPool::ReverbPool(int count)
    : LendingPool(count, [] {
          auto model = std::make_unique<ReverbModel>(static_cast<int>(getEngineSampleRate()));
          model->prepare(getEngineBlockSize());
          // Has to follow prepare, which sets the ring limit used here and the line's initial
          // length.
          model->setPreDelay(poolPreDelaySeconds);
          return model;
      })
{
}
} // namespace vexolin::audioengine
