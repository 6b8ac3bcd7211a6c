// A press, drag and release on a block: what reaches the layout, and the edit recorded as one undo
// transaction through the program's undo manager, judged on the event's narrow XML form.
#include "foundation/serialization/Archives.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/BlockFixture.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace block_edit
{
using Type = IPositionedComponent::Type;

// Gives the event's state as text, so that a test can compare it before an edit, after it, and
// after undo and redo, without naming single fields.
std::string narrowXmlOf(MarkerPositionedEvent& event)
{
    std::stringstream stream;
    {
        // The writer lives in its own scope because a Boost XML archive writes its closing tags
        // when destroyed; text read earlier would be cut short.
        auto writer = archiving::openNarrowXmlWriter(stream, 0);
        writer << boost::serialization::make_nvp("Event", event);
    }
    return stream.str();
}

// The edits go through the program's own undo manager, one instance for the process, so the
// history and the changed flag are reset before each test. The layout records its calls as text,
// and the order of those calls is what the drag tests check.
class BlockEdit : public BlockFixture
{
protected:
    BlockEdit()
    {
        undo.clearUndoHistory();
        undo.setChanged(false);
    }

    JuceUndoManager& undo = *JuceUndoManager::getInstance();
};

TEST_F(BlockEdit, APressDragAndReleaseReachTheLayoutInOrder)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000, 0, "dragged");
    press(block, 100, 5);
    // The distance of 12 pixels from the press is what the layout receives, as "dragStep 12".
    block.mouseDrag(mouseAt(block, 100, 5, juce::ModifierKeys::leftButtonModifier, 12));
    release(block, 112, 5);

    EXPECT_EQ(layout.calls, (std::vector<std::string>{"holdScroll", "beginDrag dragged", "dragStep 12 dragged",
                                                      "endDrag dragged", "refreshLayout"}));
    // The mode of the finished drag stays readable after the release; it does not fall back to
    // idle.
    EXPECT_EQ(block.currentDragMode(), PositionedComponent::bodyDrag);
    EXPECT_FALSE(block.isMouseDown());
}

TEST_F(BlockEdit, ABlockOffItsLaneDragsThroughItsTwin)
{
    auto& shown = addBlock(Type::transitionItem, 1000, 2000, 0, "onLane");
    PositionedComponent twin("twin", &layout, shown.getPositionedEvent(), juce::Colours::red, Type::transitionItem, true);
    // The twin sits on no lane that would size it, so it gets a size here for the press at (100,
    // 5) to fall inside it.
    twin.setSize(200, 100);
    press(twin, 100, 5);
    release(twin, 100, 5);
    // The layout is told the name of the block on the lane although the twin was pressed. Index 0
    // is skipped, as the press first holds the scroll.
    EXPECT_EQ(layout.calls[1], "beginDrag onLane");
    EXPECT_EQ(layout.calls[2], "endDrag onLane");
}

TEST_F(BlockEdit, ARightClickOnlyHoldsTheScrollAndStartsNoDrag)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000);
    block.mouseDown(mouseAt(block, 100, 5, juce::ModifierKeys::rightButtonModifier));
    block.mouseDrag(mouseAt(block, 100, 5, juce::ModifierKeys::rightButtonModifier, 30));
    EXPECT_EQ(layout.calls, (std::vector<std::string>{"holdScroll"}));
    EXPECT_EQ(block.currentDragMode(), PositionedComponent::idle);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(BlockEdit, APressThatChangesNothingLeavesTheTransactionOpenAndTheChangedFlagAsItWas)
{
    // Both starting values are needed: with false alone, a release that simply cleared the flag
    // would pass too.
    for (const bool changedBefore : {false, true})
    {
        SCOPED_TRACE(changedBefore);
        undo.clearUndoHistory();
        undo.setChanged(changedBefore);
        auto& block = addBlock(Type::trackItem, 1000, 2000);
        auto& event = *events.back();
        const auto before = narrowXmlOf(event);

        press(block, 100, 5);
        EXPECT_TRUE(block.isEditing());
        // The press sets the flag before anything has changed, so the release has to put the
        // earlier value back.
        EXPECT_TRUE(undo.hasChanged());
        release(block, 100, 5);
        EXPECT_EQ(undo.hasChanged(), changedBefore);

        // The open transaction takes the next edit: one undo takes both back, and nothing is left.
        press(block, 100, 5);
        // The flag true moves the whole block, here from 1000 to 1500. Since a single undo then
        // empties the history, the press before it left no step of its own.
        block.applyDragPosition(1500, true, false);
        release(block, 100, 5);
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(narrowXmlOf(event), before);
        EXPECT_FALSE(undo.canUndo());
    }
}

TEST_F(BlockEdit, AnEditIsOneTransactionWhoseUndoAndRedoRestoreTheEventForms)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000);
    auto& event = *events.back();
    const auto before = narrowXmlOf(event);

    press(block, 3, 50); // the left edge
    EXPECT_EQ(block.currentDragMode(), PositionedComponent::leftEdgeDrag);
    // The flags false and true resize by the left edge: the start goes from 1000 to 1250 and the
    // end stays at 2000.
    block.applyDragPosition(1250, false, true);
    EXPECT_TRUE(block.hasChangedSinceEditBegan());
    release(block, 3, 50);
    const auto after = narrowXmlOf(event);
    // If the edit had no effect, the undo and redo comparisons below would hold without testing
    // anything.
    ASSERT_NE(after, before);
    EXPECT_FALSE(block.isEditing());
    EXPECT_EQ(event.getVisibleStart(), 1250.0);
    EXPECT_EQ(event.getVisibleEnd(), 2000.0);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(narrowXmlOf(event), before);
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(narrowXmlOf(event), after);
    EXPECT_FALSE(undo.canRedo());
    // The steps reached the event through its block, and the layout heard of them.
    EXPECT_EQ(std::count(layout.calls.begin(), layout.calls.end(), "sendLayoutChanged"), 2);
}

TEST_F(BlockEdit, NothingIsRecordedWhileTheUndoManagerIsDisabled)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000);
    // Switched off before the press, as that is where the edit would begin. It is switched on
    // again before the test ends, because later tests share the manager.
    undo.setEnabled(false);
    press(block, 100, 5);
    block.applyDragPosition(1500, true, false);
    // The position was applied all the same; with no edit begun there is nothing to compare it
    // with.
    EXPECT_FALSE(block.hasChangedSinceEditBegan());
    release(block, 100, 5);
    undo.setEnabled(true);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(BlockEdit, AReleaseWhileAButtonIsStillDownClosesNoEdit)
{
    auto& block = addBlock(Type::trackItem, 1000, 2000);
    press(block, 100, 5);
    block.applyDragPosition(1500, true, false);
    block.endEdit(); // the button is still down
    EXPECT_TRUE(block.isEditing());
    // The real release ends the edit that the early endEdit() left open, and the move becomes an
    // undo step.
    release(block, 100, 5);
    EXPECT_FALSE(block.isEditing());
    EXPECT_TRUE(undo.canUndo());
}
} // namespace block_edit
