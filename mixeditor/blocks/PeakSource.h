#pragma once

#include "analysis/clippeaks/PeakReader.h"

// Where the wave lane reads the loudness of its pixel columns. The lane owns one per clip; tests put
// a counting source in place of the clip's peak reader.
class PeakSource
{
public:
    virtual ~PeakSource() = default;

    virtual bool isLoaded() const = 0;
    // Loads the peak data when it is missing; true when it is loaded afterwards.
    virtual bool ensureLoaded() = 0;
    // The mean peak in [0, 1] of timelineLength samples from timelinePosition (from the clip's start).
    virtual double getPeakAt(double timelinePosition, int timelineLength) = 0;
    // The clip is being destroyed: nothing may reach it any more.
    virtual void forgetClip() {}
};

// The clip's own peak data, read through its speed and position maps.
class ClipPeakSource : public PeakSource
{
public:
    explicit ClipPeakSource(AudioClip* clip) : reader(clip) {}

    bool isLoaded() const override { return reader.isLoaded(); }
    bool ensureLoaded() override { return reader.ensureLoaded(); }
    double getPeakAt(double timelinePosition, int timelineLength) override
    {
        return reader.getPeakAt(timelinePosition, timelineLength);
    }
    void forgetClip() override { reader.forgetClip(); }

private:
    PeakReader reader;
};
