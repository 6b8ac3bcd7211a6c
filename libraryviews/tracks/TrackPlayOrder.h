#pragma once

#include <juce_core/juce_core.h>

#include <random>
#include <vector>

// The listed tracks of a library view and the order in which the player walks them: the list itself,
// or a shuffled permutation of it while shuffle is on. Not locked: the view holds its list lock.
class TrackPlayOrder
{
public:
    TrackPlayOrder();

    // Installs a new list. Shuffled, the play order keeps its order: the ids the list lost leave it,
    // the ids it gained are appended and the order from the current track on is shuffled again.
    void apply(std::vector<juce::int64> newRows, juce::int64 currentTrackId);
    // On: the whole play order is shuffled; off: it is the list again.
    void setShuffle(bool on);
    bool isShuffled() const { return shuffled; }

    const std::vector<juce::int64>& getRows() const { return rows; }
    const std::vector<juce::int64>& getPlayOrder() const { return order; }
    bool contains(juce::int64 trackId) const;
    // The entry after (before) the track, wrapping around; -1 when the track is not in the play order.
    juce::int64 following(juce::int64 trackId, int step) const;

private:
    void shuffleFrom(std::vector<juce::int64>::iterator first);

    std::vector<juce::int64> rows;
    std::vector<juce::int64> order;
    bool shuffled = false;
    std::mt19937 random;
};
