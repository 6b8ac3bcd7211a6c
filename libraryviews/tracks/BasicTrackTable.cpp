/*
 * Keeps no rows of its own: row count, track ids, records, sort state and filter are read from the
 * view whenever the table needs them, so the two can't drift apart. A header click goes back to
 * the view as a sort request, and each cell is painted from a record fetched under the
 * repository's read lock.
 */
#include "libraryviews/tracks/BasicTrackTable.h"

#include "libraryviews/tracks/TrackCellPainter.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>

BasicTrackTable::BasicTrackTable(const juce::String& name, TrackLibraryComponent& view)
    : CustomTableListComponent(name), view(view)
{
    createColumns();
}

void BasicTrackTable::createColumns()
{
    CustomTableListComponent::createColumns();
    addTrackColumns(&view.getRepository(), getTableListBox().getHeader(), true, view.getSortColumn(),
                    view.isSortDescending());
}

void BasicTrackTable::rebuildColumns()
{
    // The header state has to be saved while the old columns still exist, as it is put back on the
    // new ones at the end.
    saveHeaderState();
    getTableListBox().getHeader().removeAllColumns();
    createColumns();
    restoreHeaderState();
}

std::vector<juce::int64> BasicTrackTable::getSelectedTrackIds()
{
    const auto rows = view.getRows();
    const auto selected = getTableListBox().getSelectedRows();
    std::vector<juce::int64> ids;
    // A selected row beyond the end of the view's current list is skipped, so the result can hold
    // fewer ids than there are selected rows.
    for (int index = 0; index < selected.size(); ++index)
        if (const auto row = size_t(selected[index]); row < rows.size())
            ids.push_back(rows[row]);
    return ids;
}

bool BasicTrackTable::showTrack(juce::int64 trackId)
{
    const auto rows = view.getRows();
    const auto found = std::find(rows.begin(), rows.end(), trackId);
    if (found == rows.end())
        return false;
    const int row = int(found - rows.begin());
    getTableListBox().selectRow(row);
    getTableListBox().scrollToEnsureRowIsOnscreen(row);
    return true;
}

int BasicTrackTable::getNumRows()
{
    return view.getRowCount();
}

void BasicTrackTable::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    CustomTableListComponent::paintCell(g, row, column, width, height, selected);
    const auto trackId = view.getRowTrackId(row);
    if (trackId < 0)
        return;
    auto& repository = view.getRepository();
    // Held until the cell is drawn, because the painter reads the record's fields. The record can
    // be null here; the painter then draws nothing.
    MusicRepository::ReadLock lock(repository);
    const auto record = view.getTrack(lock, trackId);
    const bool current = trackId == view.getCurrentTrackId();
    paintTrackCell(g, record, record ? record->cue_point : 0, view.getFilter(), false, false, current, column, width,
                   height, 0);
}

void BasicTrackTable::sortOrderChanged(int columnId, bool forwards)
{
    // The status column has no kind of its own and sorts by the track flags. The view expects
    // "descending", the opposite of the header's forwards.
    const int column = columnId == statusColumnId ? int(TrackColumn::track_flags) : trackColumnKind(columnId);
    view.setSort(column, !forwards);
}
