#pragma once

#include "app/text/FontCacheKey.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

// The fonts that system text is drawn with, one per FontCacheKey, made on first use and kept while
// the cache lives. A font's em is its requested height rounded to a whole pixel (half to even), the
// way a GDI font of lfHeight -n has an em of n pixels; the face follows the kind (see FaceKind).
class GdiFontCache
{
public:
    static FaceKind kindOf(const juce::Font& font);
    static FontCacheKey keyOf(const juce::Font& font);

    // The cached font standing for font, made when missing.
    const juce::Font& fontFor(const juce::Font& font);
    std::size_t size() const { return fonts.size(); }

private:
    static juce::Font create(const FontCacheKey& key);

    std::map<FontCacheKey, juce::Font> fonts;
};

// n.5 goes to the even neighbour: 12.5 gives 12, 11.5 gives 12.
int roundHalfToEven(double value);
