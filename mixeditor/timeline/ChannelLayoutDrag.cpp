// The drag engine of the channel layout: what happens between the press on a block and its release
// (and in a keyboard move or a drag in from the library): bounds, snapping, moves with followers,
// slips of the audio under a track, and trims of either edge.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/BlockExtremes.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/DragValueNames.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/NonAddableImageEffectFilter.h"
#include "mixeditor/timeline/StartOrder.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TrackTransitions.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using vexolin::audioengine::AudioProcessContainer;
using vexolin::audioengine::processesOfType;

namespace
{
using namespace dragvalues;

// Counted in screen pixels so that snapping feels alike at every zoom; beginDrag turns it into
// samples. At 100 samples per pixel it reaches 500 samples.
constexpr int snapPixels = 5;
constexpr double edgeMinimumSeconds = 0.1; // the shortest a trimmed block gets against its bounds
// Snap points taken from grid lines of a list this short are no grid.
constexpr std::size_t fewestGridLines = 2;

// Idle counts as a body move as well: a block dragged in from the library runs through the same
// steps as one moved by its header, but without bounds, followers or blockMoved.
bool movesBody(int mode)
{
    return mode == PositionedComponent::idle || mode == PositionedComponent::moveDrag;
}

// Snap points are timeline positions, whereas an event's start and end are in its own coordinates,
// so both go through the block's conversion first.
void addEdges(SnapPoints& points, PositionedComponent& block)
{
    PositionedEvent* event = block.getPositionedEvent();
    addSnapPoint(points, block.eventToTimeline(event->getVisibleStart()), 1);
    addSnapPoint(points, block.eventToTimeline(event->getVisibleEnd()), 1);
}

void addGridLines(SnapPoints& points, PositionedComponent& block, double from, double to)
{
    const GridLines& lines = block.getAttachedList();
    if (lines.size() < fewestGridLines)
        return;
    // The attached lines count from the block's visible start, so the wanted range is shifted into
    // their coordinates. With an origin of 1000, a range of 1500 to 4000 asks for the lines from
    // 500 to 3000.
    const double origin = block.eventToTimeline(block.getPositionedEvent()->getVisibleStart());
    addGridLineSnapPoints(points, lines, origin, from - origin, to - origin);
}
} // namespace

// --- Press and release ---

bool ChannelLayoutComponent::takesDrag(PositionedComponent* block)
{
    // Press, step and release all ask this first, so a refused block changes no drag state. It
    // also guarantees the event that the later methods use without testing it again.
    return document != nullptr && block->getPositionedEvent() != nullptr
           && (isEditable() || block->getType() == IPositionedComponent::cueItem);
}

// Bounds, snap points, followers and start values are measured once here and stay fixed until the
// release. The steps compute from these values and the whole distance from the press, so rounding
// and snapping do not add up from step to step.
void ChannelLayoutComponent::beginDrag(PositionedComponent* block, const juce::ModifierKeys& mods)
{
    if (!takesDrag(block))
        return;
    editInProgress = true;
    selectForDrag(block, mods);
    rememberDragStart(block);
    fixMoveBounds(block);
    snapDistance = samplesOf(snapPixels);
    snapPoints.clear();
    buildSnapPoints(snapPoints, block);
    // A filled list also tells moveFollowers that a drag is running and that these entries are the
    // ones to shift.
    moveEntries = getDragMoveEntries(block);
    block->dragStarted();
    dragMoved = false;
}

void ChannelLayoutComponent::selectForDrag(PositionedComponent* block, const juce::ModifierKeys& mods)
{
    if (mods.isCtrlDown())
        selection.addToSelection(block);
    else
        selection.selectOnly(block);
}

// The values are in the event's own coordinates, and a step converts them before it adds a
// distance. Moves and start trims read the start, end trims the end, and slips the left offset.
void ChannelLayoutComponent::rememberDragStart(PositionedComponent* block)
{
    PositionedEvent* event = block->getPositionedEvent();
    block->setNamedValue(dragSampleStart, event->getVisibleStart());
    block->setNamedValue(dragSampleEnd, event->getVisibleEnd());
    block->setNamedValue(dragLeftOffset, event->getLeftOffset());
    block->setNamedValue(oldStartPos, event->getVisibleStart());
}

