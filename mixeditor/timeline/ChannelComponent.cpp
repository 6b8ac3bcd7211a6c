#include "mixeditor/timeline/ChannelComponent.h"

#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/PositionedComponent.h"

ChannelComponent::ChannelComponent() : juce::Component("Channel") {}

ChannelComponent::~ChannelComponent()
{
    clearBlocks();
}

void ChannelComponent::bringTypeToFront(int type)
{
    toFront(false);
    for (PositionedComponent* block : laneBlocks(this))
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
    for (PositionedComponent* block : laneBlocks(&lane))
        block->updateBounds();
}
