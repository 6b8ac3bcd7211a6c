#pragma once

#include <agg_font_cache_manager.h>
#include <agg_font_freetype.h>

#include <juce_core/juce_core.h>

// The FreeType font engine and glyph cache shared by every AGG drawing context.
namespace aggfonts
{
using FontEngine = agg::font_engine_freetype_int32;
using FontCache = agg::font_cache_manager<FontEngine>;

// Loads face 0 of fontFile with 8-bit grey glyphs at a height in pixels, upright in y-down space.
bool loadFont(FontEngine& engine, const juce::String& fontFile, double height);

// Walks the glyphs of text in the font loaded last, from (x, y) with kerning: visit(glyph, x, y) at
// each glyph's place; x and y end after the last advance. Characters without a glyph are skipped.
template <class Visit>
void placeGlyphs(FontCache& cache, const juce::String& text, double& x, double& y, Visit visit)
{
    cache.reset_last_glyph();
    for (auto character : text)
    {
        const auto* glyph = cache.glyph(static_cast<unsigned>(character));
        if (glyph == nullptr)
            continue;
        cache.add_kerning(&x, &y);
        visit(*glyph, x, y);
        x += glyph->advance_x;
        y += glyph->advance_y;
    }
}

// The sum of the glyph advances of text with kerning, in pixels.
double advanceWidth(FontCache& cache, const juce::String& text);
} // namespace aggfonts
