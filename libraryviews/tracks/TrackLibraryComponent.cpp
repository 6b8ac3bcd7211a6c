/*
 * Keeps the list of tracks a library view shows and the order in which they play. The search text,
 * filter and sort order in query are turned into a repository query, whose ids go through
 * applyTrackList into playOrder and from there to the table. playOrder is guarded by listLock;
 * results computed in the worker pool arrive through the inbox, which has its own lock. The table
 * is made after construction, so code that uses it must allow for null. Changes to the filter or
 * sort order show only after a new query.
 */
#include "libraryviews/tracks/TrackLibraryComponent.h"

#include "exchange/sync/TrackLibrarySyncer.h"
#include "exchange/trackops/TrackOperations.h"
#include "exchange/helpers/RepositoryName.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/signals/ScopedConnection.h"
#include "foundation/pool/WorkerPool.h"
#include "libraryviews/metadata/EditTrackMetaDataDialog.h"
#include "libraryviews/tracks/AsyncTrackUpdator.h"
#include "libraryviews/tracks/TrackFileReveal.h"
#include "libraryviews/tracks/TrackFilterRules.h"
#include "libraryviews/tracks/TrackPlayer.h"
#include "libraryviews/tracks/TrackSortOrder.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>
#include <optional>
#include <set>

namespace
{
// Keeps the availability part of the filter (disc ids, excluded bits) and drops every value.
void dropFilterValues(TrackFilter& filter)
{
    TrackFilter cleared;
    cleared.discIds = filter.discIds;
    cleared.excludedFlags = filter.excludedFlags;
    filter = std::move(cleared);
}

// Whether the filter holds values beyond the availability rule.
bool hasFilterValues(const TrackFilter& filter)
{
    // Tests a copy with the availability part removed, since that part alone does not count as a
    // user's choice.
    TrackFilter values = filter;
    values.discIds.clear();
    values.excludedFlags = 0;
    return !values.isEmpty();
}

// The service does not exist before its first use, and then nothing synchronises.
bool isSynchronising()
{
    auto* syncer = TrackLibrarySyncer::getInstanceWithoutCreating();
    return syncer && syncer->isSyncing();
}

// Analysis can change these columns, and with them the order of the rows.
bool isSortedByAnalysis(int sortColumn)
{
    return sortColumn == TrackColumn::bpm || sortColumn == TrackColumn::play_time_secs;
}
} // namespace

TrackLibraryComponent::TrackLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes)
    : BaseLibraryComponent(repository),
      volumes(volumes),
      resultHandler([this] { applyNewestResult(); }),
      inbox(std::make_shared<TrackResultInbox>())
{
    // The inbox is shared with the worker jobs and can outlive this view; its handler pointer is
    // valid only while the view exists.
    inbox->handler = &resultHandler;
    setAvailabilityRule();
}

TrackLibraryComponent::~TrackLibraryComponent()
{
    {
        // Under the inbox lock, so the handler cannot be withdrawn while another holder of that
        // lock is using it.
        std::lock_guard hold(inbox->lock);
        inbox->handler = nullptr;
    }
    // A device view goes while the program runs; the player must not ask it for the next track.
    if (ITrackPlayer* player = ITrackPlayer::get())
        player->forgetSource(*this);
    // The table asks for rows while it goes: it goes before the lists.
    table.reset();
}

void TrackLibraryComponent::createTable(const juce::String& tableName)
{
    table = std::make_unique<TrackTableComponent>(tableName, *this);
    addAndMakeVisible(*table);
}

CustomTableListComponent* TrackLibraryComponent::getTable()
{
    return table.get();
}

std::vector<juce::int64> TrackLibraryComponent::runQuery()
{
    bool filterCleared = false;
    auto ids = runQuery(repository, query, filterCleared);
    // The query has already dropped the picked values; this rebuilds the filter with the
    // availability rule as it stands now.
    if (filterCleared)
        clearFilter();
    return ids;
}

// Works only on its arguments, not on the view, and reports a dropped filter through filterCleared
// so that the caller can bring its own filter into line.
std::vector<juce::int64> TrackLibraryComponent::runQuery(MusicRepository& repository, QueryState& state,
                                                         bool& filterCleared)
{
    const auto trackQuery = makeTrackQuery(state);
    auto ids = repository.queryTrackIds(trackQuery);
    // An empty list without a search text is blamed on the picked values. With a search text,
    // finding nothing is a valid answer and the filter stays.
    filterCleared = ids.empty() && state.searchText.isEmpty() && hasFilterValues(state.filter);
    if (!filterCleared)
        return ids;
    dropFilterValues(state.filter);
    // trackQuery points to state.filter, so this second query sees the reduced filter without
    // being built again.
    return repository.queryTrackIds(trackQuery);
}

