#pragma once

#include "musicdb/records/TrackFilter.h"

#include <cstdint>
#include <vector>

// What the library views ask of the tracks table: filter, search, grouping and sort order.
struct TrackQuery
{
    juce::String selectColumn = "track_id"; // a column of tracks, chosen by the program
    std::vector<int> sortColumns;           // track column codes
    std::uint64_t descendingMask = 0;       // bit k: sort entry k descends
    juce::String searchText;
    const TrackFilter* filter = nullptr;
    int groupBy = 0; // 0 none, else one of the grouping kinds 1 to 12
    bool mixMode = false;  // the tracks of mixes, by mix name and entry order
    bool caseMode = false; // the same for cases; mixMode wins
    // Type-ahead search: tracks whose column (a track column code) starts with prefix; -1 for none.
    int prefixColumn = -1;
    juce::String prefix;
};
