/*
 * Tests onset detection from its derived sizes up to whole signals. onsetsOf runs a new detector
 * over generated audio in blocks, finishes it and returns a copy of the marks. The tests then
 * compare those with the positions where sounds were placed, allowing a few milliseconds, or
 * compare two runs exactly.
 */
#include "analysis/beatkit/COnsetTracking.h"
#include "analysis/beatkit/KitResult.h"
#include "analysis/beatkit/OnsetSizes.h"
#include "tests/analysis/GeneratedAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
std::vector<MarkRecord> onsetsOf(const std::vector<float>& audio, int blockSize = 1024, int sampleRate = generated::sampleRate)
{
    std::unique_ptr<COnsetTracking> detector;
    EXPECT_EQ(COnsetTracking::create(detector, sampleRate, 1), kitresult::ok);
    for (std::size_t at = 0; at < audio.size(); at += static_cast<std::size_t>(blockSize))
    {
        float* channels[] = {const_cast<float*>(audio.data()) + at};
        detector->process(channels, static_cast<int>(std::min<std::size_t>(blockSize, audio.size() - at)));
    }
    detector->finish();
    COnsetMarks& marks = detector->getOnsetMarks();
    // The records are copied out here because the detector is destroyed on return.
    return {marks.getRecords(nullptr), marks.getRecords(nullptr) + marks.getCount()};
}

std::int64_t distanceToNearest(std::int64_t position, const std::vector<MarkRecord>& onsets)
{
    // An empty onset list leaves this maximum in place, so a distance check against it fails
    // instead of passing.
    std::int64_t best = INT64_MAX;
    for (const MarkRecord& onset : onsets)
        best = std::min(best, std::abs(onset.position - position));
    return best;
}

constexpr double strongest = 0.950212931632136; // 1 - exp(-3)
} // namespace

TEST(OnsetDetection, SizesFollowTheSampleRate)
{
    const OnsetSizes at44 = OnsetSizes::forSampleRate(44100);
    const int expected[] = {2048, 1024, 256, 16, 67, 33, 20, 8, 2205, 264600};
    // The order must match expected entry by entry, since the comparison below names no field when
    // it fails.
    const int actual[] = {at44.frameSize,       at44.bins,        at44.hop,          at44.smoothingTaps,
                          at44.thresholdLength, at44.delay,       at44.refractoryLength, at44.levelWindow,
                          at44.mergeDistance,   at44.statisticsInterval};
    // In time at 44100 Hz, the hop of 256 is about 5.8 ms, the merge distance of 2205 is 50 ms and
    // the statistics interval of 264600 is 6 s.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(actual)));
    EXPECT_EQ(OnsetSizes::forSampleRate(48000).frameSize, 2048);
    EXPECT_EQ(OnsetSizes::forSampleRate(96000).frameSize, 4096);
    // The kick band ends at the last bin below 200 Hz: 9 x 21.5 Hz at 44100, 8 x 23.4 Hz at 96000.
    EXPECT_EQ(at44.kickBandTop, 9);
    EXPECT_EQ(OnsetSizes::forSampleRate(96000).kickBandTop, 8);
}

TEST(OnsetDetection, CreationRefusesLowRatesAndMissingChannels)
{
    std::unique_ptr<COnsetTracking> detector;
    EXPECT_EQ(COnsetTracking::create(detector, 8000, 2), kitresult::sampleRateTooLow);
    EXPECT_EQ(detector, nullptr);
    EXPECT_EQ(COnsetTracking::create(detector, 44100, 0), kitresult::noChannels);
    EXPECT_EQ(detector, nullptr);
    // Together with the refusal of 8000, this places the lowest accepted rate above 8000 and no
    // higher than 11025.
    EXPECT_EQ(COnsetTracking::create(detector, 11025, 2), kitresult::ok);
    EXPECT_NE(detector, nullptr);
}

TEST(OnsetDetection, SilenceGivesNoOnsets)
{
    EXPECT_TRUE(onsetsOf(generated::silence(5.0)).empty());
}

