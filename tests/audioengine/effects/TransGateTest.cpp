#include "EffectRunner.h"
#include "FakeClip.h"

#include "audioengine/effects/TransAudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vexolin::audioengine;
using namespace vexolin::audioengine::testing;

namespace
{
void prepareGate(TransAudioProcess& gate, FakeClip* clip, float depth, double beatLog2)
{
    setEngineSampleRate(effectSampleRate);
    setEngineBlockSize(effectBlockSize);
    gate.setContext(clip);
    gate.prepare(effectBlockSize, true);
    gate.wetDry.setRealValue(depth);
    gate.beatTime.setRealValue(beatLog2);
}

// A constant full-scale signal through the gate, the clip moving one block per block at its speed.
std::vector<float> gateOnes(TransAudioProcess& gate, FakeClip* clip, int frames)
{
    return runEffect(gate, std::vector<float>(static_cast<std::size_t>(frames) * 2, 1.0f), [&](int block) {
        if (clip != nullptr)
            clip->position = block * effectBlockSize * clip->speed;
    });
}

// The runs of samples (left channel) exactly equal to `level`, as (start, length); the first run
// and one still open at the end are left out as they may be cut.
std::vector<std::pair<int, int>> runsOf(const std::vector<float>& stereo, float level)
{
    std::vector<std::pair<int, int>> runs;
    int run = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        if (stereo[i] == level)
            ++run;
        else if (run > 0)
        {
            runs.emplace_back(static_cast<int>(i / 2) - run, run);
            run = 0;
        }
    if (!runs.empty())
        runs.erase(runs.begin());
    return runs;
}
} // namespace

TEST(TransGate, HalfBeatCyclesSilenceTheSecondHalfAtFullDepthApartFromTheRamps)
{
    FakeClip clip(120.0f, 1.0, 22050);
    TransAudioProcess gate("Trans");
    prepareGate(gate, &clip, 100.0f, -1.0);
    const std::vector<float> out = gateOnes(gate, &clip, 11025 * 8);
    EXPECT_EQ(gate.getPeriod(), 11025u);
    // Second halves of 5513 samples, first halves of 5512, each entered through a ramp of 64
    // samples or, where a block boundary cuts it, up to twice that. Every silent stretch ends
    // exactly where a period does.
    const auto silent = runsOf(out, 0.0f);
    const auto full = runsOf(out, 1.0f);
    ASSERT_GE(silent.size(), 5u);
    ASSERT_GE(full.size(), 5u);
    for (std::size_t i = 0; i < silent.size(); ++i)
    {
        EXPECT_GE(silent[i].second, 5513 - 128);
        EXPECT_LE(silent[i].second, 5513 - 63);
        if (i > 0)
            EXPECT_EQ(silent[i].first + silent[i].second - (silent[i - 1].first + silent[i - 1].second), 11025);
    }
    for (const auto& [start, length] : full)
    {
        EXPECT_GE(length, 5512 - 128);
        EXPECT_LE(length, 5512 - 63);
    }
}

TEST(TransGate, CycleLengthIsTheShortestWholeNumberOfBeats)
{
    const double fractions[] = {0.125, 0.25, 0.375, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0, 8.0};
    const int expected[] = {1, 1, 3, 1, 3, 1, 3, 2, 4, 8};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TransAudioProcess::cycleLength(std::exp2(std::log2(fractions[i]))), expected[i]) << fractions[i];
}

TEST(TransGate, WithoutABeatGridThePeriodFollowsTheReportedTempo)
{
    for (const double beatLog2 : {-1.0, 0.0, 1.0})
    {
        FakeClip clip(120.0f, 1.0, 0);
        TransAudioProcess gate("Trans");
        prepareGate(gate, &clip, 100.0f, beatLog2);
        gateOnes(gate, &clip, effectBlockSize);
        EXPECT_EQ(gate.getPeriod(), static_cast<std::uint32_t>(effectSampleRate * std::exp2(beatLog2) * 0.5));
    }
}

TEST(TransGate, SilentBlocksAndStoppedClipsKeepTheGateOpen)
{
    FakeClip clip(120.0f, 1.0, 22050);
    TransAudioProcess gate("Trans");
    prepareGate(gate, &clip, 100.0f, -1.0);
    gateOnes(gate, &clip, 11025);
    AudioProcessBuffer in(2, effectBlockSize);
    AudioProcessBuffer out(2, effectBlockSize);
    in.validLength = effectBlockSize;
    in.silent = true;
    gate.process(in, out, nullptr, nullptr);
    EXPECT_EQ(gate.getPeriod(), TransAudioProcess::openPeriod);

    // Speed 0 with both beats known: the period and phase are divided by it.
    FakeClip stopped(120.0f, 0.0, 22050);
    stopped.position = 30000.0;
    TransAudioProcess stoppedGate("Trans");
    prepareGate(stoppedGate, &stopped, 100.0f, -1.0);
    const std::vector<float> noise = stereoNoise(effectBlockSize * 20, 0.5f);
    const std::vector<float> gated = runEffect(stoppedGate, noise);
    EXPECT_EQ(stoppedGate.getPeriod(), TransAudioProcess::openPeriod);
    EXPECT_EQ(maxDifferenceFrom(gated, noise, 64), 0.0);
    EXPECT_GT(maxDifferenceFrom(gated, noise, 0), 0.0);
}

TEST(TransGate, DepthZeroAtFullLevelPassesBlocksUnchanged)
{
    FakeClip clip(120.0f, 1.0, 22050);
    TransAudioProcess gate("Trans");
    prepareGate(gate, &clip, 100.0f, -1.0);
    const std::vector<float> ones(static_cast<std::size_t>(effectBlockSize) * 2, 1.0f);
    // Run until the gate sits at full level, then take the depth away.
    for (int block = 0; block < 10 && gateOnes(gate, &clip, effectBlockSize) != ones; ++block)
    {
    }
    gate.wetDry.setRealValue(0.0f);
    const std::vector<float> noise = stereoNoise(effectBlockSize * 400, 0.5f);
    EXPECT_EQ(runEffect(gate, noise), noise);
}
