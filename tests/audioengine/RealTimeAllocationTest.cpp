/*
 * Renders a two-stream graph and checks that 1000 blocks leave the thread's allocation count
 * unchanged, after ten uncounted blocks for whatever is allocated on first use.
 */
#include "foundation/allocation/AllocationHeader.h"
#include "StreamGraph.h"

#include <gtest/gtest.h>

using vexolin::audioengine::testing::StreamGraph;

TEST(RealTimeRendering, MixerGraphAllocatesNothingInSteadyState)
{
    StreamGraph graph(2, 1000.0);
    for (int block = 0; block < 10; ++block)
        graph.renderBlock();

    const auto before = allocation::allocationsOnThisThread();
    for (int block = 0; block < 1000; ++block)
        graph.renderBlock();
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
}
