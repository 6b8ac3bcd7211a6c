/*
 * Stacks the lanes above a fixed strip for the time bar; the views that follow the play position
 * join later through addPlayPositionViews.
 */
#include "mixeditor/sequencer/SequencerLayoutComponent.h"

#include "audioengine/playback/ExtPositionAudioProcess.h"

SequencerLayoutComponent::SequencerLayoutComponent(std::unique_ptr<SequencerChannelLayout> layout)
    : juce::Component("SequencerLayout"), channelLayout(std::move(layout))
{
    addAndMakeVisible(channelLayout->getComponent());
}

void SequencerLayoutComponent::addPlayPositionViews(ExtPositionAudioProcess* streamNode,
                                                    ScreenPositionConverter* converter)
{
    timeBar = std::make_unique<TimeBarComponent>(converter, streamNode);
    playMarker = std::make_unique<PlayMarker>(streamNode, converter);
    playPositionLabel = std::make_unique<PlayPositionLabel>(streamNode);
    // Later siblings lie in front, so this order puts the marker over both the lanes and the bar.
    addAndMakeVisible(*timeBar);
    addAndMakeVisible(*playMarker);
    addAndMakeVisible(*playPositionLabel);
    // The layout may already have its final size, and then no other resize would place the new
    // views.
    resized();
}

void SequencerLayoutComponent::resized()
{
    auto& lanes = channelLayout->getComponent();
    lanes.setBounds(0, 0, getWidth(), getHeight() - timeBarHeight);
    // Before the views are added only the lanes are laid out, with the strip's height already left
    // free.
    if (timeBar == nullptr)
        return;
    timeBar->setBounds(0, lanes.getBottom(), getWidth(), timeBarHeight);
    playMarker->resized();
    playPositionLabel->resized();
}
