#pragma once

#include "exchange/sync/DestinationTracks.h"

#include <vector>

class MusicRepository;

// What a synchronisation does with mixes, and the same with cases: the two kinds travel alike.
struct SyncedCollection
{
    const char* progressKey;  // the progress text's key
    const char* existsKey;    // the replace question's key, before "_title" and "_message"
    juce::String (*nameOf)(MusicRepository& library, juce::int64 id);
    std::vector<juce::int64> (*findByName)(MusicRepository& library, const juce::String& name);
    // Replacing in the device library takes the first same-named item, under its write lock.
    void (*deleteFromDevice)(MusicRepository& device, juce::int64 id);
    // Replacing in the computer library goes through its view, which refreshes itself.
    void (*deleteThroughComputerView)(const std::vector<juce::int64>& ids);
    std::vector<juce::int64> (*trackIdsOf)(juce::int64 id, MusicRepository& library);
    bool (*copy)(MusicRepository& source, MusicRepository& destination, juce::int64 id, const LocatedTrackIds& located);
};

extern const SyncedCollection syncedMixes;
extern const SyncedCollection syncedCases;
