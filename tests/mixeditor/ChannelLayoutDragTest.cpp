// The drag engine of a real mix channel layout over real clips, driven as a block drives it (press,
// steps in pixels from the press, release), without a display: bounds, snapping, followers, slips,
// edges and the signals of each kind of drag.
#include "audioengine/graph/EngineGlobals.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace layout_drag
{
// Plays whole drags against a layout and checks where the clips and tools end up and which signals
// were sent. A drag is a press that sets the block's mode and calls beginDrag, then steps, then
// endDrag; press() and drag() wrap these calls. Step distances are counted from the press and not
// from the step before. Track clips come from the base fixture, while tool blocks are made here
// and have to be taken out of the layout before it is destroyed. Where an exact position is
// expected, a bound or a snap decided it; a free move is compared with a tolerance.
constexpr double second = 44100.0;
// Shift turns snapping off for moves and edge drags. In a slip drag the same key has another
// meaning: it chooses the stream offset.
const juce::ModifierKeys noSnap = juce::ModifierKeys::shiftModifier;

class LayoutDrag : public TrackBlockFixture
{
protected:
    // The base class is complete by now, so whatever it recorded stays apart from the undo steps
    // of the test.
    LayoutDrag() { JuceUndoManager::getInstance()->beginNewTransaction({}); }
    ~LayoutDrag() override
    {
        // The layout belongs to the base class and outlives the tools, so its selection and its
        // lanes have to let go of them first.
        layout.getBlockSelection().deselectAll(); // presses select the tools
        for (auto& block : tools)
            if (auto* lane = block->getParentComponent())
                lane->removeChildComponent(block.get());
        tools.clear(); // before their events
        // This state is global to the process. A test that sets Alt would otherwise pass it on to
        // the next one.
        juce::ModifierKeys::currentModifiers = {};
    }

    // The pixels that stand for the sample distance, rounded.
    int pixelsFor(double samples) { return static_cast<int>(std::lround(samples / sequencer->getSamplesPerPixel())); }

    // A press in the drag mode, as the block's mouseDown makes it.
    void press(PositionedComponent& block, int mode, juce::ModifierKeys mods = {})
    {
        // The mode has to be in place before beginDrag, which starts the drag for the block as it
        // then stands.
        block.setCurrentDragMode(mode);
        layout.beginDrag(&block, mods);
    }

    // One complete drag with a single step. The modifiers reach the step alone; the press is made
    // without any.
    void drag(PositionedComponent& block, int mode, int dx, juce::ModifierKeys mods = noSnap)
    {
        press(block, mode);
        layout.dragStep(&block, dx, mods);
        layout.endDrag(&block);
    }

    // Sets the position directly, past the drag engine with its bounds and snapping. Tests use it
    // to put a block back between two drags.
    static void place(PositionedComponent& block, double start, double end)
    {
        PositionedEvent& event = *block.getPositionedEvent();
        event.setStart(start, false, false, false);
        event.setLength(end - start);
    }

    // A tool block over [start, end) relative to the track, on the track's tool lane.
    PositionedComponent& addTool(TrackComponent& track, double start, double end, const juce::String& name)
    {
        auto& event = *toolEvents.emplace_back(std::make_unique<MarkerPositionedEvent>());
        auto& block = *tools.emplace_back(std::make_unique<PositionedComponent>(
            name, &layout, &event, juce::Colours::green, IPositionedComponent::fxItem, false));
        place(block, start, end);
        track.getToolLane().addAndMakeVisible(block);
        block.setOwner(&track);
        return block;
    }

    // The tools hold plain pointers to these events, so an event may not go before its block.
    std::vector<std::unique_ptr<MarkerPositionedEvent>> toolEvents;
    std::vector<std::unique_ptr<PositionedComponent>> tools;
};

TEST_F(LayoutDrag, ATrackIsNotDraggedAcrossTheCrossfadeBeforeItAndEachMoveStepEmitsBlockMoved)
{
    // The first two clips share 9 to 10 seconds and the last two share 19 to 20. The third may
    // therefore move left as far as second 10, where it would otherwise become a third track in
    // the first crossfade.
    auto clips = showClips({{0, 10 * second}, {9 * second, 20 * second}, {19 * second, 30 * second}});
    LayoutSignalRecorder signals(layout);
    TrackComponent& last = blockOf(*clips[2]);

    press(last, PositionedComponent::moveDrag);
    layout.dragStep(&last, 0, noSnap);
    EXPECT_TRUE(signals.lines.empty()) << "the first step without a distance";
    layout.dragStep(&last, -pixelsFor(2 * second), noSnap);
    EXPECT_NEAR(clips[2]->getVisibleStart(), 17 * second, sequencer->getSamplesPerPixel());
    // This asks for far more than the room there is, and the bound has to hold it at exactly 10
    // seconds.
    layout.dragStep(&last, -1000, noSnap);
    layout.endDrag(&last);

    EXPECT_EQ(clips[2]->getVisibleStart(), 10 * second) << "the end of the crossfade of the first two";
    EXPECT_EQ(clips[1]->getVisibleStart(), 9 * second);
    // Two of the three steps covered a distance. The step of 0 and the release add no signal of
    // these kinds.
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "blockMoved"), 2);
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "itemsChanged"), 2);
    EXPECT_FALSE(layout.isEditInProgress());
}

