// The track block's crossfades: their update after edits (with beat matching), the crossfades that
// new overlaps need, and the transitions pushed out from under another.
#include "mixeditor/blocks/TrackComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "mixeditor/blocks/CrossfadeBeatMatch.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/DragValueNames.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/CreatePositionedEventUndoableAction.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>

using vexolin::audioengine::getEngineBlockSize;

namespace
{
// The text that makes a crossfade block.
const juce::String crossfadeDescription = "X-FADE";

bool isWithin(double value, double bound)
{
    return -bound < value && value < bound;
}

// Some transition block of the lane overlaps both clips.
bool hasTransitionJoining(ChannelComponent& lane, AudioClip& one, AudioClip& other)
{
    for (PositionedComponent* block : laneBlocks(&lane))
    {
        PositionedEvent* fade = block->getPositionedEvent();
        if (block->getType() == IPositionedComponent::transitionItem && fade != nullptr && fade->overlaps(one)
            && fade->overlaps(other))
            return true;
    }
    return false;
}
} // namespace

// For each of this block's transitions that overlaps its clip, looks on the lane for a clip that
// starts earlier and reaches into the transition, so the later clip of a pair does the work. snap
// lets a transition without beat matching be fitted to the overlap; force repeats a beat match
// that already holds.
void TrackComponent::updateCrossfades(bool snap, bool force)
{
    AudioClip* clip = getClip();
    if (updatingCrossfades || clip == nullptr || !clip->isSourceReady())
        return;
    // While the flag is set, a call made from inside this one returns at once; the scoped setter
    // resets it on every way out.
    const juce::ScopedValueSetter<bool> guard(updatingCrossfades, true);
    bool matched = false;
    for (PositionedComponent* transition : transitionBlocks())
    {
        PositionedEvent* fade = transition->getPositionedEvent();
        if (transition->isDetached() || fade == nullptr || !fade->overlaps(*clip))
            continue;
        for (PositionedComponent* block : laneBlocks(getParentComponent()))
        {
            auto* previous = dynamic_cast<TrackComponent*>(block);
            AudioClip* previousClip = previous != nullptr ? previous->getClip() : nullptr;
            if (previous == this || previousClip == nullptr || !previousClip->isSourceReady()
                || !previousClip->overlaps(*fade) || previousClip->getVisibleStart() >= clip->getVisibleStart())
                continue;
            // False means no beat match, though the transition may still have been fitted; the
            // search then goes on to the lane's other blocks.
            if (updateCrossfade(previous, transition, snap, force))
            {
                matched = true;
                break;
            }
        }
    }
    if (matched)
    {
        if (channelLayout != nullptr)
            channelLayout->refreshNextTrackBlock(this);
        prepareTrimAnchors();
    }
    else
    {
        pruneSpeedEntries(this);
    }
}

// Returns whether a beat matching transition's two clips can be matched over their overlap, not
// whether anything changed: a pair already matched gives true with its speed map left alone, and a
// transition without beat matching gives false even when it was resized.
bool TrackComponent::updateCrossfade(TrackComponent* previous, PositionedComponent* transitionBlock, bool snap,
                                     bool force)
{
    auto* transition = dynamic_cast<TransitionAudioProcess*>(transitionBlock->getPositionedEvent());
    AudioClip* clip = getClip();
    AudioClip* previousClip = previous->getClip();
    if (transition == nullptr || clip == nullptr || previousClip == nullptr)
        return false;
    bool matched = false;
    bool markOpened = false;
    if (transition->getBeatMatch())
    {
        const auto [start, end] = getOverlapRange(this, previous);
        matched = canBeatMatch(start, end, this, previous, transition);
        if (matched && (!isBeatMatched(this, previous) || force))
        {
            // An edit already in progress on this block stays open; only one begun here is closed
            // at the end.
            markOpened = !isEditing();
            if (markOpened)
                beginEditAction(false);
            beatMatch(start, end, this, previous, transition);
        }
    }
    transitionBlock->beginEditAction(false);
    // Before the drag the transition covered the whole overlap: it keeps covering it.
    const double fromStart = transition->getVisibleStart() - clip->getVisibleStart();
    const double dragEnd = getNamedValue(dragvalues::dragSampleEnd);
    const double fromEnd = (transition->getVisibleEnd() + dragEnd - clip->getVisibleEnd()) - previousClip->getVisibleEnd();
    if (transition->getBeatMatch() || (snap && isWithin(fromStart, 1.0) && isWithin(fromEnd, 1.0)))
    {
        transition->setStart(clip->getVisibleStart(), false, false, true);
        // With this clip at 1000 to 5000 and the previous one ending at 1800, the transition
        // becomes 1000 to 1800. If the previous clip ended at 6000, this clip's own end at 5000
        // would be the limit.
        transition->setEnd(std::min(previousClip->getVisibleEnd(), clip->getVisibleEnd()));
    }
    // A very short overlap still leaves a transition of one engine block: at a block size of 512,
    // a length of 200 becomes 512.
    transition->setVisibleLength(std::max(transition->getVisibleLength(), static_cast<double>(getEngineBlockSize())));
    transitionBlock->beginEditAction(true);
    // Has to follow the length correction, since the others are placed by this transition's final
    // visible end.
    pushOverlappedTransitions(transitionBlock);
    if (markOpened)
        beginEditAction(true);
    return matched;
}

