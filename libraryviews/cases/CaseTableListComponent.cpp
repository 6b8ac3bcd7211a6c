/*
 * Keeps a list of the open case's entries and lets the user play, reorder, add and remove them.
 * Edits go to the repository under a write lock and a transaction, then reloadRows reads the case
 * back and passes the new rows to the case list, which rebuilds its play queues. Entries are told
 * apart by oid, not by track id, because a track can occur twice in a case. During a drag dropRow
 * holds the insertion point; painting and the drop handlers share it, and it is -1 when there is
 * none.
 */
#include "libraryviews/cases/CaseTableListComponent.h"

#include "app/native/PopupMenuService.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/TableDropRow.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseListComponent.h"
#include "libraryviews/tracks/PlayerStream.h"
#include "libraryviews/tracks/TrackCellPainter.h"
#include "libraryviews/tracks/TrackContextMenu.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>

namespace
{
constexpr int positionColumnFlags = 19; // visible, resizable, sortable
constexpr int cuePointColumnId = 21;

bool isCaseTableDescription(const juce::String& text)
{
    return text.startsWith("<tracks") || text.startsWith("<row") || text.startsWith("<itemFromMixView") ||
           text.startsWith("<cases");
}

// The end of the range is exclusive: first 3 with count 2 covers rows 3 and 4.
juce::SparseSet<int> rowRange(int first, int count)
{
    juce::SparseSet<int> set;
    set.addRange({first, first + count});
    return set;
}
} // namespace

CaseTableListComponent::CaseTableListComponent(CaseLibraryComponent& caseLibrary, TrackLibraryComponent& trackLibrary,
                                               CaseListComponent& caseList)
    : CustomTableListComponent("CaseTableListComponent"), caseLibrary(caseLibrary), trackLibrary(trackLibrary),
      sortColumn(TrackColumn::title), caseList(caseList)
{
    // Without an analyzer queue there are simply no analysis reports. The connection is the last
    // member declared, so it is destroyed before the members its callback uses.
    if (auto* analyzer = trackLibrary.getTrackAnalyzerQueue())
        analysisProgress = analyzer->addListener([this] { reloadRows(); });
    getTableListBox().setMultipleSelectionEnabled(true);
    createColumns();
    restoreHeaderState();
    // This already calls rebuildQueues on the case list, which must be able to handle that while
    // the table is still being constructed.
    reloadRows();
    caseLibrary.addChangeListener(this);
    trackLibrary.addChangeListener(this);
    getTableListBox().addMouseListener(this, true);
}

CaseTableListComponent::~CaseTableListComponent()
{
    getTableListBox().removeMouseListener(this);
    trackLibrary.removeChangeListener(this);
    caseLibrary.removeChangeListener(this);
}

void CaseTableListComponent::createColumns()
{
    auto& header = getTableListBox().getHeader();
    header.addColumn({}, statusColumnId, 47, 47, 65, positionColumnFlags);
    // The shared track columns include the cue point column, so it is added with them and then
    // taken out again.
    addTrackColumns(&caseLibrary.getRepository(), header, true, -1, false);
    header.removeColumn(cuePointColumnId);
}

// Reads the case in case order first, whatever the sorting, because the first column shows each
// entry's place in the case. With A, B, C in the case and a title sort giving C, A, B, the rows
// show 3, 1, 2.
void CaseTableListComponent::reloadRows()
{
    const auto caseId = caseLibrary.getCurrentCaseId();
    std::vector<CaseTrackEntry> loaded;
    if (caseId != -1)
    {
        TrackFilter filter;
        // Both queries point at this filter, so it has to outlive them.
        filter.caseIds = {caseId};
        TrackQuery caseOrder;
        caseOrder.filter = &filter;
        caseOrder.caseMode = true;
        const auto inCaseOrder = caseLibrary.getRepository().getCaseTracks(caseOrder);
        positions.clear();
        // Keyed by oid so that two occurrences of one track keep separate places.
        for (size_t i = 0; i < inCaseOrder.size(); ++i)
            positions[inCaseOrder[i].second] = int(i + 1);
        auto sorted = inCaseOrder;
        if (sortedByTrackColumn)
        {
            TrackQuery byColumn;
            byColumn.filter = &filter;
            byColumn.sortColumns = {sortColumn};
            // There is a single sort column, so the mask is just 1 or 0.
            byColumn.descendingMask = descending ? 1 : 0;
            sorted = caseLibrary.getRepository().getCaseTracks(byColumn);
        }
        for (const auto& [trackId, oid] : sorted)
            loaded.push_back({trackId, oid});
        // A column sort already comes back descending from the query; only case order is turned
        // round here. The places stay as they were, so three rows then read 3, 2, 1.
        if (!sortedByTrackColumn && descending)
            std::reverse(loaded.begin(), loaded.end());
    }
    // The old rows stay until the queries have succeeded. With no open case the list becomes empty
    // and the queues are rebuilt with case id -1.
    rows = std::move(loaded);
    caseList.rebuildQueues(rows, caseId, false);
    updateContentAndRepaint();
}

