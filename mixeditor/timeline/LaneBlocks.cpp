/*
 * Filters a lane's children by their dynamic type; the list holds plain pointers, so it goes stale
 * when a block is deleted.
 */
#include "mixeditor/timeline/LaneBlocks.h"

#include "mixeditor/timeline/PositionedComponent.h"

std::vector<PositionedComponent*> laneBlocks(const juce::Component* lane)
{
    std::vector<PositionedComponent*> blocks;
    if (lane == nullptr)
        return blocks;
    for (juce::Component* child : lane->getChildren())
        if (auto* block = dynamic_cast<PositionedComponent*>(child))
            blocks.push_back(block);
    return blocks;
}
