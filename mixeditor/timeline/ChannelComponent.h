#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One lane of blocks: lane 1 of a channel layout holds its track blocks, lane 2 inside a track block
// holds that track's transition and tool blocks. The blocks are the lane's child components and the
// lane deletes them. Message thread only.
class ChannelComponent : public juce::Component
{
public:
    ChannelComponent();
    ~ChannelComponent() override;

    // The lane to the front of its parent, then every block of the kind (IPositionedComponent::Type).
    void bringTypeToFront(int type);
    void clearBlocks();

    // Every block recomputes its bounds.
    void resized() override;
};

// updateBounds on every block of the lane.
void updateChildBlocks(juce::Component& lane);
