/*
 * Shows the library's track list as a table and turns clicks, keys and menu choices into
 * filtering, sorting, selecting and playing. The library owns the list, and the table asks it for
 * row ids and keeps records only for the rows in view, so the cache has to be refilled whenever
 * rows change or scroll. The selection is remembered as track ids and put back on rows after the
 * list has changed. Values clicked with Ctrl wait in a pending filter until the key is released,
 * and cells are painted with the applied and pending values combined.
 */
#include "libraryviews/tracks/TrackTableComponent.h"

#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/Shades.h"
#include "app/native/PopupMenuService.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/tracks/TrackCellPainter.h"
#include "libraryviews/tracks/TrackCellText.h"
#include "libraryviews/tracks/TrackContextMenu.h"
#include "libraryviews/tracks/TrackFilterClicks.h"
#include "libraryviews/tracks/PlayerStream.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// The longest pause between two keys of one typed text; after it the next key starts a new text.
constexpr int typingRunMs = 1000;
constexpr int spaceKeyCode = 32;

int textWidth(const juce::String& text)
{
    const juce::Font font(getDefaultFontHeight());
    if (auto* look = dynamic_cast<VantrelleLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        return look->getTextWidthGdi(text, font);
    return font.getStringWidth(text);
}

bool isTypeAheadColumn(int trackColumn)
{
    using namespace TrackColumn;
    return trackColumn == artist || trackColumn == title || trackColumn == album || trackColumn == genre;
}

// The selection of rows as ranges, from rows in any order.
juce::SparseSet<int> rowRanges(std::vector<int> rows)
{
    // Sorting lets neighbours merge: rows 7, 3, 4 become the ranges [3, 5) and [7, 8).
    std::sort(rows.begin(), rows.end());
    juce::SparseSet<int> set;
    for (size_t start = 0; start < rows.size();)
    {
        size_t end = start + 1;
        // The comparison is <= so that a repeated row joins the range instead of ending it.
        while (end < rows.size() && rows[end] <= rows[end - 1] + 1)
            ++end;
        set.addRange({rows[start], rows[end - 1] + 1});
        start = end;
    }
    return set;
}
} // namespace

TrackTableComponent::TrackTableComponent(const juce::String& name, TrackLibraryComponent& library)
    : CustomTableListComponent(name), library(library)
{
    // With true, events of nested children arrive too, so their coordinates may belong to another
    // component and have to be converted before use, as columnAt does.
    library.addMouseListener(this, true);
    library.addKeyListener(this);
    // The columns have to exist before the saved header state can be applied to them.
    createColumns();
    restoreHeaderState();
    rebuildEffectiveFilter();
}

TrackTableComponent::~TrackTableComponent()
{
    library.removeKeyListener(this);
    library.removeMouseListener(this);
}

// Maps the remembered ids to their present rows; ids no longer listed are skipped. rowsAbove and
// rowsBelow say how many rows should stay in view around the first selected one, and -1 in either
// just brings that row into view.
void TrackTableComponent::selectTracks(bool scroll, int rowsAbove, int rowsBelow)
{
    // One index of the rows, so that selecting all of a large library stays linear.
    const auto rows = library.getRows();
    std::unordered_map<juce::int64, int> rowOf;
    rowOf.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        rowOf.emplace(rows[row], int(row));
    std::vector<int> selectedRows;
    for (const auto id : selectedIds)
        if (const auto found = rowOf.find(id); found != rowOf.end())
            selectedRows.push_back(found->second);
    auto& listBox = getTableListBox();
    // The notification reaches selectedRowsChanged, which then narrows selectedIds to the ids that
    // were found, unless none was.
    listBox.setSelectedRows(rowRanges(selectedRows), juce::sendNotification);
    if (!scroll || selectedRows.empty())
        return;
    const int first = *std::min_element(selectedRows.begin(), selectedRows.end());
    if (rowsAbove == -1 || rowsBelow == -1)
    {
        listBox.scrollToEnsureRowIsOnscreen(first);
        return;
    }
    // Each call scrolls only as far as needed, so the three together restore the surroundings: a
    // track at row 12 with rows 10 to 20 in view has 2 above and 8 below, and if it now sits at
    // row 30, rows 28, 30 and 38 are brought in. The last target is capped at the end of the list.
    if (first - rowsAbove >= 0)
        listBox.scrollToEnsureRowIsOnscreen(first - rowsAbove);
    listBox.scrollToEnsureRowIsOnscreen(first);
    listBox.scrollToEnsureRowIsOnscreen(std::min(first + rowsBelow, int(rows.size()) - 1));
}

