/*
 * Walks three levels down, from clips to their processes to the effects inside automated tools,
 * and deletes the delay and reverb effects that are not active. Clips that are no containers and
 * processes that are no automated tools are passed over.
 */
#include "musicdb/upgrade/InactiveEffects.h"

#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/graph/ForEachChild.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"

#include <vector>

namespace
{
using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessContainer;
using vexolin::audioengine::forEachChild;

// A process of any other type counts as not inactive and is therefore kept.
bool isInactiveDelayOrReverb(AudioProcess* process)
{
    if (const auto* reverb = dynamic_cast<vexolin::audioengine::FxAudioProcess*>(process))
        return !reverb->isActive();
    if (const auto* delay = dynamic_cast<vexolin::audioengine::DelayAudioProcess*>(process))
        return !delay->isActive();
    return false;
}

void removeFromTool(AutomatedAudioProcess& tool)
{
    // Collected first and removed afterwards, so the tool's children do not change while
    // forEachChild is walking them. An effect is deleted only if removeProcess returned true for
    // it.
    std::vector<AudioProcess*> inactive;
    forEachChild(tool, [&](AudioProcess& effect) {
        if (isInactiveDelayOrReverb(&effect))
            inactive.push_back(&effect);
    });
    // The document is not playing: the effects can go at once, not through the message thread.
    for (AudioProcess* effect : inactive)
        if (tool.removeProcess(effect, false))
            delete effect;
}
} // namespace

void removeInactiveEffects(AudioProcessContainer& clips)
{
    forEachChild(clips, [](AudioProcess& clip) {
        if (auto* clipProcesses = dynamic_cast<AudioProcessContainer*>(&clip))
            forEachChild(*clipProcesses, [](AudioProcess& process) {
                if (auto* tool = dynamic_cast<AutomatedAudioProcess*>(&process))
                    removeFromTool(*tool);
            });
    });
}
