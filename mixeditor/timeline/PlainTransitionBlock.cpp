/*
 * Shows a transition as a block on a track, paired with a twin block for the same transition on
 * the other track. The twin is looked up through the block container whenever it is needed, and
 * the deck is kept equal in both. The deck is chosen from the clips of the two owning tracks.
 */
#include "mixeditor/timeline/PlainTransitionBlock.h"

#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/LanePlacement.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

namespace
{
constexpr juce::uint32 transitionColour = 0xffc69a5a;

AudioClip* clipOf(const PositionedComponent* track)
{
    return track != nullptr ? dynamic_cast<AudioClip*>(track->getPositionedEvent()) : nullptr;
}
} // namespace

PlainTransitionBlock::PlainTransitionBlock(BlockLayout* layout, TransitionAudioProcess& transition)
    : PositionedComponent("X-Fade", layout, &transition, juce::Colour(transitionColour), transitionItem, true)
{
}

PlainTransitionBlock* PlainTransitionBlock::findPlainTwin() const
{
    return dynamic_cast<PlainTransitionBlock*>(PositionedComponentContainer::getInstance()->findTwin(this));
}

void PlainTransitionBlock::setDeck(int newDeck)
{
    deck = newDeck;
    // Writes the twin's field directly; calling its setDeck would look up this block in turn and
    // never end.
    if (auto* twin = findPlainTwin())
        twin->deck = newDeck;
}

void PlainTransitionBlock::updateDeck()
{
    AudioClip* own = clipOf(getOwner());
    auto* twin = findPlainTwin();
    AudioClip* other = clipOf(twin != nullptr ? twin->getOwner() : nullptr);
    // With neither track known the deck stays as it was; with one known, that track's channel is
    // used.
    if (own == nullptr && other == nullptr)
        return;
    if (own == nullptr || other == nullptr)
        setDeck((own != nullptr ? own : other)->getChannel());
    else
        setDeck(other->getVisibleStart() > own->getVisibleStart() ? own->getChannel() : other->getChannel());
}

void PlainTransitionBlock::updateBounds()
{
    PositionedComponent* track = getOwner();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* transition = getPositionedEvent();
    if (track == nullptr || converter == nullptr || transition == nullptr || track->getPositionedEvent() == nullptr)
        return;
    // The block lies within its track, so x counts from the track's start: a transition at 5000 on
    // a track at 4000 is placed 1000 in.
    const int x = converter->lengthToPixels(transition->getVisibleStart()
                                            - track->getPositionedEvent()->getVisibleStart());
    placeOnLane(*this, x, converter->lengthToPixels(transition->getVisibleLength()));
    PositionedComponent::updateBounds();
}
