/*
 * Drives the filter, peq and crush effects block by block and compares the result with sox, with
 * the untouched input or with a twin of the same effect. The fixture sets the engine's sample rate
 * and block size before a test builds its effects, and the runner then uses the same 64-frame
 * blocks. Where an effect should be at rest the comparison is exact equality; against sox it is a
 * tolerance of 1e-4. The last test needs no effect and calls the knob smoothing directly with
 * recording callbacks.
 */
#include "EffectRunner.h"

#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/effects/KnobPath.h"
#include "audioengine/effects/PeqAudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace vexolin::audioengine;
using namespace vexolin::audioengine::testing;

namespace
{
// The comparison with sox starts here, since sox runs fixed coefficients from its first sample
// while a knob may still be gliding. A glide of 15 blocks, as tested below, takes 960 frames, well
// inside 4410.
constexpr int settledFrame = 4410; // 0.1 s

class FilterFamilyTest : public ::testing::Test
{
protected:
    FilterFamilyTest()
    {
        setEngineSampleRate(effectSampleRate);
        setEngineBlockSize(effectBlockSize);
    }

    // The knob is set after prepare and before the first block, so the effect a test receives has
    // its target but has not processed a sample yet.
    template <class Effect>
    std::unique_ptr<Effect> prepared(float knobValue)
    {
        auto effect = std::make_unique<Effect>("effect");
        effect->prepare(effectBlockSize, true);
        effect->knob.setRealValue(knobValue);
        return effect;
    }

    const std::vector<float> noise = stereoNoise(44100, 0.25f);
};

// Blocks whose output differs from the input's, by block index.
std::vector<bool> changedBlocks(const std::vector<float>& in, const std::vector<float>& out)
{
    // Whole blocks only: 44100 frames give 689 blocks, and the last 4 frames are not looked at.
    // One differing sample in either channel marks its block, so sample 1280 is frame 640 and
    // marks block 10.
    std::vector<bool> changed(in.size() / 2 / effectBlockSize, false);
    for (std::size_t i = 0; i < changed.size() * effectBlockSize * 2; ++i)
        if (in[i] != out[i])
            changed[i / 2 / effectBlockSize] = true;
    return changed;
}
} // namespace

TEST_F(FilterFamilyTest, HeldKnobsMatchTheCookbookFiltersOfSox)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<AudioProcess>()> make;
        std::vector<std::string> sox;
    };
    const double peqFrequency = PeqAudioProcess::bandFrequency(10.0f);
    const double peqGain = PeqAudioProcess::bandGainDb(10.0f);
    // The frequency and gain handed to sox come from the effect's own functions, so a wrong knob
    // mapping would move both sides alike and still match. These two checks pin the mapping by
    // itself.
    EXPECT_NEAR(peqFrequency, 650.0, 1.0);
    EXPECT_NEAR(peqGain, 4.6, 0.05);
    // Both filter cases name their sox stage twice because the effect is compared with two equal
    // second-order sections in a row. One stage alone would have half the slope.
    const std::vector<Case> cases{
        {"filter -50", [&] { return prepared<FilterAudioProcess>(-50.0f); },
         {"lowpass", "-2", "632.4555", "0.7q", "lowpass", "-2", "632.4555", "0.7q"}},
        {"filter +50", [&] { return prepared<FilterAudioProcess>(50.0f); },
         {"highpass", "-2", "632.4555", "0.7q", "highpass", "-2", "632.4555", "0.7q"}},
        {"peq 10", [&] { return prepared<PeqAudioProcess>(10.0f); },
         {"equalizer", std::to_string(peqFrequency), "0.7q", std::to_string(peqGain)}},
    };
    for (const auto& c : cases)
    {
        auto effect = c.make();
        EXPECT_LT(maxDifferenceFrom(runEffect(*effect, noise), soxEffect(noise, c.sox), settledFrame), 1e-4)
            << c.what;
    }
}

