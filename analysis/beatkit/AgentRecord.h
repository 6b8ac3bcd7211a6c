#pragma once

#include <cstdint>

// One period hypothesis of the beat tracker. The kit keeps the seven records as its tracker
// parameters and hands them out as they are, so the layout is fixed: an int32 and eight floats.
struct AgentRecord
{
    std::int32_t matched = 0; // index of the onset this agent matched last
    float lastBeat = 0.0f;    // samples
    float period = 0.0f;      // samples: ratio x base period
    float predicted = 0.0f;   // next beat: last beat + period (backward: one period before)
    float ratio = 0.0f;       // of this agent's period to the base period
    float inverseRatio = 0.0f;
    float tempo = 0.0f;       // BPM of the base period: 30 x sample rate / base period
    float confidence = 0.0f;  // smoothed match score
    float score = 0.0f;       // current match score
};
static_assert(sizeof(AgentRecord) == 36, "the parameter block is nine 32-bit fields per agent");

constexpr int agentCount = 7;