// Being the current track is not enough: while the player is stopped on it, this is false.
bool TrackTableComponent::isPlayingNow(juce::int64 trackId)
{
    if (trackId != library.getCurrentTrackId())
        return false;
    auto* stream = playerStreamOf(library);
    return stream != nullptr && stream->getPlayMode() == PositionAudioProcess::Play;
}

// Has to run after a change to either filter, since painting and the text hit test read only this
// combined copy.
void TrackTableComponent::rebuildEffectiveFilter()
{
    effectiveFilter = library.getFilter();
    appendFilterValues(effectiveFilter, pendingFilter);
}

void TrackTableComponent::refillVisibleRows()
{
    // Cleared before the early returns, so that an empty list leaves no old records behind.
    recordCache.clear();
    auto& listBox = getTableListBox();
    const auto rows = library.getRows();
    const int rowHeight = listBox.getRowHeight();
    auto* viewport = listBox.getViewport();
    if (rows.empty() || viewport == nullptr || rowHeight <= 0)
        return;
    // With rows 20 high and a view of 100 scrolled to 50, first is (50 + 19) / 20 - 1 = 2 and
    // pastLast is (150 + 19) / 20 + 1 = 9, so rows 2 to 8 are loaded.
    const int top = viewport->getViewPositionY();
    const int bottom = top + viewport->getViewHeight();
    // The first row whose bottom is at or below the top of the view, the last whose top is above its
    // bottom, and one more.
    const int first = std::max(0, (top + rowHeight - 1) / rowHeight - 1);
    const int pastLast = std::min(int(rows.size()), (bottom + rowHeight - 1) / rowHeight + 1);
    // The ids go in with null records and one call loads them together; paintCell leaves the
    // content out for an id whose record is still null.
    for (int row = first; row < pastLast; ++row)
        recordCache.emplace(rows[size_t(row)], nullptr);
    if (recordCache.empty())
        return;
    auto& repository = library.getRepository();
    MusicRepository::ReadLock lock(repository);
    repository.loadTracks(lock, recordCache);
}

int TrackTableComponent::getNumRows()
{
    return library.getRowCount();
}

void TrackTableComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto trackId = library.getRowTrackId(row);
    const bool playing = trackId >= 0 && isPlayingNow(trackId);
    // The playing row gets the selected background even when it is not selected.
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected || playing);
    if (trackId < 0)
        return;
    // Painting never queries the repository: a row missing from the cache shows just its
    // background until the next refill.
    const auto cached = recordCache.find(trackId);
    if (cached == recordCache.end() || !cached->second)
        return;
    const auto& record = cached->second;
    // The hover mark is off while only unanalysed tracks are shown, in step with cellClicked,
    // which ignores filter clicks then.
    const bool hot = columnId == hoveredColumn && row == hoveredRow && !library.isShowingUnanalysedOnly();
    paintTrackCell(g, record, record->cue_point, effectiveFilter, hot, playing,
                   trackId == library.getCurrentTrackId(), columnId, width, height, 0);
}

void TrackTableComponent::cellClicked(int row, int columnId, const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && !e.mods.isRightButtonDown() && columnId > statusColumnId &&
        !library.isShowingUnanalysedOnly())
        toggleFilterValue(row, columnId, e);
    rebuildEffectiveFilter();
}

