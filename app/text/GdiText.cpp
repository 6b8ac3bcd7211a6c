/*
 * Draws and measures text in whole pixels. Both paths take their font from the cache and their
 * widths from extentOf, so for text without line feeds the measured width is the one used for
 * placement.
 */
#include "app/text/GdiText.h"

#include "app/text/TextLines.h"
#include "app/text/TextPlacement.h"

namespace gditext
{
Extent extentOf(const juce::Font& font, const juce::String& text)
{
    return {juce::roundToInt(font.getStringWidthFloat(text)),
            juce::roundToInt(font.getAscent()) + juce::roundToInt(font.getDescent())};
}

void draw(GdiFontCache& cache, juce::Graphics& g, const juce::String& text, float x, float y, float width,
          float height, int justification, bool indent)
{
    if (g.getClipBounds().isEmpty())
        return;
    const juce::Rectangle<double> box(x, y + 1.0, std::max(width, 1.0f), std::max(height, 1.0f));
    // Restores the caller's font on return, as the cached one is set on the same graphics.
    const juce::Graphics::ScopedSaveState state(g);
    const auto& font = cache.fontFor(g.getCurrentFont());
    g.setFont(font);
    const auto extent = extentOf(font, text);
    const auto at = placeText(box, extent.width, extent.height, justification, indent);
    // The casts cut the fraction off: a start of 25.5 becomes 25.
    const int left = static_cast<int>(at.x), top = static_cast<int>(at.y);
    // JUCE draws from the baseline, so the ascent is added to the top.
    const int baseline = top + juce::roundToInt(font.getAscent());
    textlines::forEachPiece(text, [&](const juce::String& piece, int) {
        g.drawSingleLineText(piece, left, baseline);
    });
}

int measure(GdiFontCache& cache, const juce::Font& font, const juce::String& text)
{
    const auto& cached = cache.fontFor(font);
    int width = 0;
    // Each piece is rounded before adding: two pieces of 10.4 give 20, not 21.
    textlines::forEachPiece(text, [&](const juce::String& piece, int) { width += extentOf(cached, piece).width; });
    return width;
}
} // namespace gditext
