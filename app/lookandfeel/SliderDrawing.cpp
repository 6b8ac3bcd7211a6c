// VantrelleLookAndFeel: combo boxes and linear sliders.
#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"

#include <cmath>

namespace
{
constexpr int arrowDown = 2;
constexpr int comboButtonColumn = 17;

bool isHorizontal(juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::TwoValueHorizontal
           || style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::LinearBar;
}

// The base colour of the shiny bar and of the glass thumbs.
juce::Colour barColour(juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    // Disabled sliders end at 0.5 times 0.9, or 0.45, of the saturation; enabled ones at 0.9.
    auto base = slider.findColour(juce::Slider::thumbColourId)
                    .withMultipliedSaturation(enabled ? 1.0f : 0.5f)
                    .withMultipliedSaturation(0.9f);
    if (enabled && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown()))
        base = base.contrasting(0.2f);
    return base;
}

// Pressed is tested before hovered because isMouseOverOrDragging is true during a press as well;
// the other way round, a pressed thumb would get the weaker contrast of 0.1. Focus raises the
// saturation when the slider itself has it, not a child such as its text box.
juce::Colour glassThumbColour(juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    auto base = slider.findColour(juce::Slider::thumbColourId)
                    .withMultipliedSaturation(enabled && slider.hasKeyboardFocus(false) ? 1.3f : 0.9f);
    if (enabled && slider.isMouseButtonDown())
        return base.contrasting(0.2f);
    if (enabled && slider.isMouseOverOrDragging())
        return base.contrasting(0.1f);
    return base;
}

// The component property "Zero", a normalised position along the track (0 the minimum), marked by
// a 1-pixel line across the groove where the slider's value 0 would put the thumb.
void drawZeroMark(juce::Graphics& g, juce::Slider& slider, bool horizontal, juce::Rectangle<float> track,
                  juce::Rectangle<float> groove)
{
    const auto* zero = slider.getProperties().getVarPointer("Zero");
    if (zero == nullptr)
        return;
    const auto position = static_cast<float>(static_cast<double>(*zero));
    g.setColour(juce::Colour(0xff808080));
    // Rounding down puts the line on a whole pixel, so it stays sharp. For a track from 10, 200
    // long, position 0.25 gives x 60 when horizontal; vertically y grows downwards, so the
    // position is reversed and the line is at y 160.
    if (horizontal)
        g.fillRect(juce::Rectangle<float>(std::floor(track.getX() + position * track.getWidth()), groove.getY(), 1.0f,
                                          groove.getHeight()));
    else
        g.fillRect(juce::Rectangle<float>(groove.getX(), std::floor(track.getY() + (1.0f - position) * track.getHeight()),
                                          groove.getWidth(), 1.0f));
}

void drawShinyBar(juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> bar)
{
    const float s = slider.isEnabled() ? 0.9f : 0.3f;
    // Skips a bar hardly thicker than its outline, which includes the empty bar at the minimum: an
    // enabled one must exceed 0.99 in both directions.
    if (bar.getWidth() <= 1.1f * s || bar.getHeight() <= 1.1f * s)
        return;
    const auto base = barColour(slider);
    juce::ColourGradient gradient = juce::ColourGradient::vertical(base, bar.getY(), base.overlaidWith(juce::Colour(0x070000ff)),
                                                                   bar.getBottom());
    // The stops at 0.5 and 0.51 lie so close that the lighter middle breaks off sharply, which
    // makes the gloss line.
    gradient.addColour(0.5, base.overlaidWith(juce::Colour(0x33ffffff)));
    gradient.addColour(0.51, base.overlaidWith(juce::Colour(0x110000ff)));
    g.setGradientFill(gradient);
    g.fillRect(bar);
    g.setColour(juce::Colour(0x80000000));
    g.drawRect(bar, s);
}
} // namespace

void VantrelleLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int buttonY, int,
                                        int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
    // The frame leaves a one-pixel edge on both sides of the arrow button: at a width of 100 the
    // frame covers columns 83 to 99 and the button 84 to 98.
    g.drawRect(width - comboButtonColumn, buttonY, comboButtonColumn, height - buttonY, 1);
    drawArrowButton(g, width - 16, buttonY + 1, 15, buttonH - 2, arrowDown);
}

juce::Font VantrelleLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // A box 16 high gets a 13.6 font; from 17 up the cap of 14 applies.
    return juce::Font(std::min(0.85f * static_cast<float>(box.getHeight()), 14.0f), juce::Font::plain);
}

juce::Label* VantrelleLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    // The combo box takes ownership of the label.
    return new juce::Label({}, {});
}

void VantrelleLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                            float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                            juce::Slider& slider)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    g.fillAll(juce::Colour(0xff333333));
    g.setGradientFill(juce::ColourGradient::horizontal(juce::Colour(0xff333333), w / 2.0f, juce::Colour(0xff262626), w));
    // Width and height describe the track area, not the whole slider, so this fill and the line
    // below overshoot them and are clipped at the component's edge.
    g.fillRect(w / 2.0f, 0.0f, w, 2.0f * h);
    g.setColour(juce::Colours::black);
    g.drawVerticalLine(0, 0.0f, 2.0f * h);
    if (style == juce::Slider::LinearBar)
    {
        // The bar runs from the left end to the value: x 2 and position 52 give 50 pixels. It
        // takes the place of groove and thumb, so the method ends here.
        drawShinyBar(g, slider, {static_cast<float>(x), static_cast<float>(y), position - static_cast<float>(x), h});
        return;
    }
    drawLinearSliderBackground(g, x, y, width, height, position, minPosition, maxPosition, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, position, minPosition, maxPosition, style, slider);
}

void VantrelleLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float,
                                                      float, float, juce::Slider::SliderStyle style,
                                                      juce::Slider& slider)
{
    const float t = static_cast<float>(getSliderThumbRadius(slider) - 2);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const juce::Colour base(0xff232323);
    const auto from = base.overlaidWith(juce::Colours::black.withAlpha(slider.isEnabled() ? 0.25f : 0.13f));
    const auto to = base.overlaidWith(juce::Colour(0x14000000));
    const bool horizontal = isHorizontal(style);
    // The groove reaches past the track by half its thickness at both ends, so a thumb at either
    // limit still sits on it. With a thumb radius of 8, t is 6, and a horizontal track at (10, 0),
    // 200 by 20, has its groove at (7, 7), 206 by 6.
    const auto area = horizontal ? juce::Rectangle<float>(fx - t / 2.0f, fy + h / 2.0f - t / 2.0f, w + t, t)
                                 : juce::Rectangle<float>(fx + w / 2.0f - t / 2.0f, fy - t / 2.0f, t - 1.0f, h + t);
    if (horizontal)
        g.setGradientFill(juce::ColourGradient::vertical(from, area.getY(), to, area.getBottom()));
    else
        g.setGradientFill(juce::ColourGradient::horizontal(from, area.getX(), to, area.getRight()));
    juce::Path groove;
    groove.addRoundedRectangle(area, 3.0f);
    g.fillPath(groove);
    g.setColour(juce::Colour(0xbb000000));
    g.strokePath(groove, juce::PathStrokeType(0.3f));
    // Passes the track as well as the longer groove, because thumb positions are spread over the
    // track: position 0 belongs at fx, not at the groove's rounded end.
    drawZeroMark(g, slider, horizontal, {fx, fy, w, h}, area);
}

void VantrelleLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                 float position, float minPosition, float maxPosition,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const float r = static_cast<float>(getSliderThumbRadius(slider) - 2);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const bool horizontal = isHorizontal(style);
    // A slider with one value gets a disc centred on position and ends here; minPosition and
    // maxPosition matter for the other kinds.
    if (!slider.isTwoValue() && !slider.isThreeValue())
    {
        const auto centre = horizontal ? juce::Point<float>(position, fy + h / 2.0f)
                                       : juce::Point<float>(fx + w / 2.0f, position);
        const auto disc = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(centre);
        g.setGradientFill(juce::ColourGradient::horizontal(juce::Colour(0xff8f8f8f), disc.getX(),
                                                           juce::Colour(0xff505050), disc.getRight()));
        g.fillEllipse(disc);
        g.setColour(juce::Colour(0xff505050).darker(0.95f));
        g.drawEllipse(disc, 1.0f);
        return;
    }
    const auto colour = glassThumbColour(slider);
    const float outline = slider.isEnabled() ? 0.8f : 0.3f;
    if (horizontal)
    {
        // The sphere for the middle value goes first, so the pointers cover it where they overlap.
        if (slider.isThreeValue())
            drawGlassSphere(g, position - r, fy + h / 2.0f - r, 2.0f * r, colour, outline);
        const float q = std::min(r, 0.4f * h);
        // The minimum pointer sits above the centre line and the maximum one below, both limited
        // to the area: with fy 0, h 20 and r 6 they start at y 0 instead of -2, and at 8 instead
        // of 10.
        drawGlassPointer(g, minPosition - q, std::max(fy + h / 2.0f - 2.0f * r, 0.0f), 2.0f * r, colour, outline, 2);
        drawGlassPointer(g, maxPosition - r, std::min(fy + h / 2.0f, fy + h - 2.0f * r), 2.0f * r, colour, outline, 4);
        return;
    }
    if (slider.isThreeValue())
        drawGlassSphere(g, fx + w / 2.0f - r, position - r, 2.0f * r, colour, outline);
    const float q = std::min(r, 0.4f * w);
    // The same layout turned: minimum to the left of the centre line, maximum to the right,
    // limited by the width.
    drawGlassPointer(g, std::max(fx + w / 2.0f - 2.0f * r, 0.0f), minPosition - r, 2.0f * r, colour, outline, 1);
    drawGlassPointer(g, std::min(fx + w / 2.0f, fx + w - 2.0f * r), maxPosition - q, 2.0f * r, colour, outline, 3);
}
