#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// A tempo range that holds t when low <= t < high; `tag` belongs to the library views.
struct BpmRange
{
    float low = 0.0f;
    float high = 0.0f;
    std::intptr_t tag = 0;
};

// The length of the date-added buckets that date filters select and tables highlight together, in
// milliseconds (14 h 10 min).
inline constexpr juce::int64 dateBucketLength = 51000000;

// Criteria of one track query; an empty list or field restricts nothing.
struct TrackFilter
{
    std::vector<BpmRange> bpmRanges;
    juce::StringArray labels, genres, artists, albums, discIds, keys, formats, remixers;
    std::vector<int> ratings, bitRates, years;
    std::vector<juce::int64> dates; // each selects the date bucket (dateBucketLength) that holds it
    std::vector<juce::int64> mixIds, caseIds;
    juce::String location;
    juce::int64 requiredFlags = 0; // tracks whose track_flags share a bit with it
    juce::int64 excludedFlags = 0; // tracks whose track_flags share no bit with it

    bool isEmpty() const;
};

// The index of the first range holding bpm, or -1.
int findBpmRange(const std::vector<BpmRange>& ranges, float bpm);
