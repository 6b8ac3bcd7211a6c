#pragma once

#include <juce_graphics/juce_graphics.h>

// Shows a disabled component as a faint grey silhouette: its opaque pixels become 0xff808080 at
// 0.25 opacity over what lies beneath. One process-wide instance, disabledImageEffect.
class DisabledImageEffect : public juce::ImageEffectFilter
{
public:
    void applyEffect(juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;
};

extern DisabledImageEffect disabledImageEffect;