TEST_F(LayoutDrag, ATrackInsideAnotherMovesAloneAndStaysBeforeTheNextCrossfade)
{
    // The second clip lies wholly inside the first, and the crossfade of the first with the third
    // begins at 25 seconds.
    auto clips = showClips({{0, 30 * second}, {5 * second, 10 * second}, {25 * second, 40 * second}});
    TrackComponent& inner = blockOf(*clips[1]);
    press(inner, PositionedComponent::moveDrag);

    // hi = max(lower, upper - length) with the upper bound at the next crossfade (25 s).
    EXPECT_EQ(layout.clampMove(&inner, 40 * second, 5 * second), 20 * second);
    // A length of 30 seconds does not fit before second 25: 25 - 30 is negative, so the lower
    // bound of 0 wins.
    EXPECT_EQ(layout.clampMove(&inner, 40 * second, 30 * second), 0.0);
    EXPECT_EQ(layout.clampMove(&inner, -second, 5 * second), 0.0);
    layout.dragStep(&inner, 1000, noSnap);
    layout.endDrag(&inner);

    EXPECT_EQ(clips[1]->getVisibleStart(), 20 * second);
    EXPECT_EQ(clips[2]->getVisibleStart(), 25 * second) << "the track moves alone";
    EXPECT_EQ(clips[0]->getVisibleStart(), 0.0);
}

TEST_F(LayoutDrag, EverythingAfterADraggedTrackMovesWithItUnlessAltIsHeld)
{
    auto clips = showClips({{0, 10 * second}, {20 * second, 30 * second}, {40 * second, 50 * second}});
    TrackComponent& middle = blockOf(*clips[1]);

    drag(middle, PositionedComponent::moveDrag, 100);
    // The followers are compared with the distance the track really moved, which leaves no
    // rounding between the two.
    const double moved = clips[1]->getVisibleStart() - 20 * second;
    EXPECT_NEAR(moved, 100 * sequencer->getSamplesPerPixel(), 1e-6);
    EXPECT_EQ(clips[2]->getVisibleStart(), 40 * second + moved);
    EXPECT_EQ(clips[0]->getVisibleStart(), 0.0);

    // Alt is set globally as well, because drag() does not pass its modifiers to the press. The
    // destructor clears it again.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    drag(middle, PositionedComponent::moveDrag, 100, juce::ModifierKeys::altModifier);
    // Shift is not held here, so this move may snap, and just its direction is certain.
    EXPECT_GT(clips[1]->getVisibleStart(), 20 * second + moved);
    EXPECT_EQ(clips[2]->getVisibleStart(), 40 * second + moved) << "Alt keeps the followers in place";
}

TEST_F(LayoutDrag, ATracksFirstBeatSnapsThroughItsSnapOffset)
{
    auto clips = showClips({{0, 10 * second}, {20 * second, 30 * second}});
    TrackComponent& second_ = blockOf(*clips[1]);
    const double firstBeat = 50000;
    // The first beat lands two pixels after the first track's end (a full-strength point).
    const int dx = pixelsFor(10 * second - firstBeat - 20 * second) + 2;

    // The wanted start is 441000 - 50000 = 391000, plus two pixels. With an offset of 0 the
    // track's own start is what looks for a point to snap to, and there is none near 391000.
    second_.setNamedValue("SnapOffsetStart", 0);
    drag(second_, PositionedComponent::moveDrag, dx, {});
    EXPECT_NE(clips[1]->getVisibleStart(), 10 * second - firstBeat) << "no offset: nothing to snap to";

    // Each drag begins again from second 20, as dx was worked out from there.
    clips[1]->setStart(20 * second, false, false, false);
    second_.setNamedValue("SnapOffsetStart", firstBeat);
    drag(second_, PositionedComponent::moveDrag, dx, {});
    // The snap takes back the two extra pixels: the first beat lies exactly on 441000 and the
    // start on 391000.
    EXPECT_EQ(clips[1]->getVisibleStart(), 10 * second - firstBeat);

    clips[1]->setStart(20 * second, false, false, false);
    drag(second_, PositionedComponent::moveDrag, dx, noSnap);
    EXPECT_NE(clips[1]->getVisibleStart(), 10 * second - firstBeat) << "Shift snaps nothing";
}

