#pragma once

#include <juce_core/juce_core.h>

// How long one track's analysis took, in milliseconds, for the trace log.
struct AnalysisTimes
{
    double total = 0.0;
    double open = 0.0;
    double decode = 0.0;
    double analysis = 0.0;
};

// "TrackAnalyzer(<thread>): Analysis times for track id <id> (speed factor <audio length / total>):
// Total ... ms (open ... ms, decode ... ms, analysis ... ms, file Id 0.0 ms)", at most 255
// characters.
juce::String formatAnalysisTimes(unsigned threadIndex, juce::int64 trackId, juce::int64 lengthInSamples,
                                 double sampleRate, const AnalysisTimes& times);
