/*
 * Reads the number after "-c" and clamps it to 0 before the cast to unsigned, as -3 would
 * otherwise turn into a huge limit.
 */
#include "app/startup/WorkerThreadOption.h"

#include "foundation/holders/VantrelleHolder.h"
#include "foundation/threads/WorkerThreadCount.h"

#include <algorithm>

void applyWorkerThreadOption(const VantrelleHolder& holder)
{
    const int index = holder.indexOfCommandLineArgument("-c");
    if (index >= 0)
        applyWorkerThreadLimit(holder.getCommandLineArgument(index + 1));
}

void applyWorkerThreadLimit(const juce::String& value)
{
    if (value.isNotEmpty())
        setWorkerThreadLimit(static_cast<unsigned>(std::max(0, value.getIntValue())));
}