// The range starts as 0 to 1e100, which stands for no upper limit. A block riding on a parent is
// then held to the parent's length; a transition is left out because it can span two tracks.
void ChannelLayoutComponent::fixMoveBounds(PositionedComponent* block)
{
    moveLowerBound = 0.0;
    moveUpperBound = 1e100;
    PositionedComponent* parent = block->getOwner();
    if (parent != nullptr && parent->getPositionedEvent() != nullptr
        && block->getType() != IPositionedComponent::transitionItem)
    {
        // The parent's whole extent in the block's own coordinates.
        PositionedEvent* extent = parent->getPositionedEvent();
        // Subtracting two converted positions drops the origin and leaves a length: a parent from
        // 1000 to 5000 gives 4000 where the conversion merely shifts.
        moveUpperBound = block->timelineToEvent(extent->getEnd()) - block->timelineToEvent(extent->getStart());
    }
    // The two members go in as the current bounds and come back narrowed if the block carries a
    // clip; for other blocks they stay as set above.
    computeMoveLimits(block, &moveLowerBound, &moveUpperBound);
}

void ChannelLayoutComponent::endDrag(PositionedComponent* block)
{
    if (!takesDrag(block))
        return;
    // Must be empty after the drag: otherwise a later moveFollowers call with ripple would shift
    // this drag's entries instead of collecting its own.
    moveEntries.clear();
    const int mode = block->currentDragMode();
    if (mode == PositionedComponent::leftEdgeDrag)
        startEdgeResized.emit(*block);
    // Idle mode is excepted: such a block takes back no undo step, even where its placement is
    // refused.
    if (mode != PositionedComponent::idle && !block->canBePlacedHere())
        JuceUndoManager::getInstance()->undo();
    block->setBlockEffect(nullptr);
    editInProgress = false;
}

// --- Steps ---

void ChannelLayoutComponent::dragStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods)
{
    if (!takesDrag(block))
        return;
    // A press that has not moved yet changes nothing. Once the block has moved, a distance of 0 is
    // a real step, because it brings the block back to where it was pressed.
    if (!dragMoved && dx == 0)
        return;
    dragMoved = true;
    switch (block->currentDragMode())
    {
        case PositionedComponent::selectedTrackDrag:
            slipStep(block, dx, mods);
            break;
        case PositionedComponent::leftEdgeDrag:
            startEdgeStep(block, dx, mods);
            break;
        case PositionedComponent::rightEdgeDrag:
            endEdgeStep(block, dx, mods);
            break;
        case PositionedComponent::idle:
        case PositionedComponent::moveDrag:
            moveStep(block, dx, mods);
            break;
        default:
            break;
    }
    // Trims and slips leave the block's effect alone; it is updated for moves, after the block has
    // taken its new place.
    if (movesBody(block->currentDragMode()))
        updateBlockEffect(*block);
    itemsChanged.emit();
}

double ChannelLayoutComponent::samplesOf(int pixels)
{
    double length = 0.0;
    sequencer->toPosition(pixels, length, true);
    return length;
}

// Snapping works in timeline positions and the bounds in event coordinates, hence the conversion
// between them. The clamp comes last, so a snap point outside the bounds cannot pull the block
// past them.
void ChannelLayoutComponent::moveStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods)
{
    PositionedEvent* event = block->getPositionedEvent();
    const double pressStart = block->getNamedValue(dragSampleStart);
    const double wanted = snapStart(block, mods, block->eventToTimeline(pressStart) + samplesOf(dx));
    const double start = clampMove(block, block->timelineToEvent(wanted), event->getVisibleLength());
    // The last argument is the whole distance from the press, not from the previous step: pressed
    // at 1000, a step to 1300 passes 300 and the next one to 1500 passes 500.
    moveBlock(block, start, event->getVisibleStart(), start - pressStart);
}

