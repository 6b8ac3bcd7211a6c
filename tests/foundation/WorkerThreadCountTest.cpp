/*
 * Checks that the worker count equals the processor count by default and that a limit is clamped
 * to the range from 1 to that count.
 */
#include "foundation/threads/WorkerThreadCount.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST(WorkerThreadCount, DefaultsToTheProcessorCount)
{
    EXPECT_EQ(getWorkerThreadCount(), juce::SystemStats::getNumCpus());
}

TEST(WorkerThreadCount, LimitIsBoundedByOneAndTheProcessorCount)
{
    const unsigned processors = static_cast<unsigned>(juce::SystemStats::getNumCpus());
    // A limit of 0 is raised to 1, and larger limits fall back to the processor count. The last
    // row leaves the count at its default value.
    const struct
    {
        unsigned limit;
        unsigned expected;
    } cases[] = {{0, 1}, {1, 1}, {processors, processors}, {processors + 1, processors}, {0xFFFFFFFFu, processors}};
    for (const auto& c : cases)
    {
        setWorkerThreadLimit(c.limit);
        EXPECT_EQ(getWorkerThreadCount(), static_cast<int>(c.expected)) << "limit " << c.limit;
    }
}
