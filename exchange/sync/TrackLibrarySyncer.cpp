/*
 * Runs one synchronisation at a time: the starter records the direction and the ids in members,
 * asks its questions on the message thread, and then launches a worker that copies item by item
 * and calls finish. The progress tab id doubles as the busy flag, and the starters check it before
 * they touch the shared members. That check is what keeps the id lists and the track map from
 * being changed while a worker reads them. Cancelling sets a flag that is looked at between items,
 * so an item already begun is completed.
 */
#include "exchange/sync/TrackLibrarySyncer.h"

#include "exchange/sync/DeviceTrackCopy.h"
#include "exchange/sync/MissingComputerTracks.h"
#include "exchange/sync/SyncedCollection.h"
#include "exchange/helpers/TrackRows.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/async/AsyncUpdaterCallBack.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/holders/LibraryViews.h"
#include "foundation/holders/VantrelleHolder.h"
#include "musicdb/holders/RepositoryHolder.h"

namespace
{
constexpr int idle = -1;
// Differs from idle, so a run without a progress panel still counts as synchronising.
constexpr int tabWithoutPanel = 0; // panel ids start at 1
// Any other answer from the question box is treated as cancel.
constexpr int yesAnswer = 1, noAnswer = 2;
constexpr int refreshWaitStepMs = 10;

ProgressPoolInterface* progressPanel()
{
    return VantrelleHolder::getInstance()->getProgressPoolComponent();
}

// Runs the views' refresh on the message thread and waits for it, unless the thread is asked to exit
// meanwhile: whoever stops it may be the message thread itself.
void refreshLibraryViewsAndWait(const juce::Thread& thread)
{
    // Shared with the callback, because the wait may be given up before the message thread gets to
    // it. The event must then still exist when it is signalled.
    const auto done = std::make_shared<juce::WaitableEvent>();
    AsyncUpdaterCallBack::callOnMessageThread([done] {
        refreshLibraryViews();
        done->signal();
    });
    // Waits in short steps so that a request to exit is noticed within about 10 ms. An unlimited
    // wait would deadlock if the message thread were itself waiting for this thread to end.
    while (!done->wait(refreshWaitStepMs) && !thread.threadShouldExit())
    {
    }
}
} // namespace

JUCE_IMPLEMENT_SINGLETON(TrackLibrarySyncer)

TrackLibrarySyncer::TrackLibrarySyncer()
{
    setLibrarySyncingHook([this] { return isSyncing(); });
}

TrackLibrarySyncer::~TrackLibrarySyncer()
{
    // The thread goes first, since its callbacks use the other members of this object. The hook
    // captures this as well and is cleared before the object is gone.
    thread.reset();
    setLibrarySyncingHook(nullptr);
    clearSingletonInstance();
}

bool TrackLibrarySyncer::isSyncing() const
{
    return progressTabId != idle;
}

void TrackLibrarySyncer::cancel()
{
    cancelRequested = true;
}

juce::String TrackLibrarySyncer::makeProgressText(const juce::String& key, int current, int total)
{
    return TRANS(key) + " (" + juce::String(current) + "/" + juce::String(total) + ")";
}

MusicRepository& TrackLibrarySyncer::getSourceRepository() const
{
    return sourceIsComputer ? *RepositoryHolder::getComputerRepository() : *RepositoryHolder::getDeviceRepository();
}

MusicRepository& TrackLibrarySyncer::getDestinationRepository() const
{
    return destinationIsComputer ? *RepositoryHolder::getComputerRepository() : *RepositoryHolder::getDeviceRepository();
}

void TrackLibrarySyncer::setDirection(bool fromComputer)
{
    // The two flags are set together and stay opposite, so source and destination are never the
    // same library.
    sourceIsComputer = fromComputer;
    destinationIsComputer = !fromComputer;
}

