#pragma once

#include "musicdb/records/TrackFlags.h"
#include "musicdb/records/TrackMd.h"
#include "tests/mixmodel/support/AnalysisText.h"

#include <string>
#include <vector>

// A 120 BPM click track at 44100 Hz as sox makes it: a 5 ms click of 1 kHz at every beat, silent
// between the clicks; its library row carries the tempo and an analysis with the beats.
namespace click_track
{
inline constexpr double tempo = 120.0;
inline constexpr double beatFrames = 22050.0;

// sox's synth arguments for `beats` beats.
inline std::vector<std::string> synthArguments(int beats)
{
    return {"0.005", "sine", "1000", "pad", "0", "0.495", "repeat", std::to_string(beats - 1)};
}

// The frames of the first `beats` beats.
inline std::vector<double> everyBeat(int beats)
{
    std::vector<double> positions;
    for (int k = 0; k < beats; ++k)
        positions.push_back(k * beatFrames);
    return positions;
}

// The row of the file, analysed, with the beats at the positions (frames of the file).
inline void describe(tl::TrackMd& track, const juce::String& path, const std::vector<double>& beats)
{
    std::string xml = "<beats>";
    for (const double position : beats)
        xml += "<beat pos=\"" + std::to_string(static_cast<long>(position)) + "\" bpm=\"120\"/>";
    xml += "</beats>";
    track.location = path;
    track.bpm = static_cast<float>(tempo);
    track.track_flags = trackflags::analysed;
    track.structured_ct = analysisTextWithBeats(xml);
}
} // namespace click_track
