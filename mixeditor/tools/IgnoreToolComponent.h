#pragma once

#include "mixeditor/tools/ToolComponent.h"

// The skip block: it exists for its collisions only (skips overlap neither skips nor loops). It is
// never shown and never takes the mouse.
class IgnoreToolComponent : public ToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xff2f4f4f;

    IgnoreToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}
    // Hides the block whenever it would show.
    void resized() override;
    void visibilityChanged() override;
};
