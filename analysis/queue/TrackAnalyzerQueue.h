#pragma once

#include "foundation/async/AsyncUpdaterHandler.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/osal/LowestThreadPriority.h"
#include "foundation/signals/Signal.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class DiscIdDictionary;
class TrackAnalyzer;

// The tracks of the current library that wait for analysis, and the analyser threads that work
// them off (one per worker thread slot). Ids wait in three lists of falling urgency: priority,
// normal and background (the tracks nobody asked for, taken only while background analysis is on).
// An id is in at most one of them; an id an analyser works on is not queued again by
// prioritizeTracks or addTracks.
//
// The progress tab (the panel registered with VantrelleHolder) and its counts are handled on the
// message thread only: list operations, which may run on any thread, just trigger its update.
// Listeners are told on the message thread after tracks were finished.
//
// Tracks suspected of having crashed the last run (several crash marks were left) are analysed
// first, by thread 0 alone, so that a crash on one of them leaves a single mark.
class TrackAnalyzerQueue : public ITrackAnalyzerQueue, private juce::AsyncUpdater
{
public:
    // Message thread. Starts the analyser threads and fills the background list; volumes answers
    // whether a track's disc is mounted; raise gives a stopping thread its normal share back.
    explicit TrackAnalyzerQueue(DiscIdDictionary& volumes,
                                osal::ThreadPriorityRaise raise = osal::raiseThreadToNormalPriority);
    // Message thread. Stores the background switch, stops the threads (each raised back to the
    // normal share where the system allows; a decoding thread stops at its next chunk or read
    // without writing anything) and waits for them.
    ~TrackAnalyzerQueue() override;

    TrackAnalyzerQueue(const TrackAnalyzerQueue&) = delete;
    TrackAnalyzerQueue& operator=(const TrackAnalyzerQueue&) = delete;

    // Puts the tracks that need analysis (no missing-file flag, a cache file missing) at the head
    // of the priority list: the last id is analysed first.
    void prioritizeTracks(const std::vector<juce::int64>& ids) override;
    // Puts the tracks without analysis flags at the head of the normal list.
    void addTracks(const std::vector<juce::int64>& ids) override;
    // Rebuilds the background list from every track of the current library without analysis flags.
    void refresh() override;
    bool isAnalyzeNotPrioritizedTracks() override;
    // Switched off, the normal list moves (reversed) to the head of the background list.
    void setAnalyzeNotPrioritizedTracks(bool on) override;

    // Connects a slot called on the message thread after tracks were finished.
    lite::signals::Connection addListener(boost::function<void()> slot) override;

    // Analyser threads: takes the next id for the thread of that index; false when there is none.
    bool getNextTrack(int threadIndex, juce::int64& id);
    // Analyser threads: the track left the thread, whatever became of it.
    void trackDone(juce::int64 id);

    // Serialises marking tracks and opening their files across the analyser threads.
    std::mutex& getFileLock() { return fileLock; }
    DiscIdDictionary& getVolumes() { return volumes; }

private:
    struct Lists
    {
        std::deque<juce::int64> background, normal, priority, inProgress;
        std::vector<juce::int64> suspects; // not yet done
        bool analyzeNotPrioritized = true;
        bool totalStale = false; // the progress total is recounted at the next update
    };

    void startAnalyzers();
    void queueSuspects(const juce::StringArray& paths);
    void putSuspectsFirst();
    // After any list change: wakes the analysers and has the progress recounted.
    void listsChanged();
    void notifyAnalyzers();
    int remainingCount() const;

    // Message thread.
    void handleAsyncUpdate() override;
    void updateProgress();

    DiscIdDictionary& volumes;
    const osal::ThreadPriorityRaise raisePriority;
    std::mutex fileLock;
    mutable std::mutex queueLock;
    Lists lists;
    std::vector<std::shared_ptr<TrackAnalyzer>> analyzers;
    lite::signals::Signal<void()> changed;

    int progressTabId = -1;
    int progressTotal = 0;
    AsyncUpdaterHandler progressUpdater{[this] { updateProgress(); }};
};
