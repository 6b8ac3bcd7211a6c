/*
 * Connects the table of the open case, the play queue and the player. When the player asks for the
 * previous or next track, the queue picks the entry and playEntry loads it, then moves the current
 * entry and scrolls to its row. Table reloads enter through rebuildQueues, which keeps the queue
 * in step with edits of the queued case. The queued case can differ from the open one, so its id
 * is passed along with the entries.
 */
#include "libraryviews/cases/CaseListComponent.h"

#include "foundation/settings/UserSettings.h"
#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseTableListComponent.h"
#include "libraryviews/metadata/EditTrackMetaDataDialog.h"
#include "libraryviews/tracks/TrackFileReveal.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackPlayer.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <algorithm>

CaseListComponent::CaseListComponent(CaseLibraryComponent& caseLibrary, TrackLibraryComponent& trackLibrary,
                                     CasePlayQueue::RandomSource random)
    : caseLibrary(caseLibrary), trackLibrary(trackLibrary), queue(std::move(random)), infoWindow(caseLibrary)
{
    table = std::make_unique<CaseTableListComponent>(caseLibrary, trackLibrary, *this);
    addAndMakeVisible(*table);
    caseLibrary.addChangeListener(this);
    addAndMakeVisible(infoWindow);
}

CaseListComponent::~CaseListComponent()
{
    // The case library and perhaps the player still refer to this component, so both are told
    // before its members go.
    caseLibrary.removeChangeListener(this);
    if (auto* player = ITrackPlayer::get())
        player->forgetSource(*this);
}

bool CaseListComponent::playEntry(const CaseTrackEntry& entry, bool play, juce::int64 caseId)
{
    if (caseId != queue.getQueuedCaseId())
    {
        // The rebuild is forced because an unforced one ignores a case that is not queued. The id
        // is stored afterwards: rebuild compares it with the old one, and storing it first would
        // merge into the previous case's shuffled order instead of shuffling the new rows.
        queue.rebuild(table->getRows(), caseId, true);
        queue.setQueuedCaseId(caseId);
    }
    auto* player = ITrackPlayer::get();
    const bool loaded = player != nullptr && player->loadTrack(entry.trackId, play, *this);
    if (loaded)
    {
        // Only a successful load moves the current entry, so after a failure the next step starts
        // from the same place.
        queue.setCurrentEntry(entry);
        const auto row = table->findRowOfEntry(entry);
        if (row >= 0)
            table->getTableListBox().scrollToEnsureRowIsOnscreen(row);
    }
    table->repaint();
    return loaded;
}

void CaseListComponent::rebuildQueues(std::vector<CaseTrackEntry> rows, juce::int64 caseId, bool force)
{
    // True means that the current entry is gone from the rows; loading an empty entry then empties
    // the player. Passing the queued id keeps playEntry from queueing the case again.
    if (queue.rebuild(std::move(rows), caseId, force))
        playEntry({}, false, queue.getQueuedCaseId());
}

void CaseListComponent::remapEntries(const std::map<juce::int64, juce::int64>& oldToNewOid)
{
    queue.remapEntries(oldToNewOid);
}

std::vector<juce::int64> CaseListComponent::getSelectedTrackIds()
{
    return table->getSelectedEntries();
}

void CaseListComponent::addTracks(const juce::String& description)
{
    table->addTracksFromDescription(description);
}

void CaseListComponent::selectAll()
{
    table->getTableListBox().selectRangeOfRows(0, 0x7fffffff);
}

void CaseListComponent::deselectAll()
{
    table->getTableListBox().deselectAllRows();
}

void CaseListComponent::languageChanged()
{
    table->rebuildColumns();
    infoWindow.languageChanged();
}

void CaseListComponent::revealSelectedTrackFile()
{
    const auto selected = table->getSelectedEntries();
    // Of several selected tracks the first one is revealed.
    if (!selected.empty())
        revealTrackFile(trackLibrary.getRepository(), selected.front());
}

void CaseListComponent::editSelectedTracksInfo()
{
    const auto selected = table->getSelectedEntries();
    if (selected.empty())
        return;
    // Holds one id per table row in row order, so an index reported by the dialog can be used
    // directly as the row to select.
    std::vector<juce::int64> all;
    for (const auto& entry : table->getRows())
        all.push_back(entry.trackId);
    EditTrackMetaDataDialog dialog(TRANS("edit_track_title"), selected, all, table->findRowOfTrack(selected.front()));
    const lite::signals::ScopedConnection following = dialog.currentIndexChanged.connect([this](int row) {
        table->getTableListBox().selectRow(row);
    });
    if (dialog.runModalLoop() != 1)
        return;
    RepositoryHolder::getComputerRepository()->flush();
    trackLibrary.refresh();
}

void CaseListComponent::contentFocused()
{
    table->getTableListBox().grabKeyboardFocus();
}

bool CaseListComponent::isInitiallyOpen()
{
    return settings::getUserSettings().getBoolValue("ShowCasesMiniWindow", false);
}

bool CaseListComponent::containsCurrentTrack()
{
    return queue.containsCurrent();
}

bool CaseListComponent::playPrevious()
{
    return playFollowing(-1);
}

bool CaseListComponent::playNext()
{
    return playFollowing(1);
}

bool CaseListComponent::playFollowing(int step)
{
    // When the current entry is not in the play order, following gives an empty entry, and that is
    // what playEntry receives.
    return playEntry(queue.following(step), false, queue.getQueuedCaseId());
}

void CaseListComponent::controllerReplaced()
{
    table->updateContentAndRepaint();
}

void CaseListComponent::setShuffle(bool on)
{
    queue.setShuffle(on);
}

void CaseListComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const auto& cases = caseLibrary.getCaseIds();
    // Messages about a new sort order or another open case arrive here too; the queue survives
    // them as long as its case is still listed.
    if (std::find(cases.begin(), cases.end(), queue.getQueuedCaseId()) == cases.end())
        queue.clear();
}

void CaseListComponent::resized()
{
    infoWindow.setBounds(0, 0, infoColumnWidth, getHeight());
    // At a width of 600 the table starts at 170 and is 430 wide.
    table->setBounds(infoColumnWidth, 1, getWidth() - infoColumnWidth, getHeight() - 2);
}
