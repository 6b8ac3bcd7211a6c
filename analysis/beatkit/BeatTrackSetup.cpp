// The beat tracker's set-up: the agents from the first onsets, and their placement on a start.
#include "analysis/beatkit/CBeatTrack.h"

#include "analysis/beatkit/OnsetMarks.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ratios[agentCount] = {4.0f, 2.0f, 1.0f, 0.5f, 6.0f, 3.0f, 1.5f};
// These two are indices into ratios and must follow any change of its order.
constexpr int ratioOneAgent = 2;
constexpr int ratioSixAgent = 4;
constexpr float initialConfidence = 0.4f;
constexpr float startConfidenceCeiling = 0.95f;
constexpr float fastestFirstGuess = 180.0f;
constexpr int mostIntervalsAdded = 5;
constexpr float slowestBase = 80.0f;
constexpr float fastestBase = 200.0f;
} // namespace

CBeatTrack::CBeatTrack(COnsetMarks& onsets_, CBeatMarks& beats_, float tempo, float sampleRate_)
    : onsets(onsets_), beats(beats_), sampleRate(sampleRate_), creationTempo(tempo)
{
}

int CBeatTrack::GetAgents(const AgentRecord** given, float* givenExponent) const
{
    *given = agents;
    *givenExponent = exponent;
    return agentCount;
}

// Compares the gap after onset j with the gap before it, allowing 25 ms of tolerance. At 44100 Hz
// with 10000 samples before, a gap of 20000 after gives 1, 15000 gives 0.5 and 10000 gives 0.25.
// The added 1 keeps the division defined for coinciding onsets and for j = 0, where the gap before
// counts as 0.
float CBeatTrack::intervalWeight(int j) const
{
    const float tolerance = 0.025f * sampleRate;
    const float previous = static_cast<float>(onsets.getPosition(j) - onsets.getPosition(std::max(j - 1, 0)));
    const float next = static_cast<float>(onsets.getPosition(j + 1) - onsets.getPosition(j));
    if ((next + tolerance + 1.0f) / (previous + 1.0f) > 2.0f)
        return 1.0f;
    if ((next - 2.0f * tolerance + 1.0f) / (previous + 1.0f) > 1.0f)
        return 0.5f;
    return 0.25f;
}

// The base period comes from the tempo given at creation, else from the first onset intervals,
// brought into 80 .. 200 BPM.
void CBeatTrack::initAgents()
{
    const auto position = [&](int j) { return static_cast<float>(onsets.getPosition(j)); };
    float base = 0.0f;
    float confidence = initialConfidence;
    // tempoOfBase() is its own inverse, so it also turns a tempo into a period: at 44100 Hz, 120
    // BPM and 11025 samples map to each other.
    if (creationTempo != 0.0f)
        base = tempoOfBase(creationTempo);
    else
    {
        const float first = position(1) - position(0);
        base = first;
        // Adds further intervals while the guess is faster than 180 BPM, at most five, so that a
        // burst of close onsets does not set the base alone.
        for (int added = 0; tempoOfBase(base) > fastestFirstGuess && added < mostIntervalsAdded && added + 2 < onsets.getCount(); ++added)
            base += position(added + 2) - position(added + 1);
        // A base of 0 would divide by zero and never grow by doubling.
        base = std::max(base, 1.0f);
        // The range spans more than a factor of two, so doubling a period that is too fast, such
        // as 210 BPM to 105, cannot overshoot below 80.
        while (tempoOfBase(base) > fastestBase || tempoOfBase(base) < slowestBase)
            base = tempoOfBase(base) > fastestBase ? 2.0f * base : std::floor(base / 2.0f);
        // The confidence is the fractional part of the ratio of the first two intervals, at most
        // 0.4: 15000 and 12000 give 1.25, hence 0.25, and equal intervals give 0. When onsets 1
        // and 2 coincide the quotient is not finite and 0.4 stays.
        const float quotient = first / (position(2) - position(1));
        if (std::isfinite(quotient))
            confidence = std::min(quotient - std::floor(quotient), initialConfidence);
    }
    for (int i = 0; i < agentCount; ++i)
    {
        AgentRecord& agent = agents[i];
        agent = {};
        agent.ratio = ratios[i];
        agent.inverseRatio = 1.0f / ratios[i];
        agent.lastBeat = position(0);
        agent.period = ratios[i] * base;
        agent.predicted = agent.lastBeat + agent.period;
        agent.tempo = tempoOfBase(base);
        agent.confidence = confidence;
    }
    mainAgent = ratioOneAgent;
    largestAgent = ratioSixAgent;
    // Makes the next PreStep() train the agents instead of setting them up again.
    agentsInitialised = true;
}

