#pragma once

#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TrackLaneBlock.h"

class AudioClip;

// The track block that BlockFactory makes until the full one exists: a block of the track kind
// placed by the sequencer's converter from the clip's start to its end, with a tool lane below its
// title band, and nothing more.
class PlainTrackBlock : public PositionedComponent, public TrackLaneBlock
{
public:
    PlainTrackBlock(BlockLayout* layout, AudioClip& clip);

    ChannelComponent& getToolLane() override { return toolLane; }
    void setCrossfadeFlag(bool atStart, bool value) override;
    bool hasCrossfadeAt(bool atStart) const { return atStart ? crossfadeAtStart : crossfadeAtEnd; }
    // Neither analysis data nor crossfade blocks of its own to update.
    void refreshAnalysis() override {}
    void updateCrossfades(bool, bool) override {}

    void updateBounds() override;
    void resized() override;

private:
    ChannelComponent toolLane;
    bool crossfadeAtStart = false;
    bool crossfadeAtEnd = false;
};
