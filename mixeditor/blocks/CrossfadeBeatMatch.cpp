/*
 * Carries a beat match from two live track blocks into the later one's clip: both beat lists are
 * read and paired, and the pairs give the speed map, the move and the marker. canBeatMatch and
 * beatMatch share one pairing, so over the same range and unchanged clips they agree on whether
 * there is anything to match. A speed map is replaced under the clip's maps lock, and the change
 * is announced once the lock is released.
 */
#include "mixeditor/blocks/CrossfadeBeatMatch.h"

#include "audioengine/graph/EngineGlobals.h"
#include "mixeditor/blocks/BeatMatching.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/TimeStretchMode.h"

#include <algorithm>
#include <mutex>

using vexolin::audioengine::getEngineBlockSize;

namespace
{
// The pairs of beats over [start, end): the previous clip's beats where they are heard, the next
// clip's at their logical positions over its whole untrimmed length.
std::vector<beatmatch::BeatPair> pairedBeats(double start, double end, TrackComponent& next, TrackComponent& previous)
{
    const std::vector<BeatEntry> previousBeats = previous.getBeatGrid();
    if (previousBeats.empty())
        return {};
    AudioClip& nextClip = *next.getClip();
    next.getGridLines();
    const double nextStart = nextClip.getStart();
    const std::vector<BeatEntry> nextBeats = next.getBeatGridInRange(0.0, nextClip.getEnd() - nextStart);
    return beatmatch::pairBeats(previousBeats, previous.getClip()->getStart(), nextBeats, nextStart, start, end);
}

// The previous clip's source position at the next clip's visible start, rounded.
int sourcePositionAtNextStart(TrackComponent& next, TrackComponent& previous)
{
    return beatmatch::roundToEven(previous.getClip()->toEventPosition(next.getClip()->getVisibleStart()));
}

// Moves what follows the next block by shift, as one undo step.
void shiftFollowers(TrackComponent& next, double shift)
{
    auto* layout = dynamic_cast<ChannelLayoutComponent*>(next.getLayout());
    if (layout == nullptr || shift == 0.0)
        return;
    std::vector<MoveEntry> followers = layout->getDragMoveEntries(&next);
    layout->shiftEventsUndoable(followers, shift, true);
}
} // namespace

std::pair<double, double> getOverlapRange(TrackComponent* next, TrackComponent* previous)
{
    AudioClip& nextClip = *next->getClip();
    return {nextClip.getVisibleStart(), std::min(nextClip.getVisibleEnd(), previous->getClip()->getVisibleEnd())};
}

bool isBeatMatched(TrackComponent* next, TrackComponent* previous)
{
    return beatmatch::isMatchedAt(previous->getClip()->toEventPosition(next->getClip()->getVisibleStart()),
                                  next->getBeatMatchMarker(), getEngineBlockSize());
}

bool canBeatMatch(double start, double end, TrackComponent* next, TrackComponent* previous, TransitionAudioProcess*)
{
    return !pairedBeats(start, end, *next, *previous).empty();
}

void beatMatch(double start, double end, TrackComponent* next, TrackComponent* previous, TransitionAudioProcess*)
{
    const std::vector<beatmatch::BeatPair> pairs = pairedBeats(start, end, *next, *previous);
    if (pairs.empty())
        return;
    AudioClip& clip = *next->getClip();
    // Kept from before the move, because the followers' shift is measured against it at the end.
    const double visibleStart = clip.getVisibleStart();
    const int marker = sourcePositionAtNextStart(*next, *previous);
    const double previousStart = previous->getClip()->getStart();
    AudioClip::SpeedMap speeds =
        beatmatch::buildSpeedList(pairs, previousStart, clip.getStart(), clip.getLeftOffset() > 0.0);
    // A previous beat at mix position 10000 whose partner is heard at 9400 gives an offset of 600.
    const double offset = beatmatch::alignmentOffset(pairs, previousStart, clip.getStart(), speeds);
    next->applyDragPosition(visibleStart + offset, true, false);
    next->setBeatMatchMarker(marker);
    // The start is read again after the move, because the list counts from it while the overlap's
    // end stays put: an end of 50000 and a moved start of 9600 give 40400.
    beatmatch::appendFinalEntry(speeds, end - clip.getStart());
    {
        // The render takes this lock: the speed map and the key points change for it at once.
        const std::lock_guard guard(clip.getMapsLock());
        const AudioClip::SpeedMap map = beatmatch::toSourceMap(speeds, clip.getSourceSpeedMap());
        clip.setSpeedMap(map);
        // Without time stretching a speed also changes the pitch, so the key points follow the
        // map: a speed of 2 is 1200 cents.
        if (!timeStretchEnabled.load())
            clip.setKeyEnvelope(beatmatch::keyPointsFor(map, beatmatch::matchedEnd(speeds), clip.getKeyPoints()));
    }
    clip.setVisibleLength(std::max(clip.getVisibleLength(), static_cast<double>(getEngineBlockSize())));
    // Measured on the clip itself rather than taken from the offset, so the followers shift by the
    // distance its visible start really went.
    shiftFollowers(*next, clip.getVisibleStart() - visibleStart);
    clip.sendChangeMessage();
    next->speedMapChanged();
}

void pruneSpeedEntries(TrackComponent* block)
{
    AudioClip* clip = block->getClip();
    if (clip == nullptr)
        return;
    AudioClip::SpeedMap pruned;
    {
        const std::lock_guard guard(clip->getMapsLock());
        // With nothing to remove, or nothing left after removing, the map stays as it is and no
        // edit is opened.
        if (!beatmatch::withoutMatchEntries(clip->getSourceSpeedMap(), pruned) || pruned.empty())
            return;
    }
    // An edit already open on the block takes the change in; otherwise the two beginEditAction
    // calls bracket it as a step of its own.
    const bool editing = block->isEditing();
    if (!editing)
        block->beginEditAction(false);
    {
        const std::lock_guard guard(clip->getMapsLock());
        clip->setSpeedMap(pruned);
    }
    clip->sendChangeMessage();
    block->speedMapChanged();
    if (!editing)
        block->beginEditAction(true);
}
