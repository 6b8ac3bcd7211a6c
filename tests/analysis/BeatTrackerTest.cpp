/*
 * Tests the tracker below the kit on hand-written onset positions, so that expected values can be
 * worked out by hand. Agents are set up by PreStep from the onsets or by Init from given values,
 * the passes move them along the onsets, and the beat marks then yield the down beat and the track
 * tempo. The tracker refers to the mark container it was built with: marks appended later change
 * its answers, so the container must outlive it.
 */
#include "analysis/beatkit/AgentMatching.h"
#include "analysis/beatkit/BeatTempo.h"
#include "analysis/beatkit/CBeatTrack.h"
#include "analysis/beatkit/OnsetMarks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float rate = 44100.0f;
// Index 2 is the main agent with ratio 1; the others run at multiples or fractions of its period.
constexpr float ratios[agentCount] = {4.0f, 2.0f, 1.0f, 0.5f, 6.0f, 3.0f, 1.5f};
// The factor is 30 and not 60 because the period spans half a beat: at 165.375 BPM a whole beat is
// 16000 samples.
constexpr float tempoOfBase8000 = 165.375f; // 30 x 44100 / 8000

COnsetMarks onsetsAt(std::initializer_list<std::int32_t> positions, float strength = 0.9f)
{
    COnsetMarks marks;
    for (const std::int32_t position : positions)
        marks.append(position, strength);
    return marks;
}

std::vector<AgentRecord> agentsWithRatios()
{
    std::vector<AgentRecord> agents(agentCount);
    for (int i = 0; i < agentCount; ++i)
    {
        agents[static_cast<std::size_t>(i)].ratio = ratios[i];
        agents[static_cast<std::size_t>(i)].inverseRatio = 1.0f / ratios[i];
    }
    return agents;
}

// The returned pointer leads to the tracker's own records, which is why the loops below can call
// this for both their start and their end.
const AgentRecord* agentsOf(const CBeatTrack& tracker)
{
    const AgentRecord* agents = nullptr;
    float exponent = 0.0f;
    EXPECT_EQ(tracker.GetAgents(&agents, &exponent), agentCount);
    return agents;
}
} // namespace

TEST(BeatTracker, AgentsNeedSixOnsetsToBeSetUp)
{
    for (const bool six : {false, true})
    {
        COnsetMarks onsets = six ? onsetsAt({0, 10000, 20000, 30000, 40000, 50000}) : onsetsAt({0, 10000, 20000, 30000, 40000});
        CBeatMarks beats;
        CBeatTrack tracker(onsets, beats, 0.0f, rate);
        EXPECT_EQ(tracker.PreStep(), 0);
        // PreStep returns 0 in both cases, so the ratio is what shows whether the agents were set
        // up.
        EXPECT_EQ(agentsOf(tracker)[2].ratio, six ? 1.0f : 0.0f) << six;
    }
}

TEST(BeatTracker, OnsetAtThePredictionScoresItsWeightedStrength)
{
    const COnsetMarks onsets = onsetsAt({0, 1000, 2000, 3000}, 0.6f);
    std::vector<AgentRecord> agents = agentsWithRatios();
    for (AgentRecord& agent : agents)
    {
        agent.period = 1000.0f;
        agent.predicted = 2000.0f;
    }
    int cursor = -1;
    const MatchSettings settings{0.3f, 2.0f, 0.98f, 2};
    const BestMatch best = matchForward(agents.data(), onsets, 0, settings, 4, cursor);
    // The onset at 2000 meets the prediction exactly, leaving (0.6 x 0.3 + 0.7) squared = 0.88
    // squared = 0.7744. The cursor ends on that onset's index, 2.
    EXPECT_FLOAT_EQ(agents[0].score, std::pow(0.6f * 0.3f + 0.7f, 2.0f));
    EXPECT_EQ(agents[0].matched, 2);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(best.deviation, 0.0f);
}

