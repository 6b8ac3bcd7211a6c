#pragma once

#include "mixeditor/sequencer/PlayMarker.h"
#include "mixeditor/sequencer/PlayPositionLabel.h"
#include "mixeditor/sequencer/SequencerChannelLayout.h"
#include "mixeditor/sequencer/TimeBarComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ExtPositionAudioProcess;
class ScreenPositionConverter;

// The sequencer's view of its lanes: the channel layout above the time bar, with the play marker
// over both and the play-position label in the time bar's strip. Message thread.
class SequencerLayoutComponent : public juce::Component
{
public:
    static constexpr int timeBarHeight = 40;

    explicit SequencerLayoutComponent(std::unique_ptr<SequencerChannelLayout> channelLayout);

    // Adds the time bar, the play marker and the label over the stream node and the sequencer's
    // converter (neither owned); the sequencer does this when it takes the layout.
    void addPlayPositionViews(ExtPositionAudioProcess* streamNode, ScreenPositionConverter* converter);

    SequencerChannelLayout& getChannelLayout() { return *channelLayout; }
    // Null until the play-position views are added.
    TimeBarComponent* getTimeBar() { return timeBar.get(); }
    PlayMarker* getPlayMarker() { return playMarker.get(); }
    PlayPositionLabel* getPlayPositionLabel() { return playPositionLabel.get(); }

    void resized() override;

private:
    std::unique_ptr<SequencerChannelLayout> channelLayout;
    std::unique_ptr<TimeBarComponent> timeBar;
    std::unique_ptr<PlayMarker> playMarker;
    std::unique_ptr<PlayPositionLabel> playPositionLabel;
};
