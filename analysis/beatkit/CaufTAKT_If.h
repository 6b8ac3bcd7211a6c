#pragma once

#include "analysis/beatkit/AgentRecord.h"
#include "analysis/beatkit/BeatMarks.h"

#include <cstdint>

// The beat-tracking kit: a track's tempo and beat marks from its audio. Operations return the
// codes of kitresult (KitResult.h) unless they return a value; nothing throws. An instance is used
// by one thread at a time and dies only through DestroyInstance (the interface has no virtual
// destructor): hold it as std::shared_ptr<CaufTAKT_If>(kit, destroyKit).
//
//     CaufTAKT_If* kit = nullptr;
//     CaufTAKT_If::CreateInstance(&kit, sampleRate, 2);
//     kit->PreAnalysis(channels, n);                    // every block of the track, in order
//     kit->FinishPreAnalysis(true);
//     kit->SetInitialBPMEstimate(kit->GetBPMEstimate());
//     kit->Process(0, 0, false, false);
//     kit->GetBeatMark(&mark, i);                       // i < GetNumBeatMarks()
//     CaufTAKT_If::DestroyInstance(&kit);
class CaufTAKT_If
{
public:
    // One beat mark as handed out.
    struct Result
    {
        std::int32_t position;
        float tempo;
        float weight;
    };

    // creationFailed and a null instance for a rate below 11025 Hz, no channels or no memory.
    static int CreateInstance(CaufTAKT_If** out, int sampleRate, int channels);
    // invalidArgument when *inst is null; else frees the kit and sets *inst to null.
    static int DestroyInstance(CaufTAKT_If** inst);

    // Back to the state after creation (the onset detector keeps what it has seen).
    virtual int Reset() = 0;
    // Feeds one block: onsets, and up to 24 s of mono audio from the first onset for the estimate.
    virtual int PreAnalysis(float** channels, int n) = 0;
    // Settles the first tempo (estimated from the buffered audio when estimate is true) and sets
    // the tracker up on the onsets.
    virtual int FinishPreAnalysis(bool estimate) = 0;
    virtual bool IsTempoBufferFull() = 0;
    // The periodicity tempo of the buffered audio, 0 below 4096 samples; kept as the estimate.
    virtual float EstimateTempoFromBuffer() = 0;
    // notReady before FinishPreAnalysis; else the onsets, the tracker's agents (agentTotal of
    // them) and its exponent.
    virtual int GetAnalysisInfo(const MarkRecord** onsets, int* onsetCount, const AgentRecord** agents,
                                int* agentTotal, float* exponent) = 0;
    // Takes onsets found elsewhere in place of the detector's and sets the tracker up on them.
    virtual int SetExternalOnsets(const MarkRecord* onsets, int count) = 0;
    virtual float GetBPMEstimate() = 0;
    virtual int SetInitialBPMEstimate(float bpm) = 0;
    // Tracks the beats over the whole track. gain 0 lets the tracker derive its gain; startPosition
    // 0 lets it choose its start; keepBackward keeps the marks of the backward pass.
    virtual int Process(float gain, int startPosition, bool keepBackward, bool tempoSmoothing) = 0;
    virtual int GetNumBeatMarks() = 0;
    // The track's tempo: the mean tempo of the beat marks in the most populated 5-BPM band.
    virtual float GetBPM() = 0;
    // -1 before FinishPreAnalysis; else the index in [0, beatsPerBar) of the first down-beat mark.
    virtual int GetFirstDownBeatEstimate(int beatsPerBar) = 0;
    virtual int GetBeatMark(Result* out, int index) = 0;
    // How the periodicity tempo relates to the settled estimate: 0 (1, 2 or 1/2), 1 (5/4), 2 (3/4
    // or 3/2); -1 before FinishPreAnalysis.
    virtual int GetTempoRelation() = 0;

protected:
    ~CaufTAKT_If() = default;
};

// The deleter for holding a kit in a smart pointer.
void destroyKit(CaufTAKT_If* kit);
