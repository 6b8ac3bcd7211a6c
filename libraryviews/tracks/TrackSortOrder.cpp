/*
 * Turns a sort column into its tie-breaking keys and a mask of descending ones.
 */
#include "libraryviews/tracks/TrackSortOrder.h"

#include "musicdb/records/TrackColumns.h"

namespace
{
std::vector<int> sortKeys(int sortColumn)
{
    using namespace TrackColumn;
    switch (sortColumn)
    {
    case artist: return {artist, album, track_number, title};
    case album: return {album, track_number, title};
    case track_number: return {track_number, album, title};
    case location:
    case bit_rate:
    case sample_rate:
    case file_size: return {sortColumn, title};
    default: return {sortColumn, artist, album, track_number, title};
    }
}
} // namespace

TrackSortOrder trackSortOrder(int sortColumn, bool descending)
{
    TrackSortOrder order{sortKeys(sortColumn), 0};
    // One bit per key: four keys give (1 << 4) - 1 = 15.
    if (descending)
        order.descendingMask = (std::uint64_t(1) << order.keys.size()) - 1;
    // Flips the first key alone: descending, 31 becomes 30; ascending, 0 becomes 1.
    if (sortColumn == TrackColumn::rating)
        order.descendingMask ^= 1;
    return order;
}
