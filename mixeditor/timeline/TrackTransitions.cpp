/*
 * Ties transitions to the track blocks they overlap and carries them along when a track is edited.
 * From the blocks on a track's own tool lane the code goes through the registry to their twins,
 * and those store or apply the anchors. An anchor has to be remembered before the edit that it is
 * restored after.
 */
#include "mixeditor/timeline/TrackTransitions.h"

#include "mixeditor/timeline/AnchoredTransitionBlock.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>
#include <functional>

namespace
{
// The twins of the transition blocks on the track's tool lane (each sits in the other track of its
// transition), when they keep an anchor.
void forEachAnchoredTransition(PositionedComponent& track, const std::function<void(AnchoredTransitionBlock&)>& act)
{
    auto* carrier = dynamic_cast<TrackLaneBlock*>(&track);
    // Applying an anchor performs undo actions of its own, which have no place in the middle of an
    // undo or redo.
    if (carrier == nullptr || JuceUndoManager::getInstance()->isPerformingUndoRedo())
        return;
    auto& registry = *PositionedComponentContainer::getInstance();
    for (PositionedComponent* block : laneBlocks(&carrier->getToolLane()))
    {
        if (block->getType() != IPositionedComponent::transitionItem)
            continue;
        // A block without a registered twin gives null here and is passed over.
        if (auto* anchored = dynamic_cast<AnchoredTransitionBlock*>(registry.findTwin(block)))
            act(*anchored);
    }
}
} // namespace

PositionedComponent* containingTrackBlock(const PositionedComponent& transition)
{
    PositionedComponent* track = transition.getOwner();
    PositionedEvent* fade = transition.getPositionedEvent();
    // Ownership alone does not count: a block can keep its owner after the two events have stopped
    // overlapping.
    if (track == nullptr || fade == nullptr || track->getPositionedEvent() == nullptr)
        return nullptr;
    return track->getPositionedEvent()->overlaps(*fade) ? track : nullptr;
}

void rememberTransitionAnchors(PositionedComponent& track)
{
    forEachAnchoredTransition(track, [](AnchoredTransitionBlock& block) { block.storeAnchorPosition(); });
}

void restoreTransitionPositions(PositionedComponent& track)
{
    forEachAnchoredTransition(track, [](AnchoredTransitionBlock& block) { block.applyAnchorPosition(); });
}

void removeTransitionEntriesForTrack(std::vector<MoveEntry>& entries, const PositionedComponent& track)
{
    auto& registry = *PositionedComponentContainer::getInstance();
    std::erase_if(entries, [&](const MoveEntry& entry) {
        const auto blocks = registry.getComponentsForEvent(entry.event);
        // An event can be shown by several blocks, so one transition block inside this track is
        // enough to drop the entry.
        return std::any_of(blocks.begin(), blocks.end(), [&](PositionedComponent* block) {
            return block->getType() == IPositionedComponent::transitionItem && containingTrackBlock(*block) == &track;
        });
    });
}
