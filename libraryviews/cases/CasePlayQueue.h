#pragma once

#include "libraryviews/cases/CaseTrackEntry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The order in which the player walks one case (the queued case): the case's entries in table order
// (the list order) and the play order, which is the list order or, with shuffle on, a permutation of
// it that survives edits of the case: new entries are appended and the part from the current entry on
// is shuffled again, removed entries leave it without reshuffling. Message thread.
//
// A shuffle swaps, for each position i from 1 to n - 1, the entry at i with the one at r modulo
// (i + 1), r taken from the random source (15-bit values, like the C library's rand).
class CasePlayQueue
{
public:
    using RandomSource = std::function<int()>;

    // Without a source, a generator seeded from the system's random device.
    explicit CasePlayQueue(RandomSource random = {});

    // Installs rows as the list order of caseId. Unless forced, nothing happens for a case other than
    // the queued one, nor while no case (-1) is queued. True when the current entry has left the queued case's rows while a track is
    // current (unforced only): the caller empties the player.
    bool rebuild(std::vector<CaseTrackEntry> rows, juce::int64 caseId, bool force);
    void setShuffle(bool on);
    bool isShuffled() const { return shuffle; }
    // The queued case was deleted: both orders are emptied and no case is queued.
    void clear();
    // Every entry (and the current one) whose oid is a key takes the mapped oid.
    void remapEntries(const std::map<juce::int64, juce::int64>& oldToNewOid);

    bool containsCurrent() const;
    // The entry step places from the current one in the play order, wrapping around; no entry when
    // the current one is not in it.
    CaseTrackEntry following(int step) const;

    const CaseTrackEntry& getCurrentEntry() const { return currentEntry; }
    void setCurrentEntry(const CaseTrackEntry& entry) { currentEntry = entry; }
    juce::int64 getQueuedCaseId() const { return queuedCaseId; }
    void setQueuedCaseId(juce::int64 caseId) { queuedCaseId = caseId; }
    const std::vector<CaseTrackEntry>& getListOrder() const { return listOrder; }
    const std::vector<CaseTrackEntry>& getPlayOrder() const { return playOrder; }

private:
    void shuffleFrom(std::vector<CaseTrackEntry>::iterator first);
    // A random value in 0 .. limit - 1, from as many 15-bit values as cover limit.
    std::uint64_t randomBelow(std::uint64_t limit);
    void mergeIntoPlayOrder();

    RandomSource random;
    std::vector<CaseTrackEntry> listOrder;
    std::vector<CaseTrackEntry> playOrder;
    CaseTrackEntry currentEntry;
    juce::int64 queuedCaseId = -1;
    bool shuffle = false;
};