// Tracks are first appended to the case, then the entries from the drop row onwards are moved
// behind them. With A, B, C, D in case order and a drop of X at row 2, the case becomes A, B, C,
// D, X and then A, B, X, C, D.
void CaseTableListComponent::addTracksFromDescription(const juce::String& description)
{
    trackLibrary.setDragEnabled(false);
    // Copied at the start so that the insertion point stays fixed through the calls below. It is
    // -1 when no drag is under way, which leaves the tracks at the end.
    const int insertAt = dropRow;
    auto ids = parseTrackDragDescription(description);
    auto& repository = caseLibrary.getRepository();
    locateMissingTracks(repository, ids, false, false);
    if (caseLibrary.getCurrentCaseId() == -1)
        caseLibrary.createNewCase();
    // Read again because a case may just have been created; this relies on createNewCase making
    // the new case the current one.
    const auto caseId = caseLibrary.getCurrentCaseId();
    {
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        repository.addTracksToCase(lock, transaction, caseId, ids);
        // A drop after the last row needs no move, since the tracks were appended there anyway.
        // The rows still show the case without the new tracks, so they name exactly the entries to
        // move.
        if (!sortedByTrackColumn && insertAt >= 0 && insertAt < int(rows.size()))
        {
            std::vector<juce::int64> following;
            for (auto row = size_t(insertAt); row < rows.size(); ++row)
                following.push_back(rows[row].oid);
            std::map<juce::int64, juce::int64> moved;
            // Target -1 means the end of the case. The oid changes collected in moved must reach
            // the case list before reloadRows rebuilds its queues, so that its entries still
            // match.
            repository.moveCaseTracks(transaction, following, -1, moved);
            caseList.remapEntries(moved);
        }
        transaction.commit();
    }
    trackLibrary.deselectAll();
    trackLibrary.setDragEnabled(true);
    caseLibrary.refreshAndRepaint();
    reloadRows();
    if (auto* analyzer = trackLibrary.getTrackAnalyzerQueue())
        analyzer->addTracks(ids);
}

void CaseTableListComponent::deleteSelected()
{
    // Removing by oid takes out only the selected occurrence of a track that stands in the case
    // twice.
    std::vector<juce::int64> oids;
    for (const auto row : getSelectedRows())
        oids.push_back(getEntryOfRow(row).oid);
    auto& repository = caseLibrary.getRepository();
    {
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        repository.removeCaseTracks(transaction, oids);
        transaction.commit();
    }
    caseLibrary.refreshAndRepaint();
    reloadRows();
    // The selection goes by row number and would otherwise fall on the entries that moved up.
    getTableListBox().deselectAllRows();
}

std::vector<int> CaseTableListComponent::getSelectedRows()
{
    std::vector<int> selected;
    const auto set = getTableListBox().getSelectedRows();
    // The list box's selection can lag behind a reload, so row numbers past the end are dropped.
    // The result is in ascending order.
    for (int i = 0; i < set.size(); ++i)
        if (set[i] < int(rows.size()))
            selected.push_back(set[i]);
    return selected;
}

CaseTrackEntry CaseTableListComponent::getEntryOfRow(int row) const
{
    return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : CaseTrackEntry{};
}

