// VantrelleLookAndFeel: scroll bars and text editor outlines.
#include "app/VantrelleLookAndFeel.h"

namespace
{
const juce::Colour gradientTop(50, 50, 50);
const juce::Colour verticalGradientEnd(36, 36, 36);
const juce::Colour horizontalGradientEnd(26, 26, 26);
// JUCE caps a corner at half the shape's side, so shapes up to 22 thick get fully round ends: one
// 15 thick has a radius of 7.5.
constexpr float trackCorner = 11.0f;

// The trough gradient across a bar: left to right for a vertical bar, top to bottom for a horizontal one.
juce::ColourGradient troughGradient(juce::Rectangle<float> area, bool vertical)
{
    if (vertical)
        return juce::ColourGradient::horizontal(gradientTop, area.getX(), verticalGradientEnd, area.getRight());
    return juce::ColourGradient::vertical(gradientTop, area.getY(), horizontalGradientEnd, area.getBottom());
}

// A gradient across the bar's thickness with the given colours at 60 % and 100 % of it.
juce::ColourGradient acrossThickness(juce::Rectangle<float> bar, bool vertical, juce::Colour at60,
                                     juce::Colour at100)
{
    juce::ColourGradient gradient = vertical ? juce::ColourGradient::horizontal(at60, bar.getX(), at100, bar.getRight())
                                             : juce::ColourGradient::vertical(at60, bar.getY(), at100, bar.getBottom());
    // Drops the constructor's two stops but keeps its end points, so the stops below make up the
    // whole gradient: on a bar 10 thick the first colour holds up to 6, then blends into the
    // second at 10.
    gradient.clearColours();
    gradient.addColour(0.0, at60);
    gradient.addColour(0.6, at60);
    gradient.addColour(1.0, at100);
    return gradient;
}

// Rows hold the tip first, then the base corners, as fractions of the button's size, in the order
// up, right, down, left. Direction 0 in a 20 by 10 button gives (10, 3), (4, 6) and (16, 6).
// Directions out of range are clamped.
juce::Path triangleFor(int direction, float w, float h)
{
    static const float points[4][6] = {{0.5f, 0.3f, 0.2f, 0.6f, 0.8f, 0.6f},
                                       {0.7f, 0.5f, 0.4f, 0.2f, 0.4f, 0.8f},
                                       {0.5f, 0.7f, 0.2f, 0.4f, 0.8f, 0.4f},
                                       {0.3f, 0.5f, 0.6f, 0.2f, 0.6f, 0.8f}};
    const auto& p = points[juce::jlimit(0, 3, direction)];
    juce::Path triangle;
    triangle.addTriangle(p[0] * w, p[1] * h, p[2] * w, p[3] * h, p[4] * w, p[5] * h);
    return triangle;
}
} // namespace

void VantrelleLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                               int direction, bool vertical, bool, bool down)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    g.setGradientFill(troughGradient(area, vertical));
    g.fillRect(area);
    const juce::Colour arrow(0xff575757);
    g.setColour(down ? arrow.overlaidWith(juce::Colours::white.withAlpha(0.2f)) : arrow);
    g.fillPath(triangleFor(direction, area.getWidth(), area.getHeight()));
    g.setColour(juce::Colours::black);
    // The up and down buttons belong to a vertical bar and get the line on the left; the others
    // get it on top.
    if (direction == 0 || direction == 2)
        g.drawVerticalLine(0, 0.0f, area.getHeight());
    else
        g.drawHorizontalLine(0, 0.0f, area.getWidth());
}

void VantrelleLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                         int height, bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    // Bars at least 16 thick get an inset of 1: a vertical bar 16 by 200 at the origin has its
    // track at (1, 1), 15 by 198, and a thumb from 50, 40 long, is drawn from 51, 38 long.
    const int i = std::min(width, height) < 16 ? 0 : 1;
    const juce::Rectangle<int> whole(x, y, width, height);
    g.setGradientFill(troughGradient(whole.toFloat(), vertical));
    g.fillRect(whole);

    const auto track = vertical ? juce::Rectangle<int>(x + i, y + i, width - 2 * i + 1, height - 2 * i)
                                : juce::Rectangle<int>(x + i, y + i, width - 2 * i, height - 2 * i + 1);
    const auto thumb = vertical ? juce::Rectangle<int>(x + i, thumbStart + i, width - 2 * i + 1, thumbSize - 2 * i)
                                : juce::Rectangle<int>(thumbStart + i, y + i, thumbSize - 2 * i, height - 2 * i + 1);
    juce::Path trackShape, thumbShape;
    trackShape.addRoundedRectangle(track.toFloat(), trackCorner);
    g.setColour(juce::Colour(0xff0d0d0d));
    g.fillPath(trackShape);
    g.setGradientFill(acrossThickness(whole.toFloat(), vertical, juce::Colours::transparentBlack,
                                      juce::Colour(0x19000000)));
    g.fillPath(trackShape);

    if (thumbSize > 0)
    {
        thumbShape.addRoundedRectangle(thumb.toFloat(), trackCorner);
        g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
        g.fillPath(thumbShape);
        {
            // The clip to the right or lower half must end before the outline is stroked, or half
            // of the outline would be missing. The shade keeps its full strength from the middle
            // to 60 % and fades out at the far edge.
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(vertical ? whole.withTrimmedLeft(width / 2) : whole.withTrimmedTop(height / 2));
            g.setGradientFill(acrossThickness(whole.toFloat(), vertical, juce::Colour(0x10000000),
                                              juce::Colours::transparentBlack));
            g.fillPath(thumbShape);
        }
        g.setColour(juce::Colours::black);
        g.strokePath(thumbShape, juce::PathStrokeType(0.3f));
    }
    // Only the top and left edges show.
    g.setColour(juce::Colours::black);
    // The rectangle is one pixel larger than the component, so its right and bottom lines are
    // clipped away: a bar 16 wide has columns 0 to 15, and the right line lands on 16.
    g.drawRect(0, 0, bar.getWidth() + 1, bar.getHeight() + 1, 1);
}

void VantrelleLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;
    g.setColour(editor.findColour(juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
    g.setOpacity(1.0f);
    const auto shadow = editor.findColour(juce::TextEditor::shadowColourId);
    // The extra 2 of height push part of the bevel's lower edge below the editor, which leaves a
    // thinner shadow at the bottom than at the top.
    drawBevel(g, 0, 0, width, height + 2, 3, shadow, shadow);
}
