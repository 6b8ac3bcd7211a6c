// Beat matching over synthetic beat lists at 44100 Hz: the pairing of the two clips' beats, the
// segments of steady tempo, the speed list, the alignment shift and the written-back maps.
#include "mixeditor/blocks/BeatMatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace beat_matching
{
// Runs the beat matching steps in the order they depend on each other and compares the results
// with values worked out by hand. Pairs of beats give a speed list in timeline frames; the pairs
// and that list give a shift, the shift fixes where the list ends, and the finished list becomes a
// map in source frames and then key points in cents. Most tests go through match(), which chains
// these steps. Pruning and the check for a repeated match are called directly.
constexpr double rate = 44100.0;

// Frames from one beat to the next: 22050 at 120 BPM, 21168 at 125, 18900 at 140 and 44100 at 60.
double interval(double tempo)
{
    return rate * 60.0 / tempo;
}

// count beats at the tempo, the first at `from`.
std::vector<BeatEntry> beats(double tempo, int count, double from = 0.0)
{
    std::vector<BeatEntry> list;
    // Each position is computed from the start instead of added to the one before, so rounding
    // does not build up along the list.
    for (int k = 0; k < count; ++k)
        list.push_back({from + k * interval(tempo), tempo});
    return list;
}

// Appends without sorting or shifting, so the second list has to begin after the first one ends.
std::vector<BeatEntry> joined(std::vector<BeatEntry> first, const std::vector<BeatEntry>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The results of each step of one match. Without pairs, the offset stays 0 and both maps stay
// empty, while working still holds what buildSpeedList returned.
struct Match
{
    std::vector<beatmatch::BeatPair> pairs;
    AudioClip::SpeedMap working;
    double offset = 0.0;
    AudioClip::SpeedMap sourceMap;
    AudioClip::SpeedMap keyPoints;
};

// The whole match of a next clip (untouched map, no key points) over the overlap [start, end).
Match match(const std::vector<BeatEntry>& previous, double previousStart, const std::vector<BeatEntry>& next,
            double nextStart, double start, double end, bool trimmed)
{
    Match m;
    m.pairs = beatmatch::pairBeats(previous, previousStart, next, nextStart, start, end);
    m.working = beatmatch::buildSpeedList(m.pairs, previousStart, nextStart, trimmed);
    // The later steps are skipped when nothing was paired, so the caller sees the speed list
    // without a final entry.
    if (m.pairs.empty())
        return m;
    m.offset = beatmatch::alignmentOffset(m.pairs, previousStart, nextStart, m.working);
    // Entries count from the clip's own start, so the overlap's end is measured from the shifted
    // start. A shift of -1000 puts the final entry 1000 frames further on.
    beatmatch::appendFinalEntry(m.working, end - (nextStart + m.offset));
    const AudioClip::SpeedMap untouched{{0, 1.0f, 1}};
    m.sourceMap = beatmatch::toSourceMap(m.working, untouched);
    m.keyPoints = beatmatch::keyPointsFor(m.sourceMap, m.sourceMap.back().position, {});
    return m;
}

// Positions and tags must agree exactly and speeds within a small tolerance. The size check leaves
// this helper alone, so a caller goes on with its next case after a mismatch.
void expectEntries(const AudioClip::SpeedMap& actual, const AudioClip::SpeedMap& expected, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].position, expected[i].position) << name << ", entry " << i;
        EXPECT_NEAR(actual[i].speed, expected[i].speed, 1e-6) << name << ", entry " << i;
        EXPECT_EQ(actual[i].tag, expected[i].tag) << name << ", entry " << i;
    }
}

