#pragma once

#include "app/toolbars/ToolBarComponent.h"
#include "app/toolbars/ToolTypeButtons.h"

// The tool bar of the mix view: the transport of the mix sequencer, its skips to the next and the
// previous track, and the six tool buttons as one radio group. A click on a tool button brings its
// type to the front of the timeline; a type the lanes bring to the front selects its button. The
// mix sequencer is the one registered when the bar is made. Message thread.
class MixToolBarComponent : public ToolBarComponent
{
public:
    static constexpr int toolRadioGroup = 1;

    MixToolBarComponent();

    ISequencerComponent* sequencer() override;
    // Transport only while the lanes hold a clip; the skips and the tools always.
    void buttonClicked(juce::Button* button) override;
    void refreshTexts() { tools.refreshTexts(); }

private:
    void followTypeBroughtToFront();

    ToolTypeButtons tools{1.0f};
};
