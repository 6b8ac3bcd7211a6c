/*
 * Holds the worker count in one atomic, filled lazily or by the limit.
 */
#include "foundation/threads/WorkerThreadCount.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>

namespace
{
// 0 means not set yet; a stored limit is at least 1, so it is never mistaken for that.
std::atomic<int> workerThreadCount{0};

unsigned processorCount()
{
    return static_cast<unsigned>(juce::SystemStats::getNumCpus());
}
} // namespace

int getWorkerThreadCount()
{
    if (workerThreadCount.load() == 0)
        workerThreadCount.store(static_cast<int>(processorCount()));
    return workerThreadCount.load();
}

void setWorkerThreadLimit(unsigned limit)
{
    workerThreadCount.store(static_cast<int>(std::clamp(limit, 1u, processorCount())));
}
