// Where a block takes the mouse and what it starts there, and which blocks may share a lane.
#include "tests/mixeditor/support/BlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace block_placement
{
using Type = IPositionedComponent::Type;

class BlockPlacement : public BlockFixture
{
};

// The three columns separate the effect of kind from that of selection. Edges (4 and 5) and header
// (2) answer alike for all three blocks, but in the body the selected track block gives 3 while
// the unselected one gives 0. The transition is selected too and still gives 0, so selection alone
// does not change the body's mode.
TEST_F(BlockPlacement, DragModesFollowTheEdgeZonesAndTheHeader)
{
    auto& track = addBlock(Type::trackItem, 0, 1000, 0, "track");
    auto& selectedTrack = addBlock(Type::trackItem, 2000, 3000, 210, "selected");
    auto& transition = addBlock(Type::transitionItem, 4000, 5000, 420, "transition");
    layout.select({&selectedTrack, &transition});

    struct Case
    {
        int x, y, track, selectedTrack, transition;
    };
    // The blocks are 200 pixels wide, so x = 193 leaves 7 pixels to the right edge and still
    // counts as body, while x = 194 leaves 6 and falls in the right zone. The cases sit in pairs
    // on both sides of each limit, so a shift by one pixel fails.
    const Case cases[] = {
        {6, 50, 4, 4, 4},       // left zone: x < 7
        {7, 50, 0, 3, 0},       // first body pixel
        {193, 50, 0, 3, 0},     // width - x = 7: not the right zone
        {194, 50, 5, 5, 5},     // right zone
        {100, 16, 2, 2, 2},     // last header row
        {100, 17, 0, 3, 0},     // first body row
        {3, 5, 4, 4, 4},        // the edge wins over the header
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        EXPECT_EQ(track.getDragMode(mouseAt(track, c.x, c.y)), c.track);
        EXPECT_EQ(selectedTrack.getDragMode(mouseAt(selectedTrack, c.x, c.y)), c.selectedTrack);
        EXPECT_EQ(transition.getDragMode(mouseAt(transition, c.x, c.y)), c.transition);
    }
}

TEST_F(BlockPlacement, CueAndMarkerBlocksMoveWhereverTheyArePressed)
{
    for (const int kind : {int(Type::cueItem), int(Type::markerItem)})
    {
        auto& block = addBlock(kind, 0, 1000);
        // On a track block these points would fall in the left edge, the left edge again, the
        // body, the right edge and the header. Here they must all give the same mode, so the zones
        // play no part for these two kinds.
        for (const auto& [x, y] : {std::pair{0, 0}, {6, 50}, {100, 50}, {195, 99}, {100, 16}})
            EXPECT_EQ(block.getDragMode(mouseAt(block, x, y)), PositionedComponent::moveDrag) << kind << " at " << x;
    }
}

TEST_F(BlockPlacement, TheBlockTakesTheMouseInItsEdgesAndHeaderAndItsBodyOnlyThroughAChild)
{
    auto& block = addBlock(Type::trackItem, 0, 1000);
    EXPECT_TRUE(block.hitTest(6, 50));
    EXPECT_TRUE(block.hitTest(194, 50));
    EXPECT_TRUE(block.hitTest(100, 16));
    // Row 17 and column 193 are the first body row and the last body column, so the block itself
    // refuses the mouse there.
    EXPECT_FALSE(block.hitTest(100, 17));
    EXPECT_FALSE(block.hitTest(193, 99));

    juce::Component child;
    // The child covers x 50 to 69 and y 40 to 59. The point (60, 50) lies on it and makes the
    // block accept the mouse, while (100, 50) lies beside it and is still refused. As a local, the
    // child is destroyed before the fixture's block and takes itself out of its parent.
    block.addAndMakeVisible(child);
    child.setBounds(50, 40, 20, 20);
    EXPECT_TRUE(block.hitTest(60, 50));
    EXPECT_FALSE(block.hitTest(100, 50));
}

TEST_F(BlockPlacement, KindsCollideWhenTheirMasksMeetAndTheirSpansOverlap)
{
    struct Case
    {
        int kind, otherKind;
        double otherStart, otherEnd;
        bool collides;
    };
    // The block under test spans [1000, 2000).
    const Case cases[] = {
        {Type::eqItem, Type::filterItem, 1500, 2500, false},     // disjoint masks overlap freely
        {Type::trackItem, Type::transitionItem, 1500, 2500, false},
        {Type::eqItem, Type::eqItem, 1500, 2500, true},
        {Type::eqItem, Type::eqItem, 2000, 2500, false},          // touching is no overlap
        {Type::eqItem, Type::eqItem, 0, 1000, false},
        {Type::eqItem, Type::eqItem, 1999, 2500, true},
        {Type::loopItem, Type::loopItem, 0, 1001, true},
    };
    // Nothing removes the blocks of earlier cases, so they pile up over the loop. That does no
    // harm because collidesWith is asked about one named block, not about the lane.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " against " << c.otherKind << " at " << c.otherStart);
        auto& block = addBlock(c.kind, 1000, 2000);
        auto& other = addBlock(c.otherKind, c.otherStart, c.otherEnd);
        // The question is put from both sides, each time with the asking block's own range, since
        // a collision must not depend on which block is moved. With [1999, 2500) the two share the
        // single sample 1999, which is enough.
        EXPECT_EQ(block.collidesWith(&other, 1000, 2000), c.collides);
        EXPECT_EQ(other.collidesWith(&block, c.otherStart, c.otherEnd), c.collides);
    }
}

