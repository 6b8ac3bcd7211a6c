/*
 * Turns a pixel start and width into bounds within the block's parent.
 */
#include "mixeditor/timeline/LanePlacement.h"

#include <algorithm>

namespace
{
constexpr int minimumWidth = 3;
} // namespace

void placeOnLane(juce::Component& block, int x, int width)
{
    block.setBounds(x, 0, std::max(width, minimumWidth), block.getParentHeight());
}
