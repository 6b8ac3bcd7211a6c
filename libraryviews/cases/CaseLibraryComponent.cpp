/*
 * Keeps the sorted case ids of one library and the id of its open case, and announces changes of
 * either by change messages. Operations that alter cases write to the repository and then come
 * back to refreshCaseList, which queries the ids again. Table rows are indexes into that list, so
 * a selection is translated to ids before anything is done with it. For drags this class handles
 * highlight and cursor, while the subclass decides what is accepted and what a drop does.
 */
#include "libraryviews/cases/CaseLibraryComponent.h"

#include "app/VantrelleComponent.h"
#include "exchange/helpers/RepositoryName.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "exchange/sync/TrackLibrarySyncer.h"
#include "foundation/holders/OriginString.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/NumberedName.h"
#include "libraryviews/cases/CaseTableComponent.h"
#include "libraryviews/metadata/EditCaseMetaDataDialog.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int caseListWindow = 1; // the main window's mini window of the open case

// Looks the holder up without creating it, so that a call from the destructor cannot bring it back
// to life; callers have to check for null.
iTunesImportManager* iTunesImports()
{
    auto* holder = VantrelleHolder::getInstanceWithoutCreating();
    return holder != nullptr ? holder->getITunesImportManager() : nullptr;
}

bool isSynchronising()
{
    auto* syncer = TrackLibrarySyncer::getInstanceWithoutCreating();
    return syncer && syncer->isSyncing();
}
} // namespace

CaseLibraryComponent::CaseLibraryComponent(MusicRepository& repository) : BaseLibraryComponent(repository)
{
    // The ids are loaded before the table is made, so the table has a filled list from the start.
    // refreshCaseList must therefore not touch the table.
    refreshCaseList();
    table = std::make_unique<CaseTableComponent>(*this);
    addAndMakeVisible(*table);
    if (auto* imports = iTunesImports())
        imports->addChangeListener(this);
}

CaseLibraryComponent::~CaseLibraryComponent()
{
    if (auto* imports = iTunesImports())
        imports->removeChangeListener(this);
}

CustomTableListComponent* CaseLibraryComponent::getTable()
{
    return table.get();
}

void CaseLibraryComponent::refreshCaseList()
{
    caseIds = repository.queryCaseIds(nullptr, {sortColumn}, sortAscending ? 0 : 1);
    // The message is delivered later on the message thread, and several refreshes in a row can
    // merge into one.
    sendChangeMessage();
}

void CaseLibraryComponent::refreshAndRepaint()
{
    // The ids come first, so that the table updates from the new list.
    refreshCaseList();
    table->updateContentAndRepaint();
}

void CaseLibraryComponent::setSort(int caseColumn, bool ascending)
{
    sortColumn = caseColumn;
    sortAscending = ascending;
    refreshCaseList();
}

void CaseLibraryComponent::openCase(juce::int64 caseId)
{
    // Opening the case that is already open skips the played mark and the message but still shows
    // the window.
    if (caseId != currentCaseId)
    {
        {
            // The inner block releases the write lock before the window is shown.
            const MusicRepository::WriteLock lock(repository);
            repository.markCasePlayed(lock, caseId);
        }
        currentCaseId = caseId;
        sendChangeMessage();
    }
    if (auto* main = dynamic_cast<VantrelleComponent*>(VantrelleHolder::getVantrelleComponent()))
        main->showMiniWindow(caseListWindow, true);
}

tl::CaseMd CaseLibraryComponent::getCaseRecord(juce::int64 caseId)
{
    const MusicRepository::ReadLock lock(repository);
    return repository.getCase(lock, caseId);
}

std::vector<juce::int64> CaseLibraryComponent::getSelectedCaseIds()
{
    std::vector<juce::int64> ids;
    const auto rows = table->getTableListBox().getSelectedRows();
    // The bounds check drops rows that no longer have an id: with 5 ids left, a selected row 5 is
    // skipped.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i] >= 0 && rows[i] < int(caseIds.size()))
            ids.push_back(caseIds[size_t(rows[i])]);
    return ids;
}

