#pragma once

#include "app/toolbars/ToolBarComponent.h"
#include "app/toolbars/ToolTypeButtons.h"

// The tool bar of the player view: the transport of the player sequencer, whose forward and backward
// move through the player's track source, and the six tool buttons dimmed and disabled (the player
// has no tools). The player sequencer is the one registered when the bar is made. Message thread.
class PlayerToolBarComponent : public ToolBarComponent
{
public:
    PlayerToolBarComponent();

    ISequencerComponent* sequencer() override;
    // Transport only while the lanes hold a clip; forward and backward always, on the player's track
    // source (backward as skipBackwardInPlayer).
    void buttonClicked(juce::Button* button) override;
    void refreshTexts() { tools.refreshTexts(); }

protected:
    void cuePressed() override;

private:
    // The track source's view, or null when the source is none.
    juce::Component* trackSourceView();

    ToolTypeButtons tools{0.5f};
};