bool TrackLibrarySyncer::syncTracks(const std::vector<juce::int64>& ids)
{
    if (isSyncing())
        return false;
    setDirection(true);
    // Called only for the exception it throws.
    getDestinationRepository(); // no device: fail before anything starts
    // Kept in a member because the worker reads the ids after this call has returned, when the
    // caller's vector may be gone.
    trackIds = ids;
    ThreadJobSignals signals;
    signals.run.connect([this](juce::Thread* running) { runTrackSync(*running); });
    // A cancelled job still goes through finish. Otherwise the tab id would stay set and every
    // later start would be refused.
    signals.cancelled.connect([this](juce::Thread* running) { finish(trackIds, *running); });
    start(signals, "synching_progress", int(ids.size()));
    return true;
}

bool TrackLibrarySyncer::syncMixes(bool fromComputer, const std::vector<juce::int64>& ids,
                                   const std::vector<juce::int64>& tracks)
{
    return syncCollection(syncedMixes, fromComputer, ids, tracks, mixIds);
}

bool TrackLibrarySyncer::syncCases(bool fromComputer, const std::vector<juce::int64>& ids,
                                   const std::vector<juce::int64>& tracks)
{
    return syncCollection(syncedCases, fromComputer, ids, tracks, caseIds);
}

bool TrackLibrarySyncer::syncCollection(const SyncedCollection& kind, bool fromComputer,
                                        const std::vector<juce::int64>& ids, const std::vector<juce::int64>& tracks,
                                        std::vector<juce::int64>& kept)
{
    if (isSyncing())
        return false;
    setDirection(fromComputer);
    kept.clear();
    // The map belongs to one request. It is filled while the items are selected and read later by
    // the worker in copyCollection.
    trackIdMap.clear();
    trackIds = tracks;
    if (!selectItemsToCopy(kind, ids, kept) || kept.empty())
        return false;
    ThreadJobSignals signals;
    // Captured by reference, which holds because kind is one of the two global tables and kept is
    // the mixIds or caseIds member, both outliving this call.
    signals.run.connect([this, &kind, &kept](juce::Thread* running) { runCollectionSync(kind, kept, *running); });
    signals.cancelled.connect([this, &kept](juce::Thread* running) { finish(kept, *running); });
    start(signals, kind.progressKey, int(ids.size()));
    return true;
}

// Goes through the ids in order and keeps those to copy. With ids 5 and 7, where 7 has a namesake
// and the user answers no, kept ends as {5}. Cancelling the question ends the whole request
// instead.
bool TrackLibrarySyncer::selectItemsToCopy(const SyncedCollection& kind, const std::vector<juce::int64>& ids,
                                           std::vector<juce::int64>& kept)
{
    auto& source = getSourceRepository();
    auto& destination = getDestinationRepository();
    const juce::String existsKey(kind.existsKey);
    for (const auto id : ids)
    {
        const auto name = kind.nameOf(source, id);
        if (const auto sameNamed = kind.findByName(destination, name); !sameNamed.empty())
        {
            const int answer = showNativeYesNoCancelBox(MessageBoxIcon::warning, TRANS(existsKey + "_title"),
                                                        name + " " + TRANS(existsKey + "_message"), TRANS("yes"),
                                                        TRANS("no"), TRANS("cancel"));
            if (answer == noAnswer)
                continue;
            if (answer != yesAnswer)
                return false;
            // The computer's view receives all same-named ids, the device only the first.
            if (destinationIsComputer)
                kind.deleteThroughComputerView(sameNamed);
            else
                kind.deleteFromDevice(destination, sameNamed.front());
        }
        // Locating is needed only towards the computer, as tracks bound for the device are copied
        // by the worker. If the user cancels it, just this item is left out and the loop goes on.
        if (!destinationIsComputer || resolveMissingComputerTracks(kind.trackIdsOf(id, source), trackIdMap))
            kept.push_back(id);
    }
    return true;
}