// The skip tool keeps loops out of its span: its mask carries both kinds.
class SkipBlock : public PositionedComponent
{
public:
    SkipBlock(BlockLayout& layout, PositionedEvent& event)
        : PositionedComponent("skip", &layout, &event, juce::Colours::grey, Type::ignoreItem, false)
    {
        // The loop block's own mask is not touched. That the loop also reports the collision
        // therefore rests on the two masks being compared with each other, not on the loop knowing
        // about skip blocks.
        addToCollisionMask(Type::loopItem);
    }
};

TEST_F(BlockPlacement, ASkipBlockCollidesWithALoopBlockInBothOrdersButNeverWithItselfOrNothing)
{
    auto& loop = addBlock(Type::loopItem, 1000, 2000);
    // The event is declared before the block that receives its address, so it is destroyed after
    // it.
    MarkerPositionedEvent skipped;
    skipped.setStart(1500, false, false, false);
    skipped.setLength(1000);
    SkipBlock skip(layout, skipped);
    // canBePlacedAt searches the lane, so the skip block has to be a child of it before the last
    // two checks. The direct collidesWith calls name their partner and do not need this.
    layout.lane.addAndMakeVisible(skip);

    EXPECT_TRUE(skip.collidesWith(&loop, 1500, 2500));
    EXPECT_TRUE(loop.collidesWith(&skip, 1000, 2000));
    // The range is the block's own, so kind and span would both match. The answer is false because
    // a block never stands in its own way.
    EXPECT_FALSE(skip.collidesWith(&skip, 1500, 2500));
    EXPECT_FALSE(skip.collidesWith(nullptr, 1500, 2500));
    // [1400, 1600) runs into the skip block from 1500 on. The next range begins at 2500, exactly
    // where the skip block ends, and is free.
    EXPECT_FALSE(loop.canBePlacedAt(1400, 1600));
    EXPECT_TRUE(loop.canBePlacedAt(2500, 3000));
}

