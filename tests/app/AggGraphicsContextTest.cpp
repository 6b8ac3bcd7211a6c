/*
 * Checks that drawing through the AGG context lands on the pixels JUCE would use, keeps to the
 * clip and treats RGB and ARGB images alike. Drawings are passed as functions and run either on a
 * plain image or inside a child component that paints with both libraries. The resulting images
 * are then examined pixel by pixel, mostly by asking which pixels are no longer white. All tests
 * share one font engine and one glyph cache.
 */
#include "app/drawing/AggGraphicsContext.h"
#include "app/native/SystemFonts.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
// The cache is built on the engine and so has to be defined after it: within a file, globals are
// constructed from top to bottom and destroyed in reverse.
aggfonts::FontEngine engine{32};
aggfonts::FontCache cache{engine, 32};

using Drawing = std::function<void(AggGraphicsContext&)>;

// A white component with a child at (37, 23) that paints with AGG and with JUCE.
class Parent : public juce::Component
{
public:
    struct Child : public juce::Component
    {
        // Must be set before the component is painted, as calling an empty std::function throws;
        // juceDrawing may stay empty.
        Drawing agg;
        std::function<void(juce::Graphics&)> juceDrawing;
        void paint(juce::Graphics& g) override
        {
            {
                // The inner block ends the AGG context before JUCE draws into the same Graphics.
                AggGraphicsContext context(g, engine, cache);
                agg(context);
            }
            if (juceDrawing)
                juceDrawing(g);
        }
    } child;

    Parent()
    {
        setBounds(0, 0, 200, 100);
        // The offset differs in x and y, so an origin that is ignored or swapped moves the drawing
        // visibly.
        child.setBounds(37, 23, 100, 50);
        addAndMakeVisible(child);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
};

// Only opaque white counts as blank. A transparent pixel would count as ink, which is why the
// images are filled with white first.
bool inked(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y) != juce::Colours::white;
}

int inkedPixels(const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += inked(image, x, y) ? 1 : 0;
    return count;
}

juce::Image drawnOnWhite(juce::Image::PixelFormat format, const Drawing& drawing)
{
    juce::Image image(format, 120, 80, true, juce::SoftwareImageType());
    image.clear(image.getBounds(), juce::Colours::white);
    AggGraphicsContext context(image, engine, cache);
    drawing(context);
    return image;
}
} // namespace

TEST(AggGraphicsContext, AChildsLinesLandWhereJuceDrawsInTheParent)
{
    Parent parent;
    // Round caps of half the width reach the same columns as the rectangle.
    parent.child.agg = [](AggGraphicsContext& agg) { agg.line(5.5, 10.5, 59.5, 10.5); };
    // The rectangle's row 20 is row 43 of the parent. The line's y of 10.5 is the middle of row
    // 10, which is row 33. Both cover columns 5 to 59 of the child, 42 to 96 of the parent.
    parent.child.juceDrawing = [](juce::Graphics& g) {
        g.setColour(juce::Colours::black);
        g.fillRect(5, 20, 55, 1);
    };
    const auto image = parent.createComponentSnapshot(parent.getLocalBounds(), false);
    int columns = 0;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        EXPECT_EQ(inked(image, x, 33), inked(image, x, 43)) << "column " << x;
        columns += inked(image, x, 43) ? 1 : 0;
        // A line one pixel wide through the middle of a row fills that row alone; half a pixel
        // off, it would tint a neighbour.
        for (int row : {32, 34})
            EXPECT_FALSE(inked(image, x, row)) << "column " << x << " row " << row;
    }
    // Without this count the test would also pass with nothing drawn, since two blank rows are
    // equal.
    EXPECT_GE(columns, 55);
}

TEST(AggGraphicsContext, ATransparentLineOrAZeroWidthDrawsNothing)
{
    const Drawing drawings[] = {
        [](AggGraphicsContext& agg) {
            agg.lineColour = agg::rgba8(0, 0, 0, 0);
            agg.line(0, 0, 100, 70);
        },
        [](AggGraphicsContext& agg) {
            agg.setLineWidth(0);
            agg.line(0, 0, 100, 70);
        },
    };
    for (const auto& drawing : drawings)
        EXPECT_EQ(inkedPixels(drawnOnWhite(juce::Image::ARGB, drawing)), 0);
}