int CaseTableListComponent::findRowOfEntry(const CaseTrackEntry& entry) const
{
    const auto found = std::find(rows.begin(), rows.end(), entry);
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// Finds the first occurrence only; findRowOfEntry tells repeated tracks apart.
int CaseTableListComponent::findRowOfTrack(juce::int64 trackId) const
{
    const auto found = std::find_if(rows.begin(), rows.end(), [trackId](const auto& e) { return e.trackId == trackId; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// A track selected in two places is listed twice.
std::vector<juce::int64> CaseTableListComponent::getSelectedEntries()
{
    std::vector<juce::int64> ids;
    for (const auto row : getSelectedRows())
        ids.push_back(getEntryOfRow(row).trackId);
    return ids;
}

int CaseTableListComponent::getNumRows()
{
    return int(rows.size());
}

void CaseTableListComponent::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    // The playing row is painted like a selected one.
    CustomTableListComponent::paintRowBackground(g, row, width, height,
                                                 selected || isPlayingHere(getEntryOfRow(row)));
    // No line under a column sort, because a drop can't choose its place then.
    if (!sortedByTrackColumn)
        paintDropLine(g, row, int(rows.size()), dropRow, width, height);
}

void CaseTableListComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto entry = getEntryOfRow(row);
    if (entry.trackId < 0)
        return;
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected);
    std::shared_ptr<tl::TrackMd> record;
    {
        auto& repository = caseLibrary.getRepository();
        // The lock covers only the lookup; the shared pointer keeps the record alive while it is
        // painted.
        const MusicRepository::ReadLock lock(repository);
        record = repository.getTrack(lock, entry.trackId, false);
    }
    if (!record)
        return;
    // Playing and current are passed separately, since the case list's current entry stays current
    // when the player isn't in play mode.
    paintTrackCell(g, record, record->cue_point, TrackFilter(), false, isPlayingHere(entry),
                   entry == caseList.getCurrentEntry(), columnId, width, height, getCasePosition(row));
}

int CaseTableListComponent::getCasePosition(int row) const
{
    const auto position = positions.find(getEntryOfRow(row).oid);
    return position == positions.end() ? 0 : position->second;
}

bool CaseTableListComponent::isPlayingHere(const CaseTrackEntry& entry)
{
    // The whole entry is compared, so a second copy of the playing track isn't marked. The id test
    // stops an empty row from matching an empty current entry.
    if (entry.trackId < 0 || !(entry == caseList.getCurrentEntry()))
        return false;
    auto* stream = playerStreamOf(caseList);
    return stream != nullptr && stream->getPlayMode() == PositionAudioProcess::Play;
}

void CaseTableListComponent::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    // A double click on the playing row stops it; on any other row it starts that one.
    if (isPlayingHere(getEntryOfRow(row)))
    {
        if (auto* stream = playerStreamOf(caseList))
            stream->setPlayMode(PositionAudioProcess::Stop);
    }
    else
        locateAndPlay(row);
    updateContentAndRepaint();
}

void CaseTableListComponent::returnKeyPressed(int)
{
    const auto selected = getSelectedRows();
    // With several rows selected, the topmost one plays.
    if (!selected.empty())
        locateAndPlay(selected.front());
}

void CaseTableListComponent::locateAndPlay(int row)
{
    const auto entry = getEntryOfRow(row);
    if (entry.trackId < 0)
        return;
    std::vector<juce::int64> tracks{entry.trackId};
    // Nothing plays unless the file is found. Unlike when adding tracks, the user may be asked
    // here.
    if (locateMissingTracks(trackLibrary.getRepository(), tracks, true, false))
        caseList.playEntry(entry, true, caseLibrary.getCurrentCaseId());
}

void CaseTableListComponent::deleteKeyPressed(int)
{
    deleteSelected();
}

void CaseTableListComponent::sortOrderChanged(int columnId, bool forwards)
{
    // The first column stands for case order, and sortColumn then keeps its last value unused.
    // Both flags must be set before reloadRows reads them.
    sortedByTrackColumn = columnId > statusColumnId;
    if (sortedByTrackColumn)
        sortColumn = trackColumnKind(columnId);
    descending = !forwards;
    reloadRows();
}

void CaseTableListComponent::selectedRowsChanged(int)
{
    if (auto* window = VantrelleHolder::getVantrelleComponent())
        window->menuItemsChanged();
}

juce::var CaseTableListComponent::getDragSourceDescription(const juce::SparseSet<int>&)
{
    // Only track ids travel in the description, not oids, so a move within the table works from
    // the selection instead.
    return makeTracksDragDescription(&caseLibrary.getRepository(), getSelectedEntries());
}

