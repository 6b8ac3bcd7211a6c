#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AudioClip;

// The beat lines of a track block: a vertical line at the mix position of every grid line of the
// block (TrackComponent::getGridLines) inside the area being drawn, beats in the line colour and
// subdivisions in it at alpha 0.2. It is never shown: the enclosing track block sets its colour and
// paints it into its own graphics. Message thread.
class BeatMarkerComponent : public juce::Component
{
public:
    // The clip belongs to the mix document.
    explicit BeatMarkerComponent(AudioClip* clip);

    void setLineColour(juce::Colour beatColour) { colour = beatColour; }
    void paint(juce::Graphics& g) override;

private:
    AudioClip* const clip;
    juce::Colour colour;
};
