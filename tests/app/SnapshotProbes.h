/*
 * Draws into an image in memory and examines the result pixel by pixel, so that painting can be
 * tested without a window. A test gets an image from drawn and passes it, with the same background
 * colour, to inkBounds to find where something was painted, or compares colours and whole images
 * with near and identical.
 */
#pragma once

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <optional>

// Drawing into a fresh image and judging its pixels, for the look-and-feel and text tests.
namespace probes
{
inline juce::Image drawn(int width, int height, juce::Colour background,
                         const std::function<void(juce::Graphics&)>& drawing)
{
    // The software type keeps the pixels in ordinary memory, whatever image type the platform
    // prefers.
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(background);
    drawing(g);
    return image;
}

// Every channel within tolerance.
inline testing::AssertionResult near(juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    // With a tolerance of 2, channel values 25 and 27 match while 25 and 28 do not; alpha is held
    // to the same limit.
    const auto off = [&](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.getRed(), expected.getRed()) || off(actual.getGreen(), expected.getGreen())
        || off(actual.getBlue(), expected.getBlue()) || off(actual.getAlpha(), expected.getAlpha()))
        return testing::AssertionFailure() << actual.toDisplayString(true) << " is not "
                                           << expected.toDisplayString(true) << " within " << tolerance;
    return testing::AssertionSuccess();
}

// The bounds of the pixels that differ from background; empty when there are none.
inline juce::Rectangle<int> inkBounds(const juce::Image& image, juce::Colour background,
                                      juce::Rectangle<int> within = {})
{
    // An empty area, the default, stands for the whole image.
    if (within.isEmpty())
        within = image.getBounds();
    juce::Rectangle<int> ink;
    bool any = false;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (image.getPixelAt(x, y) != background)
            {
                // The first differing pixel starts the rectangle and later ones widen it: pixels
                // at (3, 5) and (7, 6) give x 3, y 5, width 5 and height 2.
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                ink = any ? ink.getUnion(pixel) : pixel;
                any = true;
            }
    return ink;
}

// Exact comparison without tolerance, for images of equal size: the size of a sets the range.
inline bool identical(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace probes
