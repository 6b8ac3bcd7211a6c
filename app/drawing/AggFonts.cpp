/*
 * Loads a face and measures text with the same glyph walk that drawing uses, so measured and drawn
 * widths agree.
 */
#include "app/drawing/AggFonts.h"

namespace aggfonts
{
bool loadFont(FontEngine& engine, const juce::String& fontFile, double height)
{
    if (!engine.load_font(fontFile.toRawUTF8(), 0, agg::glyph_ren_agg_gray8))
        return false;
    // JUCE's y axis points down; FreeType's points up.
    engine.flip_y(true);
    engine.height(height);
    return true;
}

double advanceWidth(FontCache& cache, const juce::String& text)
{
    double x = 0.0, y = 0.0;
    // The visitor draws nothing; only the final x counts.
    placeGlyphs(cache, text, x, y, [](const agg::glyph_cache&, double, double) {});
    return x;
}
} // namespace aggfonts
