// Deck assignment: which of the two mixer decks each clip of the mix plays on.
#include "mixeditor/timeline/ChannelLayoutComponent.h"

#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/StartOrder.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

using vexolin::audioengine::AudioProcessContainer;
using vexolin::audioengine::processesOfType;

namespace
{
bool liesWithin(AudioClip& clip, AudioClip& other)
{
    return clip.getVisibleStart() >= other.getVisibleStart() && clip.getVisibleEnd() <= other.getVisibleEnd();
}
} // namespace

void ChannelLayoutComponent::assignDecks()
{
    if (document == nullptr)
        return;
    AudioProcessContainer& clips = document->getTracks();
    AudioProcessContainer& transitions = document->getTransitions();
    if (clips.getProcessCount() == 0)
    {
        transitions.clearProcesses(true);
        return;
    }

    // The transition views, looked up before the clip lock: a fade turns round under that lock
    // together with its clip's deck, so that the audio thread's clip pass never sees one without the
    // other; the views take their new deck after the lock is released.
    std::map<PositionedEvent*, TransitionDeckBlock*> views;
    for (TransitionDeckBlock* block : transitionBlocks())
        views.emplace(dynamic_cast<PositionedComponent*>(block)->getPositionedEvent(), block);
    std::vector<std::pair<TransitionDeckBlock*, int>> turned;
    {
        // The audio thread takes the transition container's lock only after releasing the clip lock,
        // and only tries a transition's own lock: taking both inside the clip lock cannot deadlock.
        const std::lock_guard clipsLock(clips.getLock());
        clips.sortChildren(startsEarlier);
        std::set<PositionedEvent*> lookedAt;
        AudioClip* reference = nullptr;
        for (AudioClip* clip : processesOfType<AudioClip>(clips))
        {
            const int deck = reference == nullptr ? 0 : (reference->getChannel() + 1) % 2;
            if (deck != clip->getChannel())
            {
                clip->setChannel(deck);
                const std::lock_guard transitionsLock(transitions.getLock());
                for (TransitionAudioProcess* transition : processesOfType<TransitionAudioProcess>(transitions))
                {
                    if (!transition->overlaps(*clip) || !lookedAt.insert(transition).second)
                        continue;
                    const auto view = views.find(transition);
                    if (view != views.end() && view->second->getDeck() != deck)
                    {
                        transition->invertFade();
                        turned.emplace_back(view->second, deck);
                    }
                }
            }
            // A clip wholly inside the reference does not flip the alternation.
            if (reference == nullptr || !liesWithin(*clip, *reference))
                reference = clip;
        }
    }

    for (auto [block, deck] : turned)
        block->setDeck(deck);
    for (TransitionDeckBlock* block : transitionBlocks())
        block->updateFadeEnvelopes();
}

std::vector<TransitionDeckBlock*> ChannelLayoutComponent::transitionBlocks()
{
    std::vector<TransitionDeckBlock*> blocks;
    for (PositionedComponent* track : trackBlocksInStartOrder())
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
            for (PositionedComponent* block : laneBlocks(&carrier->getToolLane()))
                if (auto* transition = dynamic_cast<TransitionDeckBlock*>(block))
                    blocks.push_back(transition);
    return blocks;
}
