#pragma once

#include "mixeditor/tools/ToolComponent.h"

// The two-band equaliser's block: the base tool block and menu, no alternatives.
class EqToolComponent : public ToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xffff00ff;

    EqToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);
};
