#pragma once

#include "analysis/beatkit/AgentMatching.h"
#include "analysis/beatkit/CBeatTrackIf.h"

class CBeatMarks;
class COnsetMarks;

// The beat tracker over the kit's onset and beat marks (owned by the kit).
class CBeatTrack : public CBeatTrackIf
{
public:
    // tempo 0: the agents take their base period from the first onset intervals.
    CBeatTrack(COnsetMarks& onsets, CBeatMarks& beats, float tempo, float sampleRate);

    void InitWithGain(float tempo, float gain, const AgentRecord* agents, float exponent, int start) override;
    void Init(float tempo, const AgentRecord* agents, float exponent, int start) override;
    int GetAgents(const AgentRecord** agents, float* exponent) const override;
    void ForwardPass() override;
    void BackwardPass() override;
    int PreStep() override;
    int DownBeatPhase(int beatsPerBar) const override;
    // As DownBeatPhase, but only among the phases q with q mod 2 = half (beatsPerBar even): the
    // marks of the beat half of a two-marks-per-beat grid. half itself when no sum is above 0.
    int DownBeatPhaseOnHalf(int beatsPerBar, int half) const;
    void SetStrengthWeight(float weight) override { strengthWeight = weight; }
    void SetTempoSmoothing(int on) override { tempoSmoothing = on; }

    // 1, 0.5 or 0.25: whether onset j ends a short interval before a long one.
    float intervalWeight(int j) const;

private:
    enum class Pass
    {
        forward,
        backward,
        training
    };

    void initAgents();
    void takeAgents(float tempo, const AgentRecord* given, float exponent);
    int chooseStart(int start) const;
    void placeAgents(int start);
    float derivedGainAndConfidence();

    bool tracking() const;
    void emitBeat(Pass pass, float strength, float weight);
    void step(Pass pass);
    void correct(Pass pass, const BestMatch& best);
    void restartAtTrackStart();
    MatchSettings matchSettings() const;
    int bestPhase(int beatsPerBar, int firstPhase, int phaseStep) const;
    float tempoOfBase(float basePeriod) const { return 30.0f * sampleRate / basePeriod; }

    COnsetMarks& onsets;
    CBeatMarks& beats;
    float sampleRate;
    float creationTempo;
    AgentRecord agents[agentCount] = {};
    float exponent = 1.0f;
    float gain = 0.1f;
    float strengthWeight = 0.0f;
    int tempoSmoothing = 1;
    int mainAgent = 0;
    int largestAgent = 0;
    int cursor = 0;
    bool agentsInitialised = false;
};
