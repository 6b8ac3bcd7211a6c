/*
 * Clears a clip's loops of overlapping skips by comparing each loop with each skip under the
 * container's lock. Skips are trimmed at once, while those to be removed are collected and deleted
 * after all loops have been handled.
 */
#include "mixmodel/tools/SkipLoopRepair.h"

#include "audioengine/graph/ProcessesOfType.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
// True when the skip is to be removed; otherwise it has been trimmed clear of the loop.
bool repairSkip(LoopAudioProcess& loop, IgnoreAudioProcess& skip)
{
    const double loopStart = loop.getStart(), loopEnd = loop.getEnd();
    const double skipStart = skip.getStart(), skipEnd = skip.getEnd();
    // For a loop of 1000 to 2000, a skip of 1200 to 1500 is inside and one of 500 to 2500 is
    // covering. Neither can be cleared by moving just one edge to a loop boundary.
    const bool inside = loopStart < skipStart && skipEnd < loopEnd;
    const bool covering = loopStart > skipStart && skipEnd > loopEnd;
    if (inside || covering)
        return true;
    if (loopStart < skipStart && skipStart < loopEnd)
        skip.setStart(loopEnd, false, false, true);
    else if (loopStart < skipEnd && skipEnd < loopEnd)
        skip.setEnd(loopStart);
    return false;
}
} // namespace

void fixIgnoresOverlappingLoops(AudioClip& clip)
{
    vexolin::audioengine::AudioProcessContainer& processes = clip;
    const std::lock_guard guard(processes.getLock());
    // Listed skips stay in the container until the end, so later loops meet them again; the search
    // below prevents a second entry and thus a double delete.
    std::vector<IgnoreAudioProcess*> removed;
    for (auto* loop : vexolin::audioengine::processesOfType<LoopAudioProcess>(processes))
        for (auto* skip : vexolin::audioengine::processesOfType<IgnoreAudioProcess>(processes))
            if (std::find(removed.begin(), removed.end(), skip) == removed.end() && skip->overlaps(*loop)
                && repairSkip(*loop, *skip))
                removed.push_back(skip);
    // The container hands a removed process back to its caller, who deletes it.
    for (auto skip = removed.rbegin(); skip != removed.rend(); ++skip)
        if (clip.removeProcess(*skip, false))
            delete *skip;
}
