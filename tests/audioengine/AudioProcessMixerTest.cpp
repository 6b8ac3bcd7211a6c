/*
 * Renders a mixer with two constant children and checks that its output is the sum of those that
 * sound, silent only when both children are. The position of the input block is carried over to
 * the output. Further tests cover how the need for input and the parent pointer pass between mixer
 * and children.
 */
#include "audioengine/processes/AudioProcessMixer.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::ConstantProcess;
using vexolin::audioengine::testing::fillBlock;

namespace
{
// One row of the table below: which children are silent and what the mixer should give. The sum is
// not looked at when the output is expected to be silent.
struct MixerCase
{
    bool firstSilent;
    bool secondSilent;
    bool outSilent;
    float sum;
};

class AudioProcessMixerTest : public ::testing::TestWithParam<MixerCase>
{
};
} // namespace

TEST_P(AudioProcessMixerTest, SumsTheChildrenThatRenderSound)
{
    const MixerCase& c = GetParam();
    AudioProcessMixer mixer("Mixer");
    // The levels 0.25 and 0.5 and their sum are exact in binary, so the results can be compared
    // without a tolerance.
    mixer.addProcess(new ConstantProcess("A", 0.25f, c.firstSilent));
    mixer.addProcess(new ConstantProcess("B", 0.5f, c.secondSilent));
    ASSERT_TRUE(mixer.prepare(64, true));

    AudioProcessBuffer in(2, 64);
    fillBlock(in, 0.0f, 64);
    in.position = 512.0;
    AudioProcessBuffer out(2, 64);
    mixer.process(in, out, nullptr, nullptr);

    EXPECT_EQ(out.silent, c.outSilent);
    if (!c.outSilent)
    {
        EXPECT_EQ(out.channels[0][0], c.sum);
        EXPECT_EQ(out.channels[1][63], c.sum);
    }
    EXPECT_EQ(out.position, 512.0);
}

INSTANTIATE_TEST_SUITE_P(SilentAndSoundingChildren, AudioProcessMixerTest,
                         ::testing::Values(MixerCase{false, false, false, 0.75f},
                                           MixerCase{true, false, false, 0.5f},
                                           MixerCase{false, true, false, 0.25f},
                                           MixerCase{true, true, true, 0.0f}));

// The answer follows the current children: no with none, still no with one that wants no input,
// and yes as soon as one that does is added.
TEST(AudioProcessMixer, NeedsInputWhenAnyChildDoes)
{
    AudioProcessMixer mixer("Mixer");
    EXPECT_FALSE(mixer.needsInput());
    auto* clip = new ConstantProcess("A");
    clip->wantsInput = false;
    mixer.addProcess(clip);
    EXPECT_FALSE(mixer.needsInput());
    mixer.addProcess(new ConstantProcess("B"));
    EXPECT_TRUE(mixer.needsInput());
}

TEST(AudioProcessMixer, ChildrenOfTheMixerGetItAsParent)
{
    AudioProcessMixer mixer("Mixer");
    auto* child = new ConstantProcess("A");
    mixer.addProcess(child);
    EXPECT_EQ(child->getParent(), &mixer);
}