void TrackLibrarySyncer::start(ThreadJobSignals& signals, const juce::String& progressKey, int count)
{
    auto next = std::make_unique<NewThreadCallBack>(signals);
    // This destroys the previous thread object, which may still be in its view refresh, because
    // finish reports idle before refreshing.
    thread = std::move(next);
    auto* panel = progressPanel();
    // Cleared before the worker starts, so that a cancel meant for an earlier run does not stop
    // this one.
    cancelRequested = false;
    // Set before the thread starts, since the worker uses the id for its progress and finish
    // resets it. Setting it later could overwrite that reset and leave the syncer busy for good.
    progressTabId = panel != nullptr ? panel->addProgressTab() : tabWithoutPanel;
    if (panel != nullptr)
    {
        panel->setCancelCallback(progressTabId, [this] { cancel(); });
        panel->updateProgressTab(progressTabId, 0.0, [text = makeProgressText(progressKey, 0, count)] { return text; });
    }
    thread->startAtLowestPriority();
}

void TrackLibrarySyncer::runTrackSync(juce::Thread& running)
{
    copyTracks(trackIds, running);
    finish(trackIds, running);
}

void TrackLibrarySyncer::runCollectionSync(const SyncedCollection& kind, std::vector<juce::int64>& ids,
                                           juce::Thread& running)
{
    // Tracks must come first: a mix is refused when one of its clips has no track on the device.
    if (!destinationIsComputer)
        copyTracks(trackIds, running);
    copyCollection(kind, ids, running);
    finish(ids, running);
}

void TrackLibrarySyncer::finish(std::vector<juce::int64>& ids, juce::Thread& running)
{
    // The ids are cleared and the tab is removed before the state becomes idle, because from then
    // on a new request may fill the same vectors.
    ids.clear();
    if (const int tab = progressTabId; tab != idle && tab != tabWithoutPanel)
        if (auto* panel = progressPanel())
            panel->removeProgressTab(tab);
    progressTabId = idle;
    // Skipped when the thread is being stopped, as the views may be going away and the message
    // thread may be waiting for it.
    if (!running.threadShouldExit())
        refreshLibraryViewsAndWait(running);
}

bool TrackLibrarySyncer::shouldStop(const juce::Thread& running) const
{
    return cancelRequested || running.threadShouldExit();
}

void TrackLibrarySyncer::showProgress(const juce::String& key, size_t current, size_t total)
{
    // The total is checked to avoid dividing by zero. With current 1 and total 4 the bar stands at
    // 0.25 and the text ends in "(1/4)".
    if (auto* panel = progressPanel(); panel != nullptr && total > 0)
        panel->updateProgressTab(progressTabId, double(current) / double(total),
                                 [text = makeProgressText(key, int(current), int(total))] { return text; });
}

void TrackLibrarySyncer::copyTracks(const std::vector<juce::int64>& ids, juce::Thread& running)
{
    // Done before the first copy, so that those jobs are told to stop before this run starts
    // writing track files.
    TrackOperations::getInstance()->stopDeviceFileJobs();
    auto& source = getSourceRepository();
    auto& destination = getDestinationRepository();
    for (size_t index = 0; index < ids.size() && !shouldStop(running); ++index)
    {
        const auto record = readTrackRow(source, ids[index], true);
        showProgress("synching_progress", index, ids.size());
        // A track whose row has vanished since the request is passed over, and the run continues.
        if (record != nullptr)
            copyTrackToDevice(source, destination, ids[index], *record);
    }
}

void TrackLibrarySyncer::copyCollection(const SyncedCollection& kind, const std::vector<juce::int64>& ids,
                                        juce::Thread& running)
{
    auto& source = getSourceRepository();
    auto& destination = getDestinationRepository();
    for (size_t index = 0; index < ids.size() && !shouldStop(running); ++index)
    {
        // The result is not used: an item that cannot be copied does not stop the ones after it.
        kind.copy(source, destination, ids[index], trackIdMap);
        showProgress(kind.progressKey, index, ids.size());
    }
}
