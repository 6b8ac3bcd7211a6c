/*
 * Turns presses and drags on a loop block into a new iteration count or shifted iteration offsets,
 * and draws a line where iterations start. mouseDown picks the kind of drag: pressIteration sets
 * iterationIndex for the body, startIterationDrag sets iterationDrag for the right edge. mouseDrag
 * follows that choice, and the next press resets it. Both kinds measure from the press and start
 * from values saved there, so steps do not add up. The boundaries are kept in source time,
 * refilled before use and converted to block pixels by boundaryPixel. Whatever neither kind claims
 * goes to the base class.
 */
#include "mixeditor/tools/LoopToolComponent.h"

#include "app/lookandfeel/Shades.h"
#include "app/widgets/AggTextLabel.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/positions/RelleAudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

LoopToolComponent::LoopToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : PositionToolComponent("Loop", layout, event, juce::Colour(colour), loopItem)
{
    updateTitle();
}

LoopAudioProcess* LoopToolComponent::getLoop() const
{
    return dynamic_cast<LoopAudioProcess*>(getPositionedEvent());
}

void LoopToolComponent::updateTitle()
{
    LoopAudioProcess* loop = getLoop();
    if (loop == nullptr)
    {
        PositionToolComponent::updateTitle();
        return;
    }
    juce::String title = juce::translate(loop->isReLoop() ? "Reloop" : "Loop");
    // getMode() is false in repetitions mode, where the count is shown, as in Loop (x4).
    if (!loop->getMode())
        title << " (x" << loop->getIterations() << ")";
    getTitleLabel()->setText(title, juce::dontSendNotification);
}

void LoopToolComponent::eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue)
{
    // A deleted event must not be read for a title, but the base class still gets the notice.
    if (change != PositionedEvent::Deleted)
        updateTitle();
    PositionToolComponent::eventChanged(changed, change, oldValue);
}

// --- Iteration boundaries ---

const std::vector<double>& LoopToolComponent::refreshBoundaries()
{
    // Cleared first, so a missing clip, map or loop gives an empty list. The returned reference is
    // to the shared member, which the next call refills.
    boundaries.clear();
    AudioClip* clip = getClip();
    RelleAudioSource* map = clip != nullptr ? clip->getRelleAudioSource() : nullptr;
    if (map != nullptr && getLoop() != nullptr)
        for (const position_segment& segment : map->getSegmentsOf(getLoop()))
            boundaries.push_back(segment.outputStart);
    return boundaries;
}

int LoopToolComponent::toPixels(double length)
{
    // Without a converter the result is 0, so callers that divide by it must allow for that.
    auto* converter = getChannelLayout() != nullptr ? getChannelLayout()->getConverter() : nullptr;
    int x = 0;
    if (converter != nullptr)
        converter->toPixelRounded(length, x, true);
    return x;
}

// Needs a clip, which a non-empty boundary list guarantees. Subtracting the clip's visible start
// and then getX() makes the result relative to the block.
int LoopToolComponent::boundaryPixel(double boundary)
{
    AudioClip* clip = getClip();
    return toPixels(clip->toTimelinePosition(boundary) - clip->getVisibleStart()) - getX();
}

bool LoopToolComponent::findIterationBoundary(int x, int& index)
{
    refreshBoundaries();
    const int count = static_cast<int>(boundaries.size());
    // Relies on ascending boundaries. With lines at pixels 0, 40 and 80, x = 42 gives index 0 and
    // true, x = 60 gives index 1 and false, and x = 90 gives index 2 and false. A distance of
    // exactly 3 pixels no longer grabs.
    for (int i = 0; i < count; ++i)
    {
        const int pixel = boundaryPixel(boundaries[static_cast<std::size_t>(i)]);
        if (std::abs(pixel - x) < boundaryGrabPixels || pixel > x)
        {
            index = i - 1;
            return std::abs(pixel - x) < boundaryGrabPixels;
        }
    }
    index = count - 1;
    return false;
}

void LoopToolComponent::paint(juce::Graphics& g)
{
    PositionToolComponent::paint(g);
    // The colour that the block painting used last: its title band's bottom line.
    g.setColour(darkShadeColour(getBlockColour(), 1));
    for (double boundary : refreshBoundaries())
        g.drawVerticalLine(boundaryPixel(boundary), static_cast<float>(headerHeight), static_cast<float>(getHeight()));
}

// --- Mouse ---

