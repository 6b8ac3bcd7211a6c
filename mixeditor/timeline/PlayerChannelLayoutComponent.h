#pragma once

#include "mixeditor/timeline/ChannelLayoutComponent.h"

// The player view's channel layout: blocks take no edits; Delete clears the selected cues only.
class PlayerChannelLayoutComponent : public ChannelLayoutComponent
{
public:
    using ChannelLayoutComponent::ChannelLayoutComponent;

    bool deleteSelection() override;
    bool isEditable() override { return false; }
};
