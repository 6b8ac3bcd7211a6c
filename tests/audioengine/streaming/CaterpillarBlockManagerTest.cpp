/*
 * Checks a block pool in both its modes: created with 0 it grows when it runs out, created with a
 * count it stays fixed and answers null. Blocks are drawn through take or singly, and go back
 * before the pool is destroyed.
 */
#include "audioengine/streaming/CaterpillarBlockManager.h"

#include <gtest/gtest.h>

#include <vector>

using vexolin::audioengine::CaterpillarBlock;
using vexolin::audioengine::CaterpillarBlockManager;

namespace
{
std::vector<CaterpillarBlock*> take(CaterpillarBlockManager& pool, int count)
{
    std::vector<CaterpillarBlock*> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(pool.getFreeBlock(nullptr, 0));
    return blocks;
}
} // namespace

TEST(CaterpillarBlockManager, GrowingPoolStartsWithEightAndGrowsByEight)
{
    CaterpillarBlockManager pool(0);
    EXPECT_EQ(pool.getFreeCount(), 8);
    auto blocks = take(pool, 9);
    EXPECT_NE(blocks.back(), nullptr);
    // The ninth block forces one growth step: 9 in use and 7 free.
    EXPECT_EQ(pool.getFreeCount() + pool.getInUseCount(), 16);
    pool.returnBlocks(nullptr, blocks);
    EXPECT_EQ(pool.getFreeCount(), 16);
    // returnBlocks also nulls the caller's entries, so no stale pointers remain.
    EXPECT_EQ(blocks, std::vector<CaterpillarBlock*>(9, nullptr));
}

TEST(CaterpillarBlockManager, FixedPoolNeverGrowsAndReportsExhaustion)
{
    struct Case
    {
        unsigned initialCount;
        int size;
    };
    // A count of 4 is raised to 8, while 12 is kept as it is.
    for (const Case c : {Case{4, 8}, Case{12, 12}})
    {
        CaterpillarBlockManager pool(c.initialCount);
        EXPECT_EQ(pool.getFreeCount(), c.size);
        auto blocks = take(pool, c.size);
        testing::internal::CaptureStdout();
        EXPECT_EQ(pool.getFreeBlock(nullptr, 0), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "CaterpillarBlockManager::getFreeBlock() FREE LIST EXHAUSTED!!!\n"
                  "CaterpillarBlockManager::getFreeBlock() DIAL 911!!!\n");
        EXPECT_EQ(pool.getInUseCount(), c.size);
        pool.returnBlocks(nullptr, blocks);
    }
}

TEST(CaterpillarBlockManager, BlocksComeFromTheFrontAndGoBackToTheBack)
{
    CaterpillarBlockManager pool(0);
    CaterpillarBlock* first = pool.getFreeBlock(nullptr, 0);
    pool.returnBlock(nullptr, first);
    // Returning null must change nothing, or the counts below would be off.
    pool.returnBlock(nullptr, nullptr);
    auto blocks = take(pool, 8);
    // Put back at the front, first would be blocks[0] instead.
    EXPECT_EQ(blocks.back(), first);
    EXPECT_EQ(pool.getFreeCount(), 0);
    pool.returnBlocks(nullptr, blocks);
}