TEST(BeatTracker, DeviationBeyondTheCorrectionMakesEveryAgentJump)
{
    COnsetMarks onsets = onsetsAt({0, 10000});
    CBeatMarks beats;
    CBeatTrack tracker(onsets, beats, 0.0f, rate);
    // The temporary vector dies at the end of this statement, so the tracker has to copy the
    // agents during the call.
    tracker.Init(tempoOfBase8000, agentsWithRatios().data(), 1.0f, 0);
    tracker.ForwardPass(); // the main agent expects 8000 and meets 10000
    for (const AgentRecord* agent = agentsOf(tracker); agent != agentsOf(tracker) + agentCount; ++agent)
    {
        // The agents land on the predicted 8000, not on the onset at 10000. With ratio 4 the
        // period is 32000 and the next prediction 40000.
        EXPECT_EQ(agent->lastBeat, 8000.0f) << agent->ratio;
        EXPECT_EQ(agent->period, 8000.0f * agent->ratio) << agent->ratio;
        EXPECT_EQ(agent->tempo, tempoOfBase8000);
        EXPECT_EQ(agent->predicted, 8000.0f + agent->period);
    }
}

TEST(BeatTracker, BackwardPassFromTheTrackStartRestartsWithoutMarks)
{
    COnsetMarks onsets = onsetsAt({0, 10000, 20000, 30000, 40000, 50000, 60000});
    CBeatMarks beats;
    CBeatTrack tracker(onsets, beats, 0.0f, rate);
    tracker.Init(tempoOfBase8000, agentsWithRatios().data(), 1.0f, 3000);
    tracker.BackwardPass(); // 3000 - 8000 lies before the track
    EXPECT_EQ(beats.getCount(), 0);
    for (const AgentRecord* agent = agentsOf(tracker); agent != agentsOf(tracker) + agentCount; ++agent)
    {
        EXPECT_EQ(agent->lastBeat, 3000.0f) << agent->ratio;
        EXPECT_EQ(agent->predicted, 3000.0f + agent->period) << agent->ratio;
    }
}

TEST(BeatTracker, DownBeatIsThePhaseWithTheLargestWeightedStrength)
{
    COnsetMarks onsets;
    CBeatMarks beats;
    const CBeatTrack tracker(onsets, beats, 0.0f, rate);
    EXPECT_EQ(tracker.DownBeatPhase(4), 0) << "no marks";
    EXPECT_EQ(tracker.DownBeatPhaseOnHalf(4, 1), 1) << "no marks";
    // Phase 1 has the weaker strength but the larger weight: 0.8 x 1.0 = 0.8 a mark against 0.9 x
    // 0.5 = 0.45, or 2.4 against 1.35 over three marks.
    for (int i = 0; i < 12; ++i)
        beats.append(i * 1000, i % 4 == 1 ? 0.8f : 0.9f, 120.0f, i % 4 == 1 ? 1.0f : 0.5f);
    EXPECT_EQ(tracker.DownBeatPhase(4), 1);
    EXPECT_EQ(tracker.DownBeatPhaseOnHalf(4, 1), 1);
    // On the other half phases 0 and 2 tie: the first wins.
    EXPECT_EQ(tracker.DownBeatPhaseOnHalf(4, 0), 0);
    beats.append(12 * 1000, 0.9f, 120.0f, 0.5f);
    EXPECT_EQ(tracker.DownBeatPhaseOnHalf(4, 0), 0);
    // This mark belongs to the other half; it is needed so that the next one gets index 14, which
    // is phase 2. That lifts phase 2 to 2.25 against 1.8 for phase 0.
    beats.append(13 * 1000, 0.8f, 120.0f, 1.0f);
    beats.append(14 * 1000, 0.9f, 120.0f, 1.0f);
    EXPECT_EQ(tracker.DownBeatPhaseOnHalf(4, 0), 2);
}

TEST(BeatTracker, TrackTempoIsTheMeanOfTheFullestFiveBpmBand)
{
    CBeatMarks beats;
    EXPECT_EQ(trackTempoOfBeats(beats), 0.0f);
    // The values on both sides of 120 must fall into one band. A plain mean of all three would be
    // 100.
    for (const float tempo : {119.9f, 120.1f, 60.0f})
        beats.append(0, 1.0f, tempo, 1.0f);
    EXPECT_NEAR(trackTempoOfBeats(beats), 120.0f, 1e-3);
}
