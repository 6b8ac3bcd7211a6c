#pragma once

#include "mixmodel/clip/AudioClip.h"

#include <atomic>

class PeakData;

// How loud the audio under one pixel column of a placed clip's waveform is, read from the clip
// track's peak data through the clip's speed map and position map. One reader per drawn clip, used
// on the message thread; the peak data is the process-wide cache's entry for the clip's track.
class PeakReader : private juce::ChangeListener
{
public:
    explicit PeakReader(AudioClip* clip);
    ~PeakReader() override;

    PeakReader(const PeakReader&) = delete;
    PeakReader& operator=(const PeakReader&) = delete;

    bool isLoaded() const;
    // Tries the peak file again when it was missing, so a file written since is picked up.
    bool ensureLoaded();
    // The mean peak in [0, 1] of the audio under timelineLength timeline samples from
    // timelinePosition (relative to the clip's start); 0 where the clip skips its track, and 0
    // once the clip is gone.
    double getPeakAt(double timelinePosition, int timelineLength);
    // The clip is being destroyed (its change broadcaster already is): the reader lets go of it
    // without touching it.
    void forgetClip() { clip = nullptr; }

private:
    // The clip's maps may have changed.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    AudioClip* clip;
    PeakData* peakData;
    double sampleRateRatio;
    AudioClip::speed_map_cursor cursor;
    std::atomic<bool> dirty{true};
};
