/*
 * Checks the delay effect in its echo, delay and roll modes: its length in samples, how long it
 * sounds after the input stops, and the output sample by sample against a formula. A test makes a
 * delay, prepares it through prepareDelay and then reads lengths or runs blocks. The delays share
 * one pool of four memories and give theirs back when destroyed, so a delay left alive would take
 * a memory from later tests.
 */
#include "EffectRunner.h"
#include "FakeClip.h"

#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/DelayMemoryPool.h"
#include "audioengine/graph/EngineGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace vexolin::audioengine;
using namespace vexolin::audioengine::testing;

namespace
{
// The running program's pool of four memories, made before any delay asks for one.
void prepareDelay(DelayAudioProcess& delay)
{
    setEngineSampleRate(effectSampleRate);
    setEngineBlockSize(effectBlockSize);
    DelayMemoryPool::getInstance(4);
    delay.prepare(effectBlockSize, true);
}

// Runs a mono signal (both channels alike) through the delay; returns the left channel.
std::vector<float> runMono(DelayAudioProcess& delay, const std::vector<float>& mono,
                           const std::function<void(int block)>& beforeBlock = {})
{
    // The runner works on interleaved stereo, so each sample is doubled going in and every second
    // one is picked coming out.
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    const std::vector<float> out = runEffect(delay, stereo, beforeBlock);
    std::vector<float> left(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i)
        left[i] = out[2 * i];
    return left;
}

std::vector<float> monoNoise(int frames)
{
    std::vector<float> stereo = stereoNoise(frames, 0.5f);
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        mono[i] = stereo[2 * static_cast<std::size_t>(i)];
    return mono;
}

// One block of the delay with a silent or a sounding input; whether the output is silent.
bool processBlock(DelayAudioProcess& delay, bool silentInput)
{
    AudioProcessBuffer in(2, effectBlockSize);
    AudioProcessBuffer out(2, effectBlockSize);
    in.clear();
    // The 0.5 stays in the buffer even when the input counts as silent, so the delay has to go by
    // the flag and not by the samples.
    in.channels[0][0] = in.channels[1][0] = 0.5f;
    in.validLength = effectBlockSize;
    in.silent = silentInput;
    delay.process(in, out, nullptr, nullptr);
    return out.silent;
}
} // namespace

TEST(DelayFamily, DelayLengthFollowsTheFreeTimeOrTheBeatFractionAtTheClipTempo)
{
    struct Case
    {
        bool sync;
        double beatLog2;
        std::unique_ptr<FakeClip> clip;
        int expected;
    };
    // A free time of 500 ms is 22050 samples at 44.1 kHz. At 120 BPM a beat is also 22050 samples,
    // and beatLog2 -1 halves it to 11025. The 60 BPM clip gives the same because its second
    // argument, 2.0, doubles the tempo. Without a clip the results match 120 BPM.
    Case cases[] = {{false, 0.0, nullptr, 22050},
                    {true, -1.0, std::make_unique<FakeClip>(120.0f, 1.0, 0), 11025},
                    {true, -1.0, std::make_unique<FakeClip>(60.0f, 2.0, 0), 11025},
                    {true, -1.0, nullptr, 11025},
                    {true, 0.0, nullptr, 22050}};
    for (Case& c : cases)
    {
        DelayAudioProcess delay("Echo");
        delay.setSyncAgainstBeat(c.sync);
        delay.setContext(c.clip.get());
        prepareDelay(delay);
        delay.time.setRealValue(500);
        delay.beatTime.setRealValue(c.beatLog2);
        delay.wetDry.setRealValue(50.0f);
        EXPECT_EQ(delay.getDelayLength(), c.expected) << c.sync << " " << c.beatLog2;
    }
}

TEST(DelayFamily, EchoTailLastsUntilTheRepeatsFallBySixtyDecibels)
{
    DelayAudioProcess delay("Echo");
    delay.setSyncAgainstBeat(false);
    prepareDelay(delay);
    delay.time.setRealValue(500);
    delay.wetDry.setRealValue(50.0f);
    ASSERT_EQ(delay.getDelayLength(), 22050);
    EXPECT_FALSE(processBlock(delay, false));
    // Each repeat has 0.7 of the level before it, so a fall of 60 dB takes ln(0.001) / ln(0.7),
    // about 19.37 repeats. Times 22050 samples and divided by 64 that is about 6673 blocks, and
    // the expected count is one more.
    EXPECT_EQ(delay.getTailBlocks(), 6674);
}

TEST(DelayFamily, DelayModeRendersOneDelayLengthAfterTheInputFallsSilentThenReportsSilence)
{
    DelayAudioProcess delay("Delay");
    delay.setModeDelay();
    delay.setSyncAgainstBeat(false);
    prepareDelay(delay);
    delay.time.setRealValue(500);
    delay.wetDry.setRealValue(50.0f);
    ASSERT_FALSE(processBlock(delay, false));
    int soundingBlocks = 0;
    // The limit of 1000 ends the loop should silence never be reported.
    while (soundingBlocks < 1000 && !processBlock(delay, true))
        ++soundingBlocks;
    // The last sample of the sounding block, 63, comes out at 63 + 22050 = 22113, which lies in
    // block 345 counted from zero. Blocks 1 to 345 therefore have to be rendered.
    EXPECT_EQ(soundingBlocks, 345);
}

