#pragma once

class AudioClip;

// The stored cue of the track a player clip plays: the "cue_point" column of its row in the
// current library, in samples of the track's file (> 0 is a cue; 0 and -1 are none). Message thread;
// each read and write takes the library's lock.
class PlayerTrackCue
{
public:
    explicit PlayerTrackCue(AudioClip& clip) : clip(clip) {}

    // 0 when the track has no row or no library is open.
    double getStoredCue();
    bool hasStoredCue() { return getStoredCue() > 0.0; }
    // The timeline position of the stored cue.
    double getCueTimelinePosition();
    // Stores the file position under the timeline position (truncated to whole samples), writes the
    // library back and refreshes the computer track library.
    void setCueAtTimeline(double timelinePosition);

private:
    AudioClip& clip;
};
