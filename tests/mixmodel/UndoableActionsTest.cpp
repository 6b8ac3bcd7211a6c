/*
 * Makes edits to timeline events, records them as undoable actions, then undoes and redoes them
 * and checks what comes back. A test places events in the recording layout, builds one action for
 * the state before the edit and one for the state after it, and hands them to the manager as one
 * transaction. The checks read the events' placement, the calls that the layout and its blocks
 * logged, and whether undo or redo is still on offer. An action has to take its state on the right
 * side of the edit.
 */
#include "audioengine/processes/VolumeAudioProcess.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/CreatePositionedEventUndoableAction.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/MoveAndSizeUndoableAction.h"
#include "mixmodel/undo/MultiMoveAndResizeUndoableAction.h"
#include "mixmodel/undo/MultiPositionedEventMoveAndSizeUndoableAction.h"
#include "mixmodel/undo/RemovePositionedEventUndoableAction.h"
#include "mixmodel/undo/SetStartPosUndoableAction.h"
#include "mixmodel/undo/TransitionEventChangedAction.h"
#include "foundation/signals/ScopedConnection.h"
#include "tests/mixmodel/support/RecordingLayout.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Mode = StatePositionedEventUndoableAction::Mode;

struct Placement
{
    double start, length, leftOffset, rightOffset;
    bool operator==(const Placement&) const = default;
};

// Both offsets are included, so a restore that brings back start and length but loses an offset
// still fails the comparison.
Placement placementOf(const PositionedEvent& event)
{
    return {event.getStart(), event.getLength(), event.getLeftOffset(), event.getRightOffset()};
}

std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << "{" << p.start << ", " << p.length << ", " << p.leftOffset << ", " << p.rightOffset << "}";
}

// The editor's side of every recorded edit: the mix is the recording layout, the gestures are made
// here and recorded as the editor records them.
class UndoSteps : public ::testing::Test
{
protected:
    // Start and length are set before the layout takes ownership. The returned reference holds
    // until the event is erased from the layout or removed by an undo.
    template <class Event = MarkerPositionedEvent>
    Event& placeEvent(double start, double length, PositionedEvent* parent = nullptr)
    {
        auto event = std::make_unique<Event>();
        event->setStart(start, false, false, false);
        event->setLength(length);
        return layout.place(std::move(event), parent);
    }

    // Records a before/after pair around the gesture as one transaction.
    template <class Action, class Gesture>
    void recordChange(PositionedEvent& event, Gesture gesture)
    {
        auto* before = new Action(&event, Mode::beforeEdit);
        // Has to run before the gesture, or both actions would hold the edited placement and undo
        // would have nothing to go back to.
        before->captureState();
        gesture();
        auto* after = new Action(&event, Mode::afterEdit);
        after->captureState();
        recordTransaction({before, after});
    }

    // The before action goes in first. JUCE redoes a transaction front to back and undoes it back
    // to front, so undo ends on the before state and redo ends on the after state.
    void recordTransaction(std::initializer_list<juce::UndoableAction*> actions)
    {
        for (auto* action : actions)
            manager.perform(action, {}, false);
        // Closes the step, so actions recorded later form their own transaction and one undo does
        // not take back two edits.
        manager.beginNewTransaction({});
    }

    // Looks the event up by identifier, because a recreated event is a new object that old
    // references do not reach. Null means that no event is registered under the identifier.
    PositionedEvent* liveEvent(const juce::String& id)
    {
        return PositionedEventRegistry::getInstance().findBySessionEventId(id);
    }

    // Declared before the manager, so the manager and its actions are destroyed while the layout
    // still exists.
    RecordingLayout layout;
    JuceUndoManager manager{30000, 30};
};

TEST_F(UndoSteps, UndoingACreationRemovesTheEventAndRedoBringsItBackUnderItsIdentifier)
{
    auto& created = placeEvent(1000, 500);
    const auto id = created.getSessionEventId();
    recordTransaction({new CreatePositionedEventUndoableAction(&created, true)});

    // The event was already in the layout when its creation was recorded, so an empty layout after
    // one undo shows that recording did not place a second one.
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(liveEvent(id), nullptr);
    EXPECT_EQ(layout.size(), 0u);

    ASSERT_TRUE(manager.redo());
    auto* recreated = liveEvent(id);
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(placementOf(*recreated), (Placement{1000, 500, 0, 0}));
    EXPECT_TRUE(manager.canUndo());
}