void TrackComponent::pushOverlappedTransitions(PositionedComponent* transitionBlock)
{
    PositionedEvent* pushing = transitionBlock->getPositionedEvent();
    if (pushing == nullptr)
        return;
    for (PositionedComponent* other : transitionBlocks())
    {
        if (other == transitionBlock || other->getPositionedEvent() == nullptr || !other->overlapsComponent(transitionBlock))
            continue;
        other->beginEditAction(false);
        // Starting one past the end keeps the two apart: an end of 1800 gives a start of 1801.
        other->getPositionedEvent()->setStart(pushing->getVisibleEnd() + 1.0, false, false, true);
        other->beginEditAction(true);
    }
}

// Asks the layout for the blocks at this clip's visible start and end. The flags work in pairs,
// the end of the earlier block with the start of the later one, and a pair with both set is
// skipped. When one block covers both ends, neither branch creates anything.
void TrackComponent::createMissingCrossfades()
{
    AudioClip* clip = getClip();
    if (clip == nullptr || !clip->isSourceReady() || channelLayout == nullptr)
        return;
    auto* before = dynamic_cast<TrackComponent*>(channelLayout->trackComponentAt(clip->getVisibleStart()));
    auto* after = dynamic_cast<TrackComponent*>(channelLayout->trackComponentAt(clip->getVisibleEnd()));
    if (before != nullptr && before != after && !(hasCrossfadeAtStart && before->hasCrossfadeAtEnd))
    {
        // The later clip carries the transition, so its tool lane is searched: this block's own
        // here, the next block's below. If the earlier clip ends at 1000 and this one starts at
        // 800, the crossfade runs from 800 to 1000.
        if (!hasTransitionJoining(toolLane, *clip, *before->getClip()))
            addCrossfade(*this, clip->getVisibleStart(), before->getClip()->getVisibleEnd());
        hasCrossfadeAtStart = before->hasCrossfadeAtEnd = true;
    }
    if (after != nullptr && after != before && !(hasCrossfadeAtEnd && after->hasCrossfadeAtStart))
    {
        if (!hasTransitionJoining(after->toolLane, *clip, *after->getClip()))
            addCrossfade(*after, after->getClip()->getVisibleStart(), clip->getVisibleEnd());
        hasCrossfadeAtEnd = after->hasCrossfadeAtStart = true;
    }
    // Without a neighbour the flag is cleared, so a later overlap at that end can get a crossfade
    // again.
    if (before == nullptr)
        hasCrossfadeAtStart = false;
    if (after == nullptr)
        hasCrossfadeAtEnd = false;
}

// A crossfade from start to end on the carrier's tool lane, its creation recorded under this clip.
void TrackComponent::addCrossfade(TrackComponent& carrier, double start, double end)
{
    PositionedComponent* block = channelLayout->createBlockFromDescription(crossfadeDescription);
    auto* transition = block != nullptr ? dynamic_cast<TransitionAudioProcess*>(block->getPositionedEvent()) : nullptr;
    if (transition == nullptr)
    {
        // The block has not been put on a lane yet, so it is deleted here; delete accepts null
        // when none was made.
        delete block;
        return;
    }
    transition->setBeatMatch(false); // an overlap alone changes no speed map
    block->setOwner(&carrier);
    carrier.toolLane.addAndMakeVisible(block);
    block->applyDragPosition(start, true, true);
    transition->setEnd(end);
    block->updateBounds();
    auto* creation = new CreatePositionedEventUndoableAction(transition, true);
    creation->setParentEvent(getClip());
    JuceUndoManager::getInstance()->perform(creation, {}, false);
    channelLayout->insertBlockEvent(block, &carrier.toolLane);
}

// Calls the editors' change callbacks directly after the tempo curve has changed. The key editor
// is included only with time stretch off, when the key curve follows the tempo.
void TrackComponent::speedMapChanged()
{
    if (tempoEditor != nullptr)
        tempoEditor->changeListenerCallback(nullptr);
    if (keyEditor != nullptr && !timeStretchEnabled.load())
        keyEditor->changeListenerCallback(nullptr);
}
