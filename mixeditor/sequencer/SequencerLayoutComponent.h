#pragma once

#include "mixeditor/sequencer/SequencerChannelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The sequencer's view of its lanes: the channel layout above the time bar's band. Message thread.
class SequencerLayoutComponent : public juce::Component
{
public:
    static constexpr int timeBarHeight = 40;

    explicit SequencerLayoutComponent(std::unique_ptr<SequencerChannelLayout> channelLayout);

    SequencerChannelLayout& getChannelLayout() { return *channelLayout; }

    void resized() override;

private:
    std::unique_ptr<SequencerChannelLayout> channelLayout;
};