TEST(OnsetDetection, HitsCloserThanFiftyMillisecondsEndAsOneOnsetAtTheFirst)
{
    std::vector<float> audio = generated::silence(3.0);
    const std::int64_t first = generated::sampleRate;
    generated::addHit(audio, first, 0.8f);
    // 30 ms are 1323 samples, well inside the merge distance of 2205.
    generated::addHit(audio, first + generated::sampleRate * 30 / 1000, 0.8f);
    const std::vector<MarkRecord> onsets = onsetsOf(audio);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_LE(std::abs(onsets[0].position - first), generated::sampleRate * 5 / 1000);
}

TEST(OnsetDetection, LoudestHitGetsTheTopStrengthAndEveryOtherLess)
{
    std::vector<float> audio = generated::silence(6.0);
    std::vector<std::int64_t> hits;
    for (int i = 0; i < 8; ++i)
    {
        // The hits run from 0.5 s to 4 s with amplitudes rising from 0.1 to 0.8, so the last one
        // is the loudest.
        hits.push_back(generated::sampleRate / 2 + i * generated::sampleRate / 2);
        generated::addHit(audio, hits.back(), 0.1f + 0.1f * static_cast<float>(i));
    }
    const std::vector<MarkRecord> onsets = onsetsOf(audio);
    // Without an onset, max_element would return the end iterator, which must not be read.
    ASSERT_FALSE(onsets.empty());
    const auto loudest = std::max_element(onsets.begin(), onsets.end(),
                                          [](const MarkRecord& a, const MarkRecord& b) { return a.value < b.value; });
    EXPECT_NEAR(loudest->value, strongest, 1e-4);
    EXPECT_LE(std::abs(loudest->position - hits.back()), generated::sampleRate / 100);
    // Comparing addresses skips just the loudest record itself, so a second onset of equal
    // strength would fail.
    for (const MarkRecord& onset : onsets)
        if (&onset != &*loudest)
            EXPECT_LT(onset.value, loudest->value) << onset.position;
}

TEST(OnsetDetection, ClickTrainInQuietNoiseGivesOneOnsetPerClick)
{
    std::vector<float> audio = generated::silence(12.0);
    generated::addNoise(audio, 0.001f);
    const std::vector<std::int64_t> clicks = generated::addClickTrain(audio, 120.0, 2.0, 0.9f);
    const std::vector<MarkRecord> onsets = onsetsOf(audio);
    // Clicks from 2 s to 11.5 s make 20. The equal count rules out extra onsets, and the loop
    // below rules out missed clicks.
    EXPECT_EQ(onsets.size(), clicks.size());
    for (const std::int64_t click : clicks)
        EXPECT_LE(distanceToNearest(click, onsets), generated::sampleRate / 100) << click;
}

TEST(OnsetDetection, BlockSizeDoesNotChangeTheMarks)
{
    // The audio is made once and shared by all runs, since a second call of drums would draw
    // different noise.
    const std::vector<float> audio = generated::drums(20.0);
    const std::vector<MarkRecord> reference = onsetsOf(audio, 1024);
    // Guards against two empty results passing as equal.
    ASSERT_GT(reference.size(), 20u);
    // 333 is no multiple of the 256-sample hop, so block edges fall inside hops; 100000 spans
    // hundreds of hops in one call.
    for (const int blockSize : {333, 32768, 100000})
    {
        const std::vector<MarkRecord> onsets = onsetsOf(audio, blockSize);
        ASSERT_EQ(onsets.size(), reference.size()) << blockSize;
        for (std::size_t i = 0; i < onsets.size(); ++i)
        {
            EXPECT_EQ(onsets[i].position, reference[i].position) << blockSize;
            // Strengths must match exactly, not nearly: the block borders may not affect the
            // arithmetic at all.
            EXPECT_EQ(onsets[i].value, reference[i].value) << blockSize;
        }
    }
}
