/*
 * Checks with worked numbers how a clip's position map turns output positions into source
 * positions when tools loop, reverse or ignore stretches of it. A test places a tool, adds it to
 * the map and then asks for single positions, for position lists, or for chunks through play,
 * which wraps one request. Each expected value can be recomputed from the placement in its test.
 * The last test moves a tool while the map's lock is held and renders from another thread.
 */
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The map takes the track's address, so the track is declared first and destroyed last.
struct Clip
{
    SilentTrack track{1'000'000};
    RelleAudioSource map{&track, false, 1.0};
};

struct Played
{
    std::vector<play_chunk> chunks;
    bool crossed = false;
    double position = 0.0;
    unsigned left = 0;
};

// Makes one request with room for 16 chunks, then cuts the vector to the number returned. The
// position and the remainder are those left by the call, so a remainder of 0 means the request was
// met in full.
Played play(RelleAudioSource& map, double from, unsigned samples, double speed, play_chunk* nextJump = nullptr)
{
    Played played;
    played.chunks.resize(16);
    played.position = from;
    played.left = samples;
    const int count = map.getPlayChunks(played.chunks.data(), 16, &played.position, speed, 1.0, &played.left,
                                        &played.crossed, nextJump);
    played.chunks.resize(static_cast<std::size_t>(count));
    return played;
}

// Records the order in which the rebuild accepts the tool's segments.
template <class Tool>
class AcceptLogged : public Tool
{
public:
    explicit AcceptLogged(std::vector<std::string>& sharedLog, const char* toolName) : log(sharedLog), name(toolName) {}
    void acceptSegment(position_segment& segment) override
    {
        // Logs the start first, then forwards to the tool's own code, so the rebuild proceeds as
        // it would without logging.
        log.push_back(std::string(name) + "@" + std::to_string(segment.outputStart));
        Tool::acceptSegment(segment);
    }

private:
    std::vector<std::string>& log;
    const char* name;
};
} // namespace

