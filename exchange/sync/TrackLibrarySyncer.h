#pragma once

#include "exchange/sync/DestinationTracks.h"
#include "foundation/async/NewThreadCallBack.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

class MusicRepository;
struct SyncedCollection;

// Copies tracks, mixes and cases between the computer library and the device library, one
// synchronisation at a time, on a thread of its own at the lowest priority with a tab in the progress
// panel whose cancel button stops it. Tracks go to the device only; mixes and cases go both ways,
// their tracks found on the other side by global id. The starters run on the message thread (they
// may ask the user) and return at once; one called while no device is connected throws the device
// holder's DatabaseErrorException before anything starts.
class TrackLibrarySyncer : public juce::DeletedAtShutdown
{
public:
    // True from a successful start until the run has ended and its tab is gone.
    bool isSyncing() const;
    // Asks the running synchronisation to stop at its next track, mix or case. Any thread.
    void cancel();

    // Copies the computer tracks to the device; false when a synchronisation runs.
    bool syncTracks(const std::vector<juce::int64>& trackIds);
    // Copies mixes (cases) from the computer to the device, their tracks (trackIds) first, or from the
    // device to the computer (trackIds empty). A same-named mix in the destination is replaced, kept
    // or the whole request dropped, as the user answers; device tracks the computer lacks are located
    // by the user. False when a synchronisation runs, the user cancelled or no mix (case) is left.
    bool syncMixes(bool fromComputer, const std::vector<juce::int64>& mixIds, const std::vector<juce::int64>& trackIds);
    bool syncCases(bool fromComputer, const std::vector<juce::int64>& caseIds, const std::vector<juce::int64>& trackIds);

    // The translation of key, then " (current/total)".
    static juce::String makeProgressText(const juce::String& key, int current, int total);

    ~TrackLibrarySyncer() override;
    JUCE_DECLARE_SINGLETON(TrackLibrarySyncer, false)

private:
    TrackLibrarySyncer();

    MusicRepository& getSourceRepository() const;
    MusicRepository& getDestinationRepository() const;
    void setDirection(bool fromComputer);

    // Asks about same-named destination items and locates missing computer tracks; the ids to copy,
    // or false when the user cancelled.
    bool selectItemsToCopy(const SyncedCollection& kind, const std::vector<juce::int64>& ids,
                           std::vector<juce::int64>& kept);
    bool syncCollection(const SyncedCollection& kind, bool fromComputer, const std::vector<juce::int64>& ids,
                        const std::vector<juce::int64>& tracks, std::vector<juce::int64>& kept);
    // The common tail: thread, tab, cancel callback, first progress text, start.
    void start(ThreadJobSignals& job, const juce::String& progressKey, int count);

    void runTrackSync(juce::Thread& thread);
    void runCollectionSync(const SyncedCollection& kind, std::vector<juce::int64>& ids, juce::Thread& thread);
    // Ends a run, also one that failed: clears ids, removes the tab and, unless the thread is asked
    // to exit, refreshes the library views on the message thread and waits for that.
    void finish(std::vector<juce::int64>& ids, juce::Thread& thread);

    void copyTracks(const std::vector<juce::int64>& ids, juce::Thread& thread);
    void copyCollection(const SyncedCollection& kind, const std::vector<juce::int64>& ids, juce::Thread& thread);
    bool shouldStop(const juce::Thread& thread) const;
    void showProgress(const juce::String& key, size_t current, size_t total);

    std::atomic<int> progressTabId{-1};
    std::atomic<bool> cancelRequested{false};
    std::unique_ptr<NewThreadCallBack> thread;
    std::vector<juce::int64> trackIds, mixIds, caseIds;
    LocatedTrackIds trackIdMap;
    bool sourceIsComputer = true;
    bool destinationIsComputer = false;
};
