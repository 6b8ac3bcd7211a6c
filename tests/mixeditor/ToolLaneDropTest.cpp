// Tools dragged from the tool bar onto the lanes of a real mix layout showing 0 to 10 seconds, 100
// pixels a second: which lane takes what, the dropped tool's place, and the Right key on a tool block
// that would leave its track; without a display.
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tool_lane_drop
{
using vexolin::audioengine::processesOfType;

constexpr double second = 44100.0;

class ToolLaneDrop : public TrackBlockFixture
{
protected:
    ToolLaneDrop()
    {
        clips = showClips({{0, 4 * second}, {4 * second, 8 * second}});
        sequencer->setVisibleRange(0.0, 10 * second);
        JuceUndoManager::getInstance()->clearUndoHistory();
    }
    ~ToolLaneDrop() override { runDeferredDeletions(); } // an undone drop's tool is deleted late

    // What a drag of the description shows the lane with the mouse at the position (seconds of the
    // timeline).
    juce::DragAndDropTarget::SourceDetails dragOf(const juce::String& description, double at) const
    {
        return {description, nullptr, {sequencer->lengthToPixels(at * second), 10}};
    }

    static std::vector<PositionedEvent*> toolsOf(AudioClip& clip)
    {
        const std::lock_guard guard(clip.getLock());
        return processesOfType<PositionedEvent>(clip);
    }

    std::vector<AudioClip*> clips;
};

TEST_F(ToolLaneDrop, TheTrackLaneTakesTracksOnlyAndAToolLaneToolsAndCrossfadesOnly)
{
    ChannelComponent& trackLane = *layout.getLane(1);
    ChannelComponent& toolLane = blockOf(*clips[0]).getToolLane();
    const juce::String tracks = R"(<tracks source="computer"><track localID="1"/></tracks>)";
    struct Case
    {
        juce::String description;
        bool trackLaneTakes;
        bool toolLaneTakes;
    };
    const std::vector<Case> cases{
        {tracks, true, false},   {"EQ", false, true},      {"FILTER", false, true}, {"FX", false, true},
        {"LOOP", false, true},   {"REVERSE", false, true}, {"X-FADE", false, true}, {"NOT A TOOL", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(trackLane.isInterestedInDragSource(dragOf(c.description, 1.0)), c.trackLaneTakes);
        EXPECT_EQ(toolLane.isInterestedInDragSource(dragOf(c.description, 1.0)), c.toolLaneTakes);
    }
}

TEST_F(ToolLaneDrop, ADroppedToolJoinsTheClipWhoseLaneTookItAsOneUndoStep)
{
    ChannelComponent& lane = blockOf(*clips[1]).getToolLane();
    const auto details = dragOf("EQ", 1.0); // lane coordinates: one second into the second track

    lane.itemDragEnter(details);
    lane.itemDropped(details);
    JuceUndoManager::getInstance()->beginNewTransaction({});

    ASSERT_EQ(toolsOf(*clips[1]).size(), 1u);
    EXPECT_TRUE(toolsOf(*clips[0]).empty());
    PositionedEvent& tool = *toolsOf(*clips[1])[0];
    EXPECT_NEAR(tool.getVisibleStart(), 1.0 * second, 2 * sequencer->getSamplesPerPixel());
    EXPECT_GT(tool.getVisibleLength(), 0.0);

    ASSERT_TRUE(JuceUndoManager::getInstance()->undo());
    EXPECT_TRUE(toolsOf(*clips[1]).empty());
}

TEST_F(ToolLaneDrop, TheRightKeyRefusesToMoveAToolBlockPastItsTracksEndAndNothingMoves)
{
    ChannelComponent& lane = blockOf(*clips[0]).getToolLane();
    lane.itemDragEnter(dragOf("EQ", 1.0));
    lane.itemDropped(dragOf("EQ", 1.0));
    JuceUndoManager::getInstance()->beginNewTransaction({});
    PositionedEvent& tool = *toolsOf(*clips[0]).at(0);
    tool.setStart(clips[0]->getVisibleLength() - tool.getVisibleLength(), false, false, true); // ends with the track
    const double toolStart = tool.getVisibleStart();
    const double secondTrackStart = clips[1]->getVisibleStart();
    layout.selectBlocks({dynamic_cast<PositionedComponent*>(tool.getAttachedComponent())});

    layout.keyPressed(juce::KeyPress(juce::KeyPress::rightKey));

    EXPECT_EQ(tool.getVisibleStart(), toolStart);
    EXPECT_EQ(clips[0]->getVisibleStart(), 0.0);
    EXPECT_EQ(clips[1]->getVisibleStart(), secondTrackStart);
    EXPECT_FALSE(layout.isEditInProgress());

    layout.keyPressed(juce::KeyPress(juce::KeyPress::leftKey));
    EXPECT_DOUBLE_EQ(tool.getVisibleStart(), toolStart - sequencer->getSamplesPerPixel()) << "inside, it moves";
}
} // namespace tool_lane_drop