void ChannelLayoutComponent::slipStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods)
{
    auto* track = dynamic_cast<TrackLaneBlock*>(block);
    auto* clip = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    if (track == nullptr || clip == nullptr)
        return;
    block->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // JUCE would otherwise show the new cursor at the next mouse movement; this applies it at
    // once.
    if (block->isMouseOverOrDragging())
        juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
    // Without Shift the left offset follows the mouse, with Shift the clip's offset does. Both
    // fall when dragging right: a left offset of 2000 dragged right by 500 samples becomes 1500.
    if (!mods.isShiftDown())
    {
        // The audio slides under the block: the start stays where it is.
        clip->setLeftOffset(block->getNamedValue(dragLeftOffset) - samplesOf(dx));
        return;
    }
    const double bounds = block->getNamedValue(slipBounds);
    if (bounds <= 0.0)
        return;
    // The result is held between 0 and the slip bounds: an offset of 300 dragged right by 500
    // samples would be -200 and becomes 0.
    const double offset = std::clamp(block->getNamedValue(slipOffset) - samplesOf(dx), 0.0, bounds);
    clip->setOffset(static_cast<int>(std::lround(offset)));
    track->refreshWave();
}

double ChannelLayoutComponent::snappedEdge(PositionedComponent* block, const juce::String& name, int dx,
                                           const juce::ModifierKeys& mods)
{
    std::vector<double> candidate{block->eventToTimeline(block->getNamedValue(name)) + samplesOf(dx)};
    // The result is not needed: findSnap writes a snapped position into the list, and without a
    // snap the candidate keeps its value.
    findSnap(snapPoints, candidate, snapDistance, mods);
    // Back in the event's coordinates, which the bounds and applyDragPosition expect.
    return block->timelineToEvent(candidate.front());
}

void ChannelLayoutComponent::startEdgeStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods)
{
    // Measured from the upper bound, not from the block's own end. At 44100 Hz the margin is 4410
    // samples, so a bound of 441000 lets the start go up to 436590.
    const double highest = moveUpperBound - edgeMinimumSeconds * vexolin::audioengine::getEngineSampleRate();
    double start = snappedEdge(block, dragSampleStart, dx, mods);
    if (start < moveLowerBound)
        start = moveLowerBound;
    else if (start > highest)
        start = highest;
    const double end = block->getPositionedEvent()->getVisibleEnd();
    // In applyDragPosition the second argument tells a move from a trim, and the third whether the
    // position is the start or the end. If the range is refused and no block to abut is found, the
    // edge stays where the last step left it.
    if (block->canBePlacedAt(start, end))
        block->applyDragPosition(start, false, true);
    else if (PositionedComponent* stop = findEarliestEndingComponent(block->getCollidingComponents(start, end)))
        block->abutTo(stop, true);
}

// Mirror of startEdgeStep: the start stays fixed, and the margin is added to the lower bound.
void ChannelLayoutComponent::endEdgeStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods)
{
    const double lowest = moveLowerBound + edgeMinimumSeconds * vexolin::audioengine::getEngineSampleRate();
    double end = snappedEdge(block, dragSampleEnd, dx, mods);
    if (end < lowest)
        end = lowest;
    else if (end > moveUpperBound)
        end = moveUpperBound;
    const double start = block->getPositionedEvent()->getVisibleStart();
    if (block->canBePlacedAt(start, end))
        block->applyDragPosition(end, false, false);
    else if (PositionedComponent* stop = findLatestStartingComponent(block->getCollidingComponents(start, end)))
        block->abutTo(stop, false);
}

// Either the start or the first beat may land on a snap point, and the index from findSnap tells
// which did. With start 1000, first beat 200 later and a point at 1210, the beat snaps to 1210 and
// the start becomes 1010.
double ChannelLayoutComponent::snapStart(PositionedComponent* block, const juce::ModifierKeys& mods, double start)
{
    const double firstBeat = block->getNamedValue(snapOffsetStart);
    std::vector<double> candidates{start, start + firstBeat};
    const int snapped = findSnap(snapPoints, candidates, snapDistance, mods);
    if (snapped < 0)
        return start;
    return candidates[static_cast<std::size_t>(snapped)] - (snapped == 1 ? firstBeat : 0.0);
}

