// The look of a block that cannot stay where it is: opposite hue, see-through stripes.
#include "mixeditor/timeline/NonAddableImageEffectFilter.h"

#include <gtest/gtest.h>

namespace non_addable
{
// Runs the filter over a plain red block and probes single pixels. The block itself is read for
// hue and alpha, since the filter changes its source image in place, and the target image only
// shows that the result was drawn.
TEST(NonAddableImageEffectFilter, TurnsTheHueRoundAndLetsDiagonalStripesEightPixelsWideShowThrough)
{
    juce::Image block(juce::Image::ARGB, 32, 4, true);
    block.clear(block.getBounds(), juce::Colour(0xffff0000));
    juce::Image screen(juce::Image::ARGB, 32, 4, true);
    juce::Graphics g(screen);

    NonAddableImageEffectFilter::getInstance().applyEffect(block, g, 1.0f, 1.0f);

    struct Probe
    {
        int x, y;
        juce::uint8 alpha;
    };
    // The stripes follow x + y with a period of 16: remainders 0 to 7 stay opaque, 8 to 15 drop to
    // about a quarter. So (6, 2) gives 8 and (24, 3) gives 27, remainder 11, both see-through.
    for (const Probe probe : {Probe{0, 0, 255}, Probe{7, 0, 255}, Probe{8, 0, 64}, Probe{6, 2, 64}, Probe{15, 0, 64},
                              Probe{16, 0, 255}, Probe{24, 3, 64}})
    {
        const juce::Colour pixel = block.getPixelAt(probe.x, probe.y);
        EXPECT_NEAR(pixel.getAlpha(), probe.alpha, 1) << probe.x << "," << probe.y;
        EXPECT_NEAR(pixel.getHue(), 0.5f, 0.01f) << "red turns cyan";
    }
    EXPECT_EQ(screen.getPixelAt(0, 0).getAlpha(), 255) << "drawn at the origin";
}
} // namespace non_addable