bool LoopToolComponent::hitTest(int x, int y)
{
    // In repetitions mode the body edits the iterations.
    LoopAudioProcess* loop = getLoop();
    return (loop != nullptr && !loop->getMode()) || PositionToolComponent::hitTest(x, y);
}

juce::MouseCursor::StandardCursorType LoopToolComponent::loopCursorAt(int x, int y)
{
    LoopAudioProcess* loop = getLoop();
    if (loop == nullptr || loop->getMode() || y <= headerHeight + 1)
        return juce::MouseCursor::NormalCursor;
    int index = 0;
    const bool near = findIterationBoundary(x, index);
    const bool reLoop = loop->isReLoop();
    if (index == 0)
        return near && reLoop ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor;
    if (index < 0 || index >= loop->getIterations() - 1)
        return juce::MouseCursor::DraggingHandCursor;
    if (near)
        return juce::MouseCursor::LeftRightResizeCursor;
    // Follows pressIteration, which refuses a press inside the pass at index 1 unless the loop is
    // a re-loop.
    return reLoop || index >= 2 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
}

void LoopToolComponent::updateMouseCursor(const juce::MouseEvent& e)
{
    const auto wanted = loopCursorAt(e.x, e.y);
    // The strip at the right edge keeps the base class's cursor, because a press there changes the
    // count, not the offsets.
    if (wanted == juce::MouseCursor::NormalCursor || getWidth() - e.x < edgeWidth)
        PositionToolComponent::updateMouseCursor(e);
    else if (getMouseCursor() != juce::MouseCursor(wanted))
        setMouseCursor(wanted);
}

void LoopToolComponent::mouseDown(const juce::MouseEvent& e)
{
    // Clears the previous drag; an iterationIndex of -1 means that no iteration is held.
    iterationDrag = false;
    insideIteration = false;
    iterationIndex = -1;
    LoopAudioProcess* loop = getLoop();
    if (loop != nullptr && !loop->getMode() && !e.mods.isRightButtonDown())
    {
        const int mode = getDragMode(e);
        if (mode == bodyDrag)
            pressIteration(e.x);
        else if (mode == rightEdgeDrag)
            startIterationDrag();
    }
    PositionToolComponent::mouseDown(e);
    // Comes after the base class has handled the press, so that the drag mode set here is the one
    // that stays.
    if (iterationDrag)
    {
        // The block counts iterations itself: the layout does not drag it, nor bound it by its track.
        setCurrentDragMode(bodyDrag);
        if (getChannelLayout() != nullptr)
            getChannelLayout()->clearUpperMoveBound();
    }
}

void LoopToolComponent::pressIteration(int x)
{
    LoopAudioProcess* loop = getLoop();
    if (getClip() == nullptr)
        return;
    int index = 0;
    const bool near = findIterationBoundary(x, index);
    const bool reLoop = loop->isReLoop();
    // The first pass has no offsets to shift, nor (but in a re-loop) the second pass's inside.
    if ((index <= 0 && !(reLoop && near)) || (index == 1 && !near && !reLoop))
        return;
    insideIteration = !near;
    // A re-loop counts one higher than the boundary index: inside the pass at index 1 it edits
    // iteration 2, where a plain loop at index 2 also edits iteration 2.
    iterationIndex = index + (reLoop ? 1 : 0);
    savedOffsets = loop->getIterationOffsets(iterationIndex);
    offsetLimit = loop->getOffsetLimit(iterationIndex, insideIteration);
    // At a boundary the index ends one past the iteration whose offsets were saved, and
    // dragIterationOffsets takes the one off again. In a plain loop, grabbing boundary 2 gives
    // index 1, saves the offsets of 1, stores 2 and later adjusts 1.
    if (near)
        ++iterationIndex;
}

void LoopToolComponent::startIterationDrag()
{
    LoopAudioProcess* loop = getLoop();
    iterationDrag = true;
    startIterations = loop->getIterations();
    // Measured once at the press, so the pixels per step stay fixed while the block changes under
    // the mouse.
    pixelsPerIteration = toPixels(loop->getLoopLength(true));
}

void LoopToolComponent::mouseDrag(const juce::MouseEvent& e)
{
    // A refused body press leaves iterationIndex at -1 and iterationDrag false, so it falls
    // through to the base class's drag.
    if (getLoop() != nullptr && iterationIndex >= 0)
        dragIterationOffsets(e.getDistanceFromDragStartX());
    else if (getLoop() != nullptr && iterationDrag)
        dragIterations(e.getDistanceFromDragStartX());
    else
    {
        PositionToolComponent::mouseDrag(e);
        return;
    }
    if (getChannelLayout() != nullptr)
        getChannelLayout()->itemsChanged.emit();
}

