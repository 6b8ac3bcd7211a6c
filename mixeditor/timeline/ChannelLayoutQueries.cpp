// The channel layout's questions about the clips of its document and their blocks.
#include "mixeditor/timeline/ChannelLayoutComponent.h"

#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <algorithm>
#include <mutex>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::processesOfType;

vexolin::audioengine::AudioProcessContainer& ChannelLayoutComponent::getClipContainer()
{
    return document != nullptr ? document->getTracks() : noClips;
}

int ChannelLayoutComponent::getNumClips()
{
    return getClipContainer().getProcessCount();
}

// An unknown clip gives the number of clips, not -1: with four clips the answer is 4.
int ChannelLayoutComponent::getClipIndex(AudioClip* clip)
{
    const auto clips = clipsLocked();
    return static_cast<int>(std::find(clips.begin(), clips.end(), clip) - clips.begin());
}

AudioClip* ChannelLayoutComponent::findClipByTrackId(std::int64_t trackId)
{
    const auto clips = clipsLocked();
    const auto found =
        std::find_if(clips.begin(), clips.end(), [&](AudioClip* clip) { return clip->getLibraryId() == trackId; });
    return found != clips.end() ? *found : nullptr;
}

bool ChannelLayoutComponent::isClipPlaying(int index)
{
    auto& clips = getClipContainer();
    // Held until the answer is known, so the clip is still in the container while it is asked.
    const std::lock_guard guard(clips.getLock());
    AudioProcess* process = nullptr;
    auto* clip = clips.getProcess(index, &process) ? dynamic_cast<AudioClip*>(process) : nullptr;
    return clip != nullptr && clip->isAudible();
}

// An empty list of ids gives false.
bool ChannelLayoutComponent::containsAnyTrack(const std::vector<std::int64_t>& trackIds)
{
    const auto clips = clipsLocked();
    return std::any_of(clips.begin(), clips.end(), [&](AudioClip* clip) {
        return std::find(trackIds.begin(), trackIds.end(), clip->getLibraryId()) != trackIds.end();
    });
}

// An index outside the list gives the length of the mix. With three clips, index 3 therefore names
// the place after the last one.
double ChannelLayoutComponent::getClipStartOrLength(int index)
{
    auto& clips = getClipContainer();
    AudioProcess* process = nullptr;
    if (index >= 0 && clips.getProcess(index, &process))
        if (auto* clip = dynamic_cast<AudioClip*>(process))
            return clip->getVisibleStart();
    return getCachedLength();
}

// Both ends are exclusive, so x exactly on a clip's start or end doesn't hit it. Where clips
// overlap, the one ending first wins: with 0 to 100 and 50 to 300, x = 70 finds the first.
AudioClip* ChannelLayoutComponent::findClipContaining(double x)
{
    AudioClip* earliestEnding = nullptr;
    for (AudioClip* clip : clipsLocked())
        if (clip->getVisibleStart() < x && x < clip->getVisibleEnd()
            && (earliestEnding == nullptr || clip->getVisibleEnd() < earliestEnding->getVisibleEnd()))
            earliestEnding = clip;
    return earliestEnding;
}

// An event can have several components, so only a track item lying directly in lane 1 is taken.
PositionedComponent* ChannelLayoutComponent::trackBlockOf(AudioClip* clip)
{
    for (PositionedComponent* block : PositionedComponentContainer::getInstance()->getComponentsForEvent(clip))
        if (block->getType() == IPositionedComponent::trackItem && block->getParentComponent() == getLane(1))
            return block;
    return nullptr;
}

// Takes the first clip in list order, where findClipContaining prefers the earliest end. If that
// clip has no track block the result is null, and later clips are not tried.
PositionedComponent* ChannelLayoutComponent::trackComponentAt(double x)
{
    for (AudioClip* clip : clipsLocked())
        if (clip->getVisibleStart() < x && x < clip->getVisibleEnd())
            return trackBlockOf(clip);
    return nullptr;
}

