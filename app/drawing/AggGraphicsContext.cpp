/*
 * Draws with AGG into locked image pixels. A constructor picks the target and bind wraps it in a
 * Surface for its pixel format; shapes then go through the path and render, while text takes
 * glyphs from the font cache straight to the renderer. The transform, a plain translation, turns
 * caller coordinates into buffer pixels on both routes. For a Graphics, nothing shows until the
 * destructor composites the layer, so the Graphics must outlive the context.
 */
#include "app/drawing/AggGraphicsContext.h"

#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <cmath>
#include <type_traits>

// The pixels of one locked image and the renderers over them.
class AggGraphicsContext::Surface
{
public:
    virtual ~Surface() = default;
    virtual void clipBox(int x1, int y1, int x2, int y2) = 0;
    virtual void fill(agg::rasterizer_scanline_aa<>& rasterizer, agg::rgba8 colour) = 0;
    virtual void glyph(aggfonts::FontCache& cache, agg::rgba8 colour) = 0;

    agg::rasterizer_scanline_aa<> rasterizer;
};

// JUCE keeps RGB images as B, G, R bytes and ARGB images as premultiplied B, G, R, A.
template <class PixelFormat>
class AggGraphicsContext::SurfaceOf : public AggGraphicsContext::Surface
{
public:
    // The pixels are locked for reading as well as writing because blending needs what is already
    // there.
    SurfaceOf(juce::Image& image, juce::Rectangle<int> area)
        : pixels(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 juce::Image::BitmapData::readWrite),
          buffer(pixels.data, static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()),
                 pixels.lineStride),
          format(buffer),
          base(format)
    {
    }

    void clipBox(int x1, int y1, int x2, int y2) override { base.clip_box(x1, y1, x2, y2); }

    void fill(agg::rasterizer_scanline_aa<>& source, agg::rgba8 colour) override
    {
        agg::render_scanlines_aa_solid(source, scanline, base, inPixelFormat(colour));
    }

    void glyph(aggfonts::FontCache& cache, agg::rgba8 colour) override
    {
        agg::render_scanlines_aa_solid(cache.gray8_adaptor(), cache.gray8_scanline(), base, inPixelFormat(colour));
    }

private:
    // Premultiplied pixel formats blend premultiplied colours.
    static agg::rgba8 inPixelFormat(agg::rgba8 colour)
    {
        // The colour is a copy, so the caller's stays unmultiplied. Red 255 at alpha 128 becomes
        // about 128 at alpha 128.
        if constexpr (std::is_same_v<PixelFormat, agg::pixfmt_bgra32_pre>)
            colour.premultiply();
        return colour;
    }

    // The order of these members matters: each is initialised from the one before it, from the
    // locked pixels up to the renderer.
    juce::Image::BitmapData pixels;
    agg::rendering_buffer buffer;
    PixelFormat format;
    agg::renderer_base<PixelFormat> base;
    agg::scanline_u8 scanline;
};

AggGraphicsContext::AggGraphicsContext(juce::Graphics& g, aggfonts::FontEngine& engine, aggfonts::FontCache& cache,
                                       Compositing compositing)
    : graphics(&g), compositing(compositing), engine(engine), cache(cache)
{
    const auto clip = g.getClipBounds();
    layerPosition = clip.getPosition();
    // An empty clip still gets a 1 by 1 layer, so there is a valid buffer to bind. The layer
    // starts transparent.
    layer = juce::Image(juce::Image::ARGB, std::max(1, clip.getWidth()), std::max(1, clip.getHeight()), true,
                        juce::SoftwareImageType());
    // With the clip at (40, 10), the caller's (45, 12) lands on layer pixel (5, 2).
    bind(layer, layer.getBounds(), -layerPosition);
}

AggGraphicsContext::AggGraphicsContext(juce::Image& image, aggfonts::FontEngine& engine, aggfonts::FontCache& cache)
    : engine(engine), cache(cache)
{
    // The graphics pointer stays null here, so the destructor has nothing to composite.
    bind(image, image.getBounds(), {});
}

AggGraphicsContext::~AggGraphicsContext()
{
    // Ends the pixel lock before the layer is read as an image.
    surface.reset();
    if (graphics != nullptr)
        graphics->drawImageAt(layer, layerPosition.x, layerPosition.y,
                              compositing == Compositing::maskInCurrentColour);
}

// Every format but RGB takes the four-byte branch, so a single-channel image must not be passed.
void AggGraphicsContext::bind(juce::Image& image, juce::Rectangle<int> area, juce::Point<int> offset)
{
    if (image.getFormat() == juce::Image::RGB)
        surface = std::make_unique<SurfaceOf<agg::pixfmt_bgr24>>(image, area);
    else
        surface = std::make_unique<SurfaceOf<agg::pixfmt_bgra32_pre>>(image, area);
    transform = agg::trans_affine_translation(offset.x, offset.y);
    // The renderer's box includes its last pixel while the rasteriser's is given by edges: a width
    // of 100 means 0 to 99 here and 0 to 100 below.
    surface->clipBox(0, 0, area.getWidth() - 1, area.getHeight() - 1);
    surface->rasterizer.clip_box(0, 0, area.getWidth(), area.getHeight());
}

