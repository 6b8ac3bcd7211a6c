/*
 * Linear scans over a by-value list of blocks that compare the visible edges of their events; each
 * block must be non-null and have an event, because both pointers are followed without a test.
 */
#include "mixeditor/timeline/BlockExtremes.h"

#include "mixeditor/timeline/PositionedComponent.h"

#include <algorithm>

PositionedComponent* findEarliestEndingComponent(std::vector<PositionedComponent*> blocks)
{
    const auto found = std::min_element(blocks.begin(), blocks.end(), [](PositionedComponent* a, PositionedComponent* b) {
        return a->getPositionedEvent()->getVisibleEnd() < b->getPositionedEvent()->getVisibleEnd();
    });
    // Only an empty list gives end(), which becomes null.
    return found != blocks.end() ? *found : nullptr;
}

PositionedComponent* findLatestStartingComponent(std::vector<PositionedComponent*> blocks)
{
    const auto found = std::max_element(blocks.begin(), blocks.end(), [](PositionedComponent* a, PositionedComponent* b) {
        return a->getPositionedEvent()->getVisibleStart() < b->getPositionedEvent()->getVisibleStart();
    });
    return found != blocks.end() ? *found : nullptr;
}
