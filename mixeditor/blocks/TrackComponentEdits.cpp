// The track block around a drag: what it hands the drag engine at the press, what it brings in
// order at the release, and the tempo anchor pair at its left trim.
#include "mixeditor/blocks/TrackComponent.h"

#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/DragValueNames.h"
#include "mixmodel/clip/AudioClip.h"

#include <cstdint>

namespace
{
// The cue slots of the sequencer's preload: the clip's visible start and its visible end.
constexpr int startCueSlot = 0;
constexpr int endCueSlot = 1;

bool isReady(AudioClip* clip)
{
    return clip != nullptr && clip->isSourceReady();
}
} // namespace

// Leaves the values the drag needs under their names and takes the anchor pair out before a left
// trim or a slip, since both move the clip's left offset; dragFinished puts a pair back at the new
// offset.
void TrackComponent::dragStarted()
{
    AudioClip* clip = getClip();
    if (!isReady(clip))
        return;
    const int mode = currentDragMode();
    if (mode == selectedTrackDrag)
    {
        setNamedValue(dragvalues::slipOffset, clip->getOffset());
        setNamedValue(dragvalues::slipBounds, getBeatPeriod());
    }
    if (!loadBeatList().empty())
        setNamedValue(dragvalues::snapOffsetStart, getFirstBeatOffset());
    if (mode == leftEdgeDrag || mode == selectedTrackDrag)
        updateTrimAnchors(true);
}

void TrackComponent::dragFinished()
{
    AudioClip* clip = getClip();
    if (!isReady(clip) || !hasChangedSinceEditBegan())
        return;
    // Crossfades for new overlaps have to exist first, because updateCrossfades only goes through
    // transitions the block already has.
    createMissingCrossfades();
    // Stays -1 unless an edge was trimmed, so the other drags queue no preload.
    int cueSlot = -1;
    double cuePosition = 0.0;
    switch (currentDragMode())
    {
    case selectedTrackDrag:
        beatMatchMarker = 0;
        updateCrossfades(true, false);
        if (channelLayout != nullptr)
            channelLayout->refreshNextTrackBlock(this);
        updateTrimAnchors(false);
        break;
    case leftEdgeDrag:
        cuePosition = clip->toEventPosition(clip->getVisibleStart());
        // The pair goes in before the crossfades are updated: after a beat match updateCrossfades
        // calls prepareTrimAnchors, which adopts a pair it finds at the trim.
        updateTrimAnchors(false);
        updateCrossfades(true, false);
        cueSlot = startCueSlot;
        break;
    case rightEdgeDrag:
        if (channelLayout != nullptr)
            channelLayout->refreshNextTrackBlock(this);
        cuePosition = clip->toEventPosition(clip->getVisibleEnd());
        cueSlot = endCueSlot;
        break;
    case idle:
    case moveDrag:
        updateCrossfades(true, false);
        break;
    default:
        break;
    }
    if (cueSlot < 0)
        return;
    // The cast drops the fraction of the position: 1234.9 is queued as 1234.
    if (auto* sequencer = findParentComponentOfClass<SequencerComponent>())
        sequencer->queueCuePreload(clip, static_cast<std::int32_t>(cuePosition), cueSlot);
}

// Adopting an existing pair changes only its tags, so the editors are told only when points were
// inserted.
void TrackComponent::prepareTrimAnchors()
{
    AudioClip* clip = getClip();
    if (isReady(clip) && trimAnchors.prepare(*clip))
        speedMapChanged();
}

// Inserting does not look for a pair already at the trim, as prepareTrimAnchors does.
void TrackComponent::updateTrimAnchors(bool remove)
{
    AudioClip* clip = getClip();
    if (isReady(clip) && (remove ? trimAnchors.remove(*clip) : trimAnchors.insert(*clip)))
        speedMapChanged();
}
