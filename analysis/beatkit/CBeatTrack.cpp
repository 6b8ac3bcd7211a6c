// The beat tracker's passes: each step writes the main agent's beat, matches the agents with the
// onsets and moves them all by the best agent's corrected period.
#include "analysis/beatkit/CBeatTrack.h"

#include "analysis/beatkit/OnsetMarks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
constexpr float deviationFloor = 5.8774718e-37f; // 2^-120
constexpr float exponentCeiling = 50.0f;
constexpr float smoothingBase = 0.98f;
constexpr float smoothingFloor = 0.9f;
constexpr float smoothingReference = 140.0f;
constexpr float smoothingWidth = 40.0f;
constexpr float smoothingFactor = 0.1f;

// Lifts tiny values, zero included, to the floor and keeps their sign.
float awayFromZero(float value)
{
    return std::abs(value) < deviationFloor ? std::copysign(deviationFloor, value) : value;
}

float squared(float x)
{
    return x * x;
}
} // namespace

MatchSettings CBeatTrack::matchSettings() const
{
    float smoothing = smoothingBase;
    if (tempoSmoothing != 0)
    {
        // Below 140 BPM the old confidence counts for less: 120 BPM gives 0.98 - 0.1 x 0.25 =
        // 0.955, and from about 104 BPM down the floor of 0.9 holds.
        const float slow = std::max(smoothingReference - agents[mainAgent].tempo, 0.0f) / smoothingWidth;
        smoothing = std::max(smoothingFloor, smoothingBase - smoothingFactor * squared(slow));
    }
    return {strengthWeight, exponent, smoothing, mainAgent};
}

// A main period below one sample could never reach the end of the track.
bool CBeatTrack::tracking() const
{
    return agents[mainAgent].period >= 1.0f;
}

void CBeatTrack::emitBeat(Pass pass, float strength, float weight)
{
    const AgentRecord& main = agents[mainAgent];
    const MarkRecord beat{static_cast<std::int32_t>(std::floor(main.lastBeat)), strength, main.tempo, weight};
    // The backward pass moves towards the start, so inserting at the front keeps the marks in
    // ascending order.
    if (pass == Pass::backward)
        beats.insert(0, beat);
    else
        beats.append(beat.position, beat.value, beat.tempo, beat.weight);
}

// One round: write the beat, match, adapt the exponent, move. The beat is written first and so
// carries the place and confidence left by the previous round.
void CBeatTrack::step(Pass pass)
{
    const AgentRecord& main = agents[mainAgent];
    if (pass == Pass::training)
        emitBeat(pass, onsets.getValue(cursor), main.score);
    else
    {
        // A beat half a period or more from the cursor's onset gets strength 0, since that onset
        // does not support it.
        const bool nearOnset = std::abs(main.lastBeat - static_cast<float>(onsets.getPosition(cursor))) < 0.5f * main.period;
        const float strength = nearOnset ? onsets.getValue(cursor) * intervalWeight(cursor) : 0.0f;
        // The root undoes the sharpening by the exponent: confidence 0.25 at exponent 2 gives
        // weight 0.5.
        emitBeat(pass, strength, std::pow(main.confidence, 1.0f / exponent));
    }

    // main.matched is passed by value, so the reference onset stays fixed for the round while the
    // matching overwrites the record. If no agent qualifies, the largest agent leads with
    // deviation 0.
    const BestMatch best = pass == Pass::backward
                               ? matchBackward(agents, onsets, main.matched, matchSettings(), largestAgent, cursor)
                               : matchForward(agents, onsets, main.matched, matchSettings(), largestAgent, cursor);
    // High confidence sharpens the next scores: exponent 1 and confidence 0.5 give 0.9 + 0.1 /
    // 0.25 = 1.3. The ceiling bounds the growth as confidence nears 1. Training follows the best
    // agent, the other passes the main agent, whose confidence has just been updated through the
    // reference.
    if (pass == Pass::training)
        exponent = std::min(0.9f * exponent + 0.1f / squared(1.0f - agents[best.agent].confidence), exponentCeiling);
    else
        exponent = std::min(0.9f * exponent + gain * 0.1f / squared(1.0f - main.confidence), exponentCeiling);
    correct(pass, best);
}

// Moves every agent by the best agent's base period, corrected by its weighted deviation, or
// makes them all jump to the main agent's prediction when the deviation is too large to correct.
void CBeatTrack::correct(Pass pass, const BestMatch& best)
{
    // A copy, because the loop below overwrites every record, the best agent's included.
    const AgentRecord b = agents[best.agent];
    const float direction = pass == Pass::backward ? -1.0f : 1.0f;
    // The more confident the agent, the smaller the deviation it may correct: confidence 0.5
    // allows a tenth of the base period, and 0.2 or less allows a quarter.
    const float rate = b.confidence > 0.2f ? 0.05f / b.confidence : 0.25f;
    const float basePeriod = std::floor(b.period / b.ratio);
    const float next = std::floor(b.lastBeat + direction * basePeriod);
    const float allowed = basePeriod * rate;
    // Dividing by the ratio brings the deviation to the scale of the base period. A deviation of
    // 400 at ratio 2, confidence 0.5 and score 0.8 gives 80, so a base of 11025 becomes 11105 and
    // the agent of ratio 4 gets 44420.
    const float weighted = best.deviation / b.ratio * b.confidence * b.score;
    float deviation = awayFromZero(weighted);
    bool jump = allowed < std::floor(best.absDeviation / b.ratio);
    if (pass == Pass::training)
    {
        deviation = std::abs(weighted) < FLT_MIN ? 0.0f : std::floor(weighted);
        // Training tests the weighted deviation, so a weak match makes the agents jump less
        // readily than in the other passes.
        jump = allowed < best.absDeviation / b.ratio * b.confidence * b.score;
    }
    // Share of the old tempo that is kept: 0.7 from 160 BPM up, rising for slower tempos to about
    // 0.724 at 120 BPM.
    const float blend = tempoSmoothing != 0 ? 0.7f + squared(0.0039f * std::max(160.0f - b.tempo, 0.0f)) : 0.9f;

    // Read before the loop, which overwrites the main agent's prediction.
    const float jumpTo = std::floor(agents[mainAgent].predicted);
    for (AgentRecord& agent : agents)
    {
        if (jump)
        {
            agent.lastBeat = jumpTo;
            agent.period = agent.ratio * tempoOfBase(b.tempo);
            agent.tempo = b.tempo;
        }
        else
        {
            agent.lastBeat = next;
            agent.period = (basePeriod + deviation) * agent.ratio;
            // Multiplying by the ratio gives the tempo of the base period, so all agents stay
            // comparable whatever their own period.
            agent.tempo = (1.0f - blend) * (tempoOfBase(agent.period) * agent.ratio) + blend * agent.tempo;
        }
        agent.predicted = agent.lastBeat + direction * agent.period;
    }
    // A jump in training also discards the sharpening gained so far.
    if (jump && pass == Pass::training)
        exponent = 1.0f;
}

