/*
 * Cuts the source once, at construction, so that draw only has to place the stored pieces; a valid
 * middle tells it that the cut was made.
 */
#include "app/widgets/ThreeSliceImage.h"

namespace
{
// A clear image twice the cap's width holding the source's columns from x at its left.
juce::Image capFrom(const juce::Image& source, int x)
{
    const int width = ThreeSliceImage::capWidth;
    juce::Image cap(juce::Image::ARGB, 2 * width, source.getHeight(), true);
    juce::Graphics g(cap);
    g.drawImage(source, 0, 0, width, source.getHeight(), x, 0, width, source.getHeight());
    return cap;
}
} // namespace

ThreeSliceImage::ThreeSliceImage(const juce::Image& image)
    : source(image)
{
    // Two caps and a middle column need at least 11 pixels of width; at 10 or less the slices stay
    // null.
    if (!source.isValid() || source.getWidth() <= 2 * capWidth)
        return;
    leftCap = capFrom(source, 0);
    rightCap = capFrom(source, source.getWidth() - capWidth);
    middle = source.getClippedImage({capWidth, 0, 1, source.getHeight()});
}

void ThreeSliceImage::draw(juce::Graphics& g, int x, int y, int width, int height) const
{
    if (!isSliced())
    {
        if (source.isValid())
            g.drawImageAt(source, x, y);
        return;
    }
    g.drawImageAt(leftCap, x, y);
    // Drawn 80 wide at x 0, the caps start at 0 and 75 and the middle fills the 70 pixels from 5
    // on; the right cap's clear half falls beyond the width.
    g.drawImage(middle, x + capWidth, y, width - 2 * capWidth, height, 0, 0, 1, middle.getHeight());
    g.drawImageAt(rightCap, x + width - capWidth, y);
}
