#pragma once

#include <cstdint>
#include <vector>

// The sort keys of the track list for a sort column (a tracks column code) and direction: the column
// first, then the columns that order equal values. Every key descends when descending, except that a
// first key of rating runs the other way (an ascending rating sort lists the highest ratings first).
struct TrackSortOrder
{
    std::vector<int> keys;
    std::uint64_t descendingMask = 0; // bit k: key k descends
};

TrackSortOrder trackSortOrder(int sortColumn, bool descending);