// The previous clip starts at 0 with a beat every half second (120 BPM) unless the case says
// otherwise; the next clip starts on its eleventh beat, and the overlap ends on its twenty-first.
TEST(BeatMatching, TheNextClipsBeatsAreStretchedOntoThePreviousClipsBeats)
{
    // The next clip starts at frame 220500 and the overlap ends at 441000, which makes the overlap
    // 220500 frames long.
    const double nextStart = 10 * interval(120);
    const double overlapEnd = 20 * interval(120);
    // A speed is the previous clip's tempo over the next clip's. At 125 BPM a beat has 21168
    // source frames and has to fill 22050 timeline frames, hence 0.96.
    const float to125 = static_cast<float>(120.0 / 125.0);
    const float speedUp = static_cast<float>(125.0 / 120.0);
    const float to60 = static_cast<float>(140.0 / 60.0);
    const int overlap = static_cast<int>(overlapEnd - nextStart);
    struct Case
    {
        std::string name;
        std::vector<BeatEntry> previous;
        std::vector<BeatEntry> next; // logical frames
        bool trimmed;
        std::size_t pairs;
        AudioClip::SpeedMap working; // final entry included
        double offset;
    };
    // Pairs are counted by the next clip's beats before the overlap's end: at 125 BPM, 220500 /
    // 21168 is about 10.4, so beats 0 to 10 give 11 pairs, while at 120 BPM the beat on the end
    // itself is left out and 10 remain. A change of speed takes two entries one frame apart, which
    // makes it a step and not a ramp. In the 140 BPM case the beat nearest to 220500 is 12 * 18900
    // = 226800, hence the shift of 6300.
    const Case cases[] = {
        {"equal steady tempi, aligned beats: speed 1 and no shift", beats(120, 40), beats(120, 40), false, 10,
         {{0, 1.0f, 1}, {1, 1.0f, 0}, {overlap, 1.0f, 0}}, 0.0},
        {"120 BPM before 125 BPM: one segment at 0.96, then the overlap's end", beats(120, 40), beats(125, 40), false,
         11, {{0, to125, 1}, {1, to125, 0}, {overlap, to125, 0}}, 0.0},
        {"a previous clip speeding up from its fourteenth beat starts a new segment there",
         joined(beats(120, 13), beats(125, 30, 13 * interval(120))), beats(120, 40), false, 10,
         {{0, 1.0f, 1}, {1, 1.0f, 0}, {3 * 22050, 1.0f, 0}, {3 * 22050 + 1, speedUp, 0}, {overlap, speedUp, 0}}, 0.0},
        {"a trimmed next clip keeps speed 1 up to its first paired beat", beats(120, 40), beats(125, 40, 1000.0), true,
         11, {{0, 1.0f, 1}, {1000, 1.0f, 0}, {1001, to125, 0}, {overlap + 1000, to125, 0}}, -1000.0},
        {"only two pairs: no segment, the shift and the final entry alone", beats(120, 12), beats(125, 40, 700.0),
         false, 2, {{0, 1.0f, 1}, {overlap + 700, 1.0f, 0}}, -700.0},
        {"140 BPM before 60 BPM: a ratio above 2 (clamped when written back)", beats(140, 80), beats(60, 40), false, 5,
         {{0, to60, 1}, {1, to60, 0}, {overlap - 6300, to60, 0}}, 6300.0},
        {"the nearest beat is the previous clip's last: nothing", beats(120, 11), beats(120, 40), false, 0,
         {{0, 1.0f, 1}}, 0.0},
    };
    for (const Case& c : cases)
    {
        const Match m = match(c.previous, 0.0, c.next, nextStart, nextStart, overlapEnd, c.trimmed);
        EXPECT_EQ(m.pairs.size(), c.pairs) << c.name;
        expectEntries(m.working, c.working, c.name);
        EXPECT_NEAR(m.offset, c.offset, 1e-6) << c.name;
    }
}

