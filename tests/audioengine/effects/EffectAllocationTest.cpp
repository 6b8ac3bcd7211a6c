/*
 * Runs each effect for 1000 blocks while one of its knobs moves, and checks that the thread's
 * allocation count stays the same. A table pairs each effect with a lambda that maps a common
 * value from -100 to 99 onto the range of its own knob, so one loop serves them all.
 */
#include "EffectRunner.h"
#include "FakeClip.h"

#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/DelayMemoryPool.h"
#include "audioengine/effects/EqAudioProcess.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/PeqAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/allocation/AllocationHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vexolin::audioengine;
using namespace vexolin::audioengine::testing;

TEST(EffectAllocation, SteadyBlocksWithAMovingKnobAllocateNothing)
{
    setEngineSampleRate(effectSampleRate);
    setEngineBlockSize(effectBlockSize);
    FilterAudioProcess filter("Filter");
    PeqAudioProcess peq("Wah");
    CrushAudioProcess crush("Crush");
    FxAudioProcess reverb("Reverb");
    EqAudioProcess eq("EQ", -100.0f, 6.0f);
    // Four memories are enough for the three delays, so none of them falls back to passing its
    // input.
    DelayMemoryPool::getInstance(4);
    DelayAudioProcess echo("Echo");
    DelayAudioProcess roll("Roll");
    roll.setModeRoll();
    DelayAudioProcess delay("Delay");
    delay.setModeDelay();
    // With sync on the length would follow the beat and moving the time knob would change nothing.
    delay.setSyncAgainstBeat(false);
    delay.wetDry.setRealValue(50.0f);
    // Declared before the gate that points to it, so it is destroyed after it.
    FakeClip clip(120.0f, 1.0, 22050);
    TransAudioProcess trans("Trans");
    trans.setContext(&clip);
    // Each effect with the knob that the editor's automation moves, swept back and forth.
    const std::vector<std::pair<AudioProcess*, std::function<void(float)>>> effects{
        {&filter, [&](float v) { filter.knob.setRealValue(v); }},
        {&peq, [&](float v) { peq.knob.setRealValue(v); }},
        {&crush, [&](float v) { crush.knob.setRealValue(v); }},
        {&reverb, [&](float v) { reverb.wetDry.setRealValue(50.0f + v / 2.0f); }},
        {&eq, [&](float v) { eq.lo.setRealValue(v / 20.0f); }},
        {&echo, [&](float v) { echo.wetDry.setRealValue(50.0f + v / 2.0f); }},
        {&roll, [&](float v) { roll.wetDry.setRealValue(50.0f + v / 2.0f); }},
        {&delay, [&](float v) { delay.time.setRealValue(static_cast<int>(300.0f + v)); }},
        {&trans, [&](float v) { trans.wetDry.setRealValue(50.0f + v / 2.0f); }},
    };
    const auto noise = stereoNoise(effectBlockSize, 0.25f);
    AudioProcessBuffer in(2, effectBlockSize);
    AudioProcessBuffer out(2, effectBlockSize);
    for (int i = 0; i < effectBlockSize; ++i)
        in.channels[0][i] = in.channels[1][i] = noise[2 * i];
    in.validLength = effectBlockSize;

    for (const auto& [effect, moveKnob] : effects)
    {
        effect->prepare(effectBlockSize, true);
        // Preparation and this first block may allocate; counting starts after them.
        moveKnob(-30.0f);
        in.silent = false;
        effect->process(in, out, nullptr, nullptr);

        const auto before = allocation::allocationsOnThisThread();
        for (int block = 0; block < 1000; ++block)
        {
            // Five sweeps, each jumping from 99 back to -100. The delay time thus runs from 200 to
            // 399 ms, and a wet/dry knob from 0 to 99.5.
            moveKnob(static_cast<float>(block % 200 - 100));
            // The effect gets the input by non-const reference, so the flag is set afresh for each
            // block.
            in.silent = false;
            effect->process(in, out, nullptr, nullptr);
        }
        EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u) << effect->getName();
    }
}