TEST(AggGraphicsContext, ATriangleWithATransparentLineColourHasNoOutline)
{
    // Starts transparent instead of white, so an edge pixel keeps the fill colour with a lower
    // alpha and any outline would show up in its colour.
    juce::Image image(juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType());
    {
        AggGraphicsContext agg(image, engine, cache);
        agg.fillColour = agg::rgba8(255, 0, 0);
        agg.lineColour = agg::rgba8(0, 0, 0, 0);
        agg.triangle(10, 10, 100, 20, 30, 70);
    }
    int covered = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Pure red at any coverage: no dark outline pixel anywhere.
            const auto pixel = image.getPixelAt(x, y);
            EXPECT_EQ(pixel.getGreen(), 0);
            EXPECT_EQ(pixel.getBlue(), 0);
            covered += pixel.getAlpha() == 255 ? 1 : 0;
        }
    // The triangle's area is 2600 pixels, so 1000 opaque ones is a loose bound that only rules out
    // an empty drawing.
    EXPECT_GT(covered, 1000);
}

TEST(AggGraphicsContext, NothingLandsOutsideTheClip)
{
    Parent parent;
    // The long side runs along x + y = 250, beyond the child's far corner at 100 + 50. The shape
    // therefore covers the whole child, and only the clip can limit the ink.
    parent.child.agg = [](AggGraphicsContext& agg) {
        agg.fillColour = agg::rgba8(0, 0, 255);
        agg.triangle(-50, -50, 300, -50, -50, 300);
    };
    juce::Image image(juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::white);
        // Given in the parent's coordinates; the child starts at (37, 23), so the region lies at
        // (13, 7) within it.
        g.reduceClipRegion(50, 30, 20, 10);
        parent.paintEntireComponent(g, false);
    }
    const juce::Rectangle<int> clip(50, 30, 20, 10);
    // Tests both directions: each pixel in the clip has to be painted and each one outside has to
    // stay white.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            EXPECT_EQ(inked(image, x, y), clip.contains(x, y)) << x << "," << y;

    const auto boxed = drawnOnWhite(juce::Image::RGB, [](AggGraphicsContext& agg) {
        // The arguments are two corners, not a corner and a size: 10 to 30 by 10 to 20 gives the
        // 200 pixels expected below.
        agg.setClipBox(10, 10, 30, 20);
        agg.fillColour = agg::rgba8(0, 0, 255);
        agg.triangle(-50, -50, 300, -50, -50, 300);
    });
    EXPECT_EQ(inkedPixels(boxed), 20 * 10);
}

TEST(AggGraphicsContext, RgbAndArgbImagesGetTheSamePixels)
{
    const Drawing drawing = [](AggGraphicsContext& agg) {
        agg.lineColour = agg::rgba8(200, 30, 60, 180);
        agg.setLineWidth(2.5);
        agg.line(3, 7, 110, 66);
        agg.fillColour = agg::rgba8(20, 160, 90, 120);
        agg.triangle(10, 60, 90, 5, 115, 75);
    };
    const auto rgb = drawnOnWhite(juce::Image::RGB, drawing);
    const auto argb = drawnOnWhite(juce::Image::ARGB, drawing);
    // Rules out two blank images, which would match perfectly.
    EXPECT_GT(inkedPixels(rgb), 500);
    // Premultiplied blending rounds differently: a step per channel and blend, two blends here.
    for (int y = 0; y < rgb.getHeight(); ++y)
        for (int x = 0; x < rgb.getWidth(); ++x)
        {
            const auto a = rgb.getPixelAt(x, y), b = argb.getPixelAt(x, y);
            EXPECT_NEAR(a.getRed(), b.getRed(), 2) << x << "," << y;
            EXPECT_NEAR(a.getGreen(), b.getGreen(), 2) << x << "," << y;
            EXPECT_NEAR(a.getBlue(), b.getBlue(), 2) << x << "," << y;
        }
}

TEST(AggGraphicsContext, TopAlignedTextHasItsCapitalInkTopAtTheGivenRow)
{
    ASSERT_TRUE(aggfonts::loadFont(engine, native::arialFontFile(), 24.0));
    // Two rows, so that text placed at a fixed height can't pass.
    for (const int y : {12, 30})
    {
        // An H has a flat top without overshoot, so its first dark row is the capital height.
        const auto image = drawnOnWhite(juce::Image::RGB, [y](AggGraphicsContext& agg) {
            agg.fillColour = agg::rgba8(0, 0, 0);
            agg.verticalAlignment = AggGraphicsContext::VerticalAlignment::top;
            EXPECT_GT(agg.text(10, y, "H"), 10.0);
        });
        int top = -1;
        // The break leaves only the inner loop; the test on top ends the outer one. The brightness
        // limit passes over faint edge pixels, and with no ink top stays -1 and the check fails.
        for (int row = 0; row < image.getHeight() && top < 0; ++row)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, row).getBrightness() < 0.5f)
                {
                    top = row;
                    break;
                }
        EXPECT_NEAR(top, y, 1);
    }
}