TEST_F(BlockPlacement, ARangeIsRefusedWhereACollidingBlockOfTheLaneLies)
{
    auto& first = addBlock(Type::fxItem, 1000, 2000, 0, "first");
    auto& second = addBlock(Type::fxItem, 3000, 4000, 210, "second");
    auto& filter = addBlock(Type::filterItem, 1000, 4000, 420, "filter");

    EXPECT_FALSE(second.canBePlacedAt(1500, 2500));
    EXPECT_TRUE(second.canBePlacedAt(2000, 3000)); // touches the first, overlaps only itself
    EXPECT_TRUE(second.canBePlacedHere());
    // The filter block spans both fx blocks, yet it may stay because their masks are disjoint.
    EXPECT_TRUE(filter.canBePlacedHere());
    // The range meets the first block in [1500, 2000) and the asking block itself in [3000, 3500),
    // but the asking block is left out of the list.
    EXPECT_EQ(second.getCollidingComponents(1500, 3500), (std::vector<PositionedComponent*>{&first}));

    // A block off the lane is not in the way.
    first.detachFromLane();
    EXPECT_TRUE(first.isDetached());
    EXPECT_TRUE(second.canBePlacedAt(1500, 2500));
}

TEST_F(BlockPlacement, OverlapIsTheCommonSpanOrZeroAndAbuttingLeavesOneSample)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000);
    // The result is the later start and the earlier end, here max(1000, 1500) and min(2000, 3000).
    // Spans that touch or lie apart give the pair of zeros instead of a reversed range.
    EXPECT_EQ(block.getOverlap(1500, 3000, nullptr), (std::pair{1500.0, 2000.0}));
    EXPECT_EQ(block.getOverlap(0, 1200, nullptr), (std::pair{1000.0, 1200.0}));
    EXPECT_EQ(block.getOverlap(2000, 3000, nullptr), (std::pair{0.0, 0.0}));
    EXPECT_EQ(block.getOverlap(0, 500, nullptr), (std::pair{0.0, 0.0}));

    auto& after = addBlock(Type::trackItem, 1500, 4000);
    // With true the block is put behind the other: its start moves from 1500 to 2000 + 1. With
    // false, further down, it is put in front, and its end moves from 1500 to 1000 - 1.
    after.abutTo(&block, true);
    auto& afterEvent = *after.getPositionedEvent();
    EXPECT_EQ(afterEvent.getVisibleStart(), 2001.0);
    EXPECT_EQ(afterEvent.getVisibleEnd(), 4000.0); // the end stays

    auto& before = addBlock(Type::trackItem, 0, 1500);
    before.abutTo(&block, false);
    EXPECT_EQ(before.getPositionedEvent()->getVisibleStart(), 0.0);
    EXPECT_EQ(before.getPositionedEvent()->getVisibleEnd(), 999.0);
}
TEST_F(BlockPlacement, BlocksSortByVisibleStartAndEqualStartsKeepTheirOrder)
{
    auto& late = addBlock(Type::trackItem, 3000, 4000, 0, "late");
    auto& tiedFirst = addBlock(Type::trackItem, 1000, 2000, 0, "tiedFirst");
    auto& tiedSecond = addBlock(Type::trackItem, 1000, 1500, 0, "tiedSecond");
    auto& trimmed = addBlock(Type::trackItem, 0, 5000, 0, "trimmed");
    // The event began at 0, so an order by untrimmed start would put this block first. Its visible
    // start of 2500 places it between the ties at 1000 and the late block at 3000.
    trimmed.getPositionedEvent()->setStart(2500, true, true, false); // trimmed: visible from 2500 on

    std::vector<PositionedComponent*> order{&late, &tiedFirst, &tiedSecond, &trimmed};
    // The comparison calls neither of two equal starts smaller, so a plain std::sort would be free
    // to swap them. The stable sort is what keeps tiedFirst ahead of tiedSecond.
    std::stable_sort(order.begin(), order.end(), compareBlockStarts);
    EXPECT_EQ(order, (std::vector<PositionedComponent*>{&tiedFirst, &tiedSecond, &trimmed, &late}));
    EXPECT_FALSE(compareBlockStarts(&tiedFirst, &tiedSecond));
    EXPECT_FALSE(compareBlockStarts(&tiedSecond, &tiedFirst));
}
} // namespace block_placement
