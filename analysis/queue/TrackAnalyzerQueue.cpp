/*
 * Hands tracks to the analyser threads from three waiting lists, priority before normal before
 * background. An id that is handed out moves to inProgress until trackDone takes it off, and
 * queueLock guards these moves. Changes to the lists wake the threads and make the progress total
 * stale; the progress tab is brought up to date later, from an async update. While suspects of a
 * crashed run are left, thread 0 alone gets tracks, so that another crash leaves a single mark
 * that names its track.
 */
#include "analysis/queue/TrackAnalyzerQueue.h"

#include "analysis/queue/CrashMarkers.h"
#include "analysis/queue/TrackAnalyzer.h"
#include "analysis/queue/TrackCopy.h"
#include "analysis/tracks/ITrackAnalysis.h"
#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>

namespace
{
bool contains(const std::deque<juce::int64>& list, juce::int64 id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the first occurrence; false when there was none.
template <typename List>
bool removeFirst(List& list, juce::int64 id)
{
    const auto at = std::find(list.begin(), list.end(), id);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

bool hasBothCacheFiles(const juce::String& path)
{
    return juce::File(getCacheFilePath(structuredContentFolder, path, 0)).existsAsFile() &&
           juce::File(getCacheFilePath(peakCacheFolder, path, 0)).existsAsFile();
}

bool needsAnalysis(const tl::TrackMd& track)
{
    // Judged by the files on disk, not by the analysis flags: a track with one of its two cache
    // files gone qualifies again.
    return (track.track_flags & trackflags::fileMissing) == 0 && !hasBothCacheFiles(track.location);
}

std::vector<juce::int64> queryIds(const TrackFilter& filter)
{
    auto* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        return {};
    TrackQuery query;
    query.filter = &filter;
    return repository->queryTrackIds(query);
}
} // namespace

TrackAnalyzerQueue::TrackAnalyzerQueue(DiscIdDictionary& volumeDictionary, osal::ThreadPriorityRaise raise)
    : volumes(volumeDictionary), raisePriority(raise)
{
    auto& settings = settings::getUserSettings();
    lists.analyzeNotPrioritized = settings.getBoolValue(settings::keys::analyzeNotPrioritizedTracks, true);
    // The old marks are taken and the suspects queued before any thread starts, because the
    // threads write their marks under the same keys and must find the suspects in place.
    const auto lastRun = crashmarkers::takeLastRunMarkers(settings);
    queueSuspects(lastRun.suspectPaths);
    for (int index = 0; index < getWorkerThreadCount(); ++index)
        analyzers.push_back(std::make_shared<TrackAnalyzer>(*this, index, lastRun.crashedTrackPath));
    // Comes last: the threads sleep until the notify in here, and by then the analyzers list that
    // trackDone walks from their side is complete.
    refresh();
}

TrackAnalyzerQueue::~TrackAnalyzerQueue()
{
    settings::getUserSettings().setValue(settings::keys::analyzeNotPrioritizedTracks, lists.analyzeNotPrioritized);
    // All threads are asked before the first is waited for, so that they wind down at the same
    // time.
    for (auto& analyzer : analyzers)
        analyzer->askToExit(raisePriority);
    // Every thread has ended before the list goes: a finishing thread still wakes the others.
    for (auto& analyzer : analyzers)
        analyzer->stopThread(10000);
    // The marks of the tracks the threads were on when they stopped: no crash happened there.
    for (int index = 0; index < static_cast<int>(analyzers.size()); ++index)
        settings::getUserSettings().removeValue(crashmarkers::markerKey(index));
    analyzers.clear();
}

void TrackAnalyzerQueue::prioritizeTracks(const std::vector<juce::int64>& ids)
{
    std::lock_guard guard(queueLock);
    bool anyNeeded = false;
    for (const auto id : ids)
    {
        const auto track = readTrackCopy(id);
        if (!track || !needsAnalysis(*track))
            continue;
        // A needed track that is already in progress is not queued twice, but still causes the
        // notification below.
        anyNeeded = true;
        if (contains(lists.inProgress, id))
            continue;
        removeFirst(lists.priority, id);
        // Each id goes to the very front, so 1, 2, 3 end up waiting as 3, 2, 1.
        lists.priority.push_front(id);
        // An id waits in at most one list, so background is searched only when normal did not hold
        // it.
        if (!removeFirst(lists.normal, id))
            removeFirst(lists.background, id);
    }
    if (anyNeeded)
        listsChanged();
}

void TrackAnalyzerQueue::addTracks(const std::vector<juce::int64>& ids)
{
    std::lock_guard guard(queueLock);
    for (const auto id : ids)
    {
        const auto track = readTrackCopy(id);
        if (!track || trackanalysis::hasAnalysisFlags(*track))
            continue;
        // A prioritised track keeps its place; adding it again does not move it down to normal.
        if (contains(lists.inProgress, id) || contains(lists.priority, id))
            continue;
        removeFirst(lists.normal, id);
        lists.normal.push_front(id);
        removeFirst(lists.background, id);
    }
    listsChanged();
}

void TrackAnalyzerQueue::refresh()
{
    std::lock_guard guard(queueLock);
    // Tracks waiting in the two upper lists lose their rank; those that the query still finds come
    // back in background.
    lists.normal.clear();
    lists.priority.clear();
    TrackFilter unanalysed;
    unanalysed.excludedFlags = trackflags::analysisFlags;
    const auto ids = queryIds(unanalysed);
    lists.background.assign(ids.begin(), ids.end());
    // The query also finds tracks being analysed now, which would otherwise be handed out a second
    // time.
    for (const auto id : lists.inProgress)
        removeFirst(lists.background, id);
    putSuspectsFirst();
    listsChanged();
}

bool TrackAnalyzerQueue::isAnalyzeNotPrioritizedTracks()
{
    std::lock_guard guard(queueLock);
    return lists.analyzeNotPrioritized;
}

void TrackAnalyzerQueue::setAnalyzeNotPrioritizedTracks(bool on)
{
    std::lock_guard guard(queueLock);
    if (on == lists.analyzeNotPrioritized)
        return;
    lists.analyzeNotPrioritized = on;
    if (!on)
    {
        // The tracks are kept, at the head of background: normal 1, 2 and background 9 become
        // background 2, 1, 9. Switching on again does not move them back.
        for (const auto id : lists.normal)
            lists.background.push_front(id);
        lists.normal.clear();
    }
    listsChanged();
}

lite::signals::Connection TrackAnalyzerQueue::addListener(boost::function<void()> slot)
{
    return changed.connect(std::move(slot));
}

bool TrackAnalyzerQueue::getNextTrack(int threadIndex, juce::int64& id)
{
    std::lock_guard guard(queueLock);
    // The other threads get nothing even when the lists are full, and sleep until trackDone
    // removes the last suspect and notifies them.
    if (threadIndex != 0 && !lists.suspects.empty())
        return false;
    auto* source = !lists.priority.empty() ? &lists.priority
                   : !lists.normal.empty() ? &lists.normal
                   : lists.analyzeNotPrioritized && !lists.background.empty() ? &lists.background
                                                                              : nullptr;
    if (source == nullptr)
        return false;
    id = source->front();
    source->pop_front();
    // Done under the same lock as the pop, so no refresh or count sees the id missing from both
    // places.
    lists.inProgress.push_back(id);
    return true;
}

void TrackAnalyzerQueue::trackDone(juce::int64 id)
{
    {
        std::lock_guard guard(queueLock);
        removeFirst(lists.inProgress, id);
        // The last suspect lets the other threads work again.
        if (removeFirst(lists.suspects, id) && lists.suspects.empty())
            notifyAnalyzers();
    }
    triggerAsyncUpdate();
}

// Called before the threads start: each marked file's tracks wait at the head of the priority list.
void TrackAnalyzerQueue::queueSuspects(const juce::StringArray& paths)
{
    std::lock_guard guard(queueLock);
    for (const auto& path : paths)
    {
        TrackFilter atPath;
        atPath.location = path;
        for (const auto id : queryIds(atPath))
            lists.suspects.push_back(id);
    }
}

void TrackAnalyzerQueue::putSuspectsFirst()
{
    // Walked backwards because each goes to the front: suspects 4, 7 end up at the head as 4, 7.
    for (auto suspect = lists.suspects.rbegin(); suspect != lists.suspects.rend(); ++suspect)
    {
        if (contains(lists.inProgress, *suspect))
            continue;
        for (auto* list : {&lists.priority, &lists.normal, &lists.background})
            removeFirst(*list, *suspect);
        lists.priority.push_front(*suspect);
    }
}

void TrackAnalyzerQueue::listsChanged()
{
    lists.totalStale = true;
    notifyAnalyzers();
    progressUpdater.triggerAsyncUpdate();
}

void TrackAnalyzerQueue::notifyAnalyzers()
{
    for (auto& analyzer : analyzers)
        analyzer->notify();
}

int TrackAnalyzerQueue::remainingCount() const
{
    // Tracks in progress count until they are done; background counts only while it may be handed
    // out.
    const auto waiting = lists.priority.size() + lists.inProgress.size() + lists.normal.size() +
                         (lists.analyzeNotPrioritized ? lists.background.size() : 0);
    return static_cast<int>(waiting);
}

void TrackAnalyzerQueue::handleAsyncUpdate()
{
    changed.emit();
    updateProgress();
}

void TrackAnalyzerQueue::updateProgress()
{
    int remaining = 0;
    {
        std::lock_guard guard(queueLock);
        remaining = remainingCount();
        // Only a change of the lists restarts the total. A finished track leaves it alone: with 10
        // at the start and 7 remaining, the tab shows 3/10.
        if (std::exchange(lists.totalStale, false))
            progressTotal = remaining;
    }
    auto* panel = VantrelleHolder::getInstance()->getProgressPoolComponent();
    if (panel == nullptr)
        return;
    // A negative id means no tab is open. This update just opens one and starts its count; the
    // figures come with the next update.
    if (progressTabId < 0)
    {
        if (remaining > 0)
        {
            progressTabId = panel->addProgressTab();
            progressTotal = remaining;
        }
        return;
    }
    if (remaining == 0)
    {
        panel->removeProgressTab(progressTabId);
        // Back to the value for no tab, so that later work opens a new one.
        progressTabId = -1;
        progressTotal = 0;
        return;
    }
    const int total = progressTotal;
    const int done = total - remaining;
    // The numbers are captured by value, so the text can still be made after this method has
    // returned.
    panel->updateProgressTab(progressTabId, static_cast<double>(done) / total, [done, total] {
        return juce::translate("analysing") + " (" + juce::String(done) + "/" + juce::String(total) + ")";
    });
}