TEST_F(LayoutDrag, OnlyAMoveStepEmitsBlockMovedAndOnlyAStartEdgeDragEmitsStartEdgeResized)
{
    auto clips = showClips({{0, 10 * second}, {20 * second, 30 * second}});
    TrackComponent& track = blockOf(*clips[1]);
    struct Case
    {
        int mode;
        std::vector<std::string> lines;
    };
    const std::string resized = "startEdgeResized " + track.getName().toStdString();
    // Whole lists are compared, so the order counts too, and so does the number: the step of 0 and
    // the release must add nothing to what is listed.
    const std::vector<Case> cases{
        {PositionedComponent::moveDrag, {"blockMoved", "itemsChanged"}},
        {PositionedComponent::selectedTrackDrag, {"itemsChanged"}},
        {PositionedComponent::leftEdgeDrag, {"itemsChanged", resized}},
        {PositionedComponent::rightEdgeDrag, {"itemsChanged"}},
    };
    for (const Case& c : cases)
    {
        press(track, c.mode);
        // A new recorder for each case begins with no lines.
        LayoutSignalRecorder signals(layout); // after the press: its selection is not a step's
        layout.dragStep(&track, 0, noSnap);
        layout.dragStep(&track, -5, noSnap);
        layout.endDrag(&track);
        EXPECT_EQ(signals.lines, c.lines) << "mode " << c.mode;
    }
}

TEST_F(LayoutDrag, EdgesStopATenthOfASecondFromTheirBoundsAndOneSampleShortOfABlock)
{
    // The distances of 4410 samples below are a tenth of a second only at this engine rate.
    ASSERT_EQ(vexolin::audioengine::getEngineSampleRate(), second);
    auto clips = showClips({{0, 10 * second}});
    TrackComponent& track = blockOf(*clips[0]);
    PositionedComponent& early = addTool(track, 0, second, "early");
    PositionedComponent& late = addTool(track, 2 * second, 10 * second, "late");

    // The track's extent bounds its tools: a start edge stops 0.1 s before its end.
    drag(late, PositionedComponent::leftEdgeDrag, 5000);
    // The track's end is at 441000, so the start edge stops at 436590, however far the mouse went.
    EXPECT_EQ(late.getPositionedEvent()->getVisibleStart(), 10 * second - 4410);
    EXPECT_EQ(late.getPositionedEvent()->getVisibleEnd(), 10 * second);
    // An end edge stops 0.1 s after the lower bound.
    drag(early, PositionedComponent::rightEdgeDrag, -5000);
    EXPECT_EQ(early.getPositionedEvent()->getVisibleEnd(), 4410);
    EXPECT_EQ(early.getPositionedEvent()->getVisibleStart(), 0.0);

    // The drags above left both tools at their limits, so they are put back before the neighbours
    // are tested.
    place(late, 2 * second, 10 * second);
    place(early, 0, second);
    // This asks for an end at second 5, but the next tool starts at 88200, so the end stops at
    // 88199.
    drag(early, PositionedComponent::rightEdgeDrag, pixelsFor(4 * second));
    EXPECT_EQ(early.getPositionedEvent()->getVisibleEnd(), 2 * second - 1) << "one sample before the next block";
    place(early, 0, second);
    // This asks for a start before the track itself. The tool in front ends at 44100, so the start
    // stops at 44101.
    drag(late, PositionedComponent::leftEdgeDrag, -pixelsFor(3 * second));
    EXPECT_EQ(late.getPositionedEvent()->getVisibleStart(), second + 1) << "one sample after the block before";
}

