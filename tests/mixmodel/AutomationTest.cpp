/*
 * Renders constant blocks through an automation that wraps a process, and checks both the sound
 * and the parameter values. For each block in its span the automation reads its curves at the
 * block's start and hands the values to the wrapped process; curve positions count from the start
 * of the automation, not from the timeline's. A block that crosses into or out of the span fades
 * between the dry and the processed signal. Further tests edit points, drop and restore curves,
 * count allocations, and edit while another thread renders.
 */
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "foundation/allocation/AllocationHeader.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "tests/mixmodel/support/AutomationFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using vexolin::audioengine::AudioProcessBuffer;

namespace
{
// An automation over 1000 ... 3000 wrapping one knob process.
class AutomationRender : public ::testing::Test
{
protected:
    AutomationRender()
    {
        automation.addProcess(knob);
        automation.setStart(1000, false, false, false);
        automation.setEnd(3000);
        automation.prepare(64, true);
    }

    Envelope& curve(int index)
    {
        Envelope* envelope = nullptr;
        EXPECT_TRUE(automation.getEnvelope(index, &envelope));
        return *envelope;
    }

    // Each call renders into the same buffer, so a reference from an earlier call shows the latest
    // block. Check one block before rendering the next.
    AudioProcessBuffer& renderAt(double position)
    {
        automation.process(input.at(position), output, nullptr, nullptr);
        return output;
    }

    AutomatedAudioProcess automation;
    KnobProcess* knob = new KnobProcess();
    ConstantBlock input;
    AudioProcessBuffer output{2, 64};
};
} // namespace

TEST_F(AutomationRender, ParametersFollowTheCurveAtTheBlockStart)
{
    for (int index : {0, 1})
    {
        Envelope& envelope = curve(index);
        double position = 0;
        double value = 0.0;
        ASSERT_TRUE(envelope.movePoint(0, position, value));
        envelope.addPoint(1000, 1.0);
    }
    // The span starts at 1000, so timeline 1250 is 250 into a curve that climbs from 0 to 1 over
    // 1000: 0.25. The stepped parameter is still on its lowest step there. At 2000 both reach
    // their second point.
    renderAt(1250);
    EXPECT_NEAR(knob->gain.getNormalisedValue(), 0.25, 1e-6);
    EXPECT_EQ(knob->steps.getNormalisedValue(), 0.0);
    renderAt(2000);
    EXPECT_EQ(knob->gain.getNormalisedValue(), 1.0);
    EXPECT_EQ(knob->steps.getNormalisedValue(), 1.0);
}

TEST_F(AutomationRender, BlocksOutsideTheSpanPassUntouchedUntilEngaged)
{
    const AudioProcessBuffer& before = renderAt(100);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(before.channels[0][i], 1.0f);
    EXPECT_EQ(before.position, 100);
    EXPECT_EQ(knob->resets, 0);
}

TEST_F(AutomationRender, EnteringFadesDryToProcessedAndLeavingFadesBackAndResets)
{
    // The knob turns 1.0 into 2.0. This block contains the start of the span, yet the fade runs
    // over all its 64 samples: sample 32, the first inside the span, is already 1 + 32 / 64 = 1.5.
    const AudioProcessBuffer& entering = renderAt(1000 - 32);
    EXPECT_FLOAT_EQ(entering.channels[0][0], 1.0f);
    EXPECT_FLOAT_EQ(entering.channels[1][32], 1.5f);
    EXPECT_FLOAT_EQ(renderAt(1100).channels[0][10], 2.0f);
    const int resetsBefore = knob->resets;
    // The first block past the end fades the other way, 2 - 32 / 64 = 1.5, and resets the knob
    // once. The block after it is dry.
    const AudioProcessBuffer& leaving = renderAt(3000);
    EXPECT_FLOAT_EQ(leaving.channels[0][0], 2.0f);
    EXPECT_FLOAT_EQ(leaving.channels[1][32], 1.5f);
    EXPECT_EQ(knob->resets, resetsBefore + 1);
    EXPECT_FLOAT_EQ(renderAt(3064).channels[0][0], 1.0f);
}