TEST_F(UndoSteps, UndoingARemovalRecreatesTheClipAndRedoRemovesItAgain)
{
    auto& removed = placeEvent<AudioClip>(2000, 700);
    removed.getLocalContext().setLibraryId(31);
    removed.setLeftOffset(100);
    const auto id = removed.getSessionEventId();
    // Built while the clip is still alive, because the action needs its state to rebuild it; the
    // erase has to come after.
    auto* action = new RemovePositionedEventUndoableAction(&removed, true);
    layout.erase(removed);
    recordTransaction({action});

    ASSERT_TRUE(manager.undo());
    auto* recreated = dynamic_cast<AudioClip*>(liveEvent(id));
    ASSERT_NE(recreated, nullptr);
    // The clip was set to 2000 and then given a left offset of 100, so its start is 2000 - 100 =
    // 1900 while the length stays 700.
    EXPECT_EQ(placementOf(*recreated), (Placement{1900, 700, 100, 0}));
    EXPECT_EQ(recreated->getLocalContext().getLibraryId(), 31);

    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(liveEvent(id), nullptr);
    EXPECT_TRUE(manager.canUndo());
}

TEST_F(UndoSteps, ARecreationTheEditorRefusesEmptiesTheHistory)
{
    auto& removed = placeEvent(0, 100);
    auto* action = new RemovePositionedEventUndoableAction(&removed, true);
    layout.erase(removed);
    recordTransaction({action});

    layout.accepts = [](PositionedEvent&) { return false; };
    // JUCE returns true when a step was attempted, even if an action in it fails. The failure
    // clears the whole history instead, which the next two lines check.
    EXPECT_TRUE(manager.undo());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoSteps, AToolIsRecreatedInsideTheClipThatHeldIt)
{
    auto& clip = placeEvent(0, 10000);
    auto& loop = placeEvent<LoopAudioProcess>(2000, 1000, &clip);
    const auto id = loop.getSessionEventId();
    recordTransaction({new CreatePositionedEventUndoableAction(&loop, true)});

    manager.undo();
    ASSERT_EQ(liveEvent(id), nullptr);
    manager.redo();
    auto* recreated = liveEvent(id);
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(layout.parentOf(*recreated), &clip);
}

TEST_F(UndoSteps, AMoveIsUndoneAndRedoneThroughItsBlock)
{
    auto& moved = placeEvent(1000, 4000);
    recordChange<MoveAndSizeUndoableAction>(moved, [&] { moved.setStart(3000, false, false, true); });
    std::vector<PositionedEvent::ChangeType> heard;
    // Connected after the edit, so heard collects just the notifications of the undo. Declared
    // after heard, so the connection ends before the vector it writes to is destroyed.
    lite::signals::ScopedConnection connection = moved.addListener([&](PositionedEvent*, auto type, double) { heard.push_back(type); });

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(placementOf(moved), (Placement{1000, 4000, 0, 0}));
    // Whole logs are compared, so an extra or repeated call fails too. The block applies the
    // snapshot before it restores the event, and the layout is told of the change before it
    // refreshes.
    EXPECT_EQ(layout.itemCalls(moved), (std::vector<std::string>{"applySnapshot", "restoreEventFromStream"}));
    EXPECT_EQ(layout.calls, (std::vector<std::string>{"sendLayoutChanged", "refreshLayout"}));
    // The start goes back from 3000 to 1000, yet listeners hear of the end and the length and not
    // of a start change.
    EXPECT_EQ(heard, (std::vector{PositionedEvent::EndChanged, PositionedEvent::LengthChanged}));

    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(placementOf(moved), (Placement{3000, 4000, 0, 0}));
}

TEST_F(UndoSteps, AStateIsUnchangedWhileTheEventKeepsItsPlacement)
{
    auto& event = placeEvent(1000, 4000);
    MoveAndSizeUndoableAction after(&event, Mode::afterEdit);
    after.captureState();
    EXPECT_TRUE(after.isUnchanged());
    event.setEnd(3000);
    EXPECT_FALSE(after.isUnchanged());
}

