/*
 * Moves a block between track tool lanes: it leaves the old lane first, then joins the new
 * track's.
 */
#include "mixeditor/timeline/ReparentBlock.h"

#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TrackLaneBlock.h"

void reparentPositionedComponent(PositionedComponent& block, PositionedComponent* track)
{
    if (auto* lane = dynamic_cast<ChannelComponent*>(block.getParentComponent()); lane != nullptr && block.getOwner())
    {
        lane->removeChildComponent(&block);
        block.setOwner(nullptr);
    }
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
    {
        carrier->getToolLane().addAndMakeVisible(block);
        // The owner has to be set first: a transition block's updateBounds measures from it.
        block.setOwner(track);
        block.updateBounds();
    }
}
