#include "mixeditor/timeline/ChannelComponent.h"

#include "mixeditor/timeline/PositionedComponent.h"

ChannelComponent::ChannelComponent(int number, ChannelLayoutComponent* owner)
    : juce::Component("Channel"), layout(owner), laneNumber(number)
{
}

ChannelComponent::~ChannelComponent()
{
    clearBlocks();
}

void ChannelComponent::bringTypeToFront(int type)
{
    toFront(false);
    for (juce::Component* child : getChildren())
        if (auto* block = dynamic_cast<PositionedComponent*>(child))
            block->bringToFrontIfType(type);
}

void ChannelComponent::clearBlocks()
{
    deleteAllChildren();
}

void ChannelComponent::resized()
{
    updateChildBlocks(*this);
}

void updateChildBlocks(juce::Component& lane)
{
    for (juce::Component* child : lane.getChildren())
        if (auto* block = dynamic_cast<PositionedComponent*>(child))
            block->updateBounds();
}
