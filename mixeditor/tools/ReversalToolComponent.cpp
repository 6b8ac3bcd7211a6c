/*
 * Settles where a reverse block stops against a loop and which blocks it collides with. Abutting
 * uses the end of a plain loop's first iteration, while the collision tests ask the base first and
 * then let a block of another kind confirm the result.
 */
#include "mixeditor/tools/ReversalToolComponent.h"

#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/tools/LoopToolComponent.h"

ReversalToolComponent::ReversalToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : PositionToolComponent("Reverse", layout, event, juce::Colour(colour), reverseItem)
{
    updateTitle();
}

void ReversalToolComponent::abutTo(PositionedComponent* other, bool after)
{
    auto* loopBlock = dynamic_cast<LoopToolComponent*>(other);
    LoopAudioProcess* loop = loopBlock != nullptr ? loopBlock->getLoop() : nullptr;
    // Blocks that are not loops, re-loops and the left side use the base's rule. For a plain loop
    // starting at 1000 with an iteration of 400, the reverse block starts at 1000 + 400 + 5 =
    // 1405.
    if (!after || loop == nullptr || loop->isReLoop())
    {
        PositionToolComponent::abutTo(other, after);
        return;
    }
    // The start is trimmed, the end stays.
    applyDragPosition(loop->getVisibleStart() + loop->getLoopLength(true) + gapAfterLoop, false, true);
}

bool ReversalToolComponent::overlapsRange(double start, double end, PositionedComponent* other)
{
    const bool overlapping = PositionToolComponent::overlapsRange(start, end, other);
    PositionedEvent* event = getPositionedEvent();
    if (!overlapping || other == nullptr || other->getType() == getType())
        return overlapping;
    return other->overlapsRange(event->getVisibleStart(), event->getVisibleEnd(), this);
}

bool ReversalToolComponent::overlapsComponent(PositionedComponent* other)
{
    const bool overlapping = PositionToolComponent::overlapsComponent(other);
    // A base result of no collision is final, and so is any result between two reverse blocks.
    // Only a collision with another kind is passed on, and that block may still deny it.
    if (!overlapping || other->getType() == getType())
        return overlapping;
    return other->overlapsComponent(this);
}

void ReversalToolComponent::dragStarted()
{
    PositionToolComponent::dragStarted();
    if (getChannelLayout() != nullptr)
        getChannelLayout()->clearUpperMoveBound();
}
