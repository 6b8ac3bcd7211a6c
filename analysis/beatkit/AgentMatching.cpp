/*
 * Matches the seven beat agents with the onsets for one round and reports which agent should lead
 * the next move. Both public functions run the same loop, in which the direction sets where the
 * search starts, the sign of the deviation and which side of `from` counts as progress. The loop
 * writes score, confidence and matched onset straight into the caller's records, so the smoothed
 * confidence carries over from round to round.
 */
#include "analysis/beatkit/AgentMatching.h"

#include "analysis/beatkit/OnsetMarks.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float scoreFloor = 5.8774718e-37f; // 2^-120

enum class Direction
{
    forward,
    backward
};

BestMatch match(Direction direction, AgentRecord* agents, const COnsetMarks& onsets, int from,
                const MatchSettings& settings, int preset, int& cursor)
{
    BestMatch best{preset};
    float bestConfidence = 0.0f;
    const float mainPeriod = agents[settings.mainAgent].period;
    // Backward, the wanted onsets lie before `from`, so the search has to begin at the first
    // onset.
    const int searchFrom = direction == Direction::forward ? from : 0;
    for (int i = 0; i < agentCount; ++i)
    {
        AgentRecord& agent = agents[i];
        const int h = onsets.findNearest(static_cast<std::int32_t>(std::floor(agent.predicted)), searchFrom);
        // An agent without an onset keeps its old score, confidence and match and cannot become
        // best; if it is the main agent, cursor keeps its value too.
        if (h < 0)
            continue;
        const float position = static_cast<float>(onsets.getPosition(h));
        const float dev = direction == Direction::forward ? position - agent.predicted : agent.predicted - position;
        const float absDev = std::abs(dev);
        float score = 0.0f;
        // Slow agents are also held to the main period. With strength 1, a deviation of a quarter
        // period and exponent 2, the score is 0.75 squared, 0.5625; outside the window it is 0,
        // below the floor.
        if (absDev < mainPeriod && absDev < agent.period)
        {
            const float strength = onsets.getValue(h) * settings.strengthWeight + (1.0f - settings.strengthWeight);
            score = std::max(std::pow(strength * (1.0f - absDev / agent.period), settings.exponent), scoreFloor);
        }
        agent.score = score;
        agent.confidence = (1.0f - settings.smoothing) * score + settings.smoothing * agent.confidence;
        agent.matched = h;
        if (i == settings.mainAgent)
            cursor = h;
        const bool onTheWay = direction == Direction::forward ? h > from : h < from;
        // The strict comparison gives ties to the lower agent index and shuts out agents with
        // confidence 0.
        if (agent.confidence > bestConfidence && onTheWay)
        {
            bestConfidence = agent.confidence;
            best = {i, dev, absDev, h};
        }
    }
    return best;
}
} // namespace

BestMatch matchForward(AgentRecord* agents, const COnsetMarks& onsets, int from, const MatchSettings& settings,
                       int preset, int& cursor)
{
    return match(Direction::forward, agents, onsets, from, settings, preset, cursor);
}

BestMatch matchBackward(AgentRecord* agents, const COnsetMarks& onsets, int from, const MatchSettings& settings,
                        int preset, int& cursor)
{
    return match(Direction::backward, agents, onsets, from, settings, preset, cursor);
}