void TrackTableComponent::toggleFilterValue(int row, int columnId, const juce::MouseEvent& e)
{
    // The read lock covers only the lookup; the shared pointer keeps the record usable after it is
    // released and before the list is refreshed.
    std::shared_ptr<tl::TrackMd> record;
    {
        auto& repository = library.getRepository();
        MusicRepository::ReadLock lock(repository);
        record = library.getTrack(lock, library.getRowTrackId(row));
    }
    if (!record || !clickHitsText(*record, columnId, e.x))
        return;
    const bool ctrl = e.mods.isCtrlDown();
    // A Ctrl click collects its value in the pending filter, a plain click changes the library's
    // filter at once. When nothing was toggled the list is left alone.
    if (!toggleClickedValue(ctrl ? pendingFilter : library.getFilter(), *record, trackColumnKind(columnId), ctrl))
        return;
    auto& listBox = getTableListBox();
    // Both edges are measured before the refresh, while row still refers to the old list. A list
    // too short to reach the bottom edge gives -1 there, and selectTracks then only brings the row
    // into view.
    const int firstVisible = listBox.getRowContainingPosition(1, listBox.getHeaderComponent()->getBottom());
    const int lastVisible = listBox.getRowContainingPosition(1, listBox.getHeight() - 1);
    library.refreshList();
    if (ctrl)
        selectTracks(false, -1, -1);
    else
        selectTracks(true, firstVisible >= 0 ? row - firstVisible : -1, lastVisible >= 0 ? lastVisible - row : -1);
}

// Measures the text as formatted for the cell, so a click on the blank part beside it changes no
// filter. The column's justification decides on which side that blank part lies.
bool TrackTableComponent::clickHitsText(const tl::TrackMd& record, int columnId, int x)
{
    auto& header = getTableListBox().getHeader();
    const auto cell = header.getColumnPosition(header.getIndexOfColumnId(columnId, true));
    const TrackCellState state{record.cue_point, &effectiveFilter};
    const auto text = describeTrackCell(record, state, columnId, {}).text;
    return clickHitsCellText(x, cell.getX(), cell.getRight(), textWidth(text), trackColumnJustification(columnId));
}

void TrackTableComponent::cellDoubleClicked(int row, int, const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || !isComputerLibrary())
        return;
    const auto trackId = library.getRowTrackId(row);
    if (trackId < 0)
        return;
    // A double click on the playing track stops it. The repaint is needed because the playing mark
    // is read from the player while painting.
    if (isPlayingNow(trackId))
    {
        pausePlayer();
        updateContentAndRepaint();
        selectTracks(false, -1, -1);
        return;
    }
    playFirstOf({trackId});
}

void TrackTableComponent::pausePlayer()
{
    if (auto* stream = playerStreamOf(library))
        stream->setPlayMode(PositionAudioProcess::Stop);
}

// Needs at least one id, as front() on an empty vector is undefined; both callers see to that. The
// whole vector goes to locateMissingTracks, but only its first track is played, and none when that
// call returns false.
void TrackTableComponent::playFirstOf(std::vector<juce::int64> ids)
{
    const auto first = ids.front();
    if (locateMissingTracks(library.getRepository(), ids, true, false))
        library.playTrack(first, true);
}

void TrackTableComponent::sortOrderChanged(int columnId, bool forwards)
{
    // The status column has its own id outside the track columns and sorts by the track flags.
    const int column = columnId == statusColumnId ? int(TrackColumn::track_flags) : trackColumnKind(columnId);
    library.setSort(column, !forwards);
    // Sorting moves tracks to other rows, so the selection is mapped again from its ids. The
    // refill is needed even if the view did not scroll, because its rows now hold other tracks.
    selectTracks(true, -1, -1);
    refillVisibleRows();
}

int TrackTableComponent::getColumnAutoSizeWidth(int columnId)
{
    return trackColumnKind(columnId) == TrackColumn::album ? 100 : 40;
}

