/*
 * Checks that removeInactiveEffects clears switched-off delays and reverbs out of the automated
 * tools at the bottom of a clip tree. The test builds two clips with two tools each, notes for
 * each tool which effects should survive, runs the removal once on the whole tree and then
 * compares the children by pointer, so both identity and order count.
 */
#include "musicdb/upgrade/InactiveEffects.h"

#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"
#include "audioengine/graph/StreamedAudioProcess.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexolin::audioengine;

namespace
{
std::vector<AudioProcess*> childrenOf(AudioProcessContainer& container)
{
    // getProcess returns false once the index passes the last child, which ends the loop. An empty
    // container gives an empty list.
    std::vector<AudioProcess*> children;
    AudioProcess* child = nullptr;
    for (int index = 0; container.getProcess(index, &child); ++index)
        children.push_back(child);
    return children;
}

template <typename Effect>
Effect* addEffect(AutomatedAudioProcess& tool, const char* name, bool active)
{
    auto* effect = new Effect(name);
    effect->setActive(active);
    tool.addProcess(effect);
    return effect;
}
} // namespace

TEST(InactiveEffectsTest, SwitchedOffDelaysAndReverbsLeaveEveryAutomatedToolOfEveryClip)
{
    AudioProcessContainer clips;
    std::vector<std::vector<AudioProcess*>> kept;
    std::vector<AutomatedAudioProcess*> tools;
    for (int clipIndex = 0; clipIndex < 2; ++clipIndex)
    {
        auto* clip = new StreamedAudioProcess("Clip");
        clips.addProcess(clip);
        for (int toolIndex = 0; toolIndex < 2; ++toolIndex)
        {
            auto* tool = new AutomatedAudioProcess();
            clip->addProcess(tool);
            tools.push_back(tool);
            addEffect<DelayAudioProcess>(*tool, "Delay", false);
            addEffect<FxAudioProcess>(*tool, "Reverb", false);
            addEffect<TransAudioProcess>(*tool, "Trans", false);
            addEffect<DelayAudioProcess>(*tool, "Delay", true);
            addEffect<FxAudioProcess>(*tool, "Reverb", true);
            std::vector<AudioProcess*> survivors;
            // The expected list has to be taken before the removal, while all five effects are
            // still there. A switched-off Trans effect is kept on purpose, so each tool goes from
            // five effects to three: Trans, the active Delay and the active Reverb.
            for (auto* effect : childrenOf(*tool))
                if (dynamic_cast<SerialAudioInterface*>(effect)->isActive() || dynamic_cast<TransAudioProcess*>(effect))
                    survivors.push_back(effect);
            kept.push_back(survivors);
        }
    }

    removeInactiveEffects(clips);

    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(childrenOf(*tools[i]), kept[i]) << "tool " << i;
}
