#pragma once

#include <juce_core/juce_core.h>

// What an offline render of a mix asks of and tells its owner, on the rendering thread.
class IRenderingCallback
{
public:
    virtual ~IRenderingCallback() = default;

    // The structured content (analysis result) of the library track, empty when there is none.
    virtual juce::String getTrackAnalysis(juce::int64 trackId) = 0;
    virtual void renderStarted(juce::int64 totalSamples) = 0;
    // fraction of the mix done; elapsedMs and remainingMs are -1 before the first estimate.
    // False stops the render after the current block.
    virtual bool renderingProgress(double fraction, int elapsedMs, juce::int64 remainingMs) = 0;
    virtual void renderFinished(juce::int64 elapsedMs, juce::int64 samplesWritten) = 0;
};