void TrackTableComponent::selectedRowsChanged(int)
{
    // An emptied selection keeps the last ids, so that selectTracks can restore them later, for
    // instance after a list change.
    if (getTableListBox().getNumSelectedRows() == 0)
        return;
    selectedIds = idsOfSelectedRows();
    if (auto* window = VantrelleHolder::getVantrelleComponent())
        window->menuItemsChanged();
}

std::vector<juce::int64> TrackTableComponent::idsOfSelectedRows()
{
    const auto rows = library.getRows();
    const auto selected = getTableListBox().getSelectedRows();
    std::vector<juce::int64> ids;
    // Rows past the end are skipped, as the list may have shrunk before the list box learned of
    // it. The ids come out in list order, not click order, so Return plays the topmost selected
    // track.
    for (int index = 0; index < selected.size(); ++index)
        if (const auto row = size_t(selected[index]); row < rows.size())
            ids.push_back(rows[row]);
    return ids;
}

void TrackTableComponent::deleteKeyPressed(int)
{
    deleteSelectedTracks();
}

void TrackTableComponent::returnKeyPressed(int)
{
    if (isComputerLibrary() && !selectedIds.empty())
        playFirstOf(selectedIds);
}

void TrackTableComponent::listWasScrolled()
{
    refillVisibleRows();
}

juce::var TrackTableComponent::getDragSourceDescription(const juce::SparseSet<int>&)
{
    // An empty description keeps the list box from starting a drag.
    if (!dragEnabled)
        return juce::String();
    return makeTracksDragDescription(&library.getRepository(), idsOfSelectedRows());
}

void TrackTableComponent::createColumns()
{
    auto& header = getTableListBox().getHeader();
    // Only visible and sortable: without the resizable and draggable flags the user can neither
    // widen this column nor move it.
    header.addColumn({}, statusColumnId, 47, 47, 65,
                     juce::TableHeaderComponent::visible | juce::TableHeaderComponent::sortable);
    addTrackColumns(&library.getRepository(), header, true, library.getSortColumn(), library.isSortDescending());
}

void TrackTableComponent::updateContentAndRepaint()
{
    CustomTableListComponent::updateContentAndRepaint();
    // The rows may have changed under the view: records of the old rows would paint stale cells.
    refillVisibleRows();
}

// Converts from whichever component the event came from to header coordinates; the result is 0
// where there is no column.
int TrackTableComponent::columnAt(const juce::MouseEvent& e)
{
    auto& header = getTableListBox().getHeader();
    return header.getColumnIdAtX(e.getEventRelativeTo(&header).x);
}

void TrackTableComponent::mouseMove(const juce::MouseEvent& e)
{
    const int column = columnAt(e);
    const int row = rowAt(e);
    // Repaints only when another cell is entered, not on every small movement.
    if (column == hoveredColumn && row == hoveredRow)
        return;
    hoveredColumn = column;
    hoveredRow = row;
    repaint();
}

void TrackTableComponent::mouseExit(const juce::MouseEvent&)
{
    // No cell has column 0 or row -1, so nothing is marked as hovered.
    hoveredColumn = 0;
    hoveredRow = -1;
    repaint();
}

void TrackTableComponent::mouseDown(const juce::MouseEvent& e)
{
    // Remembered as the column that typed text is searched in.
    pressedColumn = columnAt(e);
}

void TrackTableComponent::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showContextMenu(e);
}

void TrackTableComponent::showContextMenu(const juce::MouseEvent& e)
{
    auto& header = getTableListBox().getHeader();
    // The header shows its own menu.
    if (e.eventComponent == &header || header.isParentOf(e.eventComponent) || !isComputerLibrary() || rowAt(e) < 0)
        return;
    // A copy, because an action may refresh the list and so rewrite selectedIds while runMenuItem
    // is still using its ids.
    const auto ids = selectedIds;
    const auto screen = e.getScreenPosition();
    const int chosen = showNativePopupMenu(makeTrackContextMenu(ids.size()), this, screen.x, screen.y);
    runMenuItem(chosen, ids);
    selectTracks(true, -1, -1);
}