TEST_F(UndoSteps, AStepWhoseClipWasDeletedOutsideTheHistoryEmptiesIt)
{
    auto& first = placeEvent<AudioClip>(0, 1000);
    auto& second = placeEvent<AudioClip>(1000, 1000);
    recordChange<MoveAndSizeUndoableAction>(first, [&] { first.setStart(500, false, false, true); });
    recordChange<MoveAndSizeUndoableAction>(second, [&] { second.setStart(1500, false, false, true); });
    // Erased without recording an action, so the history still holds a step for a clip that is
    // gone.
    layout.erase(first);

    // The last step is undone first and moves the second clip back to 1000. The next undo reaches
    // the erased clip and fails, which also drops the redo of the step that had worked.
    EXPECT_TRUE(manager.undo());
    EXPECT_TRUE(manager.undo());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoSteps, UndoingAMoveOfAnIgnoreToolEmptiesTheHistory)
{
    auto& clip = placeEvent(0, 10000);
    auto& ignore = placeEvent<IgnoreAudioProcess>(1000, 2000, &clip);
    recordChange<MoveAndSizeUndoableAction>(ignore, [&] { ignore.setStart(4000, false, false, true); });

    // The tool and its clip still exist and the edit is recorded like an ordinary move, yet the
    // action for an ignore tool reports failure, so JUCE clears the history and returns true.
    EXPECT_TRUE(manager.undo());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoSteps, SetStartPosMovesTheClipsAndRefreshesTheLayoutWithOrWithoutNotification)
{
    for (const bool notify : {false, true})
    {
        RecordingLayout mix;
        std::vector<PositionedEvent*> clips;
        for (double start : {0.0, 5000.0})
        {
            auto clip = std::make_unique<AudioClip>();
            clip->setStart(start, false, false, false);
            clip->setStoredLength(4000);
            clips.push_back(&mix.place(std::move(clip)));
        }
        JuceUndoManager history(30000, 30);
        // These actions take the clips' starts when constructed, with no captureState call, so the
        // before action has to be built ahead of the loop that shifts the clips.
        history.perform(new SetStartPosUndoableAction(clips, Mode::beforeEdit, notify), {}, false);
        for (auto* clip : clips)
            clip->setStart(clip->getVisibleStart() + 1000, false, false, false);
        // No new transaction was begun since the before action, so both belong to one step and a
        // single undo reverts the shift.
        history.perform(new SetStartPosUndoableAction(clips, Mode::afterEdit, notify), {}, false);
        int heard = 0;
        std::list<lite::signals::ScopedConnection> connections; // not movable
        for (auto* clip : clips)
            connections.emplace_back(clip->addListener([&](PositionedEvent*, auto, double) { ++heard; }));

        ASSERT_TRUE(history.undo());
        EXPECT_EQ(clips[0]->getVisibleStart(), 0.0);
        EXPECT_EQ(clips[1]->getVisibleStart(), 5000.0);
        // One notification per clip when notify is set, so two clips give 2.
        EXPECT_EQ(heard, notify ? 2 : 0);
        EXPECT_EQ(mix.calls, std::vector<std::string>{"refreshLayout"}) << "track items need no layout change";
        ASSERT_TRUE(history.redo());
        EXPECT_EQ(clips[1]->getVisibleStart(), 6000.0);
    }
}

TEST_F(UndoSteps, SetStartPosStopsAtAClipThatIsNoLongerShown)
{
    auto& first = placeEvent<AudioClip>(0, 1000);
    auto& second = placeEvent<AudioClip>(2000, 1000);
    std::vector<PositionedEvent*> clips{&first, &second};
    manager.perform(new SetStartPosUndoableAction(clips, Mode::beforeEdit, false), {}, false);
    first.setStart(100, false, false, false);
    layout.erase(second);

    // The first clip goes back from 100 to 0, then the second cannot be restored. What was already
    // applied is not rolled back, and the failed step clears the history.
    EXPECT_TRUE(manager.undo());
    EXPECT_EQ(first.getVisibleStart(), 0.0) << "records before the missing clip stay applied";
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoSteps, AChangeOfATransitionsFadeCurveIsUndone)
{
    auto& transition = placeEvent<TransitionAudioProcess>(1000, 2000);
    auto& item = *transition.getAttachedComponent();
    // A new transition may already have curve points, so the test compares with this count instead
    // of a fixed number.
    const int points = transition.getNumPoints();
    auto* before = new TransitionEventChangedAction(&item, Mode::beforeEdit);
    transition.addPoint(1000, 0.25, false);
    recordTransaction({before, new TransitionEventChangedAction(&item, Mode::afterEdit)});

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(transition.getNumPoints(), points) << "the placement did not change, the curve did";
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(transition.getNumPoints(), points + 1);
}