TEST_F(FilterFamilyTest, CornerFrequenciesSpanTwentyHertzToTwentyKilohertz)
{
    EXPECT_NEAR(FilterAudioProcess::lowPassFrequency(-100.0f), 20.0, 1e-9);
    // Half the knob's travel lands on the geometric middle of the range, sqrt(20 * 20000) =
    // 632.4555, not on the arithmetic one near 10000.
    EXPECT_NEAR(FilterAudioProcess::lowPassFrequency(-50.0f), 632.4555, 1e-3);
    // A knob on the other side of zero leaves this corner at the end of its range, exactly, hence
    // EXPECT_EQ here and for the high pass at -10.
    EXPECT_EQ(FilterAudioProcess::lowPassFrequency(10.0f), 20000.0);
    EXPECT_NEAR(FilterAudioProcess::highPassFrequency(100.0f), 20000.0, 1e-6);
    EXPECT_EQ(FilterAudioProcess::highPassFrequency(-10.0f), 20.0);
    EXPECT_NEAR(PeqAudioProcess::bandFrequency(100.0f), 20000.0, 20.0);
    EXPECT_NEAR(PeqAudioProcess::bandFrequency(-100.0f), 20.0, 0.1);
    EXPECT_NEAR(PeqAudioProcess::bandGainDb(40.0f), 15.0, 0.01);
}

TEST_F(FilterFamilyTest, AKnobLeftAtZeroNeverEngagesAndPassesItsInputBitExact)
{
    FilterAudioProcess filter("filter");
    PeqAudioProcess peq("peq");
    CrushAudioProcess crush("crush");
    // The knobs are not touched after construction, so the test also relies on their starting at
    // zero. Exact equality rules out even a filter that is nearly transparent.
    for (AudioProcess* effect : std::initializer_list<AudioProcess*>{&filter, &peq, &crush})
    {
        effect->prepare(effectBlockSize, true);
        EXPECT_EQ(runEffect(*effect, noise), noise) << effect->getName();
    }
}

TEST_F(FilterFamilyTest, TurningBackToZeroGlidesFifteenBlocksAndFadesOutInTheSixteenth)
{
    auto filter = prepared<FilterAudioProcess>(0.0f);
    // The callback runs before its block is processed, so block 10 is the first to see -100 and
    // block 11 the first to see 0 again.
    const auto out = runEffect(*filter, noise, [&](int block) {
        if (block == 10)
            filter->knob.setRealValue(-100.0f);
        if (block == 11)
            filter->knob.setRealValue(0.0f);
    });
    const auto changed = changedBlocks(noise, out);
    for (int block = 0; block < 10; ++block)
        EXPECT_FALSE(changed[block]) << block;
    // Block 10 engages the filter, blocks 11 to 25 are the fifteen of the glide and block 26 is
    // the fade. From 27 on the output must equal the input bit for bit.
    for (int block = 10; block <= 26; ++block)
        EXPECT_TRUE(changed[block]) << "engaged, gliding or fading out in block " << block;
    for (int block = 27; block < 60; ++block)
        EXPECT_FALSE(changed[block]) << block;
}

TEST_F(FilterFamilyTest, CrushBelowZeroHoldsValuesForTheStepLength)
{
    // The ramp rises by 1/44100 per frame, far more than float rounding near 1, so neighbouring
    // input frames always differ and equal neighbours in the output can only come from holding.
    std::vector<float> ramp(2 * 44100);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i / 2) / 44100.0f;

    // The effect is a temporary that lives until the end of the statement, long enough for
    // runEffect to use it by reference.
    const auto held = runEffect(*prepared<CrushAudioProcess>(-100.0f), ramp);
    int runs = 1;
    for (std::size_t i = 2; i < held.size(); i += 2)
        if (held[i] != held[i - 2])
            ++runs;
    // A run is a whole number of samples, so only the average can be 22.05. That means about 2000
    // runs in the second of signal, and the tolerance admits 1996 to 2004.
    EXPECT_NEAR(44100.0 / runs, 22.05, 0.05);

    EXPECT_EQ(runEffect(*prepared<CrushAudioProcess>(-4.0f), ramp), ramp) << "a step of 1 or less holds nothing";
}

