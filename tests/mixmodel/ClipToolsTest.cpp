/*
 * Places loop, reverse and ignore tools on a position map over a silent track and checks which
 * source position each output position reads. A tool joins the map through addProcessor;
 * getSegmentsOf then lists the pieces it produces, and mapPosition follows them for a single
 * position. Several loop tests need no map and check the passes and lengths of the tool alone.
 */
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Clip
{
    // The map takes a pointer to the track, so the track must be declared first: it is then built
    // before the map and destroyed after it.
    SilentTrack track{1'000'000};
    RelleAudioSource map{&track, false, 1.0};
};

struct Expected
{
    int outputStart;
    int sourceStart;
    bool jump;
};

void expectSegments(RelleAudioSource& map, PositionProcessor& tool, const std::vector<Expected>& expected)
{
    const auto segments = map.getSegmentsOf(&tool);
    // Leaves this helper on a wrong count, before the loop could index past the segments.
    ASSERT_EQ(segments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].outputStart, expected[i].outputStart);
        EXPECT_EQ(segments[i].sourceStart, expected[i].sourceStart);
        EXPECT_EQ(segments[i].jump, expected[i].jump);
    }
}
} // namespace

TEST(LoopTool, ThreePassesRepeatTheStretchThenPlayOn)
{
    Clip clip;
    LoopAudioProcess loop;
    placeLoop(loop, 5000, 1000, 3);
    clip.map.addProcessor(&loop);
    expectSegments(clip.map, loop, {{5000, 5000, false}, {6000, 5000, true}, {7000, 5000, true}});
    // Each pass reads 5000 to 6000; the first simply continues from what came before and is no
    // jump. After three passes, output 8000 is at source 6000, so play goes on 2000 behind.
    EXPECT_EQ(clip.map.mapPosition(8000, nullptr).sourcePosition, 6000);
    EXPECT_DOUBLE_EQ(loop.getVisibleEnd(), 8000.0);
}

TEST(LoopTool, PassOffsetsShiftLaterPassesAndShortenTheEvent)
{
    Clip clip;
    LoopAudioProcess loop;
    placeLoop(loop, 5000, 1000, 3);
    loop.setIterationOffsets(1, 0.0, {100.0f, 0.0f});
    clip.map.addProcessor(&loop);
    // Pass 1 starts 100 later in the source and lasts 900, and pass 2 keeps that offset: 6000 +
    // 900 = 6900, and 6900 + 900 = 7800 is the end.
    expectSegments(clip.map, loop, {{5000, 5000, false}, {6000, 5100, true}, {6900, 5100, true}});
    EXPECT_DOUBLE_EQ(loop.getVisibleEnd(), 7800.0);
}

TEST(LoopTool, LoopLengthHasAFloorOf200)
{
    LoopAudioProcess loop;
    loop.setLength(50);
    EXPECT_DOUBLE_EQ(loop.getLoopLength(false), 200.0);
}

TEST(LoopTool, DraggingTheEndSetsPassesOrLoopLengthByMode)
{
    LoopAudioProcess passes;
    placeLoop(passes, 1000, 1000, 1);
    passes.setMode(false);
    // The drag covers 3.5 loops. This mode keeps the length and counts the 3 whole passes; the
    // mode below makes one pass of 3500 instead.
    passes.setEnd(1000 + 3.5 * 1000);
    EXPECT_EQ(passes.getIterations(), 3);
    EXPECT_DOUBLE_EQ(passes.getLoopLength(false), 1000.0);

    LoopAudioProcess stretched;
    placeLoop(stretched, 1000, 1000, 2);
    stretched.setEnd(1000 + 3.5 * 1000);
    EXPECT_EQ(stretched.getIterations(), 1);
    EXPECT_DOUBLE_EQ(stretched.getLoopLength(false), 3500.0);
}

TEST(LoopTool, LastOpenPassHasNoOffsetLimit)
{
    LoopAudioProcess loop;
    placeLoop(loop, 0, 1000, 4);
    EXPECT_DOUBLE_EQ(loop.getOffsetLimit(loop.getIterations() - 1, true), 1e10 - 200);
    EXPECT_DOUBLE_EQ(loop.getOffsetLimit(loop.getIterations() - 1, false), 1000.0 - 200);
}

TEST(LoopTool, ReLoopOfDepthTwoIsAQuarterOfItsParent)
{
    LoopAudioProcess parent, child;
    placeReLoop(parent, child, 2);
    EXPECT_DOUBLE_EQ(child.getLoopLength(false), 1000.0);
}

TEST(ReverseTool, SpanPlaysBackwardThenForwardFromWhereItArrived)
{
    Clip clip;
    ReversalAudioProcess reverse;
    placeSpan(reverse, 10'000, 12'000);
    clip.map.addProcessor(&reverse);
    EXPECT_EQ(clip.map.mapPosition(11'000, nullptr).sourcePosition, 9000);
    // The turn comes at output 11999, where the source has fallen to 10000 - 1999 = 8001. From
    // there 1001 samples forward give 9002.
    EXPECT_EQ(clip.map.mapPosition(13'000, nullptr).sourcePosition, 9002);
    const auto segments = clip.map.getSegmentsOf(&reverse);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].direction, -1);
    EXPECT_EQ(segments[1].outputStart, 11'999);
    EXPECT_EQ(segments[1].sourceStart, 8001);
}

TEST(IgnoreTool, OneSampleSpanStillMakesTwoSegmentsOneSampleApart)
{
    Clip clip;
    IgnoreAudioProcess ignore;
    placeIgnore(ignore, 700, 701, 9000);
    clip.map.addProcessor(&ignore);
    // Output 700 is the single ignored sample, and 701 already reads the target at 9000.
    const auto segments = clip.map.getSegmentsOf(&ignore);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].outputStart, 700);
    EXPECT_TRUE(segments[0].ignored);
    EXPECT_EQ(segments[1].outputStart, 701);
    EXPECT_EQ(segments[1].sourceStart, 9000);
}
