/*
 * Keeps its block hidden by reversing any change that shows it, and adds loops to its collision
 * mask.
 */
#include "mixeditor/tools/IgnoreToolComponent.h"

IgnoreToolComponent::IgnoreToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : ToolComponent("Ignore", layout, event, juce::Colour(colour), ignoreItem, true)
{
    addToCollisionMask(loopItem);
    updateTitle();
    setVisible(false);
}

void IgnoreToolComponent::resized()
{
    ToolComponent::resized();
    if (isVisible())
        setVisible(false);
}

void IgnoreToolComponent::visibilityChanged()
{
    ToolComponent::visibilityChanged();
    // Hiding calls this method again; the visibility test then ends the recursion.
    if (isVisible())
        setVisible(false);
}
