// Lanes: the cursor on a track block's tool lane, library tracks dropped on lane 1, bringing one
// kind of block to the front, and the nearest enclosing lane and block.
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace channel_component
{
using Lane = TrackBlockFixture;

// Drives lanes by calling their mouse and drag handlers directly and then reads back cursors,
// child order, clips and undo state. The drop tests follow one path: showLane prepares the mix,
// dragOf describes the dragged tracks, itemDragEnter puts preview blocks on the lane, and
// itemDropped or itemDragExit settles their fate. A preview is a block on the lane that the layout
// does not yet count as a clip, so these tests compare laneEvents() with getNumClips(). The
// ordering tests need no mix and build a small component tree by hand.
constexpr int laneWidth = 200;

TEST_F(Lane, TheToolLaneShowsTheEdgeCursorsWithinSixPixelsOfTheTrackBlocksEdges)
{
    TrackComponent& track = blockOf(*showClips({{0, 441000}})[0]);
    // The block sits at x 100 while the mouse positions below count from the lane's own left edge,
    // so a mix-up of the two coordinate systems would show.
    track.setBounds(100, 0, laneWidth, 120);
    ChannelComponent& lane = track.getToolLane();
    // The cases near the right edge are derived from laneWidth and mean nothing unless the lane is
    // as wide as its block.
    ASSERT_EQ(lane.getWidth(), laneWidth);
    struct Case
    {
        int x;
        juce::MouseCursor::StandardCursorType cursor;
    };
    // With a width of 200, x 0 to 6 is the left edge zone, 7 to 193 the middle and 194 to 199 the
    // right edge zone.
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
    // In this drag mode the hand has to appear even at x 100, where a plain move shows the normal
    // cursor.
    track.setCurrentDragMode(PositionedComponent::selectedTrackDrag);
    lane.mouseDrag(mouseEventAt(lane, 100, 30));
    EXPECT_TRUE(lane.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
}

TEST_F(Lane, InThePlayerLayoutTheCursorIsLeftAsItWas)
{
    const PlayerView player = showInPlayer();
    auto& track = dynamic_cast<TrackComponent&>(*layoutOf(*player.sequencer).findComponentForEvent(*player.clip));
    track.setBounds(0, 0, laneWidth, 120);
    ChannelComponent& lane = track.getToolLane();
    // The crosshair is none of the cursors the lane picks in the test above, so a handler that
    // sets one of those would be noticed.
    lane.setMouseCursor(juce::MouseCursor::CrosshairCursor);

    // The outer two positions lie in what would be the edge zones of a mix lane, the third between
    // them.
    for (const int x : {2, 100, laneWidth - 2})
    {
        lane.mouseMove(mouseEventAt(lane, x, 30));
        EXPECT_TRUE(lane.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor)) << "x " << x;
    }
}

// Library tracks dragged onto lane 1 of a mix showing 0 to 10 seconds, 100 pixels a second.
class LaneDrop : public TrackBlockFixture
{
protected:
    static constexpr double second = 44100.0;

    // Shows the clips over the spans and the first 10 seconds; returns the lane.
    ChannelComponent& showLane(const std::vector<std::pair<double, double>>& spans)
    {
        showClips(spans);
        // The visible range sets the scale between pixels and samples, so a drag position has to
        // be computed after this call.
        sequencer->setVisibleRange(0.0, 10 * second);
        // Clearing comes last, so that placing the clips leaves no undo step and canUndo()
        // afterwards tells about the drag alone.
        JuceUndoManager::getInstance()->clearUndoHistory();
        return *layout.getLane(1);
    }

    // The drag of library tracks made with sox, each of the given seconds, from the library named by
    // source, with the mouse at the position (in seconds) on the lane.
    juce::DragAndDropTarget::SourceDetails dragOf(const std::vector<int>& seconds, double at,
                                                  const juce::String& source = "computer")
    {
        std::vector<juce::int64> ids;
        for (const int length : seconds)
        {
            // The running count gives each track a file of its own: drag0.wav, drag1.wav and so
            // on.
            const juce::String name = "drag" + juce::String(ids.size()) + ".wav";
            ids.push_back(addTrackAt(name, soxFile(name, 44100, {std::to_string(length), "sine", "440"})));
        }
        return dragOfIds(ids, at, source);
    }

    // Describes a drag by track ids alone, so a test can also drag a track whose file does not
    // exist.
    juce::DragAndDropTarget::SourceDetails dragOfIds(const std::vector<juce::int64>& ids, double at,
                                                     const juce::String& source = "computer")
    {
        // The tracks travel as text, in the form of a tracks element that names its source and has
        // one track child with a localID for each id.
        juce::XmlElement tracks("tracks");
        tracks.setAttribute("source", source);
        for (const juce::int64 id : ids)
            tracks.createNewChildElement("track")->setAttribute("localID", juce::String(id));
        const juce::String description = tracks.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
        return {description, nullptr, {sequencer->positionToPixel(at * second), 40}};
    }

    // Lists the events of the track blocks on lane 1, placed clips and previews alike. The
    // pointers do not own anything, and those of a removed preview must not be followed
    // afterwards.
    std::vector<PositionedEvent*> laneEvents()
    {
        std::vector<PositionedComponent*> blocks;
        layout.collectComponents(layout.getLane(1), blocks, IPositionedComponent::trackItem);
        std::vector<PositionedEvent*> events;
        for (PositionedComponent* block : blocks)
            events.push_back(block->getPositionedEvent());
        return events;
    }
};

TEST_F(LaneDrop, DraggedTracksAreLaidEndToEndUnderTheMouseAndTheDropPutsThemIntoTheMix)
{
    ChannelComponent& lane = showLane({});
    // The same kind of drag is refused when it comes from the device library.
    EXPECT_FALSE(lane.isInterestedInDragSource(dragOf({1}, 1.5, "device")));
    const auto details = dragOf({1, 2, 1}, 1.5);
    ASSERT_TRUE(lane.isInterestedInDragSource(details));

    lane.itemDragEnter(details);
    const auto previews = laneEvents();
    ASSERT_EQ(previews.size(), 3u);
    // The mouse position is a whole pixel, so the start can be off by up to one pixel's worth of
    // samples.
    EXPECT_NEAR(previews[0]->getVisibleStart(), 1.5 * second, sequencer->getSamplesPerPixel()) << "under the mouse";
    // Each preview starts one sample after the end of the one before, so neighbours never share a
    // sample.
    for (std::size_t i = 1; i < previews.size(); ++i)
        EXPECT_DOUBLE_EQ(previews[i]->getVisibleStart(), previews[i - 1]->getVisibleEnd() + 1.0) << i;
    EXPECT_EQ(layout.getNumClips(), 0) << "previews are not in the mix yet";

    lane.itemDropped(details);
    // Comparing pointers shows that the drop keeps the very events of the previews and does not
    // build new ones.
    EXPECT_EQ(laneEvents(), previews);
    EXPECT_EQ(layout.getNumClips(), 3);
    EXPECT_TRUE(JuceUndoManager::getInstance()->canUndo());
}

TEST_F(LaneDrop, LeavingTheLaneTakesEveryPreviewAwayAndLeavesTheUndoHistoryAsItWas)
{
    ChannelComponent& lane = showLane({{0, 2 * second}});
    const auto details = dragOf({1, 1}, 4.0);
    lane.itemDragEnter(details);
    // One placed clip and two previews.
    ASSERT_EQ(laneEvents().size(), 3u);

    lane.itemDragExit(details);
    EXPECT_EQ(laneEvents().size(), 1u);
    EXPECT_EQ(layout.getNumClips(), 1);
    EXPECT_FALSE(JuceUndoManager::getInstance()->canUndo());
}

TEST_F(LaneDrop, ADragThatTheUndoHistoryDidNotRecordLeavesTheEarlierUndoStepInPlace)
{
    ChannelComponent& lane = showLane({{0, 2 * second}});
    JuceUndoManager& undo = *JuceUndoManager::getInstance();
    TrackComponent& placed = blockOf(*dynamic_cast<AudioClip*>(laneEvents()[0]));
    // The two calls around setStart record the state before and after the move, and the new
    // transaction below closes that step, which keeps it separate from the drag.
    placed.beginEditAction(false);
    placed.getClip()->setStart(second, false, false, true);
    placed.beginEditAction(true);
    undo.beginNewTransaction({});
    ASSERT_TRUE(undo.canUndo());

    // With recording off the drag adds no step of its own. If leaving the lane undid the latest
    // step regardless, it would take back the move above.
    undo.setEnabled(false);
    const auto details = dragOf({1}, 5.0);
    lane.itemDragEnter(details);
    lane.itemDragExit(details);
    undo.setEnabled(true);

    EXPECT_TRUE(undo.canUndo()) << "the move before the drag";
    ASSERT_TRUE(undo.undo());
    EXPECT_DOUBLE_EQ(placed.getClip()->getVisibleStart(), 0.0);
}

TEST_F(LaneDrop, ADropKeepsThePreviewsThatFitAndTakesAwayOneWhereThreeTracksWouldMeet)
{
    // Two placed tracks overlap from 3 to 4 seconds; the first preview lands inside that overlap.
    ChannelComponent& lane = showLane({{0, 4 * second}, {3 * second, 8 * second}});
    // The first preview covers 3.5 to 4.5 seconds and meets both placed tracks until second 4. The
    // second starts just after 4.5, where only the later track is left, and two tracks may
    // overlap.
    const auto details = dragOf({1, 1}, 3.5);
    lane.itemDragEnter(details);
    const auto previews = laneEvents();
    ASSERT_EQ(previews.size(), 4u);

    lane.itemDropped(details);
    const auto kept = laneEvents();
    ASSERT_EQ(kept.size(), 3u);
    // The removed preview was at index 2, so the surviving one moves up from index 3.
    EXPECT_EQ(kept[2], previews[3]) << "the second preview stays";
    EXPECT_EQ(layout.getNumClips(), 3);
    EXPECT_TRUE(JuceUndoManager::getInstance()->canUndo()) << "the kept block's creation is one undo step";
}

TEST_F(LaneDrop, ATrackThatCannotBeOpenedWarnsAtTheDropAndChangesNothing)
{
    RecordingMessageBoxes boxes;
    ChannelComponent& lane = showLane({{0, 2 * second}});
    // The library gets an entry for a path where no file was made.
    const juce::int64 missing = addTrackAt("gone", homeFile("gone.wav").getFullPathName());
    const auto details = dragOfIds({missing}, 4.0);
    ASSERT_TRUE(lane.isInterestedInDragSource(details));

    lane.itemDragEnter(details);
    EXPECT_EQ(laneEvents().size(), 1u) << "no preview";
    lane.itemDropped(details);
    // Checked after both the enter and the drop, so exactly one box has appeared over the whole
    // drag.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("missing_or_corupt_audio_file_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("missing_or_corupt_audio_file_message"));
    EXPECT_EQ(layout.getNumClips(), 1);
    EXPECT_FALSE(JuceUndoManager::getInstance()->canUndo());
}

// Plain blocks of marker events on a tool lane inside a track block on lane 1.
class LaneOrder : public ::testing::Test
{
protected:
    // Nests the tool lane in the track block and that in lane 1, under a plain component. In JUCE
    // a child added later lies in front, which puts trackSibling above the tool lane.
    LaneOrder()
    {
        parent.addAndMakeVisible(laneOne);
        laneOne.addAndMakeVisible(track);
        track.addAndMakeVisible(toolLane);
        track.addAndMakeVisible(trackSibling); // in front of the tool lane at first
    }
    ~LaneOrder() override { toolLane.removeAllChildren(); }

    // Adds a block of the kind in front of those already on the tool lane. Events and blocks are
    // held by pointer, so returned references stay valid when the vectors grow.
    PositionedComponent& addTool(int kind)
    {
        auto& event = *events.emplace_back(std::make_unique<MarkerPositionedEvent>());
        auto& block = *blocks.emplace_back(
            std::make_unique<PositionedComponent>("tool", nullptr, &event, juce::Colours::green, kind, false));
        toolLane.addAndMakeVisible(block);
        return block;
    }

    // JUCE keeps children from back to front, so the last entry is the frontmost block.
    std::vector<juce::Component*> toolLaneOrder() const
    {
        return {toolLane.getChildren().begin(), toolLane.getChildren().end()};
    }

    // Declared first, so that JUCE is running before the first component is built and until the
    // last one is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    // The blocks keep plain pointers to these events. Members are destroyed in reverse order, so
    // the blocks, declared last, go before them.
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
    // The two loop blocks move to the front and keep their order among themselves, as do the two
    // that stay behind.
    EXPECT_EQ(toolLaneOrder(), (std::vector<juce::Component*>{&fx, &eq, &loopA, &loopB}));
}

TEST_F(LaneOrder, TheEnclosingLaneAndBlockAreTheNearestAncestorsOfTheirKind)
{
    PositionedComponent& tool = addTool(IPositionedComponent::fxItem);
    EXPECT_EQ(findEnclosingLane(&tool), &toolLane);
    EXPECT_EQ(findEnclosingBlock(&tool), &track);
    // The search starts at the parent: a lane is not its own enclosing lane, and a block is not
    // its own enclosing block.
    EXPECT_EQ(findEnclosingLane(&toolLane), &laneOne);
    EXPECT_EQ(findEnclosingBlock(&toolLane), &track);
    EXPECT_EQ(findEnclosingBlock(&track), nullptr);
    // The component above lane 1 is neither a lane nor a block, so the search runs out and gives
    // null, as it does for a null start.
    EXPECT_EQ(findEnclosingLane(&laneOne), nullptr);
    EXPECT_EQ(findEnclosingLane(nullptr), nullptr);
}
} // namespace channel_component
