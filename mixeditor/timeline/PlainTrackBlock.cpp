/*
 * Shows a clip as a plain block whose horizontal place follows the clip's visible span. A bounds
 * update places the block first and then the blocks on its tool lane, while resizing fits that
 * lane under the title band.
 */
#include "mixeditor/timeline/PlainTrackBlock.h"

#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/LanePlacement.h"
#include "mixmodel/clip/AudioClip.h"

#include <algorithm>

namespace
{
constexpr juce::uint32 trackColour = 0xff5a8ac6;
} // namespace

PlainTrackBlock::PlainTrackBlock(BlockLayout* layout, AudioClip& clip)
    : PositionedComponent(clip.getTitle(), layout, &clip, juce::Colour(trackColour), trackItem, true)
{
    addAndMakeVisible(toolLane);
}

void PlainTrackBlock::setCrossfadeFlag(bool atStart, bool value)
{
    (atStart ? crossfadeAtStart : crossfadeAtEnd) = value;
}

void PlainTrackBlock::updateBounds()
{
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* clip = getPositionedEvent();
    if (converter != nullptr && clip != nullptr && !clip->isSuspended() && getParentComponent() != nullptr)
    {
        // Both edges are converted and then subtracted, so the right edge falls on the same pixel
        // as a clip starting there, which converting the length could miss by rounding.
        const int x = converter->positionToPixel(clip->getVisibleStart());
        const int right = converter->positionToPixel(clip->getVisibleEnd());
        placeOnLane(*this, x, right - x);
    }
    PositionedComponent::updateBounds();
    updateChildBlocks(toolLane);
}

void PlainTrackBlock::resized()
{
    PositionedComponent::resized();
    // A block shorter than its title band gets a lane of height 0, not a negative one.
    toolLane.setBounds(0, headerHeight, getWidth(), std::max(getHeight() - headerHeight, 0));
}