bool CaseTableListComponent::isInterestedInDragSource(const SourceDetails& details)
{
    const auto text = details.description.toString();
    return isComputerDragSource(text) && isCaseTableDescription(text);
}

void CaseTableListComponent::itemDragEnter(const SourceDetails& details)
{
    // Dragging the table's own rows moves them, so the copy cursor is for other sources only.
    if (details.sourceComponent != &getTableListBox())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
    dropRow = -1;
    getTableListBox().repaint();
}

void CaseTableListComponent::itemDragMove(const SourceDetails& details)
{
    auto& listBox = getTableListBox();
    // The position arrives relative to this component, while the rows are laid out in the list
    // box.
    const auto at = listBox.getLocalPoint(this, details.localPosition);
    dropRow = dropRowAt(listBox, int(rows.size()), at.x, at.y);
    listBox.repaint();
}

void CaseTableListComponent::itemDragExit(const SourceDetails&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    dropRow = -1;
    getTableListBox().repaint();
}

void CaseTableListComponent::itemDropped(const SourceDetails& details)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    const auto text = details.description.toString();
    if (details.sourceComponent != &getTableListBox())
    {
        if (text.startsWith("<cases"))
        {
            const auto cases = parseCaseDragDescription(text);
            // Dropped cases aren't added to the open one: the first is opened and the rest are
            // ignored.
            if (!cases.empty())
                caseLibrary.openCase(cases.front());
        }
        else
            addTracksFromDescription(text);
    }
    else if (!sortedByTrackColumn && dropRow >= 0 && dropRow <= int(rows.size()))
        moveSelectedRowsToDropRow();
    // Cleared only now because both drop handlers read it.
    dropRow = -1;
    getTableListBox().repaint();
}

// In case order A to F with B and D selected and drop row 5, two selected rows lie above it, so
// the target is F and the first moved row lands at 5 - 2 = 3. The result is A, C, E, B, D, F, with
// rows 3 and 4 selected.
void CaseTableListComponent::moveSelectedRowsToDropRow()
{
    const auto selected = getSelectedRows();
    if (selected.empty())
        return;
    const auto above = std::count_if(selected.begin(), selected.end(), [this](int row) { return row < dropRow; });
    std::vector<juce::int64> oids;
    for (const auto row : selected)
        oids.push_back(getEntryOfRow(row).oid);
    const auto target = dropRow == int(rows.size()) ? juce::int64(-1) : getEntryOfRow(dropRow).oid;
    const auto newFirst = dropRow - int(above);
    auto& repository = caseLibrary.getRepository();
    {
        const MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository);
        std::map<juce::int64, juce::int64> moved;
        repository.moveCaseTracks(transaction, oids, target, moved);
        caseList.remapEntries(moved);
        transaction.commit();
    }
    reloadRows();
    // Selected after the reload, since the new row numbers only hold for the new rows.
    getTableListBox().setSelectedRows(rowRange(newFirst, int(selected.size())), juce::sendNotification);
}

void CaseTableListComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    reloadRows();
}

void CaseTableListComponent::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showContextMenu(e);
}

void CaseTableListComponent::showContextMenu(const juce::MouseEvent& e)
{
    if (rowUnderMenuClick(e) < 0)
        return;
    const auto screen = e.getScreenPosition();
    // The shared track menu gets this table's own label for its delete item.
    const auto menu = makeTrackContextMenu(getSelectedRows().size(), "delete_from_case");
    runMenuItem(showNativePopupMenu(menu, this, screen.x, screen.y));
}

// The deleteFromLibrary item only takes entries out of the case here, as its label says; the
// tracks stay in the library. A dismissed menu matches no branch.
void CaseTableListComponent::runMenuItem(int item)
{
    const auto ids = getSelectedEntries();
    if (item >= TrackMenuItem::firstRating && item <= TrackMenuItem::lastRating)
    {
        setTrackRatings(trackLibrary.getRepository(), ids, item - TrackMenuItem::firstRating);
        trackLibrary.refresh();
    }
    else if (item == TrackMenuItem::getInfo)
        caseList.editSelectedTracksInfo();
    else if (item == TrackMenuItem::showInExplorer)
        caseList.revealSelectedTrackFile();
    else if (item == TrackMenuItem::analyseNow)
        analyseNow(trackLibrary.getRepository(), ids);
    else if (item == TrackMenuItem::deleteFromLibrary)
        deleteSelected();
}
