/*
 * Tells whether a filter restricts anything, and maps a tempo to the index of the range that holds
 * it.
 */
#include "musicdb/records/TrackFilter.h"

bool TrackFilter::isEmpty() const
{
    return bpmRanges.empty() && labels.isEmpty() && genres.isEmpty() && artists.isEmpty()
           && albums.isEmpty() && discIds.isEmpty() && keys.isEmpty() && formats.isEmpty()
           && remixers.isEmpty() && ratings.empty() && bitRates.empty() && years.empty()
           && dates.empty() && mixIds.empty() && caseIds.empty() && location.isEmpty()
           && requiredFlags == 0 && excludedFlags == 0;
}

int findBpmRange(const std::vector<BpmRange>& ranges, float bpm)
{
    // Ranges that share an edge do not clash: with 120 to 125 and 125 to 130, a bpm of 125 fails
    // the first upper bound and gives index 1.
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].low <= bpm && bpm < ranges[i].high)
            return static_cast<int>(i);
    return -1;
}
