#pragma once

#include "analysis/beatkit/AgentRecord.h"

// The beat tracker: seven agents with periods of 4, 2, 1, 0.5, 6, 3 and 1.5 times a base period
// follow a track's onsets; the main agent (ratio 1) writes one beat mark per base period.
//
//     tracker.PreStep();  tracker.PreStep();            // set up and train the agents
//     tracker.GetAgents(&agents, &exponent);            // keep them as parameters
//     tracker.Init(bpm, agents, exponent, 0);           // place the agents on a start onset
//     tracker.BackwardPass();  tracker.ForwardPass();   // beat marks over the whole track
class CBeatTrackIf
{
public:
    virtual ~CBeatTrackIf() = default;

    // As Init, but with the gain given (at least 0.01), the agents' own confidences, the onset
    // cursor kept, and start 0 when the agents were never set up.
    virtual void InitWithGain(float tempo, float gain, const AgentRecord* agents, float exponent, int start) = 0;
    // Takes the agents (their periods set for tempo unless it is 0) and places them on the start:
    // start 0 picks a confident onset in the first quarter of the track; below 0 the first onset;
    // before the last onset the start itself; else -1.
    virtual void Init(float tempo, const AgentRecord* agents, float exponent, int start) = 0;
    // The seven agents and the exponent; returns the agent count.
    virtual int GetAgents(const AgentRecord** agents, float* exponent) const = 0;
    // Appends one beat mark per base period from the agents' place to the last onset.
    virtual void ForwardPass() = 0;
    // Inserts beat marks at the front from one period before the start back to the track's start,
    // then sets the agents on the first beat for the forward pass.
    virtual void BackwardPass() = 0;
    // Sets the agents up from the onsets on the first call (more than 5 onsets needed), trains
    // them over the onsets on later calls; -1 when the agents already lie beyond the last onset.
    virtual int PreStep() = 0;
    // The phase q in [0, beatsPerBar) whose beat marks (index = q mod beatsPerBar) carry the
    // largest sum of weight x strength; 0 when no sum is above 0.
    virtual int DownBeatPhase(int beatsPerBar) const = 0;
    virtual void SetStrengthWeight(float weight) = 0;
    virtual void SetTempoSmoothing(int on) = 0;
};