TEST(BeatMatching, TheWrittenBackMapsHoldSourcePositionsClampedSpeedsAndCents)
{
    const double nextStart = 10 * interval(120);
    const double overlapEnd = 20 * interval(120);
    const Match slower = match(beats(120, 40), 0.0, beats(125, 40), nextStart, nextStart, overlapEnd, false);
    const float to125 = static_cast<float>(120.0 / 125.0);
    // The overlap's 220500 timeline frames play 211680 source frames at 0.96.
    expectEntries(slower.sourceMap, {{0, to125, 1}, {1, to125, 0}, {211680, to125, 0}}, "source map");
    // The size is asserted because front() below needs an element.
    ASSERT_EQ(slower.keyPoints.size(), 3u);
    // A speed turns into cents as 1200 * log2(speed), which is about -70.67 for 0.96.
    for (const auto& point : slower.keyPoints)
        EXPECT_NEAR(point.speed, -70.67, 0.01) << "cents at " << point.position;
    EXPECT_EQ(slower.keyPoints.front().position, 0) << "from the clip's start";

    // The ratio is 140 / 60, about 2.33, and no written entry may go above 2.
    const Match faster = match(beats(140, 80), 0.0, beats(60, 40), nextStart, nextStart, overlapEnd, false);
    for (const auto& entry : faster.sourceMap)
        EXPECT_FLOAT_EQ(entry.speed, 2.0f) << "clamped at " << entry.position;

    // The clip's own entries and key points beyond the matched stretch stay; old match entries go.
    const AudioClip::SpeedMap current{{0, 1.0f, 1}, {100, 1.5f, 0}, {300000, 1.2f, 1}, {400000, 0.5f, 0}};
    // The matched stretch ends at 211680. The entry at 100 lies inside it and is replaced; of the
    // two beyond, 300000 has tag 1 and stays, while 400000 has tag 0, the mark of a match entry,
    // and goes.
    const AudioClip::SpeedMap map = beatmatch::toSourceMap(slower.working, current);
    expectEntries(map, {{0, to125, 1}, {1, to125, 0}, {211680, to125, 0}, {300000, 1.2f, 1}}, "kept beyond");
    // The three map entries up to 211680 become key points. The old key point at 5 lies within
    // that stretch and is dropped, the one at 250000 is kept, and the map's entry at 300000 adds
    // none.
    const AudioClip::SpeedMap keys = beatmatch::keyPointsFor(map, 211680, {{5, 100.0f, 1}, {250000, 50.0f, 1}});
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys.back().position, 250000);
}

TEST(BeatMatching, PruningRemovesEveryMatchEntryAndKeepsTheRest)
{
    AudioClip::SpeedMap pruned;
    const float to125 = static_cast<float>(120.0 / 125.0);
    // Tag 0 alone decides what is removed: the first entry has tag 1 and stays, even though it
    // carries the match's speed.
    EXPECT_TRUE(beatmatch::withoutMatchEntries({{0, to125, 1}, {1, to125, 0}, {211680, to125, 0}, {300000, 1.2f, 1}},
                                               pruned));
    expectEntries(pruned, {{0, to125, 1}, {300000, 1.2f, 1}}, "pruned");
    // Tag 2 does not count as a match entry either, so the result is false.
    EXPECT_FALSE(beatmatch::withoutMatchEntries({{0, 1.0f, 1}, {10, 1.5f, 2}}, pruned)) << "nothing to prune";
}

TEST(BeatMatching, AMatchIsRepeatedOnlyWhenThePreviousClipMovedByAnEngineBlock)
{
    struct Case
    {
        double previousSource;
        int marker;
        bool matched;
    };
    const Case cases[] = {{1000.0, 1000, true}, {1511.0, 1000, true},  {1512.0, 1000, false},
                          {488.0, 1000, false}, {489.0, 1000, true},   {1511.5, 1000, false} /* rounds to 1512 */,
                          {1510.5, 1000, true} /* ties to even: 1510 */};
    // The source position is rounded first and must then lie less than 512 frames from the marker,
    // on either side: 511 still counts as matched, 512 does not.
    for (const Case& c : cases)
        EXPECT_EQ(beatmatch::isMatchedAt(c.previousSource, c.marker, 512), c.matched) << c.previousSource;
}
} // namespace beat_matching
