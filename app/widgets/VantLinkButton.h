#pragma once

#include "app/widgets/AggTextLabel.h"

// A text that works as a link: a clear image button (pointing-hand cursor) over a label, underlined
// in magenta along the bottom row. The owner sets the label's text and listens to the button.
class VantLinkButton : public juce::Component
{
public:
    VantLinkButton();

    juce::ImageButton& getButton() { return button; }
    VantAggTextLabel& getLabel() { return label; }

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    VantAggTextLabel label;
    juce::ImageButton button;
};
