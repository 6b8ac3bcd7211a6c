/*
 * Draws a clip's peaks as one bar per pixel column, fading towards the bottom. paint builds a
 * white image of the exposed columns, in which renderArea copies what the last painted area
 * already holds and drawColumns draws the rest from the peak source. That image becomes the new
 * cache and is tinted only on its way to the screen, so the cache does not depend on the wave
 * colour. A resize or new peaks empty the cached area, and cacheLock guards the area together with
 * its image.
 */
#include "mixeditor/blocks/WaveComponent.h"

#include "mixeditor/sequencer/ScreenPositionConverter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float columnTopAlpha = 0.9f;
constexpr float columnBottomAlpha = 0.6f;

// One white column with the bars' gradient, shared by every lane; made again for another height.
const juce::Image& columnImage(int height)
{
    static juce::Image column;
    if (column.getHeight() != height)
    {
        column = juce::Image(juce::Image::ARGB, 1, height, true);
        juce::Graphics g(column);
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(columnTopAlpha), 0.0f, 0.0f,
                                               juce::Colours::white.withAlpha(columnBottomAlpha), 0.0f,
                                               static_cast<float>(height), false));
        g.fillAll();
    }
    return column;
}

// The bars in the colour: each pixel takes the colour at the pixel's own alpha, as filling the
// image's alpha channel with the colour would, without JUCE building an edge table of the image.
juce::Image tinted(const juce::Image& bars, juce::Colour colour)
{
    juce::Image result(juce::Image::ARGB, bars.getWidth(), bars.getHeight(), false);
    const juce::Image::BitmapData source(bars, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target(result, juce::Image::BitmapData::writeOnly);
    const juce::PixelARGB paint = colour.getPixelARGB();
    for (int y = 0; y < bars.getHeight(); ++y)
        for (int x = 0; x < bars.getWidth(); ++x)
        {
            // JUCE keeps ARGB pixels premultiplied, so multiplyAlpha scales the colour channels
            // along with the alpha. Both images must be ARGB for the pixel casts to fit.
            juce::PixelARGB pixel = paint;
            pixel.multiplyAlpha(reinterpret_cast<const juce::PixelARGB*>(source.getPixelPointer(x, y))->getAlpha());
            *reinterpret_cast<juce::PixelARGB*>(target.getPixelPointer(x, y)) = pixel;
        }
    return result;
}

// What of area the cache cannot give, from their overlap: nothing, one side, or all of area.
juce::Rectangle<int> uncachedPart(juce::Rectangle<int> area, juce::Rectangle<int> cached,
                                  juce::Rectangle<int> overlap)
{
    if (overlap.isEmpty())
        return area;
    if (cached.contains(area))
        return {};
    if (area.contains(cached))
        return area;
    // For an area of 100 to 300 and a cache of 50 to 250, the overlap is 100 to 250 and only 250
    // to 300 is left to draw. A cache strictly inside the area would leave a gap on both sides, so
    // the test above redraws everything.
    if (overlap.getX() == area.getX())
        return area.withLeft(overlap.getRight());
    if (overlap.getRight() == area.getRight())
        return area.withRight(overlap.getX());
    return area;
}
} // namespace

WaveComponent::WaveComponent(ScreenPositionConverter* converter, std::unique_ptr<PeakSource> peaks)
    : converter(converter), peaks(std::move(peaks))
{
    setInterceptsMouseClicks(false, false);
    setSize(100, 100);
}

void WaveComponent::setWidthFillingParent(int width)
{
    // Reaches from this component's top to the parent's bottom: at y 40 in a parent 120 high, the
    // height is 80.
    const int height = getParentComponent() != nullptr ? getParentHeight() - getY() : getHeight();
    if (width != getWidth() || height != getHeight())
        setBounds(getX(), getY(), width, height);
}

void WaveComponent::peaksChanged()
{
    // The size has not changed; the call empties the cache, which would otherwise supply columns
    // of the old peaks.
    resized();
    repaint();
    if (auto* block = getParentComponent())
        block->repaint();
}

void WaveComponent::ensurePeaksLoaded()
{
    // paint draws nothing until the peaks are loaded and does not start the loading itself.
    if (!peaks->isLoaded())
        peaks->ensureLoaded();
}

void WaveComponent::resized()
{
    const juce::ScopedLock lock(cacheLock);
    cachedArea = {};
}

void WaveComponent::paint(juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // Full height even when less is exposed, so the cache holds whole columns and can be reused by
    // x alone.
    const juce::Rectangle<int> area(clip.getX(), 0, clip.getWidth(), getHeight());
    if (area.isEmpty() || converter == nullptr || !peaks->isLoaded())
        return;
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics imageGraphics(image);
        imageGraphics.setOrigin(-area.getX(), 0);
        renderArea(imageGraphics, area);
    }
    {
        const juce::ScopedLock lock(cacheLock);
        // Replaced only after renderArea has read the previous cache; image and area change under
        // one lock so that they stay a pair.
        cachedImage = image.createCopy();
        cachedArea = area;
    }
    // The image's alpha is the bars' shape and gradient; the wave colour fills it.
    g.drawImageAt(tinted(image, waveColour), area.getX(), 0);
}

void WaveComponent::renderArea(juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::ScopedLock lock(cacheLock);
    const auto overlap = area.getIntersection(cachedArea);
    const auto part = uncachedPart(area, cachedArea, overlap);
    // An empty part also differs from the area, and then the whole image comes from the cache.
    if (part != area)
        g.drawImage(cachedImage, overlap.getX(), 0, overlap.getWidth(), overlap.getHeight(),
                    overlap.getX() - cachedArea.getX(), 0, overlap.getWidth(), overlap.getHeight());
    if (part.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(part);
    drawColumns(g, part);
}

void WaveComponent::drawColumns(juce::Graphics& g, juce::Rectangle<int> part)
{
    double samplesPerPixel = 0.0;
    converter->toPosition(1, samplesPerPixel, true);
    // Rounded up plus one, so that neighbouring columns leave no sample out between them: 440.3
    // samples per pixel give 442, if the limits allow it.
    const int count = static_cast<int>(std::clamp(std::ceil(samplesPerPixel) + 1.0, double(minimumColumnSamples),
                                                  double(maximumColumnSamples)));
    const int height = getHeight();
    const juce::Image& column = columnImage(height);
    for (int x = part.getX(); x < part.getRight(); ++x)
    {
        const double peak = peaks->getPeakAt(x * samplesPerPixel, count);
        // At height 80 a peak of 0.25 gives a top of 60 and a bar of 20 rows. The bar is cut from
        // the same rows of the column image, so the gradient belongs to the lane's height and low
        // bars show only its fainter end.
        const int top = static_cast<int>((1.0 - peak) * height);
        g.drawImage(column, x, top, 1, height - top, 0, top, 1, height - top);
    }
}