// Replaces all the records, then finds the main and largest agents by ratio instead of trusting
// fixed indices. Predictions are stale afterwards when the tempo changes the periods, so
// placeAgents() has to follow.
void CBeatTrack::takeAgents(float tempo, const AgentRecord* given, float givenExponent)
{
    std::copy_n(given, agentCount, agents);
    exponent = givenExponent;
    if (tempo != 0.0f)
        for (AgentRecord& agent : agents)
        {
            agent.period = agent.ratio * tempoOfBase(tempo);
            agent.tempo = tempo;
        }
    // Without a record of ratio 1, mainAgent keeps its former value. Records that were never set
    // up have ratio 0, so a given tempo leaves their period at 0 and tracking() holds the passes
    // back.
    for (int i = 0; i < agentCount; ++i)
        if (agents[i].ratio == 1.0f)
            mainAgent = i;
    // step() falls back on this agent when no match qualifies, and PreStep() uses it to decide
    // when training ends.
    largestAgent = 0;
    for (int i = 1; i < agentCount; ++i)
        if (agents[i].ratio > agents[largestAgent].ratio)
            largestAgent = i;
}

// start 0: the onset with the largest interval weight x strength from 5 % to 25 % of the track's
// onsets, else the first onset.
int CBeatTrack::chooseStart(int start) const
{
    const int count = onsets.getCount();
    if (start == 0)
    {
        int chosen = 0;
        float best = 0.0f;
        // Integer division sets the range: 200 onsets give indices 10 to 49, and fewer than 4 give
        // none, which leaves the first onset chosen.
        for (int j = count * 5 / 100; j < count * 25 / 100; ++j)
        {
            const float product = intervalWeight(j) * onsets.getValue(j);
            if (product > best)
            {
                best = product;
                chosen = j;
            }
        }
        return onsets.getPosition(chosen);
    }
    if (start < 0)
        return onsets.getPosition(0);
    if (start < onsets.getLastPosition())
        return start;
    return onsets.getPosition(onsets.findNearest(start, 0));
}

// Puts all agents on one common beat, each predicting by its own period. Confidences are left as
// they are, so Init() may set them beforehand.
void CBeatTrack::placeAgents(int start)
{
    for (AgentRecord& agent : agents)
    {
        agent.lastBeat = static_cast<float>(start);
        agent.predicted = agent.lastBeat + agent.period;
        agent.matched = 0;
        agent.score = 0.0f;
    }
    // A later PreStep() therefore sets the agents up anew from the onsets.
    agentsInitialised = false;
}

// The gain and the starting confidence from how the mean onset interval relates to the period.
float CBeatTrack::derivedGainAndConfidence()
{
    const int count = onsets.getCount();
    double intervals = 0.0;
    for (int j = 0; j + 1 < count; ++j)
    {
        const std::int32_t interval = onsets.getPosition(j + 1) - onsets.getPosition(j);
        if (interval >= 1)
            intervals += interval;
    }
    const float mean = static_cast<float>(intervals / (count > 1 ? count : 1));
    const float period = agents[mainAgent].period > 1.0f ? agents[mainAgent].period : 1.0f;
    float c = mean / period;
    // Onsets denser than the period count for a quarter of their distance from 1: 0.6 becomes 1.1.
    // That keeps d between 1 and 2 and the gain between 5 and 50.
    if (c < 1.0f)
        c = 1.0f + (1.0f - c) / 4.0f;
    const float d = std::min(c, 2.0f);
    gain = std::max(std::pow(10.0f, d) / 2.0f, 1.0f);
    // The nearer d is to a whole number, the higher the confidence: 1.1 gives 0.9 and 1.5 gives
    // 0.5. The ceiling keeps 1 - confidence from starting at 0, as step() divides by its square.
    return std::min(1.0f - std::abs(d - std::floor(d + 0.5f)), startConfidenceCeiling);
}

void CBeatTrack::Init(float tempo, const AgentRecord* given, float givenExponent, int start)
{
    // Has to come first, because the derived gain and confidence depend on the main agent's
    // period.
    takeAgents(tempo, given, givenExponent);
    const int startPosition = chooseStart(start);
    const float confidence = derivedGainAndConfidence();
    for (AgentRecord& agent : agents)
        agent.confidence = confidence;
    placeAgents(startPosition);
    cursor = 0;
}

void CBeatTrack::InitWithGain(float tempo, float givenGain, const AgentRecord* given, float givenExponent, int start)
{
    takeAgents(tempo, given, givenExponent);
    gain = std::max(givenGain, 0.01f);
    // A ratio of 0 shows that the main record was never filled.
    placeAgents(agents[mainAgent].ratio == 0.0f ? 0 : chooseStart(start));
}