TrackQuery TrackLibraryComponent::makeTrackQuery(const QueryState& state)
{
    const auto order = trackSortOrder(state.sortColumn, state.sortDescending);
    TrackQuery trackQuery;
    trackQuery.sortColumns = order.keys;
    trackQuery.descendingMask = order.descendingMask;
    trackQuery.searchText = state.searchText;
    // Only the address is kept: the state must live as long as the query is used.
    trackQuery.filter = &state.filter;
    return trackQuery;
}

void TrackLibraryComponent::requery()
{
    applyTrackList(runQuery());
}

void TrackLibraryComponent::refreshList()
{
    if (unanalysedOnly)
    {
        // applyTrackList takes listLock while this read lock is held. Code here that holds
        // listLock calls only playOrder, which keeps the two locks from being taken in the
        // opposite order.
        MusicRepository::ReadLock lock(repository);
        applyTrackList(repository.getUnanalysedTrackIds(lock));
    }
    else
        requery();
    repaintTable();
}

void TrackLibraryComponent::refresh()
{
    requery();
    refreshList();
    sendChangeMessage();
}

void TrackLibraryComponent::applyTrackList(std::vector<juce::int64> ids)
{
    std::lock_guard hold(listLock);
    // The current track's id goes along so that the play order can be rebuilt around it.
    playOrder.apply(std::move(ids), currentTrackId);
}

void TrackLibraryComponent::removeTracksFromLists(const std::vector<juce::int64>& ids)
{
    const std::set<juce::int64> removed(ids.begin(), ids.end());
    // Asks the player for track -1, the id used here for no track, before the rows change.
    // currentTrackId follows only if the player accepts.
    if (removed.contains(currentTrackId))
        playTrack(-1, false);
    // Filters a copy without holding listLock and then replaces the list, which keeps the order of
    // the remaining rows.
    auto rows = getRows();
    std::erase_if(rows, [&removed](juce::int64 id) { return removed.contains(id); });
    applyTrackList(std::move(rows));
}

std::shared_ptr<tl::TrackMd> TrackLibraryComponent::getTrack(const MusicRepository::AnyLock& lock, juce::int64 trackId)
{
    return repository.getTrack(lock, trackId, false);
}

void TrackLibraryComponent::setSearchText(const juce::String& text)
{
    query.searchText = text.trim();
    // A new search starts without picked values; the availability rule is put back by the same
    // call.
    clearFilter();
    refreshList();
}

void TrackLibraryComponent::clearSearch()
{
    clearFilter();
    query.searchText.clear();
    unanalysedOnly = false;
    requery();
    refreshList();
}

void TrackLibraryComponent::showUnanalysedTracks()
{
    // Must come before the flag is set, because clearSearch resets it.
    clearSearch();
    unanalysedOnly = true;
    refreshList();
}

void TrackLibraryComponent::clearFilter()
{
    clearTrackFilter(query.filter, isShowingUnavailableTracks(), volumes);
}

// The member hides the free function of the same name, so the call needs the leading colons to
// avoid calling itself.
void TrackLibraryComponent::pruneFilterValues()
{
    ::pruneFilterValues(repository, query.filter);
}

void TrackLibraryComponent::libraryChanged()
{
    // Pruned first, so the query in refreshList no longer filters by values that have vanished
    // from the library.
    pruneFilterValues();
    sendChangeMessage();
    refreshList();
    if (auto* queue = getTrackAnalyzerQueue())
        queue->refresh();
}

void TrackLibraryComponent::setSort(int sortColumn, bool descending)
{
    query.sortColumn = sortColumn;
    query.sortDescending = descending;
    refreshList();
}

std::vector<juce::int64> TrackLibraryComponent::getRows()
{
    std::lock_guard hold(listLock);
    return playOrder.getRows();
}

std::vector<juce::int64> TrackLibraryComponent::getPlayOrder()
{
    std::lock_guard hold(listLock);
    return playOrder.getPlayOrder();
}

int TrackLibraryComponent::getRowCount()
{
    std::lock_guard hold(listLock);
    return int(playOrder.getRows().size());
}