TEST(DelayFamily, AnImpulseRepeatsWithFeedbackInEchoModeAndOnceInDelayMode)
{
    for (const bool echo : {true, false})
    {
        DelayAudioProcess delay("Echo");
        echo ? delay.setModeEcho() : delay.setModeDelay();
        delay.setSyncAgainstBeat(false);
        prepareDelay(delay);
        delay.time.setRealValue(100);
        delay.wetDry.setRealValue(50.0f);
        const int length = delay.getDelayLength();
        // The extra sample makes room for the fourth repeat, which falls exactly at index 4 *
        // length.
        std::vector<float> impulse(static_cast<std::size_t>(length) * 4 + 1, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> out = runMono(delay, impulse);

        std::vector<float> expected(impulse.size(), 0.0f);
        // At 50 percent the dry signal has gain cos(pi/4), about 0.707.
        expected[0] = std::cos(static_cast<float>(std::numbers::pi) / 4.0f);
        // In echo mode the repeats have 1, 0.7, 0.49 and 0.343 times the wet gain; in delay mode
        // only the first one sounds.
        for (int k = 1; k <= 4; ++k)
            expected[static_cast<std::size_t>(k * length)] =
                echo || k == 1 ? delay.getWetGain() * std::pow(0.7f, static_cast<float>(k - 1)) : 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], expected[i], 1e-5) << (echo ? "echo" : "delay") << " at " << i;
    }
}

TEST(DelayFamily, ChangingTheTimeCrossfadesFromTheOldDelayToTheNewOverSixtyFourSamples)
{
    DelayAudioProcess delay("Delay");
    delay.setModeDelay();
    delay.setSyncAgainstBeat(false);
    prepareDelay(delay);
    delay.time.setRealValue(100);
    delay.wetDry.setRealValue(50.0f);
    const int oldLength = delay.getDelayLength();
    // The change comes at sample 12800, later than the new delay of about 6615 samples, so both
    // delayed reads below stay inside the input.
    constexpr int changeBlock = 200;
    int newLength = 0;
    const std::vector<float> in = monoNoise((changeBlock + 4) * effectBlockSize);
    const std::vector<float> out = runMono(delay, in, [&](int block) {
        if (block == changeBlock)
        {
            delay.time.setRealValue(150);
            newLength = delay.getDelayLength();
        }
    });
    ASSERT_GT(newLength, oldLength);

    const float wet = delay.getWetGain();
    const float dry = std::cos(static_cast<float>(std::numbers::pi) / 4.0f);
    for (int k = 0; k < 3 * effectBlockSize; ++k)
    {
        const int t = changeBlock * effectBlockSize + k;
        // At k = 0 g is 0.5 and only the old delay sounds, at k = 32 both have half, and from k =
        // 64 only the new one is left.
        const double g = k < 64 ? 0.5 * std::cos(k * std::numbers::pi / 64.0) : -0.5;
        const double delayed = in[t - oldLength] * (0.5 + g) + in[t - newLength] * (0.5 - g);
        ASSERT_NEAR(out[t], dry * in[t] + wet * delayed, 1e-5) << "sample " << k << " after the change";
    }
}

TEST(DelayFamily, RollPassesTheFirstLoopLengthThenRepeatsItEnteringThroughTheFade)
{
    DelayAudioProcess delay("Roll");
    delay.setModeRoll();
    prepareDelay(delay);
    delay.beatTime.setRealValue(-1.0);
    delay.wetDry.setRealValue(100.0f);
    const int loop = delay.getDelayLength();
    ASSERT_EQ(loop, 11025);
    // Long enough for the first pass, two full repeats and the start of a third.
    const std::vector<float> in = monoNoise(loop * 3 + 500);
    const std::vector<float> out = runMono(delay, in);

    const float wet = delay.getWetGain();
    const auto window = [](int i) { return static_cast<float>((std::cos(std::numbers::pi * i / 64.0) + 1.0) / 2.0); };
    // The first pass must be bit-exact, with no wet gain on it, although the knob is at 100.
    for (int i = 0; i < loop; ++i)
        ASSERT_EQ(out[i], in[i]) << i;
    for (int i = loop; i < static_cast<int>(in.size()); ++i)
    {
        const int r = (i - loop) % loop;
        // The first 64 samples of a repeat blend the loop's start, fading in, with what followed
        // the loop's end, fading out. At r = 0 the weights are about 0.0006 and 1, so the sound
        // runs on from the end of the loop without a click.
        const float looped = r < 64 ? in[r] * window(63 - r) + in[loop + r] * window(r) : in[r];
        ASSERT_NEAR(out[i], wet * looped, 1e-5) << i;
    }
}

TEST(DelayFamily, DelaysBeyondThePoolPassTheirInput)
{
    // The first delay is destroyed when the lambda returns, which frees its memory for the loop
    // below.
    const int memories = [] {
        DelayAudioProcess first("Echo");
        prepareDelay(first);
        return DelayMemoryPool::getInstance().size();
    }();
    EXPECT_EQ(memories, 4);
    std::vector<std::unique_ptr<DelayAudioProcess>> delays;
    const std::vector<float> noise = stereoNoise(effectBlockSize, 0.5f);
    // Makes five delays, one more than there are memories. All stay alive in the vector, so none
    // hands its memory on.
    for (int i = 0; i <= memories; ++i)
    {
        delays.push_back(std::make_unique<DelayAudioProcess>("Echo"));
        prepareDelay(*delays.back());
        delays.back()->wetDry.setRealValue(100.0f);
    }
    for (int i = 0; i <= memories; ++i)
    {
        // At full wet a working delay changes the noise, so exact equality marks the one without a
        // memory.
        const bool passed = runEffect(*delays[i], noise) == noise;
        EXPECT_EQ(passed, i == memories) << "delay " << i;
    }
}