void LoopToolComponent::dragIterationOffsets(int dx)
{
    LoopAudioProcess* loop = getLoop();
    auto* converter = getChannelLayout() != nullptr ? getChannelLayout()->getConverter() : nullptr;
    double delta = 0.0;
    if (converter != nullptr)
        converter->toPosition(dx, delta, true);
    // Inside a pass the shift is applied against the saved pair. At a boundary, a move to the left
    // is first held to offsetLimit: with limit 2, a saved second offset of 1 and delta -5, the new
    // offset is -2 + 1 = -1.
    if (insideIteration)
        loop->setIterationOffsets(iterationIndex, delta, savedOffsets);
    else
        loop->adjustIterationOffset(iterationIndex - 1, std::max(delta, -offsetLimit) + savedOffsets.second, false,
                                    false, true);
}

// With 4 iterations at the press and 49 pixels each, the divisor is 50: dx = 60 gives 6, dx = -30
// gives 4 and dx = -60 gives 3. The added pixel also avoids dividing by zero when an iteration is
// 0 pixels wide.
void LoopToolComponent::dragIterations(int dx)
{
    LoopAudioProcess* loop = getLoop();
    const double length = loop->getLoopLength(true);
    // A loop without length has no whole iterations to count, and the division below needs a
    // positive value.
    if (length <= 0.0)
        return;
    // Any move to the right adds an iteration at once; a move left by less than one loop length
    // keeps the count.
    const int count = std::max(1, startIterations + dx / (pixelsPerIteration + 1) + (dx >= 0 ? 1 : 0));
    const double start = loop->getVisibleStart();
    if (canBePlacedAt(start, start + count * length))
    {
        loop->setIterations(count);
        return;
    }
    // Begins at the wanted end and moves back to the earliest colliding start. With the loop at
    // 10, length 4 and a neighbour at 19, 9 / 4 rounds down to 2 iterations. At least one remains,
    // even when none fits.
    double firstColliding = start + count * length;
    for (PositionedComponent* block : getCollidingComponents(start, start + count * length))
        firstColliding = std::min(firstColliding, block->getPositionedEvent()->getVisibleStart());
    loop->setIterations(std::max(1, static_cast<int>(std::floor((firstColliding - start) / length))));
}

bool LoopToolComponent::endEdgeWasDragged() const
{
    return iterationDrag || PositionToolComponent::endEdgeWasDragged();
}

// --- Placement ---

void LoopToolComponent::applyDragPosition(double position, bool move, bool trimStart)
{
    LoopAudioProcess* loop = getLoop();
    // Moves, start trims, plain loops, iteration drags and loops without a parent use the normal
    // placement.
    LoopAudioProcess* parent = loop != nullptr ? loop->getParentLoop() : nullptr;
    if (parent == nullptr || !loop->isReLoop() || move || trimStart || iterationDrag)
    {
        PositionToolComponent::applyDragPosition(position, move, trimStart);
        return;
    }
    // The end edge of a re-loop snaps to the parent's loop length divided by a power of two.
    double length = position - loop->getVisibleStart();
    // An end dragged to or before the start would have no logarithm, so a small positive length
    // replaces it.
    if (length <= 0.0)
        length = 1.0;
    // With a parent length of 8, a dragged length of 2.5 gives log2 of about -1.68 and so depth 2,
    // a quarter. Lengths beyond the parent's give a negative depth, which is raised to 0.
    const long depth = std::lround(-std::log2(length / parent->getLoopLength(true)));
    loop->setReLoopDepth(static_cast<int>(std::max(0L, depth)));
}

bool LoopToolComponent::overlapsRange(double start, double end, PositionedComponent* other)
{
    const bool overlapping = PositionToolComponent::overlapsRange(start, end, other);
    LoopAudioProcess* loop = getLoop();
    // Another loop, or a null other, keeps the base class's answer.
    if (!overlapping || loop == nullptr || other == nullptr || other->getType() == getType())
        return overlapping;
    // Other kinds meet only the first iteration of a plain loop.
    return !loop->isReLoop() && start <= loop->getVisibleStart() + loop->getLoopLength(true);
}
