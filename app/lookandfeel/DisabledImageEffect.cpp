/*
 * Uses the component's image only as an alpha mask for one grey fill.
 */
#include "app/lookandfeel/DisabledImageEffect.h"

DisabledImageEffect disabledImageEffect;

void DisabledImageEffect::applyEffect(juce::Image& image, juce::Graphics& g, float, float)
{
    g.setColour(juce::Colour(0xff808080));
    g.setOpacity(0.25f);
    g.drawImageAt(image, 0, 0, true);
}
