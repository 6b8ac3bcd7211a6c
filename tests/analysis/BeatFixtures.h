#pragma once

#include "analysis/beatkit/CaufTAKT_If.h"

#include <string>
#include <vector>

// Audio with a known beat and a stand-in beat kit for the tempo analysis's tests.
namespace beatfixtures
{
enum class Pattern
{
    clicks, // a 5 ms 1 kHz burst at -6 dBFS on every beat
    drums   // kick on every beat, snare on 2 and 4, hats on every eighth
};

// A stereo 16-bit WAV in the test's HOME made by python3: leadIn seconds of silence, then the
// pattern at bpm for the given seconds, its first beat at sample leadIn x rate; white noise at
// -60 dBFS throughout when noise is set.
std::string makeBeatWav(const std::string& name, Pattern pattern, double bpm, double leadIn, double seconds,
                        int rate = 44100, bool noise = true);

// The stored grid text (JUCE's base-64 of a zlib stream) decoded by python3 and written as an XML
// file; returns its path.
std::string decodeBeatGridToFile(const std::string& stored, const std::string& name);

// A kit that reports what it is told to and records what it is fed.
class ScriptedKit : public CaufTAKT_If
{
public:
    float estimate = 120.0f;
    float finalBpm = 120.0f;
    int downBeat = 0;
    std::vector<Result> marks;
    int preAnalysisResult = 0;
    int processResult = 0;

    int samplesFed = 0;
    float initialBpm = 0.0f;

    int Reset() override { return 0; }
    int PreAnalysis(float** /*channels*/, int n) override;
    int FinishPreAnalysis(bool /*estimate*/) override { return 0; }
    bool IsTempoBufferFull() override { return false; }
    float EstimateTempoFromBuffer() override { return estimate; }
    int GetAnalysisInfo(const MarkRecord**, int*, const AgentRecord**, int*, float*) override { return 0; }
    int SetExternalOnsets(const MarkRecord*, int) override { return 0; }
    float GetBPMEstimate() override { return estimate; }
    int SetInitialBPMEstimate(float bpm) override;
    int Process(float, int, bool, bool) override { return processResult; }
    int GetNumBeatMarks() override { return static_cast<int>(marks.size()); }
    float GetBPM() override { return finalBpm; }
    int GetFirstDownBeatEstimate(int /*beatsPerBar*/) override { return downBeat; }
    int GetBeatMark(Result* out, int index) override;
    int GetTempoRelation() override { return 0; }
};
} // namespace beatfixtures
