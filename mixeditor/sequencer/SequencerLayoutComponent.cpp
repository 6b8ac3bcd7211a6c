#include "mixeditor/sequencer/SequencerLayoutComponent.h"

SequencerLayoutComponent::SequencerLayoutComponent(std::unique_ptr<SequencerChannelLayout> layout)
    : juce::Component("SequencerLayout"), channelLayout(std::move(layout))
{
    addAndMakeVisible(channelLayout->getComponent());
}

void SequencerLayoutComponent::resized()
{
    channelLayout->getComponent().setBounds(0, 0, getWidth(), getHeight() - timeBarHeight);
}