TEST_F(LayoutDrag, APlacementTheBlockRefusesAtTheReleaseIsUndone)
{
    auto clips = showClips({{0, 10 * second}});
    TrackComponent& track = blockOf(*clips[0]);
    PositionedComponent& early = addTool(track, 0, second, "early");
    addTool(track, 2 * second, 3 * second, "late");

    press(early, PositionedComponent::moveDrag);
    // The release takes the block back to this record, so it has to be made before the first step
    // moves anything.
    early.beginEditAction(false); // the block's own record of the press
    // The tool would cover 2.5 to 3.5 seconds, across the other one at 2 to 3. The step still
    // carries it there; the refusal comes at the release.
    layout.dragStep(&early, pixelsFor(2.5 * second), noSnap);
    EXPECT_FALSE(early.canBePlacedHere());
    layout.endDrag(&early);

    EXPECT_EQ(early.getPositionedEvent()->getVisibleStart(), 0.0);
    EXPECT_EQ(early.getPositionedEvent()->getVisibleEnd(), second);
}

TEST_F(LayoutDrag, SlippingSlidesTheAudioUnderTheTrackOrWithShiftItsStreamOffsetWithinTheSlipBounds)
{
    auto clips = showClips({{20 * second, 30 * second}});
    TrackComponent& track = blockOf(*clips[0]);

    // Dragging left by 100 pixels raises the left offset by as many samples, so the clip begins
    // later in its audio while its place in the mix is unchanged.
    drag(track, PositionedComponent::selectedTrackDrag, -100, {});
    EXPECT_NEAR(clips[0]->getLeftOffset(), 100 * sequencer->getSamplesPerPixel(), 1e-6);
    EXPECT_EQ(clips[0]->getVisibleStart(), 20 * second) << "the start stays";

    // These values let the stream offset run from 0 to 1000 and start it in the middle, with room
    // on both sides.
    track.setNamedValue("SlipBounds", 1000);
    track.setNamedValue("SlipOffset", 500);
    // Both distances overshoot the range. Dragging left ends at the upper limit of 1000 and
    // dragging right at 0, the same reversed sense as in the plain slip.
    for (const int dx : {-1000, 1000})
    {
        drag(track, PositionedComponent::selectedTrackDrag, dx, juce::ModifierKeys::shiftModifier);
        EXPECT_EQ(clips[0]->getOffset(), dx < 0 ? 1000 : 0) << dx;
    }
    EXPECT_EQ(clips[0]->getVisibleStart(), 20 * second);
}

TEST_F(LayoutDrag, InThePlayerLayoutPressingATrackBlockPreparesNoDrag)
{
    const PlayerView player = showInPlayer();
    ChannelLayoutComponent& playerLayout = layoutOf(*player.sequencer);
    AudioClip& clip = *player.clip;
    auto& track = dynamic_cast<PositionedComponent&>(*playerLayout.findComponentForEvent(clip));
    LayoutSignalRecorder signals(playerLayout);

    track.setCurrentDragMode(PositionedComponent::moveDrag);
    // The calls are those of a drag in the mix. Since this press prepares nothing, the step and
    // the release that follow have to pass without effect.
    playerLayout.beginDrag(&track, {});
    EXPECT_FALSE(playerLayout.hasSelection());
    EXPECT_FALSE(playerLayout.isEditInProgress());
    playerLayout.dragStep(&track, 100, {});
    playerLayout.endDrag(&track);
    EXPECT_EQ(clip.getVisibleStart(), 0.0);
    EXPECT_TRUE(signals.lines.empty());
}

TEST_F(LayoutDrag, PressingABlockSelectsItAloneOrWithCtrlAddsIt)
{
    auto clips = showClips({{0, 10 * second}, {20 * second, 30 * second}});
    press(blockOf(*clips[0]), PositionedComponent::moveDrag);
    // Each press is released before the next, so no drag is open when another block is pressed.
    layout.endDrag(&blockOf(*clips[0]));
    press(blockOf(*clips[1]), PositionedComponent::moveDrag, juce::ModifierKeys::ctrlModifier);
    layout.endDrag(&blockOf(*clips[1]));
    EXPECT_EQ(layout.getSelection().size(), 2u);

    // The block is already part of a selection of two. A press without Ctrl still reduces the
    // selection to that block.
    press(blockOf(*clips[0]), PositionedComponent::moveDrag);
    layout.endDrag(&blockOf(*clips[0]));
    EXPECT_EQ(layout.getSelection(), (std::vector<IPositionedComponent*>{&blockOf(*clips[0])}));
}
} // namespace layout_drag
