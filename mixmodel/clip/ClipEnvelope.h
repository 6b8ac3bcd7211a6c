#pragma once

#include "mixmodel/envelopes/Envelope.h"

class AudioClip;

// The base of a clip's tempo and key curves, which keep no points of their own: they read and
// edit the clip's maps.
class ClipEnvelope : public Envelope
{
public:
    explicit ClipEnvelope(AudioClip& clip);

    // movePoint without the values written back.
    bool setPoint(int index, double position, double value) override;
    // Same count, and equal positions and values read through both curves' getPoint.
    bool equals(const Envelope& other) override;
    juce::String& getPointValueText(juce::String& out, int index) override;
    // The clip's NonInterpolated flag.
    bool isStepped() override;

protected:
    AudioClip& clip;
};
