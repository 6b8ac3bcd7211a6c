/*
 * Marks a block that cannot be placed by repainting its rendered image; updateBlockEffect switches
 * the effect on and off.
 */
#include "mixeditor/timeline/NonAddableImageEffectFilter.h"

#include "mixeditor/timeline/PositionedComponent.h"

NonAddableImageEffectFilter& NonAddableImageEffectFilter::getInstance()
{
    static NonAddableImageEffectFilter filter;
    return filter;
}

void NonAddableImageEffectFilter::applyEffect(juce::Image& image, juce::Graphics& g, float, float)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const juce::Colour colour = pixels.getPixelColour(x, y);
            // Bit 3 of x + y flips every 8 pixels along a row: sums 0 to 7 are opaque, 8 to 15
            // quarter opaque. Moving down a row shifts the pattern by one, which makes it
            // diagonal.
            const float stripeAlpha = ((x + y) & 8) != 0 ? 0.25f : 1.0f;
            pixels.setPixelColour(x, y, colour.withRotatedHue(0.5f).withAlpha(stripeAlpha));
        }
    g.drawImageAt(image, 0, 0);
}

void updateBlockEffect(PositionedComponent& block)
{
    block.setBlockEffect(block.canBePlacedHere() ? nullptr : &NonAddableImageEffectFilter::getInstance());
}
