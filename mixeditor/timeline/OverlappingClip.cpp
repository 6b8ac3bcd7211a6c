/*
 * Searches in list order, so the caller's order decides which of several overlapping clips is
 * found; entries must not be null.
 */
#include "mixeditor/timeline/OverlappingClip.h"

#include "mixmodel/clip/AudioClip.h"

#include <algorithm>

AudioClip* findOverlappingClip(const std::vector<AudioClip*>& clips, PositionedEvent& event)
{
    const auto found = std::find_if(clips.begin(), clips.end(), [&](AudioClip* clip) { return clip->overlaps(event); });
    return found != clips.end() ? *found : nullptr;
}