// Replaces the previous box rather than narrowing it. The renderer also cuts its box to the
// buffer, which keeps a box larger than the image from writing outside it.
void AggGraphicsContext::setClipBox(double x1, double y1, double x2, double y2)
{
    transform.transform(&x1, &y1);
    transform.transform(&x2, &y2);
    surface->rasterizer.clip_box(x1, y1, x2, y2);
    // Glyphs bypass the rasteriser: the renderer cuts them.
    surface->clipBox(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                     static_cast<int>(std::ceil(x2)) - 1, static_cast<int>(std::ceil(y2)) - 1);
}

void AggGraphicsContext::setLineWidth(double width)
{
    lineWidth = width;
}

void AggGraphicsContext::moveTo(double x, double y)
{
    path.move_to(x, y);
}

void AggGraphicsContext::lineTo(double x, double y)
{
    path.line_to(x, y);
}

// Leaves the path in place, so one outline can be filled and then stroked.
void AggGraphicsContext::renderPath(bool fill)
{
    render(fill);
}

void AggGraphicsContext::line(double x1, double y1, double x2, double y2)
{
    path.remove_all();
    path.move_to(x1, y1);
    path.line_to(x2, y2);
    render(false);
}

void AggGraphicsContext::triangle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    path.remove_all();
    path.move_to(x1, y1);
    path.line_to(x2, y2);
    path.line_to(x3, y3);
    path.close_polygon();
    // The fill comes first so that the inner half of the outline lies over its edge.
    render(true);
    render(false);
}

void AggGraphicsContext::render(bool fill)
{
    auto& rasterizer = surface->rasterizer;
    // Drops the previous shape's cells but keeps the clip box.
    rasterizer.reset();
    // The path itself stays in caller coordinates; points are moved as they are read.
    agg::conv_transform<agg::path_storage> placed(path, transform);
    if (fill)
    {
        if (fillColour.a == 0)
            return;
        rasterizer.add_path(placed);
        surface->fill(rasterizer, fillColour);
        return;
    }
    if (lineColour.a == 0 || lineWidth <= 0.0)
        return;
    // Stroking comes after the transform, which is harmless to the width because a translation
    // does not scale.
    agg::conv_stroke<agg::conv_transform<agg::path_storage>> stroke(placed);
    stroke.width(lineWidth);
    stroke.line_cap(agg::round_cap);
    stroke.line_join(agg::round_join);
    rasterizer.add_path(stroke);
    surface->fill(rasterizer, lineColour);
}

// Measures the loaded font's H, or takes the full font height if it has none. The lookup does not
// disturb kerning, since placeGlyphs resets the last glyph before it starts.
double AggGraphicsContext::capitalHeight()
{
    const auto* glyph = cache.glyph('H');
    return glyph != nullptr ? glyph->bounds.y2 - glyph->bounds.y1 : engine.height();
}

double AggGraphicsContext::text(double x, double y, const juce::String& text)
{
    // Text 40 wide, right-aligned at x 100, starts at 60; centred, it starts at 80.
    const double width = textWidth(text);
    if (horizontalAlignment == HorizontalAlignment::right)
        x -= width;
    else if (horizontalAlignment == HorizontalAlignment::centre)
        x -= width / 2.0;
    // Glyphs sit on the baseline, so y moves down to it: with capitals 8 high, top at 20 gives 28
    // and centre gives 24.
    if (verticalAlignment == VerticalAlignment::top)
        y += capitalHeight();
    else if (verticalAlignment == VerticalAlignment::centre)
        y += capitalHeight() / 2.0;

    transform.transform(&x, &y);
    aggfonts::placeGlyphs(cache, text, x, y, [this](const agg::glyph_cache& glyph, double atX, double atY) {
        // Must precede the drawing call, which reads the glyph and its position from the cache's
        // adaptors.
        cache.init_embedded_adaptors(&glyph, atX, atY);
        // A glyph that is not painted still advances the pen, so a transparent fill returns the
        // same end position.
        if (glyph.data_type == agg::glyph_data_gray8 && fillColour.a > 0)
            surface->glyph(cache, fillColour);
    });
    // The pen moved in buffer pixels; the result goes back to the caller's coordinates.
    transform.inverse_transform(&x, &y);
    return x;
}

double AggGraphicsContext::textWidth(const juce::String& text)
{
    return aggfonts::advanceWidth(cache, text);
}
