// Deck assignment: which of the two mixer decks each clip of the mix plays on.
#include "mixeditor/timeline/ChannelLayoutComponent.h"

#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <mutex>
#include <set>
#include <utility>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessContainer;

namespace
{
bool startsEarlier(AudioProcess* a, AudioProcess* b)
{
    auto* first = dynamic_cast<PositionedEvent*>(a);
    auto* second = dynamic_cast<PositionedEvent*>(b);
    return first != nullptr && second != nullptr && first->getVisibleStart() < second->getVisibleStart();
}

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

    // Transition views whose fade must turn round because their clip changed deck, noted under the
    // clip lock and changed after it.
    std::vector<std::pair<TransitionDeckBlock*, int>> turned;
    {
        const std::lock_guard clipsLock(clips.getLock());
        clips.sortChildren(startsEarlier);
        std::set<PositionedEvent*> lookedAt;
        AudioClip* reference = nullptr;
        AudioProcess* process = nullptr;
        for (int index = 0; clips.getProcess(index, &process); ++index)
        {
            auto* clip = dynamic_cast<AudioClip*>(process);
            if (clip == nullptr)
                continue;
            const int deck = reference == nullptr ? 0 : (reference->getChannel() + 1) % 2;
            if (deck != clip->getChannel())
            {
                clip->setChannel(deck);
                const std::lock_guard transitionsLock(transitions.getLock());
                AudioProcess* candidate = nullptr;
                for (int t = 0; transitions.getProcess(t, &candidate); ++t)
                {
                    auto* transition = dynamic_cast<TransitionAudioProcess*>(candidate);
                    if (transition == nullptr || !transition->overlaps(*clip) || !lookedAt.insert(transition).second)
                        continue;
                    auto* block = dynamic_cast<TransitionDeckBlock*>(findComponentForEvent(*transition));
                    if (block != nullptr && block->getDeck() != deck)
                        turned.emplace_back(block, deck);
                }
            }
            // A clip wholly inside the reference does not flip the alternation.
            if (reference == nullptr || !liesWithin(*clip, *reference))
                reference = clip;
        }
    }

    for (auto [block, deck] : turned)
    {
        block->setDeck(deck);
        if (auto* transition = dynamic_cast<TransitionAudioProcess*>(dynamic_cast<PositionedComponent*>(block)
                                                                          ->getPositionedEvent()))
            transition->invertFade();
        block->updateFadeEnvelopes();
    }
    for (TransitionDeckBlock* block : transitionBlocks())
        block->updateFadeEnvelopes();
}

std::vector<TransitionDeckBlock*> ChannelLayoutComponent::transitionBlocks()
{
    std::vector<TransitionDeckBlock*> blocks;
    for (PositionedComponent* track : trackBlocksInStartOrder())
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
            for (juce::Component* child : carrier->getToolLane().getChildren())
                if (auto* transition = dynamic_cast<TransitionDeckBlock*>(child))
                    blocks.push_back(transition);
    return blocks;
}