// Ratings and analysis work on the given ids, while the other actions take the selection as it
// stands. An id that matches no branch does nothing.
void TrackTableComponent::runMenuItem(int itemId, const std::vector<juce::int64>& ids)
{
    if (itemId >= TrackMenuItem::firstRating && itemId <= TrackMenuItem::lastRating)
    {
        // The rating is the offset from the first rating item: that item gives 0, the one two
        // further on gives 2.
        setTrackRatings(library.getRepository(), ids, itemId - TrackMenuItem::firstRating);
        library.refresh();
    }
    else if (itemId == TrackMenuItem::getInfo)
        library.editSelectedTracksInfo();
    else if (itemId == TrackMenuItem::showInExplorer)
        library.revealSelectedTrackFile();
    else if (itemId == TrackMenuItem::analyseNow)
        analyseNow(library.getRepository(), ids);
    else if (itemId == TrackMenuItem::deleteFromLibrary)
        deleteSelectedTracks();
}

void TrackTableComponent::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    // Ctrl going from held to released applies the values collected meanwhile; with none
    // collected, only the flag is updated.
    if (ctrlHeld && !modifiers.isCtrlDown() && !pendingFilter.isEmpty())
        applyPendingFilter();
    else
        ctrlHeld = modifiers.isCtrlDown();
}

void TrackTableComponent::applyPendingFilter()
{
    ctrlHeld = false;
    appendFilterValues(library.getFilter(), pendingFilter);
    // Emptied before the rebuild, so that the effective filter equals the library's again and
    // later Ctrl clicks start afresh.
    pendingFilter = {};
    rebuildEffectiveFilter();
    library.refreshList();
    getTableListBox().deselectAllRows();
}

void TrackTableComponent::focusOfChildComponentChanged(FocusChangeType)
{
    // Focus moving between the table's own children does not count. Once it leaves them, column 0
    // turns the typed search off until the next mouse press.
    if (hasKeyboardFocus(true))
        return;
    pressedColumn = 0;
    repaint();
}

// Keys pressed while the timer runs extend the text: "a" then "b" search for "ab", but after a
// longer pause just for "b". A space cannot start a text, only continue one. Accepted keys are
// consumed even when no search follows.
bool TrackTableComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const bool typing = isTimerRunning();
    const auto character = key.getTextCharacter();
    // Keys without text (function keys, Escape) belong to the window's commands.
    if (key.getModifiers().isCtrlDown() || character < ' ' || (!typing && key.getKeyCode() == spaceKeyCode))
        return false;
    typedText = typing ? typedText + juce::String::charToString(character) : juce::String::charToString(character);
    startTimer(typingRunMs);
    searchTypedText();
    return true;
}

void TrackTableComponent::searchTypedText()
{
    // Rules out the status column, and the 0 left behind by a lost focus.
    if (pressedColumn < firstTrackColumnId || pressedColumn > lastTrackColumnId)
        return;
    const int column = trackColumnKind(pressedColumn);
    if (!isTypeAheadColumn(column))
        return;
    // Held by reference because the query made from it refers to its contents.
    const auto& state = library.getQueryState();
    const auto query = TrackLibraryComponent::makeTrackQuery(state);
    // The library's current query goes along, so search text and filter apply to the match as
    // well; its first result replaces the selection.
    const auto found = library.getRepository().queryTrackIdsByColumn(column, typedText, query);
    if (found.empty())
        return;
    selectedIds = {found.front()};
    selectTracks(true, -1, -1);
    refillVisibleRows();
}

void TrackTableComponent::timerCallback()
{
    // Stopping makes the timer fire once, and isTimerRunning then tells keyPressed that the text
    // has ended.
    stopTimer();
}

// Decided by the library's type; double click, Return and the context menu do nothing in other
// libraries.
bool TrackTableComponent::isComputerLibrary()
{
    return dynamic_cast<IComputerTrackLibraryComponent*>(&library) != nullptr;
}
