#pragma once

#include "app/widgets/AggTextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A fixed panel of four text lines on grey, where the library frames show their counts. Its size
// is fixed at width x height. Message thread only.
class StatusBarComponent : public juce::Component
{
public:
    static constexpr int width = 149, height = 77;

    StatusBarComponent();

    // Sets the four lines, top to bottom, without notifying the labels' listeners.
    void setTexts(const juce::String& first, const juce::String& second, const juce::String& third,
                  const juce::String& fourth);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::array<AggTextLabel, 4> lines;
};
