#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PositionedComponent;

// Draws a block that cannot stay where it is in the opposite hue with see-through diagonal stripes
// 8 pixels wide. One instance serves every block. Message thread only.
class NonAddableImageEffectFilter : public juce::ImageEffectFilter
{
public:
    static NonAddableImageEffectFilter& getInstance();

    void applyEffect(juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;
};

// Gives the block the filter while it cannot be placed where its event is, and takes it away after.
void updateBlockEffect(PositionedComponent& block);
