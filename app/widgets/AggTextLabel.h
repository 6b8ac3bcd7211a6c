#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's text label: font 11 plain, its text drawn the system's way (drawTextGdi) over the
// label's background colour, at half alpha when disabled, without an outline. While the label is
// being edited its editor shows the text and the label draws nothing.
class AggTextLabel : public juce::Label
{
public:
    AggTextLabel(const juce::String& name = {}, const juce::String& text = {});

    void paint(juce::Graphics& g) override;
};

// The label the program's own panels use; drawn as AggTextLabel.
class VantAggTextLabel : public AggTextLabel
{
public:
    using AggTextLabel::AggTextLabel;
};