TEST_F(AutomationRender, BlocksWithoutEditsAllocateNothing)
{
    auto* volume = new vexolin::audioengine::VolumeAudioProcess("Volume", -100.0f, 6.0f);
    AutomatedAudioProcess clipVolume;
    clipVolume.addProcess(volume);
    clipVolume.setEnd(100'000);
    clipVolume.prepare(64, true);
    Envelope* envelope = nullptr;
    ASSERT_TRUE(clipVolume.getEnvelope(0, &envelope));
    envelope->addPoint(50'000, 1.0);
    // One block is rendered before counting starts, so anything set up once is left out. The
    // thousand that follow run to 64000, past the point at 50000 and still inside the span.
    clipVolume.process(input.at(0), output, nullptr, nullptr);
    const auto before = allocation::allocationsOnThisThread();
    for (int block = 1; block <= 1000; ++block)
        clipVolume.process(input.at(64.0 * block), output, nullptr, nullptr);
    EXPECT_EQ(allocation::allocationsOnThisThread(), before);
}

// Preparing a reverb turns it dry; a mix's reverb takes its knobs from its automation at every block,
// after the render has prepared it, so it sounds wet however often it is prepared.
TEST_F(AutomationRender, AnAutomatedReverbIsWetAfterEveryPrepare)
{
    auto* reverb = new vexolin::audioengine::FxAudioProcess("Reverb");
    AutomatedAudioProcess effect;
    effect.addProcess(reverb);
    effect.setEnd(100'000);
    Envelope* wetDry = nullptr;
    ASSERT_TRUE(effect.getEnvelope(0, &wetDry));
    double position = 0;
    double value = 1.0;
    ASSERT_TRUE(wetDry->movePoint(0, position, value));
    for (int render = 0; render < 2; ++render)
    {
        effect.prepare(64, false);
        EXPECT_EQ(reverb->wetDry.getNormalisedValue(), 0.0);
        // The buffer keeps the last of the four blocks, which starts at 192, so the level check
        // below reads sample 202 of the render.
        for (int block = 0; block < 4; ++block)
            effect.process(input.at(64.0 * block), output, nullptr, nullptr);
        EXPECT_EQ(reverb->wetDry.getNormalisedValue(), 1.0) << render;
        // All wet: the dry constant is gone while the pre-delay still holds the reverb back.
        EXPECT_LT(std::abs(output.channels[0][10]), 0.1f) << render;
    }
}

TEST_F(AutomationRender, TypeCodeCombinesTheWrappedCodes)
{
    EXPECT_EQ(automation.getTypeCode(), vexolin::audioengine::typeCode("xaut") ^ 0x0000ff01u);
}

TEST_F(AutomationRender, PointEditsKeepTheFirstPointAndTheOrder)
{
    Envelope& envelope = curve(0);
    EXPECT_FALSE(envelope.removePoint(0));
    EXPECT_EQ(envelope.addPoint(500, 0.3), 1);
    EXPECT_EQ(envelope.addPoint(800.9, 0.6), 2);
    double position = 900;
    double value = 2.0;
    // Asks for 900 and 2.0, but the next point limits the position to 800, where 800.9 was cut to
    // a whole number, and the value stops at 1.0. Both are written back, so the caller learns
    // where the point landed.
    EXPECT_TRUE(envelope.movePoint(1, position, value));
    EXPECT_EQ(position, 800);
    EXPECT_EQ(value, 1.0);
    position = 50;
    // The first point is asked to go to 50 and stays at 0.
    EXPECT_TRUE(envelope.movePoint(0, position, value));
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(envelope.movePoint(3, position, value));
    EXPECT_EQ(envelope.findPointBefore(799), 0);
    EXPECT_TRUE(envelope.removePoint(2));
    EXPECT_TRUE(envelope.removePoint(1));
    EXPECT_FALSE(envelope.removePoint(1));
    EXPECT_EQ(envelope.getNumPoints(), 1);
}

TEST_F(AutomationRender, CurveReadsAndTextsGoThroughTheParameter)
{
    Envelope& envelope = curve(0);
    envelope.addPoint(1000, 1.0);
    // The first point is at 0.5 by default, so halfway to 1.0 the curve gives 0.75.
    EXPECT_DOUBLE_EQ(envelope.getValueAt(500), 0.75);
    juce::String text;
    EXPECT_EQ(envelope.getValueText(text, 1.0), "6.0 dB");
    EXPECT_EQ(envelope.getName(text), "Gain");
    EXPECT_DOUBLE_EQ(envelope.getLastValue(false), 6.0);
    EXPECT_EQ(envelope.addPointFromText(2000, "-100"), 2);
    // Past the last point the curve holds that point's value.
    EXPECT_EQ(envelope.getValueAt(2500), 0.0);
    EXPECT_TRUE(envelope.equals(envelope));
    EXPECT_FALSE(envelope.equals(curve(1)));
    Envelope* none = nullptr;
    EXPECT_FALSE(automation.getEnvelope(2, &none));
}

TEST_F(AutomationRender, DeactivatingDropsTheCurvesButKeepsThePoints)
{
    Envelope& envelope = curve(0);
    envelope.addPoint(700, 0.1);
    automation.setProcessActive(knob, false);
    EXPECT_TRUE(knob->isBypassed());
    EXPECT_EQ(automation.getAutomationItem(&knob->gain), nullptr);
    automation.setProcessActive(knob, true);
    // Fetches the curve again instead of using the reference taken before the deactivation, which
    // dropped the curves.
    EXPECT_EQ(curve(0).getNumPoints(), 2);
    // With false the removal leaves the process alive, so the test deletes it itself.
    EXPECT_TRUE(automation.removeProcess(knob, false));
    EXPECT_TRUE(automation.getAutomationMap().empty());
    delete knob;
}

TEST_F(AutomationRender, ALaterPrepareWithLargerBlocksGrowsTheScratchBuffer)
{
    automation.prepare(512, true);
    ConstantBlock large(1.0f, 512);
    AudioProcessBuffer out(2, 512);
    // The block has 256 samples on each side of the start, and the fade runs over all 512, so the
    // last sample is 1 + 511 / 512.
    automation.process(large.at(1000 - 256), out, nullptr, nullptr);
    EXPECT_FLOAT_EQ(out.channels[1][511], 1.0f + 511.0f / 512.0f);
}

TEST(AutomationThreads, PointEditsWhileTheAudioThreadRenders)
{
    AutomatedAudioProcess automation;
    auto* knob = new KnobProcess();
    automation.addProcess(knob);
    automation.setEnd(1'000'000);
    automation.prepare(64, true);
    Envelope* curve = nullptr;
    ASSERT_TRUE(automation.getEnvelope(0, &curve));
    std::atomic<bool> done{false};
    std::thread audio([&] {
        ConstantBlock input;
        AudioProcessBuffer output(2, 64);
        // Sweeps again and again over 0 to about 100000, the stretch in which the other thread
        // edits points, until done is set.
        for (double position = 0; !done; position = position < 100'000 ? position + 64 : 0)
            automation.process(input.at(position), output, nullptr, nullptr);
    });
    for (int i = 1; i <= 2000; ++i)
    {
        curve->addPoint(i * 50, (i % 7) / 7.0);
        if (i % 3 == 0)
            curve->removePoint(1);
    }
    // clear also takes the first point, which removePoint refuses to do. It runs before done is
    // set, so the audio thread may be rendering meanwhile.
    curve->clear();
    done = true;
    // The thread holds references to locals of this test, so it must end before they go out of
    // scope.
    audio.join();
    EXPECT_EQ(curve->getNumPoints(), 0);
}
