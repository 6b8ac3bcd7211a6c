#pragma once

class ChannelComponent;

// What the channel layout asks of a track block besides its PositionedComponent part: the tool lane
// that carries its transition and tool blocks, its crossfade marks and its refresh after edits.
class TrackLaneBlock
{
public:
    virtual ~TrackLaneBlock() = default;

    virtual ChannelComponent& getToolLane() = 0;
    // Marks a crossfade that joins this track to the one overlapping its start (atStart) or its end.
    virtual void setCrossfadeFlag(bool atStart, bool value) = 0;
    // Re-reads the track's analysis data.
    virtual void refreshAnalysis() = 0;
    // Brings the crossfades at the track's edges in line with its neighbours.
    virtual void updateCrossfades(bool create, bool beatMatch) = 0;
    // Draws the wave again after the clip's stream offset changed.
    virtual void refreshWave() = 0;
    // Shows the track's stored cue again.
    virtual void updateCue() = 0;
};