TEST_F(UndoSteps, AMoveOfABlockUndoesTheMovesOfTheBlocksItCarried)
{
    auto& leader = placeEvent(0, 1000);
    auto& follower = placeEvent(1000, 1000);
    // One action stands for the whole block move: it captures the leader itself, while the
    // follower's state is attached as a sub-action that has to be captured separately.
    auto* before = new MultiMoveAndResizeUndoableAction(&leader, Mode::beforeEdit);
    before->captureState();
    auto* followerBefore = new MoveAndSizeUndoableAction(&follower, Mode::beforeEdit);
    followerBefore->captureState();
    before->addSubAction(followerBefore);
    leader.setStart(200, false, false, true);
    follower.setStart(1200, false, false, true);
    auto* after = new MultiMoveAndResizeUndoableAction(&leader, Mode::afterEdit);
    after->captureState();
    auto* followerAfter = new MoveAndSizeUndoableAction(&follower, Mode::afterEdit);
    followerAfter->captureState();
    after->addSubAction(followerAfter);
    // Just the two leader actions reach the manager, so the follower returns from 1200 to 1000
    // through the sub-action attached to the before side.
    recordTransaction({before, after});

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(leader.getVisibleStart(), 0.0);
    EXPECT_EQ(follower.getVisibleStart(), 1000.0);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(leader.getVisibleStart(), 200.0);
    EXPECT_EQ(follower.getVisibleStart(), 1200.0);
}

TEST_F(UndoSteps, AMoveOfAClipThatCarriesOthersRestoresItsPlacementAndLeavesItsProcessingChain)
{
    auto& clip = placeEvent<AudioClip>(1000, 40000);
    auto* before = new MultiMoveAndResizeUndoableAction(&clip, Mode::beforeEdit);
    before->captureState();
    clip.setStart(5000, false, false, true);
    auto* effect = new vexolin::audioengine::VolumeAudioProcess("Volume", -100.0f, 6.0f);
    // Added between the two captures, so a snapshot that covered the chain would lose the effect
    // on undo.
    clip.addProcess(effect);
    auto* after = new MultiMoveAndResizeUndoableAction(&clip, Mode::afterEdit);
    after->captureState();
    recordTransaction({before, after});

    // Walks the chain until getProcess returns false for an index past its end. Comparing the
    // pointer means that a rebuilt copy of the effect would not count as the same one.
    const auto chainHoldsEffect = [&] {
        vexolin::audioengine::AudioProcess* process = nullptr;
        for (int i = 0; clip.getProcess(i, &process); ++i)
            if (process == effect)
                return true;
        return false;
    };
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(placementOf(clip), (Placement{1000, 40000, 0, 0}));
    EXPECT_TRUE(chainHoldsEffect()) << "the snapshot holds no processing chain";
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(clip.getVisibleStart(), 5000.0);
    EXPECT_TRUE(chainHoldsEffect());
}

TEST_F(UndoSteps, AMoveOfAnAutomationLaneIsUndoneOnTheFirstListedToolBlockThatIsShown)
{
    auto& clip = placeEvent(0, 10000);
    auto& lane = placeEvent<AutomatedAudioProcess>(1000, 3000, &clip);
    AutomatedAudioProcess unshown; // listed, but no block shows it
    // Lists the unshown lane first, so undo has to pass over it to reach a lane with a block. The
    // action takes the state the lane has at the moment of the call.
    auto recordSide = [&](Mode mode) {
        auto* action = new MultiPositionedEventMoveAndSizeUndoableAction(&lane, mode, true);
        action->addEvent(&unshown);
        action->addEvent(&lane);
        return action;
    };
    auto* before = recordSide(Mode::beforeEdit);
    lane.setStart(2000, false, false, true);
    recordTransaction({before, recordSide(Mode::afterEdit)});

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(lane.getVisibleStart(), 1000.0);
    auto* block = dynamic_cast<RecordingToolItem*>(lane.getAttachedComponent());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->shownLanes, std::vector<AutomatedAudioProcess*>{&lane});
    EXPECT_EQ(block->calls, (std::vector<std::string>{"applySnapshot", "restoreEventFromStream"}));
    // Unlike the move of a marker, undoing a lane's move refreshes the layout without announcing a
    // layout change.
    EXPECT_EQ(layout.calls, std::vector<std::string>{"refreshLayout"});
}
} // namespace
