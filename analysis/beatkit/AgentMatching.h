#pragma once

#include "analysis/beatkit/AgentRecord.h"

class COnsetMarks;

// How the agents' predictions are matched with the onsets.
struct MatchSettings
{
    float strengthWeight; // Wt: how much an onset's strength counts beside its timing
    float exponent;       // E: sharpens the score
    float smoothing;      // c: weight of the old confidence
    int mainAgent;
};

// The agent that matched best in one round, with its deviation from its prediction.
struct BestMatch
{
    int agent;
    float deviation = 0.0f;
    float absDeviation = 0.0f;
    int onset = -1;
};

// Matches every agent with the onset nearest its prediction (searched from onset `from` on),
// scores the match and smooths the agent's confidence. The best match is the most confident
// agent whose onset lies beyond `from`; when none qualifies it stays `preset` with deviation 0,
// so that the agents keep their course. cursor becomes the main agent's onset.
BestMatch matchForward(AgentRecord* agents, const COnsetMarks& onsets, int from, const MatchSettings& settings,
                       int preset, int& cursor);
// The mirror for the backward pass: onsets searched from the first on, deviations with the
// opposite sign, the best onset lying before `from`.
BestMatch matchBackward(AgentRecord* agents, const COnsetMarks& onsets, int from, const MatchSettings& settings,
                        int preset, int& cursor);