void CaseLibraryComponent::createNewCase()
{
    const auto parts = NumberedName::fromKeys("case_name_start", "case_name_end");
    unsigned highest;
    {
        const MusicRepository::ReadLock lock(repository);
        highest = repository.getHighestCaseNameNumber(lock, parts.start, parts.end);
    }
    const auto now = juce::Time::getCurrentTime();
    tl::CaseMd record;
    // If the highest number in use is 7, the new name carries 08.
    record.name = parts.withNumber(highest + 1);
    record.date_created = record.date_modified = now.toMilliseconds();
    record.year = now.getYear();
    record.creator_id = makeOriginString();
    // The new case becomes the open one before the refresh, so a single message covers both the
    // list and the open case.
    currentCaseId = repository.insertCase(record);
    refreshCaseList();
}

void CaseLibraryComponent::deleteCases(const std::vector<juce::int64>& ids)
{
    {
        const MusicRepository::WriteLock lock(repository);
        for (const auto id : ids)
            repository.deleteCase(lock, id);
    }
    // -1 means that no case is open. If the deletion throws, neither this reset nor the refresh is
    // reached.
    if (std::find(ids.begin(), ids.end(), currentCaseId) != ids.end())
        currentCaseId = -1;
    refreshCaseList();
}

void CaseLibraryComponent::editSelectedCaseInfo()
{
    const auto selected = getSelectedCaseIds();
    // The dialog edits the computer library: a device's ids name other cases there.
    if (selected.empty() || !isComputerLibrary())
        return;
    EditCaseMetaDataDialog dialog(TRANS("edit_track_title"), selected, caseIds,
                                  table->getTableListBox().getSelectedRow(0));
    // Declared after the dialog and so disconnected before it is destroyed; until then the
    // selected row follows the dialog's position.
    const lite::signals::ScopedConnection following
        = dialog.currentIndexChanged.connect([this](int row) { table->getTableListBox().selectRow(row); });
    if (dialog.runModalLoop() != 1)
        return;
    repository.flush();
    refreshCaseList();
}

void CaseLibraryComponent::rateCases(const std::vector<juce::int64>& ids, int rating)
{
    {
        // The lock is declared before the transaction and so outlives it: the transaction ends,
        // committed or not, while the write lock is still held.
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        for (const auto id : ids)
        {
            // The whole record is read and written back, so the fields other than the rating keep
            // their values.
            auto record = repository.getCase(lock, id);
            record.rating = rating;
            repository.updateCase(lock, transaction, id, record);
        }
        transaction.commit();
    }
    repository.flush();
    refreshCaseList();
}

void CaseLibraryComponent::selectAll()
{
    // The list box clips the range to its rows, so the largest int selects up to the last one.
    table->getTableListBox().selectRangeOfRows(0, 0x7fffffff);
}

void CaseLibraryComponent::deselectAll()
{
    table->getTableListBox().deselectAllRows();
}

bool CaseLibraryComponent::isComputerLibrary() const
{
    return getRepositoryName(&repository) == "computer";
}

void CaseLibraryComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshCaseList();
}

bool CaseLibraryComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return acceptsDescription(details.description.toString());
}

void CaseLibraryComponent::itemDragEnter(const SourceDetails& details)
{
    if (!acceptsDescription(details.description.toString()))
        return;
    setDragHighlight(true);
    // A drag that began in this component, or one during a synchronisation, gets the highlight but
    // not the copying cursor.
    if (details.sourceComponent != this && !isSynchronising())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void CaseLibraryComponent::itemDragExit(const SourceDetails&)
{
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void CaseLibraryComponent::itemDropped(const SourceDetails& details)
{
    dropDescription(details);
    // JUCE may not call itemDragExit after a drop, so highlight and cursor are put back here too.
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void CaseLibraryComponent::setDragHighlight(bool on)
{
    table->getTableListBox().setDragOver(on);
    table->getTableListBox().repaint();
}
