/*
 * Turns the measured times of one track's analysis into a line for the trace log.
 */
#include "analysis/queue/AnalysisTimes.h"

#include <cstdio>

juce::String formatAnalysisTimes(unsigned threadIndex, juce::int64 trackId, juce::int64 lengthInSamples,
                                 double sampleRate, const AnalysisTimes& times)
{
    // 13230000 samples at 44100 Hz are 300000 ms of audio; with a total of 6000 ms the speed
    // factor prints as 50.0.
    const double audioMs = static_cast<double>(lengthInSamples) * 1000.0 / sampleRate;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "TrackAnalyzer(%u): Analysis times for track id %llu (speed factor %.1lf): Total %.1lf ms (open "
                  "%.1lf ms, decode %.1lf ms, analysis %.1lf ms, file Id %.1lf ms)",
                  threadIndex, static_cast<unsigned long long>(trackId), audioMs / times.total, times.total,
                  times.open, times.decode, times.analysis, 0.0);
    return line;
}
