/*
 * Checks the reverb and the three-band equaliser by running noise through them in engine blocks,
 * and the reverb's model directly on separate channel buffers. At rest an effect must return its
 * input exactly; in use it is compared with a plain gain, with sox or with a copy of itself. The
 * reverbs draw their cores from one shared pool, so the order in which they run and are reset
 * decides which of them sounds.
 */
#include "EffectRunner.h"

#include "audioengine/effects/EqAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/ReverbModel.h"
#include "audioengine/effects/ReverbPool.h"
#include "audioengine/graph/EngineGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vexolin::audioengine;
using namespace vexolin::audioengine::testing;

namespace
{
class ReverbAndEqualiserTest : public ::testing::Test
{
protected:
    ReverbAndEqualiserTest()
    {
        setEngineSampleRate(effectSampleRate);
        setEngineBlockSize(effectBlockSize);
    }

    std::unique_ptr<EqAudioProcess> equaliser(float loDb, float midDb, float hiDb)
    {
        auto eq = std::make_unique<EqAudioProcess>("EQ", -100.0f, 6.0f);
        eq->prepare(effectBlockSize, true);
        eq->lo.setRealValue(loDb);
        eq->mid.setRealValue(midDb);
        eq->hi.setRealValue(hiDb);
        return eq;
    }

    const std::vector<float> noise = stereoNoise(22050, 0.2f);
};

// The sum is not divided by the length, so two energies compare directly only for equal amounts of
// samples.
double energy(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return sum;
}
} // namespace

TEST_F(ReverbAndEqualiserTest, DryReverbPassesItsInputAndReportsItsTailDone)
{
    FxAudioProcess reverb("Reverb");
    reverb.prepare(effectBlockSize, true);
    // Only the time is set and the wet/dry knob is left alone: a reverb time without any wet share
    // must neither colour the signal nor leave a tail to wait for.
    reverb.time.setRealValue(60.0f);
    EXPECT_EQ(runEffect(reverb, noise), noise);
    EXPECT_TRUE(reverb.isTailDone());
}

TEST_F(ReverbAndEqualiserTest, FiveReverbsOnAPoolOfFourLeaveTheFifthPassingItsInput)
{
    // The pool is asked for with four cores before any reverb exists, so the fifth one below finds
    // none left.
    ReverbPool::getInstance(4);
    std::vector<std::unique_ptr<FxAudioProcess>> reverbs;
    for (int i = 0; i < 5; ++i)
    {
        reverbs.push_back(std::make_unique<FxAudioProcess>("Reverb"));
        reverbs.back()->prepare(effectBlockSize, true);
        reverbs.back()->wetDry.setRealValue(50.0f);
    }
    const std::vector<float> burst(noise.begin(), noise.begin() + 2 * 4410);
    // These runs take the four cores, so they must come before the fifth reverb's run.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(runEffect(*reverbs[i], burst), burst) << "reverb " << i;
    EXPECT_EQ(runEffect(*reverbs[4], burst), burst);

    reverbs[0].reset();
    // The fifth reverb is not prepared again after the reset, so it has to pick up the freed core
    // while processing.
    EXPECT_NE(runEffect(*reverbs[4], burst), burst) << "a core given back is borrowed by the next";
}

TEST_F(ReverbAndEqualiserTest, FrozenTailCirculatesWithoutTakingNewInput)
{
    ReverbModel model(44100);
    model.prepare(effectBlockSize);
    model.setWet(1.0f);
    model.setDry(0.0f);
    std::vector<float> left(effectBlockSize), right(effectBlockSize), outL(effectBlockSize), outR(effectBlockSize);
    // A hundred blocks of noise fill the model before it is frozen; both inputs get the noise's
    // left channel.
    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < effectBlockSize; ++i)
            left[i] = right[i] = noise[2 * (block * effectBlockSize + i)];
        model.process(left.data(), right.data(), outL.data(), outR.data(), effectBlockSize);
    }
    model.setMode(0.5f);
    // Copied after the freeze, so both models start from the same tail and a later difference
    // could only come from their input.
    ReverbModel fedSilence = model;
    std::vector<float> silence(effectBlockSize, 0.0f), silentL(effectBlockSize), silentR(effectBlockSize);
    double firstEnergy = 0.0, lastEnergy = 0.0;
    for (int block = 0; block < 2000; ++block)
    {
        // The buffers still hold block 99 of the noise, so the frozen model is fed loud input
        // throughout while its copy gets zeros.
        model.process(left.data(), right.data(), outL.data(), outR.data(), effectBlockSize);
        fedSilence.process(silence.data(), silence.data(), silentL.data(), silentR.data(), effectBlockSize);
        ASSERT_EQ(outL, silentL) << "no new input enters a frozen tail";
        (block < 100 ? firstEnergy : lastEnergy) += energy(outL);
    }
    // Compared as averages per block, 100 early ones against 1900 late ones. A decaying tail would
    // fall below half within the 2000 blocks.
    EXPECT_GT(lastEnergy / 1900.0, 0.5 * firstEnergy / 100.0) << "feedback 1 keeps the tail circulating";
}

TEST_F(ReverbAndEqualiserTest, EqualiserRestsTwentyBlocksAfterReturningToZero)
{
    auto eq = equaliser(6.0f, 0.0f, -4.0f);
    std::vector<float> out = runEffect(*eq, noise, [&](int block) {
        if (block == 10)
            eq->lo.setRealValue(0.0f), eq->hi.setRealValue(0.0f);
    });
    for (int block = 10; block < 30; ++block)
    {
        const auto first = noise.begin() + 2 * block * effectBlockSize;
        // Equality is expected in block 29 and nowhere before it: blocks 10 to 28 must still
        // differ from the input, and the twentieth block after the change is the first exact copy.
        EXPECT_EQ(block == 29, std::equal(first, first + 2 * effectBlockSize, out.begin() + (first - noise.begin())))
            << "block " << block;
    }

    EXPECT_EQ(runEffect(*equaliser(0.0f, 0.0f, 0.0f), noise), noise) << "a new equaliser at 0 dB copies";
}

TEST_F(ReverbAndEqualiserTest, EqualBandsGiveAFlatGain)
{
    const auto out = runEffect(*equaliser(6.0f, 6.0f, 6.0f), noise);
    const double gain = std::pow(10.0, 6.0 / 20.0);
    double worst = 0.0;
    // The first block, 128 interleaved samples, is skipped because the gain may still be moving
    // there. After it the output must be the input times 1.9953.
    for (std::size_t i = 2 * effectBlockSize; i < noise.size(); ++i)
        worst = std::max(worst, std::abs(out[i] - gain * noise[i]));
    EXPECT_LT(worst, 1e-4);
}

TEST_F(ReverbAndEqualiserTest, SettledBandsMatchTheShelvesOfSox)
{
    EXPECT_LT(maxDifferenceFrom(runEffect(*equaliser(6.0f, 0.0f, -4.0f), noise),
                                soxEffect(noise, {"bass", "6", "300", "1q", "treble", "-4", "3300", "1q"}), 4410),
              1e-4);
    // The middle band acts as the overall level and the outer bands count relative to it: 6 - 2 =
    // 4 dB of bass, -4 - 2 = -6 dB of treble, then 2 dB on everything.
    EXPECT_LT(maxDifferenceFrom(runEffect(*equaliser(6.0f, 2.0f, -4.0f), noise),
                                soxEffect(noise, {"bass", "4", "300", "1q", "treble", "-6", "3300", "1q", "vol", "2dB"}),
                                4410),
              1e-4);
}