// Rows outside the list give -1: with three rows, row 2 is the last valid one and row 3 yields -1.
juce::int64 TrackLibraryComponent::getRowTrackId(int row)
{
    std::lock_guard hold(listLock);
    const auto& rows = playOrder.getRows();
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : -1;
}

bool TrackLibraryComponent::isShowingUnavailableTracks()
{
    return showUnavailable;
}

void TrackLibraryComponent::setShowingUnavailableTracks(bool showing)
{
    if (showing == showUnavailable)
        return;
    showUnavailable = showing;
    // The rule must be in the filter before the query runs.
    setAvailabilityRule();
    requery();
}

void TrackLibraryComponent::setAvailabilityRule()
{
    setAvailabilityFilter(query.filter, isShowingUnavailableTracks(), volumes);
}

void TrackLibraryComponent::analyzerQueueChanged()
{
    // The list is left alone while an import runs.
    if (isImportRunning())
        return;
    // Under a sort by tempo or play time a finished analysis can move rows, so the query is
    // repeated in the worker pool and its result returns through the inbox. Under other sorts the
    // rows keep their places and a repaint is enough.
    if (isSortedByAnalysis(query.sortColumn))
        getWorkerThreadPool().addJob(new AsyncTrackUpdator(repository, query, inbox), true);
    else
        repaintTable();
    if (unanalysedOnly)
        showUnanalysedTracks();
}

void TrackLibraryComponent::applyNewestResult()
{
    // With three results waiting, the third is applied and the older two are dropped. It is moved
    // out under the inbox lock and applied after the lock is released, so a job delivering a
    // result need not wait for the table.
    std::optional<TrackResultInbox::Result> newest;
    {
        std::lock_guard hold(inbox->lock);
        if (!inbox->results.empty())
            newest = std::move(inbox->results.back());
        inbox->results.clear();
    }
    if (!newest)
        return;
    // These ids were found without the picked values, so the view's filter must lose them too, or
    // it would not match the list.
    if (newest->filterCleared)
        clearFilter();
    applyTrackList(std::move(newest->ids));
    repaintTable();
}

void TrackLibraryComponent::discIdsChanged()
{
    setAvailabilityRule();
    refreshList();
}

bool TrackLibraryComponent::canDelete()
{
    if (!hasSelection())
        return false;
    // The service does not exist before its first use, and then it has nothing running.
    if (auto* operations = TrackOperations::getInstanceWithoutCreating(); operations && operations->hasPendingJobs())
        return false;
    // Synchronising prevents deletion only while a device library is present.
    return !(RepositoryHolder::hasDeviceRepository() && isSynchronising());
}

std::vector<juce::int64> TrackLibraryComponent::getSelectedTrackIds()
{
    // The ids stay while the list box has no selection (a refilter keeps them): no selection, no ids.
    return hasSelection() ? table->getSelectedIds() : std::vector<juce::int64>{};
}

bool TrackLibraryComponent::hasSelection()
{
    return table && table->hasSelection();
}

void TrackLibraryComponent::selectAll()
{
    if (table)
        table->getTableListBox().selectRangeOfRows(0, getRowCount() - 1);
}

void TrackLibraryComponent::deselectAll()
{
    if (table)
        table->getTableListBox().deselectAllRows();
}

void TrackLibraryComponent::showTrack(juce::int64 trackId)
{
    if (!table)
        return;
    // The id is stored first; selectTracks then works from the stored ids.
    table->setSelectedIds({trackId});
    table->selectTracks(true, -1, -1);
}

void TrackLibraryComponent::setDragEnabled(bool enabled)
{
    if (table)
        table->setDragEnabled(enabled);
}

void TrackLibraryComponent::revealSelectedTrackFile()
{
    const auto selected = getSelectedTrackIds();
    if (!selected.empty())
        revealTrackFile(repository, selected.front());
}

void TrackLibraryComponent::editSelectedTracksInfo()
{
    const auto selected = getSelectedTrackIds();
    // The dialog edits the computer library: a device's ids name other tracks there.
    if (selected.empty() || getRepositoryName(&repository) != "computer")
        return;
    const auto rows = getRows();
    const auto first = std::find(rows.begin(), rows.end(), selected.front());
    // The dialog gets a copy of the rows and the position of the first selected track in it, or -1
    // when that track is not listed.
    EditTrackMetaDataDialog dialog(TRANS("edit_track_title"), selected, rows,
                                   first != rows.end() ? int(first - rows.begin()) : -1);
    // Declared after the dialog, so the connection ends before the dialog does. Until then the
    // table's selection follows the track being edited.
    const lite::signals::ScopedConnection following = dialog.currentIndexChanged.connect([this](int row) {
        if (table)
            table->getTableListBox().selectRow(row);
    });
    if (dialog.runModalLoop() != 1)
        return;
    // Reached only when the dialog ends with 1; the library is flushed before the lists are read
    // again.
    repository.flush();
    requery();
    refreshList();
    sendChangeMessage();
}

