/*
 * Tests the tempo estimator in parts and as a whole. The parts are the number of levels, the
 * conversion of a period into a tempo, the folding, the autocorrelation and the periodicity score,
 * each against values worked out by hand or by a direct sum. The whole is run through estimate on
 * generated audio, with the same three settings as the level test.
 */
#include "analysis/beatkit/CAKF.h"
#include "analysis/beatkit/CDaLoopa.h"
#include "analysis/beatkit/PeriodicityScore.h"
#include "tests/analysis/GeneratedAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
float estimate(const std::vector<float>& audio, int sampleRate = generated::sampleRate)
{
    CDaLoopa estimator(3, 2048, 256, static_cast<int>(audio.size()), sampleRate);
    estimator.analyse(audio.data());
    return estimator.getTempo();
}
} // namespace

// Three levels are asked for each time and levelCount tells how many remain; at 300 Hz none does,
// and construction must still succeed.
TEST(TempoEstimator, LevelsAboveTheNyquistFrequencyAreDropped)
{
    const struct
    {
        int sampleRate;
        int levels;
    } cases[] = {{44100, 3}, {22050, 2}, {8000, 2}, {4000, 1}, {300, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDaLoopa(3, 2048, 256, 4096, c.sampleRate).levelCount(), c.levels) << c.sampleRate;
}

TEST(TempoEstimator, PeriodGivesTempoByLevelFoldedIntoFiftyToOneEighty)
{
    // 22050 samples at 44100 Hz last half a second, which is 120 BPM. Level 0 gives twice that,
    // and the next level doubles it again.
    EXPECT_FLOAT_EQ(CDaLoopa::tempoOfPeriod(0, 44100, 22050), 240.0f);
    EXPECT_FLOAT_EQ(CDaLoopa::tempoOfPeriod(1, 44100, 22050), 480.0f);
    const struct
    {
        float tempo;
        float folded;
    } cases[] = {{240.0f, 120.0f},
                 {480.0f, 120.0f},
                 {400.0f, 100.0f},
                 {20.0f, 80.0f},
                 {180.0f, 180.0f},
                 {50.0f, 50.0f},
                 {0.0f, 0.0f},
                 {-3.0f, 0.0f},
                 {std::numeric_limits<float>::infinity(), 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // Folding halves or doubles until the tempo is in range: 480 goes through 240 to 120, and 20
    // through 40 to 80. Both bounds belong to the range. Zero, negative and non-finite values,
    // which no halving or doubling brings into it, give 0.
    for (const auto& c : cases)
        EXPECT_EQ(CDaLoopa::foldTempo(c.tempo), c.folded) << c.tempo;
}

TEST(TempoEstimator, FastAutocorrelationEqualsTheDirectSum)
{
    std::minstd_rand random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Includes 1 and lengths that are no power of two, where a transform with too little padding
    // would wrap late samples onto early lags.
    for (const int length : {1, 2, 7, 64, 100, 1000, 4125})
    {
        std::vector<float> input(static_cast<std::size_t>(length));
        for (float& x : input)
            x = value(random);
        std::vector<float> fast(input.size());
        CAKF(length).autocorrelate(input.data(), fast.data(), length);
        double direct0 = 0.0, worst = 0.0;
        for (int k = 0; k < length; ++k)
        {
            double direct = 0.0;
            for (int n = 0; n + k < length; ++n)
                direct += double{input[static_cast<std::size_t>(n)]} * input[static_cast<std::size_t>(n + k)];
            // Lag 0 is the signal's energy, the largest value of the sum, and serves as the scale
            // for the error at all lags.
            direct0 = k == 0 ? direct : direct0;
            worst = std::max(worst, std::abs(fast[static_cast<std::size_t>(k)] - direct));
        }
        EXPECT_LT(worst / direct0, 1e-4) << length;
    }
}

TEST(TempoEstimator, ScoreOfShortLagsSumsOnlyItsMultiples)
{
    // Multiples of 10 hold 10 plus their index and the rest hold 1, so each term of a sum shows
    // which lag it came from. The last entry, index 100, stays 0.
    std::vector<float> r(101, 0.0f);
    for (int k = 0; k < 100; ++k)
        r[static_cast<std::size_t>(k)] = static_cast<float>(k % 10 == 0 ? 10 + k : 1);
    std::vector<int> visited;
    // Lag 20, c = 1: v(20), v(40) .. v(80) over m = 99 / 20 = 4.
    EXPECT_FLOAT_EQ(periodicityScore(r, 20, &visited), (30.0f + 50.0f + 70.0f + 90.0f) / 4.0f);
    EXPECT_EQ(visited, (std::vector<int>{20, 40, 60, 80}));
    // Lag 30, c = 2: the half lag 15 comes first and counts in the divisor m + c - 1.
    visited.clear();
    EXPECT_FLOAT_EQ(periodicityScore(r, 30, &visited), (1.0f + 40.0f + 70.0f + 100.0f) / (3.0f + 2.0f - 1.0f));
    EXPECT_EQ(visited, (std::vector<int>{15, 30, 60, 90}));
}

TEST(TempoEstimator, ClicksAtOneTwentyGiveOneTwenty)
{
    std::vector<float> audio = generated::silence(24.0);
    generated::addClickTrain(audio, 120.0, 0.0, 0.9f);
    // The tolerance is one percent, so half or double the tempo fails.
    EXPECT_NEAR(estimate(audio), 120.0f, 1.2f);
}

TEST(TempoEstimator, TheShortestBufferEndsWithoutATempoOrWithOneInRange)
{
    std::vector<float> audio(4096, 0.0f);
    // Silence must give exactly 0. The click added afterwards may or may not yield a tempo, but it
    // must not yield one outside the folded range.
    EXPECT_EQ(estimate(audio), 0.0f);
    generated::addClick(audio, 1000, 0.9f);
    const float tempo = estimate(audio);
    EXPECT_TRUE(tempo == 0.0f || (tempo >= 50.0f && tempo <= 180.0f)) << tempo;
}
