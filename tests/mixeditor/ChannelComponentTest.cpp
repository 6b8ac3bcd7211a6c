// Lanes: the cursor on a track block's tool lane, bringing one kind of block to the front, and the
// nearest enclosing lane and block.
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace channel_component
{
using Lane = TrackBlockFixture;

constexpr int laneWidth = 200;

TEST_F(Lane, TheToolLaneShowsTheEdgeCursorsWithinSixPixelsOfTheTrackBlocksEdges)
{
    TrackComponent& track = blockOf(*showClips({{0, 441000}})[0]);
    track.setBounds(100, 0, laneWidth, 120);
    ChannelComponent& lane = track.getToolLane();
    ASSERT_EQ(lane.getWidth(), laneWidth);
    struct Case
    {
        int x;
        juce::MouseCursor::StandardCursorType cursor;
    };
    const Case cases[] = {
        {0, juce::MouseCursor::LeftEdgeResizeCursor},   {6, juce::MouseCursor::LeftEdgeResizeCursor},
        {7, juce::MouseCursor::NormalCursor},           {laneWidth - 7, juce::MouseCursor::NormalCursor},
        {laneWidth - 6, juce::MouseCursor::RightEdgeResizeCursor},
        {laneWidth - 1, juce::MouseCursor::RightEdgeResizeCursor},
    };
    for (const Case& c : cases)
    {
        lane.mouseMove(mouseEventAt(lane, c.x, 30));
        EXPECT_TRUE(lane.getMouseCursor() == juce::MouseCursor(c.cursor)) << "x " << c.x;
    }
    track.setCurrentDragMode(PositionedComponent::selectedTrackDrag);
    lane.mouseDrag(mouseEventAt(lane, 100, 30));
    EXPECT_TRUE(lane.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
}

TEST_F(Lane, InThePlayerLayoutTheCursorIsLeftAsItWas)
{
    StreamSequencer player(manager, "Mixer/PlayerStream", true, [](SequencerComponent* owner) {
        return std::make_unique<PlayerChannelLayoutComponent>(owner);
    });
    player.setSize(1000 + SequencerComponent::volumeStripWidth, 300);
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& clip = addClip(*mix, 0, 441000, 1);
    player.setDocument(std::move(mix));
    auto& track = dynamic_cast<TrackComponent&>(*layoutOf(player).findComponentForEvent(clip));
    track.setBounds(0, 0, laneWidth, 120);
    ChannelComponent& lane = track.getToolLane();
    lane.setMouseCursor(juce::MouseCursor::CrosshairCursor);

    for (const int x : {2, 100, laneWidth - 2})
    {
        lane.mouseMove(mouseEventAt(lane, x, 30));
        EXPECT_TRUE(lane.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor)) << "x " << x;
    }
}

// Plain blocks of marker events on a tool lane inside a track block on lane 1.
class LaneOrder : public ::testing::Test
{
protected:
    LaneOrder()
    {
        parent.addAndMakeVisible(laneOne);
        laneOne.addAndMakeVisible(track);
        track.addAndMakeVisible(toolLane);
        track.addAndMakeVisible(trackSibling); // in front of the tool lane at first
    }
    ~LaneOrder() override { toolLane.removeAllChildren(); }

    PositionedComponent& addTool(int kind)
    {
        auto& event = *events.emplace_back(std::make_unique<MarkerPositionedEvent>());
        auto& block = *blocks.emplace_back(
            std::make_unique<PositionedComponent>("tool", nullptr, &event, juce::Colours::green, kind, false));
        toolLane.addAndMakeVisible(block);
        return block;
    }

    std::vector<juce::Component*> toolLaneOrder() const
    {
        return {toolLane.getChildren().begin(), toolLane.getChildren().end()};
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<MarkerPositionedEvent>> events;
    juce::Component parent;
    ChannelComponent laneOne{1, nullptr};
    MarkerPositionedEvent trackEvent;
    PositionedComponent track{"track", nullptr, &trackEvent, juce::Colours::black, IPositionedComponent::trackItem,
                              false};
    ChannelComponent toolLane{2, nullptr};
    juce::Component trackSibling;
    std::vector<std::unique_ptr<PositionedComponent>> blocks;
};

TEST_F(LaneOrder, BringingAKindToTheFrontRaisesTheLaneThenItsBlocksOfThatKind)
{
    PositionedComponent& loopA = addTool(IPositionedComponent::loopItem);
    PositionedComponent& fx = addTool(IPositionedComponent::fxItem);
    PositionedComponent& loopB = addTool(IPositionedComponent::loopItem);
    PositionedComponent& eq = addTool(IPositionedComponent::eqItem);

    toolLane.bringTypeToFront(IPositionedComponent::loopItem);

    EXPECT_EQ(track.getChildren().getLast(), &toolLane) << "the lane in front of its parent's other children";
    EXPECT_EQ(toolLaneOrder(), (std::vector<juce::Component*>{&fx, &eq, &loopA, &loopB}));
}

TEST_F(LaneOrder, TheEnclosingLaneAndBlockAreTheNearestAncestorsOfTheirKind)
{
    PositionedComponent& tool = addTool(IPositionedComponent::fxItem);
    EXPECT_EQ(findEnclosingLane(&tool), &toolLane);
    EXPECT_EQ(findEnclosingBlock(&tool), &track);
    EXPECT_EQ(findEnclosingLane(&toolLane), &laneOne);
    EXPECT_EQ(findEnclosingBlock(&toolLane), &track);
    EXPECT_EQ(findEnclosingBlock(&track), nullptr);
    EXPECT_EQ(findEnclosingLane(&laneOne), nullptr);
    EXPECT_EQ(findEnclosingLane(nullptr), nullptr);
}
} // namespace channel_component
