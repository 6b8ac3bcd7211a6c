/*
 * Draws the part of a track block's grid that lies in the area being repainted. The area's edges
 * are converted from pixels to the grid's logical positions, a binary search finds the lines
 * between them, and each line is converted back to a pixel through the clip's speed map. The block
 * and the converter are looked up among the parents at each paint, so nothing is drawn outside
 * such a hierarchy.
 */
#include "mixeditor/blocks/BeatMarkerComponent.h"

#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixmodel/clip/AudioClip.h"

#include <algorithm>

namespace
{
// The alpha byte of subdivision lines: 0.2 x 255, rounded.
constexpr juce::uint8 subdivisionAlpha = 51;

// The first line whose position is not below the logical position.
GridLines::const_iterator firstLineFrom(const GridLines& lines, double position)
{
    // The binary search relies on lines sorted by ascending position.
    return std::lower_bound(lines.begin(), lines.end(), position,
                            [](const GridLine& line, double value) { return line.position < value; });
}
} // namespace

BeatMarkerComponent::BeatMarkerComponent(AudioClip* shownClip) : clip(shownClip)
{
}

void BeatMarkerComponent::paint(juce::Graphics& g)
{
    auto* block = findParentComponentOfClass<TrackComponent>();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (block == nullptr || converter == nullptr || block->getClip() != clip)
        return;
    const GridLines& lines = block->getGridLines();
    if (lines.empty())
        return;

    // One column more on each side, so that lines that round into the area are drawn too.
    const juce::Rectangle<int> area = g.getClipBounds();
    const int left = area.getX() != 0 ? area.getX() - 1 : 0;
    const int right = area.getRight() + (area.getRight() != getWidth() + getX() ? 1 : 0);
    const double visibleStart = clip->getVisibleStart();
    const auto logicalAt = [&](int x) {
        double length = 0.0;
        // The converter works with distances from the clip's visible start, hence the start is
        // added here and subtracted again when drawing.
        converter->toPosition(x, length, true);
        return clip->toEventPosition(visibleStart + length);
    };
    const auto first = firstLineFrom(lines, logicalAt(left));
    const auto end = firstLineFrom(lines, logicalAt(right));

    const juce::Colour dim = colour.withAlpha(subdivisionAlpha);
    const auto bottom = static_cast<float>(getHeight());
    AudioClip::speed_map_cursor cursor = clip->getSpeedMapCursor();
    // Compared with < rather than !=, so the loop draws nothing if the end should come before the
    // first line.
    for (auto line = first; line < end; ++line)
    {
        int x = 0;
        converter->toPixelRounded(clip->sourceToGlobal(line->position, cursor) - visibleStart, x, true);
        g.setColour(line->isBeat ? colour : dim);
        g.drawVerticalLine(x, 1.0f, bottom);
    }
}
