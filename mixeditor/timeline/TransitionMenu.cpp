// The transition block's menu: beat matching, the crossfade type, and pushing the twins behind the
// tool blocks. Each change is one undo step.
#include "mixeditor/timeline/TransitionComponent.h"

#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"

namespace
{
constexpr int fullMidType = 1;
constexpr int fullThreeQuartersType = 3;

void updateCrossfadesOf(PositionedComponent* track, bool beatMatch)
{
    // A null track fails the cast and is passed over, so callers need not test for a missing twin
    // or track.
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
        carrier->updateCrossfades(beatMatch, true);
}
} // namespace

void TransitionComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    const int type = transition.getCrossfadeType();
    menu.addItem(beatMatchItem, juce::translate("transition_beat_match_text"), true, transition.getBeatMatch());
    menu.addSeparator();
    menu.addItem(fullMidItem, juce::translate("transition_full_mid"), true, type == fullMidType);
    menu.addItem(fullThreeQuartersItem, juce::translate("transition_full_3_4"), true, type == fullThreeQuartersType);
    menu.addSeparator();
    // Enabled only while a tool block on this lane overlaps the transition, since otherwise there
    // is nothing to go behind.
    menu.addItem(pushToBackItem, juce::translate("tool_push_to_back"), isOverlappedByTool(), false);
}

void TransitionComponent::handlePopupMenuResult(int id)
{
    const int type = transition.getCrossfadeType();
    // Picking the type that is already ticked returns before the edit begins, so it leaves no undo
    // step without a change.
    if ((id == fullMidItem && type == fullMidType) || (id == fullThreeQuartersItem && type == fullThreeQuartersType))
        return;
    beginEditAction(false);
    auto* twin = findTwinTransition();
    switch (id)
    {
    case beatMatchItem:
        // Flipped before the updates, so both tracks get the new state: going from off to on, each
        // is passed true.
        transition.setBeatMatch(!transition.getBeatMatch());
        updateCrossfadesOf(getContainingTrackComponent(), transition.getBeatMatch());
        updateCrossfadesOf(twin != nullptr ? twin->getContainingTrackComponent() : nullptr, transition.getBeatMatch());
        break;
    case fullMidItem:
        transition.setCrossfadeType(fullMidType);
        break;
    case fullThreeQuartersItem:
        transition.setCrossfadeType(fullThreeQuartersType);
        break;
    case pushToBackItem:
        toBack();
        // Each twin lies on its own track's tool lane, so each has to be sent behind the blocks
        // there separately.
        if (twin != nullptr)
            twin->toBack();
        break;
    default:
        break;
    }
    beginEditAction(true);
    JuceUndoManager::getInstance()->beginNewTransaction({});
}

bool TransitionComponent::isOverlappedByTool() const
{
    // Looks only at the blocks on this block's own lane, not at those on the twin's.
    for (PositionedComponent* block : laneBlocks(getParentComponent()))
    {
        const int kind = block->getType();
        // Relies on the tool types lying together in the enumeration, from fxItem to ignoreItem
        // inclusive; a type added between them counts as a tool.
        const bool isTool = kind >= fxItem && kind <= ignoreItem;
        if (isTool && block->getPositionedEvent() != nullptr && block->getPositionedEvent()->overlaps(transition))
            return true;
    }
    return false;
}