TEST_F(FilterFamilyTest, CrushAboveZeroTakesItsBandAndStepFromTheKnob)
{
    const auto side = CrushAudioProcess::positiveSide(50.0f);
    EXPECT_NEAR(side.highPassFrequency, 530.0, 1e-9);
    EXPECT_NEAR(side.lowPassFrequency, 115.0, 1e-9);
    EXPECT_NEAR(side.stepLength, 11.025, 1e-9);
    EXPECT_NEAR(side.mix, 1.0, 1e-9);
    // This only shows that the knob reaches the sound; the numbers behind it are checked above
    // through positiveSide.
    EXPECT_NE(runEffect(*prepared<CrushAudioProcess>(50.0f), noise), noise);
}

TEST_F(FilterFamilyTest, SilentInputGivesSilenceAndLeavesTheStateAsItWas)
{
    auto interrupted = prepared<FilterAudioProcess>(-60.0f);
    auto steady = prepared<FilterAudioProcess>(-60.0f);
    // The cut at frame 640 falls on a block boundary, so both effects see the same ten blocks
    // before it and the same ten after it.
    const std::vector<float> first(noise.begin(), noise.begin() + 2 * 640);
    const std::vector<float> second(noise.begin() + 2 * 640, noise.begin() + 2 * 1280);
    runEffect(*interrupted, first);
    runEffect(*steady, first);

    AudioProcessBuffer silentIn(2, effectBlockSize);
    AudioProcessBuffer out(2, effectBlockSize);
    silentIn.validLength = effectBlockSize;
    silentIn.silent = true;
    // Only one of the twins gets the silent block. Had it cleared the filter's memory or moved the
    // knob's glide on, the two outputs for the second part would differ.
    interrupted->process(silentIn, out, nullptr, nullptr);
    EXPECT_TRUE(out.silent);

    EXPECT_EQ(runEffect(*interrupted, second), runEffect(*steady, second));
}

TEST(KnobSmoothing, AMovingKnobStepsEverySixteenSamplesAndAShortBlockReachesItsTargetInOneChunk)
{
    struct Case
    {
        int n;
        std::vector<std::pair<int, int>> chunks;
        std::vector<float> settings;
    };
    // The step is the distance divided by the number of whole 16-sample chunks. 64 samples have
    // four, giving -25 each; 10 samples have none and go to the target at once. 70 samples also
    // have four, so the fifth chunk of 6 samples is expected one step further, at -125.
    const std::vector<Case> cases{
        {64, {{0, 16}, {16, 16}, {32, 16}, {48, 16}}, {-25.0f, -50.0f, -75.0f, -100.0f}},
        {10, {{0, 10}}, {-100.0f}},
        {70, {{0, 16}, {16, 16}, {32, 16}, {48, 16}, {64, 6}}, {-25.0f, -50.0f, -75.0f, -100.0f, -125.0f}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<int, int>> chunks;
        std::vector<float> settings;
        runSmoothed(
            0.0f, -100.0f, c.n, [&](int offset, int length) { chunks.emplace_back(offset, length); },
            [&](float value) { settings.push_back(value); });
        EXPECT_EQ(chunks, c.chunks) << c.n;
        EXPECT_EQ(settings, c.settings) << c.n;
    }

    // With start and target equal the block arrives as one piece of 64 samples, and the setting
    // callback must not run at all.
    std::vector<std::pair<int, int>> still;
    runSmoothed(
        -40.0f, -40.0f, 64, [&](int offset, int length) { still.emplace_back(offset, length); },
        [&](float) { ADD_FAILURE() << "a knob standing still is not retuned"; });
    EXPECT_EQ(still, (std::vector<std::pair<int, int>>{{0, 64}}));
}