bool TrackLibraryComponent::containsCurrentTrack()
{
    std::lock_guard hold(listLock);
    return playOrder.contains(currentTrackId);
}

bool TrackLibraryComponent::playPrevious()
{
    // The neighbour is fetched under listLock, but the lock is released before playTrack, since
    // loading and repainting can ask for the rows, which takes the same lock.
    juce::int64 previous;
    {
        std::lock_guard hold(listLock);
        previous = playOrder.following(currentTrackId, -1);
    }
    return playTrack(previous, false);
}

bool TrackLibraryComponent::playNext()
{
    juce::int64 next;
    {
        std::lock_guard hold(listLock);
        next = playOrder.following(currentTrackId, 1);
    }
    return playTrack(next, false);
}

void TrackLibraryComponent::controllerReplaced()
{
    repaintTable();
}

void TrackLibraryComponent::setShuffle(bool on)
{
    std::lock_guard hold(listLock);
    playOrder.setShuffle(on);
}

bool TrackLibraryComponent::playTrack(juce::int64 trackId, bool start)
{
    auto* player = ITrackPlayer::get();
    // A missing player counts as a failed load.
    const bool loaded = player != nullptr && player->loadTrack(trackId, start, *this);
    if (loaded)
    {
        // Changed only after a successful load, so a refused track leaves the previous one
        // current.
        currentTrackId = trackId;
        showTrack(trackId);
    }
    repaintTable();
    return loaded;
}

// JUCE sends the other file drag callbacks only to a target that answers true here.
bool TrackLibraryComponent::isInterestedInFileDrag(const juce::StringArray&)
{
    return false;
}

void TrackLibraryComponent::fileDragEnter(const juce::StringArray&, int, int)
{
    setFileDragHighlight(true);
    // During an import the highlight still appears, but the cursor does not promise a copy.
    if (!isImportRunning())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void TrackLibraryComponent::fileDragExit(const juce::StringArray&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    setFileDragHighlight(false);
}

void TrackLibraryComponent::filesDropped(const juce::StringArray&, int, int)
{
}

bool TrackLibraryComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return acceptsDescription(details.description.toString());
}

void TrackLibraryComponent::itemDragEnter(const SourceDetails& details)
{
    if (!acceptsDescription(details.description.toString()))
        return;
    setDragHighlight(true);
    // No copy cursor for a drag that began in this component or while a synchronisation runs; the
    // highlight is shown in both cases.
    if (details.sourceComponent != this && !isSynchronising())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void TrackLibraryComponent::itemDragExit(const SourceDetails&)
{
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void TrackLibraryComponent::itemDropped(const SourceDetails& details)
{
    dropDescription(details.description.toString());
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void TrackLibraryComponent::setFrameDropHandler(std::function<void(const juce::String& description)> handler)
{
    frameDropHandler = std::move(handler);
}

void TrackLibraryComponent::dropDescription(const juce::String& description)
{
    // Without a handler the drop has no effect beyond resetting the highlight and cursor.
    if (frameDropHandler)
        frameDropHandler(description);
}

void TrackLibraryComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    requery();
    refreshList();
    sendChangeMessage();
    // The rest of the work runs later on the message thread; several triggers before then lead to
    // a single call.
    triggerAsyncUpdate();
}

void TrackLibraryComponent::handleAsyncUpdate()
{
    // Renewed before libraryChanged, whose query uses it.
    setAvailabilityRule();
    libraryChanged();
}

void TrackLibraryComponent::repaintTable()
{
    if (table)
        table->updateContentAndRepaint();
}

void TrackLibraryComponent::setDragHighlight(bool on)
{
    if (!table)
        return;
    // The flag is set before the repaint that makes it visible.
    table->getTableListBox().setDragOver(on);
    table->updateContentAndRepaint();
}

void TrackLibraryComponent::setFileDragHighlight(bool on)
{
    setDragHighlight(on);
    if (table)
        table->selectTracks(false, -1, -1);
}