void CBeatTrack::ForwardPass()
{
    const float lastOnset = static_cast<float>(onsets.getLastPosition());
    while (tracking() && agents[mainAgent].predicted < lastOnset)
        step(Pass::forward);
    // step() writes a beat before it moves, so the last place reached still needs its mark; the
    // pass therefore appends at least one.
    emitBeat(Pass::forward, onsets.getValue(cursor), std::pow(agents[mainAgent].confidence, 1.0f / exponent));
}

void CBeatTrack::BackwardPass()
{
    const int last = onsets.getCount() - 1;
    cursor = last;
    const float mainPeriod = std::floor(agents[mainAgent].period);
    for (AgentRecord& agent : agents)
    {
        agent.matched = last;
        // Turns the placement round to face backward. For the main agent with start 50000 and
        // period 11000, the last beat becomes 39000 and the prediction 61000 - 33000 = 28000, one
        // period earlier.
        agent.lastBeat -= mainPeriod;
        agent.predicted -= std::floor(3.0f * agent.period);
    }
    // Without onsets the cursor is -1 and no step is taken.
    while (tracking() && agents[mainAgent].lastBeat >= 0.0f && cursor >= 0 && cursor <= last)
        step(Pass::backward);
    if (agents[mainAgent].lastBeat < 0.0f)
        restartAtTrackStart();
}

// After the backward pass the agents start again at the first beat mark, or, without one, at the
// main agent's last beat moved forward by whole periods into the track.
void CBeatTrack::restartAtTrackStart()
{
    const AgentRecord& main = agents[mainAgent];
    float start = 0.0f;
    if (beats.getCount() > 0)
        start = static_cast<float>(beats.getPosition(0));
    else if (tracking())
    {
        // A last beat of -3000 with period 11000 moves up one period to 8000; the check below
        // catches a result that rounding leaves under 0.
        start = main.lastBeat + std::ceil(-main.lastBeat / main.period) * main.period;
        if (start < 0.0f)
            start += main.period;
    }
    // Periods, confidences, matched onsets and the cursor stay as the backward pass left them.
    for (AgentRecord& agent : agents)
    {
        agent.lastBeat = start;
        agent.predicted = start + agent.period;
    }
}

int CBeatTrack::PreStep()
{
    if (!agentsInitialised)
    {
        if (onsets.getCount() > 5)
            initAgents();
        // Also returned when there are too few onsets; the agents then stay unset and the next
        // call tries again.
        return 0;
    }
    const float lastOnset = static_cast<float>(onsets.getLastPosition());
    const AgentRecord& largest = agents[largestAgent];
    if (largest.predicted > lastOnset)
        return -1;
    // largest is a reference, so each test sees the values of the step before. Training ends once
    // this agent has matched the last onset, and its steps append marks to beats as well.
    while (tracking() && largest.predicted < lastOnset && largest.matched + 1 < onsets.getCount())
        step(Pass::training);
    return 0;
}

int CBeatTrack::DownBeatPhase(int beatsPerBar) const
{
    return bestPhase(beatsPerBar, 0, 1);
}

int CBeatTrack::DownBeatPhaseOnHalf(int beatsPerBar, int half) const
{
    return bestPhase(beatsPerBar, half, 2);
}

// The phase from firstPhase on, in steps of phaseStep, with the largest sum of weight x strength
// (the first on ties); firstPhase when no sum is above 0.
int CBeatTrack::bestPhase(int beatsPerBar, int firstPhase, int phaseStep) const
{
    if (beatsPerBar <= 0)
        return 0;
    std::vector<float> sums(static_cast<std::size_t>(beatsPerBar), 0.0f);
    // With 4 beats per bar, marks 0, 4 and 8 add to sum 0, and marks 1, 5 and 9 to sum 1.
    for (int i = 0; i < beats.recordCount(); ++i)
        sums[static_cast<std::size_t>(i % beatsPerBar)] += beats.record(i).weight * beats.record(i).value;
    int phase = firstPhase;
    float largest = 0.0f;
    for (int q = firstPhase; q < beatsPerBar; q += phaseStep)
        if (sums[static_cast<std::size_t>(q)] > largest)
        {
            largest = sums[static_cast<std::size_t>(q)];
            phase = q;
        }
    return phase;
}
