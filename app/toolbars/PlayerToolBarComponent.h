#pragma once

#include "app/toolbars/ToolBarComponent.h"
#include "app/toolbars/ToolTypeButtons.h"

class PlayerViewController;

// The tool bar of the player view: the transport of the player sequencer, whose forward and backward
// move through the player's track source, and the six tool buttons dimmed and disabled (the player
// has no tools). The player sequencer is the one registered when the bar is made. Message thread.
class PlayerToolBarComponent : public ToolBarComponent
{
public:
    // Backward goes to the previous track below this many seconds into a track, else to its start.
    static constexpr double restartAfterSeconds = 3.0;

    PlayerToolBarComponent();

    ISequencerComponent* sequencer() override;
    // Transport only while the lanes hold a track; forward and backward always.
    void buttonClicked(juce::Button* button) override;
    void refreshTexts() { tools.refreshTexts(); }

protected:
    void cuePressed() override;

private:
    void skipBackward(PlayerViewController& source);
    PlayerViewController* trackSource();
    // The track source's view, or null when the source is none.
    juce::Component* trackSourceView();

    ToolTypeButtons tools{0.5f};
};
