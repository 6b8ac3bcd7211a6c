#pragma once

#include "app/drawing/AggFonts.h"

#include <agg_color_rgba.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Antialiased lines, triangles, paths and FreeType text drawn by AGG straight into image pixels,
// within one paint call:
//     void paint(juce::Graphics& g) override
//     {
//         AggGraphicsContext agg(g, engine, cache);
//         agg.lineColour = agg::rgba8(255, 0, 0);
//         agg.line(0, 10.5, 100, 10.5);
//     }   // the drawing lands in g here
// Bound to a JUCE Graphics, it draws into a transparent layer the size of the clip, composited in
// place when the context ends (the same pixels as drawing directly under plain alpha blending);
// bound to an image (RGB or ARGB), it draws into the image itself. Coordinates are those of the
// Graphics or the image; nothing lands outside the clip box. Bound to a Graphics with
// Compositing::maskInCurrentColour, the layer's coverage is filled with the Graphics' current colour
// (its alpha included) instead of being copied: draw in opaque white to paint in that colour.
class AggGraphicsContext
{
public:
    enum class HorizontalAlignment { left, right, centre };
    enum class VerticalAlignment { baseline, top, centre };
    enum class Compositing { layerPixels, maskInCurrentColour };

    AggGraphicsContext(juce::Graphics& g, aggfonts::FontEngine& engine, aggfonts::FontCache& cache,
                       Compositing compositing = Compositing::layerPixels);
    AggGraphicsContext(juce::Image& image, aggfonts::FontEngine& engine, aggfonts::FontCache& cache);
    ~AggGraphicsContext();

    agg::rgba8 fillColour{255, 255, 255, 255};
    agg::rgba8 lineColour{0, 0, 0, 255};
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::left;
    VerticalAlignment verticalAlignment = VerticalAlignment::baseline;

    // In the caller's coordinates; drawing is cut to the bound area as well.
    void setClipBox(double x1, double y1, double x2, double y2);
    void setLineWidth(double width);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Fills (with the fill colour) or strokes (with the line colour and width) the current path.
    void renderPath(bool fill);

    // Each replaces the path. A transparent colour or a width of 0 draws nothing of that part.
    void line(double x1, double y1, double x2, double y2);
    void triangle(double x1, double y1, double x2, double y2, double x3, double y3);

    // Text in the font the engine holds (aggfonts::loadFont), in the fill colour, placed by the
    // alignments; returns the x where the text ends.
    double text(double x, double y, const juce::String& text);
    double textWidth(const juce::String& text);

private:
    class Surface;
    template <class PixelFormat>
    class SurfaceOf;

    void bind(juce::Image& image, juce::Rectangle<int> area, juce::Point<int> offset);
    void render(bool fill);
    double capitalHeight();

    juce::Graphics* graphics = nullptr;
    Compositing compositing = Compositing::layerPixels;
    juce::Image layer;
    juce::Point<int> layerPosition;
    std::unique_ptr<Surface> surface;
    aggfonts::FontEngine& engine;
    aggfonts::FontCache& cache;
    agg::path_storage path;
    agg::trans_affine transform;
    double lineWidth = 1.0;
};