// In idle mode the start passes through unchanged, even though the press may have set bounds.
double ChannelLayoutComponent::clampMove(PositionedComponent* block, double start, double length)
{
    if (block->currentDragMode() == PositionedComponent::idle)
        return start;
    return clampStart(start, length, moveLowerBound, moveUpperBound);
}

// --- Moves ---

void ChannelLayoutComponent::moveBlock(PositionedComponent* block, double newStart, double oldStart, double delta)
{
    block->applyDragPosition(newStart, true, true);
    if (block->currentDragMode() != PositionedComponent::moveDrag)
        return;
    // With ripple off, just the entries gathered at the press can move; for a block that is not a
    // track the list is empty and nothing follows.
    moveFollowers(block, false, delta, oldStart);
    blockMoved.emit();
}

void ChannelLayoutComponent::moveFollowers(PositionedComponent* block, bool ripple, double delta, double oldStart)
{
    // Reads the live keyboard state rather than the modifiers handed to the step, since callers
    // pass none here.
    if (juce::ModifierKeys::currentModifiers.isAltDown())
        return;
    PositionedEvent* event = block->getPositionedEvent();
    if (!moveEntries.empty())
    {
        // The block has already been placed by its own drag, so a list holding nothing else needs
        // no shift. A delta of 0 is not skipped for real followers: counted from the press, it
        // takes them back to their places.
        const bool onlyItself = moveEntries.size() == 1 && moveEntries.front().event == event;
        if (!onlyItself)
            shiftEventsUndoable(moveEntries, delta, true);
        return;
    }
    if (!ripple || delta == 0.0 || block->getType() != IPositionedComponent::trackItem)
        return;
    // Followers are chosen by the start the track had before the move. If it went from 1000 to
    // 5000, an event at 3000 is still found; searching from the new start would miss it.
    std::vector<MoveEntry> followers = collectEventsFrom(oldStart, event);
    // The order matters: anchors are remembered before anything shifts, the track's own
    // transitions leave the list so that they are not shifted along with the followers, and their
    // positions are restored last.
    rememberTransitionAnchors(*block);
    removeTransitionEntriesForTrack(followers, *block);
    shiftEventsUndoable(followers, delta, true);
    restoreTransitionPositions(*block);
}

std::vector<MoveEntry> ChannelLayoutComponent::getDragMoveEntries(PositionedComponent* block)
{
    PositionedEvent* event = block->getPositionedEvent();
    if (block->getType() != IPositionedComponent::trackItem || event == nullptr)
        return {};
    // The entry for the track itself keeps the list from being empty, so moveFollowers recognises
    // the running drag, sees that nothing else is listed and shifts nothing.
    if (isCoveredByOtherClip(event))
        return {{event, event->getVisibleStart(), true}}; // only the track moves
    // Track blocks sit on lane 1 and have no enclosing block whose followers would count instead.
    return collectEventsFrom(event->getVisibleStart(), event);
}

// --- Bounds ---

void ChannelLayoutComponent::computeMoveLimits(PositionedComponent* block, double* lower, double* upper)
{
    if (document == nullptr)
        return;
    // The container is the one whose events the block shares: the mix's clips for tracks and
    // markers, the transitions, or the parent's clip for a tool. Without one, the bounds stay as
    // they are.
    AudioProcessContainer* container = nullptr;
    const int type = block->getType();
    if (type == IPositionedComponent::trackItem || type == IPositionedComponent::markerItem)
        container = &document->getTracks();
    else if (type == IPositionedComponent::transitionItem)
        container = &document->getTransitions();
    else if (PositionedComponent* parent = block->getOwner())
        container = dynamic_cast<AudioClip*>(parent->getPositionedEvent());
    if (container == nullptr)
        return;
    auto* dragged = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    const bool covered = dragged != nullptr && isCoveredByOtherClip(dragged);
    // Sorting reorders the children in place, and the audio thread reads the clips under this
    // lock, so sorting and scanning stay inside it.
    const std::lock_guard guard(container->getLock());
    container->sortChildren(startsEarlier);
    // The container has been put in start order by now for every kind of block; just clips go on
    // to have their bounds narrowed.
    if (dragged == nullptr)
        return;
    std::vector<ClipSpan> spans;
    std::size_t draggedIndex = 0;
    for (AudioClip* clip : processesOfType<AudioClip>(*container))
    {
        // The size before the push is the clip's index among the spans, which hold clips alone; a
        // position among the container's children could differ.
        if (clip == dragged)
            draggedIndex = spans.size();
        spans.push_back({clip->getVisibleStart(), clip->getVisibleEnd()});
    }
    narrowMoveLimits(spans, draggedIndex, covered, *lower, *upper);
}

