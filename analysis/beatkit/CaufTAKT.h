/*
 * Holds the state that carries a track from raw audio blocks to beat marks behind the CaufTAKT_If
 * calls. Audio enters through PreAnalysis, FinishPreAnalysis settles a first tempo, and Process
 * then produces the marks that the beat getters report on.
 */
#pragma once

#include "analysis/beatkit/CaufTAKT_If.h"
#include "analysis/beatkit/CBeatTrack.h"
#include "analysis/beatkit/COnsetTracking.h"
#include "analysis/beatkit/TempoBuffer.h"

#include <memory>
#include <vector>

// The kit: the onset detector and the tempo buffer during pre-analysis, the periodicity estimate
// and the beat tracker afterwards.
class CaufTAKT final : public CaufTAKT_If
{
public:
    CaufTAKT(int sampleRate, int channels, std::unique_ptr<COnsetTracking> onsetTracker);
    // The interface's destructor is protected and not virtual, so a kit must be destroyed as a
    // CaufTAKT; outside code cannot delete it through a CaufTAKT_If pointer.
    ~CaufTAKT() = default;

    int Reset() override;
    int PreAnalysis(float** channels, int n) override;
    int FinishPreAnalysis(bool estimate) override;
    bool IsTempoBufferFull() override;
    float EstimateTempoFromBuffer() override;
    int GetAnalysisInfo(const MarkRecord** onsets, int* onsetCount, const AgentRecord** agents, int* agentTotal,
                        float* exponent) override;
    int SetExternalOnsets(const MarkRecord* onsets, int count) override;
    float GetBPMEstimate() override { return tempoEstimate; }
    int SetInitialBPMEstimate(float bpm) override;
    int Process(float gain, int startPosition, bool keepBackward, bool tempoSmoothing) override;
    int GetNumBeatMarks() override;
    float GetBPM() override;
    int GetFirstDownBeatEstimate(int beatsPerBar) override;
    int GetBeatMark(Result* out, int index) override;
    int GetTempoRelation() override { return tempoRelation; }

    // Hands out the kit's own list by reference: changes made through it alter the kit, and it
    // must not be used after the kit is gone.
    CBeatMarks& beatMarks() { return beats; }

private:
    float periodicityTempo() const;
    CBeatTrack& tracker();
    void initialiseTracker(float gain, int startPosition);
    void trainTracker();
    int relationOf(float periodicity) const;

    // Members are initialised in declaration order, whatever the constructor's list says, so
    // buffer can be sized from sampleRate only while it stands below it.
    int sampleRate;
    int channelCount;
    TempoBuffer buffer;
    // GetBPMEstimate returns this as it stands and computes nothing, so it reads 0 until an
    // estimate has been stored.
    float tempoEstimate = 0.0f;
    float trackerGain = 1.0f;
    int tempoRelation = -1;
    AgentRecord parameters[agentCount] = {};
    float exponent = 1.0f;
    bool ready = false;
    std::unique_ptr<COnsetTracking> onsetTracker;
    CBeatMarks beats;
    std::unique_ptr<CBeatTrack> beatTracker;
    std::vector<MarkRecord> handedOut;
    bool beatsTracked = false;
};