TEST(PositionMap, ClipWithoutToolsPlaysStraightThrough)
{
    Clip clip;
    clip.map.setSourceOffset(300);
    // 999'999 is the last sample of the track; with the offset it maps to 1000299, so the lookup
    // does not clamp to the source length.
    for (const int x : {0, 1, 44100, 999'999})
        EXPECT_EQ(clip.map.mapPosition(x, nullptr).sourcePosition, x + 300);
    const Played played = play(clip.map, 1000.0, 4096, 1.0);
    ASSERT_EQ(played.chunks.size(), 1u);
    EXPECT_DOUBLE_EQ(played.chunks[0].sourcePosition, 1300.0);
    EXPECT_EQ(played.chunks[0].count, 4096u);
    EXPECT_DOUBLE_EQ(played.position, 5096.0);
    EXPECT_EQ(played.left, 0u);

    ReversalAudioProcess reverse;
    clip.map.addProcessor(&reverse);
    clip.map.removeProcessor(&reverse);
    // Once the tool is gone, the stretch must be whole again, without a split left where it was.
    EXPECT_EQ(play(clip.map, 1000.0, 4096, 1.0).chunks.size(), 1u);
    EXPECT_EQ(clip.map.mapPosition(5000, nullptr).sourcePosition, 5300);
}

TEST(PositionMap, IgnoredStretchMapsToNothingUnlessItsToolIsExcluded)
{
    Clip clip;
    clip.map.setSourceOffset(10);
    IgnoreAudioProcess ignore;
    placeIgnore(ignore, 1000, 2000, 50'000);
    clip.map.addProcessor(&ignore);

    const auto inside = clip.map.mapPosition(1500, nullptr);
    // -1 stands for no source position. The index and step beside it still tell which tool covers
    // the output and which of its segments was hit.
    EXPECT_EQ(inside.sourcePosition, -1);
    EXPECT_EQ(inside.processorIndex, ignore.order);
    EXPECT_EQ(inside.step, 0);

    const auto excluded = clip.map.mapPosition(1500, &ignore);
    // With the tool excluded, only the source offset applies, 1500 + 10, and there is no tool to
    // name, so index and step are -1.
    EXPECT_EQ(excluded.sourcePosition, 1510);
    EXPECT_EQ(excluded.processorIndex, -1);
    EXPECT_EQ(excluded.step, -1);

    const auto resumed = clip.map.mapPosition(2100, nullptr);
    // Play resumes at source 50000 from output 1999, one sample before the end as placed. Output
    // 2100 is 101 samples further on, and the offset of 10 makes it 50111.
    EXPECT_EQ(resumed.sourcePosition, 50'000 + 2100 - 1999 + 10);
    EXPECT_EQ(resumed.step, 1);
}

TEST(PositionMap, AtEqualStartTheIgnoreSegmentIsAcceptedBeforeTheLoops)
{
    for (const bool loopAddedFirst : {true, false})
    {
        std::vector<std::string> log;
        Clip clip;
        AcceptLogged<LoopAudioProcess> loop(log, "loop");
        AcceptLogged<IgnoreAudioProcess> ignore(log, "ignore");
        placeLoop(loop, 5000, 1000, 2);
        placeIgnore(ignore, 5000, 5500, 0);
        // The cast gives both branches of the conditional a common type, since the two tools are
        // unrelated pointers otherwise.
        clip.map.addProcessor(loopAddedFirst ? static_cast<PositionProcessor*>(&loop) : &ignore);
        // Adding the first tool has already logged a rebuild; only the one with both tools present
        // counts.
        log.clear();
        clip.map.addProcessor(loopAddedFirst ? static_cast<PositionProcessor*>(&ignore) : &loop);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "ignore@5000");
        EXPECT_EQ(log[1], "loop@5000");
    }
}

TEST(PositionMap, RequestCrossingASegmentStartSplitsIntoTwoChunks)
{
    Clip clip;
    LoopAudioProcess loop;
    placeLoop(loop, 5000, 1000, 3);
    clip.map.addProcessor(&loop);

    play_chunk nextJump;
    // The passes begin at outputs 5000, 6000 and 7000. From 5960 there are 40 samples left in the
    // first pass; the other 60 start over at source 5000, marked as a jump.
    const Played played = play(clip.map, 5960.0, 100, 1.0, &nextJump);
    ASSERT_EQ(played.chunks.size(), 2u);
    EXPECT_EQ(played.chunks[0].count, 40u);
    EXPECT_DOUBLE_EQ(played.chunks[0].sourcePosition, 5960.0);
    EXPECT_FALSE(played.chunks[0].jump);
    EXPECT_EQ(played.chunks[1].count, 60u);
    EXPECT_DOUBLE_EQ(played.chunks[1].sourcePosition, 5000.0);
    EXPECT_TRUE(played.chunks[1].jump);
    EXPECT_TRUE(played.crossed);
    // The pass at 7000 is the next place to re-seek.
    EXPECT_DOUBLE_EQ(nextJump.sourcePosition, 5000.0);
    EXPECT_DOUBLE_EQ(nextJump.rate, 1.0);
}

TEST(PositionMap, BackwardPlayOverTheFirstSegmentIsOneChunk)
{
    Clip clip;
    ReversalAudioProcess reverse;
    placeSpan(reverse, 10'000, 12'000);
    clip.map.addProcessor(&reverse);
    // The reversed stretch lies far ahead, so the request stays in the first segment and runs from
    // 900 down to 400 without a split.
    const Played played = play(clip.map, 900.0, 500, -1.0);
    ASSERT_EQ(played.chunks.size(), 1u);
    EXPECT_EQ(played.chunks[0].count, 500u);
    EXPECT_DOUBLE_EQ(played.chunks[0].sourcePosition, 900.0);
    EXPECT_DOUBLE_EQ(played.position, 400.0);
}

// A sorted list of source positions that records each output position the map hands it.
class RecordingPositions : public PositionList
{
public:
    explicit RecordingPositions(std::vector<double> sorted) : positions(std::move(sorted)) {}

    unsigned count() const override { return static_cast<unsigned>(positions.size()); }
    // Gives the first index whose value is not below the one asked for, or the count when all are
    // smaller. It relies on the list being sorted.
    unsigned indexOf(double value) const override
    {
        return static_cast<unsigned>(std::lower_bound(positions.begin(), positions.end(), value) - positions.begin());
    }
    double get(unsigned index) const override { return positions[index]; }
    // Only records the pair and leaves the list as it is. One source position can be handed over
    // several times, and overwriting it would upset the order that indexOf needs.
    void set(unsigned index, double value) override { mapped.emplace_back(positions[index], value); }

    std::vector<double> positions;
    std::vector<std::pair<double, double>> mapped; // {source, output} in the order handed over
};

TEST(PositionMap, AListIsHandedEveryOutputPositionAndAReversedStretchOnlyThePositionsItPlays)
{
    Clip clip;
    ReversalAudioProcess reverse;
    placeSpan(reverse, 1000, 2000);
    clip.map.addProcessor(&reverse);
    // Output [0, 1000) plays source [0, 1000); output [1000, 1999) source 1000 down to 2, that is
    // (1, 1000] backward; from output 1999 on source 1 onward. No listed position lies on an end.
    RecordingPositions list({1.5, 500, 999.5, 1000.5, 1500});
    clip.map.mapPositionList(list);
    // Backward, output is 2000 minus the source, so 500 is heard at 1500. After the stretch it is
    // the source plus 1998, so 500 comes again at 2498. 1000.5 and 1500 are missing from the first
    // two groups because neither stretch plays them.
    const std::vector<std::pair<double, double>> expected{
        {1.5, 1.5},       {500, 500},       {999.5, 999.5},                                   // plain
        {999.5, 1000.5},  {500, 1500},      {1.5, 1998.5},                                    // backward
        {1.5, 1999.5},    {500, 2498},      {999.5, 2997.5}, {1000.5, 2998.5}, {1500, 3498}}; // after it
    EXPECT_EQ(list.mapped, expected);
}

TEST(PositionMap, OutputPositionsOfASourcePositionIncludeZeroForAnIgnoredStretch)
{
    Clip clip;
    IgnoreAudioProcess ignore;
    placeIgnore(ignore, 1000, 2000, 3000);
    clip.map.addProcessor(&ignore);
    // Source 500 plays before the stretch; 3500 after it, resumed at 3000 from output 1999.
    EXPECT_EQ(clip.map.findOutputPositions(500.0), (std::vector<double>{500.0, 0.0}));
    EXPECT_EQ(clip.map.findOutputPositions(3500.0), (std::vector<double>{0.0, 2499.0}));
}

TEST(PositionMapThreads, RenderPlaysThePreviousListWhileTheLockIsHeld)
{
    Clip clip;
    LoopAudioProcess loop;
    placeLoop(loop, 1000, 1000, 2);
    clip.map.addProcessor(&loop);
    const auto renderAt = [&clip](double position) {
        Played played;
        // Rendering needs a thread of its own, because the lock is held by the test's thread. The
        // join makes the result ready to read and the call behave like a plain function.
        std::thread([&] { played = play(clip.map, position, 10, 1.0); }).join();
        return played.chunks.at(0).sourcePosition;
    };
    // Output 2500 lies 500 samples into the second pass, which began at 2000, so it plays source
    // 1500.
    EXPECT_DOUBLE_EQ(renderAt(2500.0), 1500.0);
    {
        const std::lock_guard held(clip.map.getLock());
        loop.setStart(2000, false, false, true);
        EXPECT_DOUBLE_EQ(renderAt(2500.0), 1500.0);
    }
    // With the lock free, the moved loop takes effect. Its first pass now starts at output 2000,
    // so 2500 plays source 2500.
    EXPECT_DOUBLE_EQ(renderAt(2500.0), 2500.0);
}