// --- Snap points ---

void ChannelLayoutComponent::buildSnapPoints(SnapPoints& points, PositionedComponent* block)
{
    double visibleStart = 0.0;
    double visibleEnd = 0.0;
    sequencer->getVisibleRange(visibleStart, visibleEnd);
    // A block whose start is in view can extend past the right edge by its own length, so grid
    // lines are gathered that far: a visible end of 10000 and a length of 4000 give 14000.
    const double reach = visibleEnd + block->getPositionedEvent()->getVisibleLength();
    PositionedComponent* track = block->getOwner();
    if (track != nullptr && track->getType() == IPositionedComponent::trackItem)
        addTrackSnapPoints(points, *track, *block, visibleStart, reach);

    const int mode = block->currentDragMode();
    const bool trimming = mode == PositionedComponent::leftEdgeDrag || mode == PositionedComponent::rightEdgeDrag;
    for (PositionedComponent* other : laneBlocks(findEnclosingLane(block)))
    {
        PositionedEvent* event = other->getPositionedEvent();
        // Skips blocks without an event and those wholly out of view; one that ends exactly at the
        // visible start counts as out of view.
        if (event == nullptr || other->eventToTimeline(event->getVisibleStart()) >= visibleEnd
            || other->eventToTimeline(event->getVisibleEnd()) <= visibleStart)
            continue;
        // The block's own edges are left out, because points fixed at the press would hold it to
        // its old place.
        if (other != block)
            addEdges(points, *other);
        // A moved block's own lines move with it; a trimmed one's stay where they are.
        if (other != block || trimming)
            addGridLines(points, *other, visibleStart, reach);
    }
}

void ChannelLayoutComponent::addTrackSnapPoints(SnapPoints& points, PositionedComponent& track,
                                                PositionedComponent& block, double from, double to)
{
    PositionedEvent* trackEvent = track.getPositionedEvent();
    const double trackStart = trackEvent->getVisibleStart();
    const double trackEnd = trackEvent->getVisibleEnd();
    const GridLines& lines = track.getAttachedList();
    addGridLineSnapPoints(points, lines, trackStart, from - trackStart, to - trackStart);
    if (auto* clip = dynamic_cast<AudioClip*>(trackEvent))
    {
        std::vector<PositionedEvent*> tools;
        {
            // The lock covers just the copying of the list; the positions are converted after it
            // is released.
            const std::lock_guard guard(clip->getLock());
            tools = processesOfType<PositionedEvent>(*clip);
        }
        for (PositionedEvent* tool : tools)
        {
            if (tool == block.getPositionedEvent())
                continue;
            // The tools sit on the same track as the dragged block, so its conversion serves for
            // their positions too. The track's own edges are used as timeline positions directly.
            addSnapPoint(points, block.eventToTimeline(tool->getVisibleStart()), 1);
            addSnapPoint(points, block.eventToTimeline(tool->getVisibleEnd()), 1);
        }
    }
    addSnapPoint(points, trackStart, 1);
    addSnapPoint(points, trackEnd, 1);
    // A neighbour found at either edge offers the inner end of its overlap. For a track from 1000
    // to 5000, neighbours at 0 to 1500 and 4600 to 9000 add points at 1500 and 4600.
    if (PositionedComponent* before = trackComponentAt(trackStart))
        addSnapPoint(points, before->getPositionedEvent()->getVisibleEnd(), 1);
    if (PositionedComponent* after = trackComponentAt(trackEnd))
        addSnapPoint(points, after->getPositionedEvent()->getVisibleStart(), 1);
}
