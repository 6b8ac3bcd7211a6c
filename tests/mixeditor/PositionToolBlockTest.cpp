// Loop, reverse and skip blocks on the tool lane of a real clip (a sox tone track, so that the clip
// has its position map) in a mix view 1000 pixels wide showing 20 seconds: 50 pixels a second.
// Drags go through the blocks' mouse callbacks and the layout's drag engine; without a display.
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/tools/IgnoreToolComponent.h"
#include "mixeditor/tools/LoopToolComponent.h"
#include "mixeditor/tools/ReversalToolComponent.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace position_tool_block
{
// Tool positions and lengths are in samples, so the tests write seconds times this factor: a start
// of 2 s is passed as 88200.
constexpr double second = 44100.0;
// Holds while install() shows 20 seconds across the 1000 pixel view. One pixel is then 882
// samples, the step behind the drag distances below.
constexpr int pixelsPerSecond = 50;
// Rows of a tool block below its title band.
constexpr int bodyRow = 30;
// The move tests press here to drag a block as a whole; the same press at bodyRow on a loop takes
// hold of its right edge or of an iteration.
constexpr int headerRow = 5;

// A loop over [start, start + length) seconds; with iterations, in repetitions mode with that count.
LoopAudioProcess* makeLoop(double start, double length, int iterations = 0)
{
    // Without iterations the loop stays in the length mode it is created in, and its title carries
    // no count.
    auto* loop = new LoopAudioProcess();
    loop->setStart(start * second, false, false, false);
    // This is the length of one pass, not of the block: start 2, length 1 and 4 iterations make a
    // block from 2 s to 6 s, 200 pixels wide.
    loop->setLength(length * second);
    if (iterations > 0)
    {
        loop->setMode(false);
        loop->setIterations(iterations);
    }
    loop->prepare(64, true);
    return loop;
}

// Takes a start and an end, where makeLoop takes a start and a length: makeTool(12, 13) and
// makeLoop(12, 1) cover the same second.
template <class Tool>
Tool* makeTool(double start, double end)
{
    auto* tool = new Tool();
    tool->setEnd(end * second);
    tool->setStart(start * second, false, true, false);
    tool->prepare(64, true);
    return tool;
}

// A test makes its tools, hands them to install() to get them onto a clip and into the view,
// reaches their blocks with blockOf() and plays the mouse with drag(). Edits are then judged on
// the tool itself and on the shared undo manager.
class PositionToolBlocks : public WithToneTracks<TrackBlockFixture>
{
protected:
    PositionToolBlocks()
    {
        // The undo manager is one instance for the whole process, so steps left by an earlier test
        // would upset the canUndo and hasChanged checks.
        undo.clearUndoHistory();
        undo.setChanged(false);
    }
    // drag() sets JUCE's global modifier state. If an exception cuts a drag short, this keeps the
    // left button from staying down for the next test.
    ~PositionToolBlocks() override { juce::ModifierKeys::currentModifiers = {}; }

    // A 20-second tone clip at 0 holding the tools, shown over 0 to 20 seconds.
    void install(const std::vector<vexolin::audioengine::AudioProcess*>& tools)
    {
        auto mix = toneMix({{0, 20}});
        // The pointer is taken before the mix is moved into the sequencer below; afterwards the
        // local mix can no longer be asked.
        clip = vexolin::audioengine::processesOfType<AudioClip>(mix->getTracks()).front();
        for (auto* tool : tools)
            clip->addProcess(tool);
        // Tools have to be on the clip by now, because blockOf() is called right after this and
        // throws for a tool without a block.
        sequencer->setDocument(std::move(mix));
        // The range sets the scale, so it comes before updateBounds(); bounds worked out earlier
        // would not match pixelsPerSecond.
        sequencer->setVisibleRange(0.0, 20 * second);
        for (auto* tool : tools)
            blockOf(tool).updateBounds();
        // Cleared a second time, so that whatever the setup recorded or marked is not taken for
        // the test's own edit.
        undo.clearUndoHistory();
        undo.setChanged(false);
    }

    // The default gives the plain block for bounds and drags; naming a class also asserts that the
    // block is of that class.
    template <class Block = PositionedComponent>
    static Block& blockOf(vexolin::audioengine::AudioProcess* tool)
    {
        // A tool that is no PositionedEvent makes the reference cast throw. A tool without a block
        // and one with a block of another class both give null here and end in the throw below.
        auto* block = dynamic_cast<Block*>(dynamic_cast<PositionedEvent&>(*tool).getAttachedComponent());
        if (block == nullptr)
            throw std::runtime_error("the tool has no block of the kind");
        return *block;
    }

    // A left-button press at (x, y), drags to each dx from there, and the release, as JUCE delivers them;
    // `during` runs after the last drag, before the release.
    static void drag(PositionedComponent& block, int x, int y, const std::vector<int>& steps,
                     const std::function<void()>& during = {})
    {
        const auto left = juce::ModifierKeys::leftButtonModifier;
        // Set beside the modifiers in the event itself, so that code asking JUCE for the current
        // buttons agrees with the event. It is cleared before mouseUp for the same reason: at the
        // release the button is already up.
        juce::ModifierKeys::currentModifiers = left;
        block.mouseDown(mouseEventAt(block, x, y, left));
        // Each dx counts from the press, not from the previous step: {-100, -200} ends 200 pixels
        // to the left, not 300.
        for (int dx : steps)
            block.mouseDrag(mouseEventAt(block, x, y, left, dx));
        if (during)
            during();
        juce::ModifierKeys::currentModifiers = {};
        // The release lands where the last drag did. An empty list is a plain click, and back()
        // must not be called on it.
        block.mouseUp(mouseEventAt(block, x, y, left, steps.empty() ? 0 : steps.back()));
    }

    JuceUndoManager& undo = *JuceUndoManager::getInstance();
    AudioClip* clip = nullptr;
};

TEST_F(PositionToolBlocks, TheBuilderMakesTheBlockOfEachPositionToolWithItsTitle)
{
    auto* repeated = makeLoop(1, 1, 4);
    auto* plain = makeLoop(8, 1);
    auto* reversal = makeTool<ReversalAudioProcess>(12, 13);
    auto* skip = makeTool<IgnoreAudioProcess>(15, 16);
    install({repeated, plain, reversal, skip});

    EXPECT_EQ(blockOf<LoopToolComponent>(repeated).getTitleText(), "Loop (x4)");
    EXPECT_EQ(blockOf<LoopToolComponent>(plain).getTitleText(), "Loop");
    EXPECT_EQ(blockOf<ReversalToolComponent>(reversal).getTitleText(), "Reverse");
    EXPECT_EQ(blockOf<ReversalToolComponent>(reversal).getBlockColour(), juce::Colour(0xffffa500));
    EXPECT_EQ(blockOf<LoopToolComponent>(plain).getBlockColour(), juce::Colour(0xffffff00));
    EXPECT_EQ(blockOf<IgnoreToolComponent>(skip).getType(), IPositionedComponent::ignoreItem);
    // Skips collide with loops, reversals with neither.
    auto& skipBlock = blockOf(skip);
    // The range is passed in, so the skip need not be moved: it lies at 15 s but is asked about 8
    // to 9 s, where the plain loop is. The reversal is asked about the same range, so its
    // different answer comes from its kind and not from its place.
    EXPECT_TRUE(skipBlock.collidesWith(&blockOf(plain), 8 * second, 9 * second));
    EXPECT_FALSE(blockOf(reversal).collidesWith(&blockOf(plain), 8 * second, 9 * second));
}

// The loop runs from 2 s to 6 s in four passes of 50 pixels. The expected counts agree with
// rounding the dragged width up to whole passes, held between one and what fits before the
// neighbour.
TEST_F(PositionToolBlocks, TheRightEdgeOfALoopInRepetitionsModeCountsWholeIterations)
{
    struct Case
    {
        const char* name;
        std::vector<int> steps; // pixels from the press on the right edge
        int iterationsAfter;
    };
    // From a width of 200 pixels: 1 right gives 201, so 5 passes; 49 left gives 151, still 4; 52
    // left gives 148, so 3.
    const std::vector<Case> cases{
        {"one pixel right adds one iteration at once", {1}, 5},
        {"less than one loop length left keeps the count", {-10, -pixelsPerSecond + 1}, 4},
        {"one loop length and a pixel left takes one away", {-pixelsPerSecond - 2}, 3},
        {"two loop lengths right add two", {2 * pixelsPerSecond}, 6},
        {"the count stops at the whole loop lengths before the next loop", {40 * pixelsPerSecond}, 6},
        {"it never falls below one", {-20 * pixelsPerSecond}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* loop = makeLoop(2, 1, 4);
        // Leaves 6.5 s between the loop's start at 2 s and this one, so at most 6 whole passes of
        // one second fit.
        auto* neighbour = makeLoop(8.5, 1);
        install({loop, neighbour});
        auto& block = blockOf<LoopToolComponent>(loop);
        // The steps are worked out for 50 pixels a pass; with another scale the cases below would
        // mean nothing.
        ASSERT_EQ(block.getWidth(), 4 * pixelsPerSecond);

        drag(block, block.getWidth() - 2, bodyRow, c.steps);
        EXPECT_TRUE(block.isIterationDrag());
        EXPECT_EQ(loop->getIterations(), c.iterationsAfter);
        EXPECT_DOUBLE_EQ(loop->getVisibleEnd(), (2 + c.iterationsAfter) * second);
        EXPECT_EQ(block.getTitleText(), "Loop (x" + juce::String(c.iterationsAfter) + ")");
        // The case that keeps four passes has no change to take back, so undo is checked for the
        // others.
        if (c.iterationsAfter != 4)
        {
            EXPECT_TRUE(undo.hasChanged());
            ASSERT_TRUE(undo.undo()) << "the drag is one undo step";
            EXPECT_EQ(loop->getIterations(), 4);
            EXPECT_FALSE(undo.canUndo());
        }
    }
}

TEST_F(PositionToolBlocks, TheEndEdgeOfAReLoopSnapsToAPowerOfTwoFractionOfItsParent)
{
    // The parent has to start before the inner loop: the menu item below makes the inner loop a
    // re-loop of this one.
    auto* parent = makeLoop(1, 1);
    auto* inner = makeLoop(3, 0.5);
    install({parent, inner});
    auto& block = blockOf<LoopToolComponent>(inner);
    block.handlePopupMenuResult(LoopToolComponent::reLoopItem);
    ASSERT_TRUE(inner->isReLoop());
    ASSERT_EQ(inner->getParentLoop(), parent);
    EXPECT_TRUE(block.getTitleText().startsWith("Reloop"));

    // Every expected length is a fraction of this one: an end dragged to 0.3 gives depth 2, a
    // quarter of 44100, which is 11025 samples.
    const double length = parent->getLoopLength(true);
    // The dragged end as a fraction of the parent's loop length, and the depth it snaps to (a
    // length of one sample at most for an end dragged before the start).
    const std::vector<std::pair<double, int>> cases{{0.5, 1}, {0.3, 2}, {0.7, 1}, {0.13, 3},
                                                    {1.0, 0}, {3.0, 0},  {-1.0, 15}};
    for (const auto& [dragged, depth] : cases)
    {
        SCOPED_TRACE(dragged);
        // The first flag false means a resize and the second false means the end edge. The
        // position is worked out from the start and the parent's length, neither of which a resize
        // here changes, so a case does not depend on the one before.
        block.applyDragPosition(inner->getVisibleStart() + dragged * length, false, false);
        EXPECT_EQ(inner->getReLoopDepth(), depth);
        EXPECT_DOUBLE_EQ(inner->getLoopLength(true), std::ldexp(length, -depth));
    }
    // A move is not a resize: it goes to the base.
    block.applyDragPosition(10 * second, true, true);
    EXPECT_DOUBLE_EQ(inner->getVisibleStart(), 10 * second);
}

// The loop's passes end at 3, 4 and 5 s and the reverse begins at 3.5 s, inside the second.
// Abutting takes its start back to the first pass end plus five samples, 132305, and leaves its
// end at 6 s, so the block grows instead of moving.
TEST_F(PositionToolBlocks, AReverseAbuttedRightOfAPlainLoopStartsFiveSamplesAfterItsFirstIteration)
{
    auto* loop = makeLoop(2, 1, 3);
    auto* reversal = makeTool<ReversalAudioProcess>(3.5, 6);
    install({loop, reversal});
    blockOf(reversal).abutTo(&blockOf(loop), true);
    EXPECT_DOUBLE_EQ(reversal->getVisibleStart(), 3 * second + 5);
    EXPECT_DOUBLE_EQ(reversal->getVisibleEnd(), 6 * second);
}

TEST_F(PositionToolBlocks, ALoopOrReverseDraggedOntoACollidingBlockIsSilentUntilTheDragEnds)
{
    struct Case
    {
        const char* name;
        // A factory instead of a tool, because each case needs two of the same kind at different
        // starts.
        std::function<vexolin::audioengine::AudioProcess*(double start)> make;
    };
    const std::vector<Case> cases{
        {"loop over loop", [](double start) { return makeLoop(start, 1); }},
        {"reverse over reverse", [](double start) { return makeTool<ReversalAudioProcess>(start, start + 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* still = c.make(2);
        auto* dragged = c.make(6);
        install({still, dragged});
        auto& tool = dynamic_cast<PositionToolProcess&>(*dragged);
        auto& block = blockOf(dragged);

        // Both flags are filled from inside the drag, since the release enables the tool again and
        // a later look would miss the silence.
        bool silentWhileOver = false;
        bool playingWhileApart = false;
        // 40 pixels are 0.8 s: the block goes from 6 s to 5.2 s, clear of the other one at 2 to 3
        // s, and stays there.
        drag(block, 20, headerRow, {-40}, [&] { playingWhileApart = tool.enabled; });
        // Starts from 5.2 s. The first step reaches 3.2 s, still free; the second reaches 1.2 s,
        // so the block covers 1.2 to 2.2 s and overlaps the one at 2 s.
        drag(block, 20, headerRow, {-100, -4 * pixelsPerSecond},
             [&] { silentWhileOver = !tool.enabled && !block.canBePlacedHere(); });
        EXPECT_TRUE(playingWhileApart) << "a drag to a free place keeps it playing";
        EXPECT_TRUE(silentWhileOver);
        EXPECT_TRUE(tool.enabled) << "the release plays it again";
        EXPECT_TRUE(dynamic_cast<PositionToolProcess&>(*still).enabled) << "the block under it plays on";
        // The place to return to is 5.2 s, or 229320 samples, where the first drag left the block,
        // not the 6 s it was made at.
        EXPECT_DOUBLE_EQ(tool.getVisibleStart(), 6 * second - 40 * second / pixelsPerSecond)
            << "the release takes the refused place back";
    }
}

TEST_F(PositionToolBlocks, ASkipBlockIsNeverVisibleAndTakesNoDrag)
{
    auto* skip = makeTool<IgnoreAudioProcess>(4, 6);
    install({skip});
    auto& block = blockOf<IgnoreToolComponent>(skip);
    EXPECT_FALSE(block.isVisible());
    // Showing the block directly and resizing it are tried separately, as either could bring it
    // into view.
    block.setVisible(true);
    EXPECT_FALSE(block.isVisible());
    block.setBounds(block.getBounds().withWidth(block.getWidth() + 10));
    EXPECT_FALSE(block.isVisible());

    // On a block that took drags, 100 pixels would move the start from 4 s to 6 s.
    drag(block, 10, headerRow, {100});
    EXPECT_DOUBLE_EQ(skip->getVisibleStart(), 4 * second);
    EXPECT_FALSE(layout.isEditInProgress());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PositionToolBlocks, IterationBoundariesAreFoundWithinThreePixels)
{
    auto* loop = makeLoop(2, 1, 4);
    install({loop});
    auto& block = blockOf<LoopToolComponent>(loop);
    // The boundaries are the starts of the passes, 2, 3, 4 and 5 s; the end of the last pass at 6
    // s is not among them.
    const std::vector<double> boundaries = block.refreshBoundaries();
    ASSERT_EQ(boundaries.size(), 4u) << "one per pass";
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        EXPECT_DOUBLE_EQ(boundaries[i], (2.0 + static_cast<double>(i)) * second);

    struct Case
    {
        int x;
        bool near;
        int index;
    };
    // Inside the block the boundaries lie at 0, 50, 100 and 150. Near one, the index is the pass
    // that ends there, so -1 at the block's start; elsewhere it is the pass under x. 52 is near
    // and gives 0, while 53, three pixels off, is not and gives pass 1. 199 is not near, since the
    // loop's end is no boundary.
    for (const Case& c : std::vector<Case>{{1, true, -1},
                                           {20, false, 0},
                                           {52, true, 0},
                                           {53, false, 1},
                                           {98, true, 1},
                                           {125, false, 2},
                                           {152, true, 2},
                                           {199, false, 3}})
    {
        // A value that is no valid answer, so a call that leaves the index unwritten fails the
        // check.
        int index = -5;
        EXPECT_EQ(block.findIterationBoundary(c.x, index), c.near) << c.x;
        EXPECT_EQ(index, c.index) << c.x;
    }
}

// On a boundary the press takes the pass that begins there: 100 gives 2 and 150 gives 3. Presses
// that would take pass 0 or 1 are refused.
TEST_F(PositionToolBlocks, APressInTheBodyChoosesTheIterationWhoseOffsetsItShifts)
{
    auto* loop = makeLoop(2, 1, 4);
    install({loop});
    auto& block = blockOf<LoopToolComponent>(loop);
    // x in the block, and the iteration whose offsets the press edits (-1: refused).
    const std::vector<std::pair<int, int>> cases{{20, -1}, {50, -1}, {75, -1}, {100, 2}, {125, 2}, {150, 3}};
    for (const auto& [x, iteration] : cases)
    {
        // No steps: the press alone chooses the iteration, and the loop keeps its shape for the
        // next case.
        drag(block, x, bodyRow, {});
        EXPECT_EQ(block.getIterationIndex(), iteration) << x;
    }

    // Dragging the boundary at the end of the second pass 10 pixels right lengthens that pass.
    const double secondPassEnd = block.refreshBoundaries()[2];
    drag(block, 100, bodyRow, {10});
    // 10 pixels are 0.2 s, or 8820 samples, so the boundary goes from 4 s to 4.2 s. The boundaries
    // are asked for again after every edit and undo, because the earlier vector is a copy.
    EXPECT_DOUBLE_EQ(block.refreshBoundaries()[2], secondPassEnd + 10 * second / pixelsPerSecond);
    EXPECT_GT(loop->getVisibleEnd(), 6 * second);
    ASSERT_TRUE(undo.undo()) << "the drag is one undo step";
    EXPECT_DOUBLE_EQ(block.refreshBoundaries()[2], secondPassEnd);
    EXPECT_DOUBLE_EQ(loop->getVisibleEnd(), 6 * second);
}

TEST_F(PositionToolBlocks, TheLoopMenuEnablesItsItemsByParentAndReLoop)
{
    // No loop lies before this one, so it has no parent to re-loop; the one at 4 s can use it as
    // its parent.
    auto* first = makeLoop(1, 1);
    // Within this test the name hides the samples-per-second constant, so times cannot be written
    // with it here.
    auto* second = makeLoop(4, 1, 2);
    install({first, second});
    auto& firstBlock = blockOf<LoopToolComponent>(first);
    auto& secondBlock = blockOf<LoopToolComponent>(second);

    // Item id -> {enabled, ticked}.
    const auto itemsOf = [](LoopToolComponent& block) {
        // A new menu for each call, because the enabled and ticked states are set while the menu
        // is filled.
        juce::PopupMenu menu;
        block.fillPopupMenu(menu);
        std::map<int, std::pair<bool, bool>> items;
        // Separators have the id 0 in JUCE and are left out, so that the map holds just the items
        // that can be chosen.
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().itemID != 0)
                items[item.getItem().itemID] = {item.getItem().isEnabled, item.getItem().isTicked};
        return items;
    };
    using Items = std::map<int, std::pair<bool, bool>>;
    const int pushToBack = ToolComponent::pushToBackItem;
    EXPECT_EQ(itemsOf(firstBlock), (Items{{1, {false, false}}, {2, {true, true}}, {3, {true, false}}, {pushToBack, {false, false}}}));
    EXPECT_EQ(itemsOf(secondBlock), (Items{{1, {true, false}}, {2, {true, false}}, {3, {true, true}}, {pushToBack, {false, false}}}));
    secondBlock.handlePopupMenuResult(LoopToolComponent::reLoopItem);
    // As a re-loop the loop can no longer go to length mode, and repetitions stays ticked beside
    // re-loop.
    EXPECT_EQ(itemsOf(secondBlock), (Items{{1, {true, true}}, {2, {false, false}}, {3, {true, true}}, {pushToBack, {false, false}}}));

    // Re-loop without a parent, length in length mode and repetitions in repetitions mode change nothing.
    undo.clearUndoHistory();
    // The re-loop above was a real change; without this reset the checks below would see it.
    undo.setChanged(false);
    firstBlock.handlePopupMenuResult(LoopToolComponent::reLoopItem);
    firstBlock.handlePopupMenuResult(LoopToolComponent::lengthItem);
    secondBlock.handlePopupMenuResult(LoopToolComponent::repetitionsItem);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.hasChanged());
    EXPECT_FALSE(first->isReLoop());
}

// The loop's stored settings, as the undo steps must restore them.
struct LoopState
{
    // True for length mode and false for repetitions mode, as getMode() returns it.
    bool lengthMode;
    bool reLoop;
    int iterations;
    double loopLength;
    // Kept beside the loop length because it also depends on the count: from 4 s, one pass of 2 s
    // ends at 6 s.
    double end;

    static LoopState of(LoopAudioProcess& loop)
    {
        return {loop.getMode(), loop.isReLoop(), loop.getIterations(), loop.getLoopLength(true), loop.getVisibleEnd()};
    }
    // The doubles are compared exactly, so undo and redo have to bring back the very same values.
    bool operator==(const LoopState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the fields in failures instead of
// raw bytes.
void PrintTo(const LoopState& s, std::ostream* out)
{
    *out << (s.lengthMode ? "length" : "repetitions") << (s.reLoop ? " reloop" : "") << " x" << s.iterations
         << " loop " << s.loopLength << " end " << s.end;
}

TEST_F(PositionToolBlocks, EachLoopMenuChangeIsOneUndoStepThatMarksTheMixChanged)
{
    struct Case
    {
        const char* name;
        int item;
        std::function<void(LoopAudioProcess&, LoopToolComponent&)> before; // brings the loop to the start
        LoopState after;
        const char* title;
    };
    // The loop starts at 4 s with a pass of 1 s, and its parent's pass is 2 s. Going to length
    // drops four passes to one, ending at 5 s. A re-loop takes the parent's 2 s and ends at 6 s,
    // and going back to a loop keeps that length.
    const std::vector<Case> cases{
        {"repetitions", LoopToolComponent::repetitionsItem, {}, {false, false, 1, second, 5 * second}, "Loop (x1)"},
        {"length", LoopToolComponent::lengthItem,
         [](LoopAudioProcess& loop, LoopToolComponent&) {
             loop.setMode(false);
             loop.setIterations(4);
         },
         {true, false, 1, second, 5 * second}, "Loop"},
        {"re-loop", LoopToolComponent::reLoopItem, {}, {false, true, 1, 2 * second, 6 * second}, "Reloop (x1)"},
        {"re-loop of a re-loop back to a loop", LoopToolComponent::reLoopItem,
         [](LoopAudioProcess&, LoopToolComponent& block) { block.handlePopupMenuResult(LoopToolComponent::reLoopItem); },
         {true, false, 1, 2 * second, 6 * second}, "Loop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* parent = makeLoop(1, 2);
        auto* loop = makeLoop(4, 1);
        install({parent, loop});
        auto& block = blockOf<LoopToolComponent>(loop);
        if (c.before)
            c.before(*loop, block);
        // The preparation may have recorded steps of its own, as the re-loop of the last case
        // does; they are dropped so that one undo must empty the history.
        undo.clearUndoHistory();
        undo.setChanged(false);
        const LoopState start = LoopState::of(*loop);

        block.handlePopupMenuResult(c.item);
        EXPECT_EQ(LoopState::of(*loop), c.after);
        EXPECT_EQ(block.getTitleText(), c.title);
        EXPECT_TRUE(undo.hasChanged());
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(LoopState::of(*loop), start);
        EXPECT_FALSE(undo.canUndo()) << "one step";
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(LoopState::of(*loop), c.after);
    }
}
} // namespace position_tool_block