// Walks backwards and stops at the first hit, which is the latest start only if the clips are in
// start order. With starts 0, 100 and 200, x = 200 finds the clip at 100.
PositionedComponent* ChannelLayoutComponent::lastTrackComponentStartingBefore(double x)
{
    const auto clips = clipsLocked();
    const auto found =
        std::find_if(clips.rbegin(), clips.rend(), [&](AudioClip* clip) { return clip->getVisibleStart() < x; });
    return found != clips.rend() ? trackBlockOf(*found) : nullptr;
}

// One clip must cover the event alone: 0 to 150 and 150 to 300 together don't cover 100 to 200.
// Equal bounds count as covered, so two clips with the same range cover each other.
bool ChannelLayoutComponent::isCoveredByOtherClip(PositionedEvent* event)
{
    if (document == nullptr)
        return false;
    const double start = event->getVisibleStart();
    const double end = event->getVisibleEnd();
    auto& clips = getClipContainer();
    const std::lock_guard guard(clips.getLock());
    const auto all = processesOfType<AudioClip>(clips);
    return std::any_of(all.begin(), all.end(), [&](AudioClip* clip) {
        // Without the first test a clip in the container would cover itself.
        return clip != event && start >= clip->getVisibleStart() && end <= clip->getVisibleEnd();
    });
}

// Zero stands for not yet computed, so an empty layout measures again on each call. Otherwise a
// changed clip end shows up only after computeLength has run or the cache is back at 0.
double ChannelLayoutComponent::getCachedLength()
{
    if (cachedLength == 0.0)
        computeLength();
    return cachedLength;
}

void ChannelLayoutComponent::computeLength()
{
    // The latest end; no order needed, which keeps a block move from sorting the lane.
    cachedLength = 0.0;
    // Measures the blocks in lane 1 rather than the document's clips, so a clip without a block
    // adds nothing.
    for (PositionedComponent* track : laneBlocks(getLane(1)))
        if (PositionedEvent* clip = track->getPositionedEvent();
            clip != nullptr && track->getType() == IPositionedComponent::trackItem)
            cachedLength = std::max(cachedLength, clip->getVisibleEnd());
}

IPositionedComponent* ChannelLayoutComponent::findComponentForEvent(PositionedEvent& event)
{
    return PositionedComponentContainer::getInstance()->findComponentForEvent(&event);
}

// Type 0 takes every block. Results are appended and then the whole vector is sorted, including
// what the caller had in it.
void ChannelLayoutComponent::collectComponents(ChannelComponent* lane, std::vector<PositionedComponent*>& blocks,
                                               int type)
{
    for (PositionedComponent* block : laneBlocks(lane))
        if (type == 0 || block->getType() == type)
            blocks.push_back(block);
    std::stable_sort(blocks.begin(), blocks.end(), compareBlockStarts);
}

void ChannelLayoutComponent::collectComponents(int lane, int type, std::vector<IPositionedComponent*>& items)
{
    // Sorted in a list of its own, so items already in the caller's vector keep their order. An
    // unknown lane adds nothing.
    std::vector<PositionedComponent*> blocks;
    if (ChannelComponent* found = getLane(lane))
        collectComponents(found, blocks, type);
    items.insert(items.end(), blocks.begin(), blocks.end());
}

std::vector<PositionedComponent*> ChannelLayoutComponent::trackBlocksInStartOrder()
{
    std::vector<PositionedComponent*> tracks;
    collectComponents(getLane(1), tracks, IPositionedComponent::trackItem);
    return tracks;
}

// Looks among blocks of the same type in the same lane, in start order. The first block has no
// predecessor and gives null, as does a block whose parent is not a lane.
PositionedComponent* ChannelLayoutComponent::previousBlockOfSameType(PositionedComponent* block)
{
    auto* lane = dynamic_cast<ChannelComponent*>(block->getParentComponent());
    if (lane == nullptr)
        return nullptr;
    std::vector<PositionedComponent*> blocks;
    collectComponents(lane, blocks, block->getType());
    const auto found = std::find(blocks.begin(), blocks.end(), block);
    return found != blocks.end() && found != blocks.begin() ? *(found - 1) : nullptr;
}
