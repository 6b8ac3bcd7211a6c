/*
 * Keeps the layout of the track columns in one constant array and answers questions about a column
 * id from it. The lookups share rowOf, which turns an id into a row or null. The kind,
 * justification and title functions replace null with a neutral value, while the header functions
 * dereference it and so need an id in range. addTrackColumns walks the ids in order and fills a
 * table header from the rows and the flags worked out for each.
 */
#include "libraryviews/tracks/TrackViewColumns.h"

#include "exchange/helpers/RepositoryName.h"

namespace
{
constexpr int left = juce::Justification::left;
constexpr int right = juce::Justification::right;

// The place in this array fixes the column id: bpm at index 4 is id 6. Moving a row therefore
// renumbers the columns between its old and new place.
const std::array<TrackViewColumn, 24> columns{{
    {TrackColumn::title, 143, left, true},
    {TrackColumn::genre, 125, left, true},
    {TrackColumn::artist, 125, left, true},
    {TrackColumn::album, 125, left, true},
    {TrackColumn::bpm, 44, right, true},
    {TrackColumn::play_time_secs, 44, right, true},
    {TrackColumn::label, 125, left, false},
    {TrackColumn::track_number, 44, right, false},
    {TrackColumn::year, 44, right, false},
    {TrackColumn::times_played, 100, right, false},
    {TrackColumn::last_played, 125, left, false},
    {TrackColumn::location, 90, left, false},
    {TrackColumn::composer, 90, left, false},
    {TrackColumn::comments, 90, left, false},
    {TrackColumn::file_size, 90, right, false},
    {TrackColumn::format, 90, left, false},
    {TrackColumn::rating, 44, right, false},
    {TrackColumn::bit_rate, 44, right, false},
    {TrackColumn::sample_rate, 60, right, false},
    {TrackColumn::cue_point, 90, right, false},
    {TrackColumn::date_added, 125, left, false},
    {TrackColumn::key, 44, left, false},
    {TrackColumn::producer, 90, left, false},
    {TrackColumn::remixer, 90, left, false},
}};

const TrackViewColumn* rowOf(int columnId)
{
    if (columnId < firstTrackColumnId || columnId > lastTrackColumnId)
        return nullptr;
    return &columns[size_t(columnId - firstTrackColumnId)];
}

} // namespace

int trackColumnHeaderFlags(int columnId, bool sortable, int sortColumn, bool sortDescending)
{
    const auto& row = *rowOf(columnId);
    using Header = juce::TableHeaderComponent;
    // A sortable title sorted backwards gives 31 + 64 = 95, less the menu bit 8, so 87; a
    // sortable, unsorted year column gives 31 less the visible bit 1, so 30.
    int flags = sortable ? Header::defaultFlags : Header::defaultFlags & ~Header::sortable;
    // sortColumn is a tracks column code, not a column id.
    if (row.column == sortColumn)
        flags |= sortDescending ? Header::sortedBackwards : Header::sortedForwards;
    if (!row.visibleByDefault)
        flags &= ~Header::visible;
    if (row.column == TrackColumn::title)
        flags &= ~Header::appearsOnColumnMenu;
    return flags;
}

const std::array<TrackViewColumn, 24>& trackViewColumns()
{
    return columns;
}

int trackColumnKind(int columnId)
{
    const auto* row = rowOf(columnId);
    // Ids above 25 end here as well as those below 2.
    return row ? row->column : TrackColumn::count;
}

int trackColumnJustification(int columnId)
{
    const auto* row = rowOf(columnId);
    return row ? row->justification : juce::Justification::centred;
}

juce::String trackColumnTitle(int columnId)
{
    const auto* row = rowOf(columnId);
    return row ? juce::translate("track_" + trackColumnName(row->column)) : juce::String();
}

void addTrackColumns(const MusicRepository* repository, juce::TableHeaderComponent& header, bool sortable,
                     int sortColumn, bool sortDescending)
{
    const bool computer = getRepositoryName(repository) == "computer";
    for (int id = firstTrackColumnId; id <= lastTrackColumnId; ++id)
    {
        const auto& row = *rowOf(id);
        // The skipped id stays unused: composer keeps id 14 whether or not location, id 13, is
        // added.
        if (row.column == TrackColumn::location && !computer)
            continue;
        header.addColumn(trackColumnTitle(id), id, row.width, row.width, -1,
                         trackColumnHeaderFlags(id, sortable, sortColumn, sortDescending));
    }
}
