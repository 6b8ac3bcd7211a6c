/*
 * Checks that the cache returns the same object for a repeated key, and that writing a peak file
 * fills an object that was still empty but leaves a loaded one alone. The tests use different
 * keys, so neither meets the other's entries.
 */
#include "analysis/store/PeakDataCache.h"
#include "analysis/store/PeakFileWriter.h"
#include "tests/analysis/PeakFixtures.h"

#include <gtest/gtest.h>

using namespace peakfixtures;

TEST(PeakDataCache, GivesOneObjectPerKeyEvenWithoutAPeakFile)
{
    auto& cache = *PeakDataCache::getInstance();
    const auto audio = makeWav("unanalysed.wav", 1280);
    PeakData* first = cache.getPeakData(2810, audio);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(cache.getPeakData(2810, audio), first);
}

TEST(PeakDataCache, RewrittenPeakFileFillsOnlyEmptyEntries)
{
    auto& cache = *PeakDataCache::getInstance();
    const auto drawn = makeWav("drawn.wav", 256);
    const auto pending = makeWav("pending.wav", 256);
    ASSERT_TRUE(writePeakFile(2811, drawn, {40, 40}));
    PeakData* loaded = cache.getPeakData(2811, drawn);
    PeakData* empty = cache.getPeakData(2812, pending);
    ASSERT_TRUE(loaded->isLoaded());
    ASSERT_FALSE(empty->isLoaded());

    ASSERT_TRUE(writePeakFile(2811, drawn, {200, 200}));
    ASSERT_TRUE(writePeakFile(2812, pending, {100, 100}));
    // The file now holds 200, but the loaded object still answers from its first 40.
    EXPECT_DOUBLE_EQ(loaded->getAveragePeak(0.0, 256), 40 / 256.0);
    // The pointer obtained earlier sees the new data without another getPeakData call.
    ASSERT_TRUE(empty->isLoaded());
    EXPECT_DOUBLE_EQ(empty->getAveragePeak(0.0, 256), 100 / 256.0);
}
