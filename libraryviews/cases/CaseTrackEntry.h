#pragma once

#include <juce_core/juce_core.h>

#include <tuple>

// One track of a case: the library track and the casetracks row that puts it in the case. The same
// track may stand in a case more than once, so rows are told apart by their oid. (-1, -1) is no entry.
struct CaseTrackEntry
{
    juce::int64 trackId = -1;
    juce::int64 oid = -1;

    bool operator==(const CaseTrackEntry&) const = default;
    // By track id, then oid: the order in which the play queue tells old entries from new ones.
    bool operator<(const CaseTrackEntry& other) const
    {
        return std::tie(trackId, oid) < std::tie(other.trackId, other.oid);
    }
};
