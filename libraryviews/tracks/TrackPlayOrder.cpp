/*
 * Keeps two vectors: the list as the view shows it, and the order in which the player steps
 * through it. Both apply and setShuffle derive the second from the first, while contains and
 * following look only at the second.
 */
#include "libraryviews/tracks/TrackPlayOrder.h"

#include <algorithm>
#include <set>

TrackPlayOrder::TrackPlayOrder() : random(std::random_device{}())
{
}

void TrackPlayOrder::apply(std::vector<juce::int64> newRows, juce::int64 currentTrackId)
{
    rows = std::move(newRows);
    if (!shuffled)
    {
        order = rows;
        return;
    }
    // Compared by membership whatever the counts: a search may swap members without changing the count.
    const std::set<juce::int64> listed(rows.begin(), rows.end());
    std::erase_if(order, [&listed](juce::int64 id) { return !listed.contains(id); });
    const std::set<juce::int64> ordered(order.begin(), order.end());
    // Counted after the erase, so only gained ids make a difference: when 1, 2, 3 becomes 2, 3, 4,
    // two ids are kept and the size grows to 3. Lost tracks alone cause no new shuffle.
    const auto keptCount = order.size();
    for (auto id : rows)
        if (!ordered.contains(id))
            order.push_back(id);
    if (order.size() == keptCount)
        return;
    shuffleFrom(std::find(order.begin(), order.end(), currentTrackId));
}

void TrackPlayOrder::setShuffle(bool on)
{
    shuffled = on;
    order = rows;
    if (on)
        shuffleFrom(order.end());
}

bool TrackPlayOrder::contains(juce::int64 trackId) const
{
    return std::find(order.begin(), order.end(), trackId) != order.end();
}

juce::int64 TrackPlayOrder::following(juce::int64 trackId, int step) const
{
    const auto found = std::find(order.begin(), order.end(), trackId);
    if (found == order.end())
        return -1;
    const auto count = juce::int64(order.size());
    // Adding count keeps a step back from going negative: with 5 entries, index 0 and step -1 give
    // (0 - 1 + 5) % 5 = 4.
    const auto index = (juce::int64(found - order.begin()) + step + count) % count;
    return order[size_t(index)];
}

void TrackPlayOrder::shuffleFrom(std::vector<juce::int64>::iterator first)
{
    // The current track is not in the order: the whole of it is shuffled.
    std::shuffle(first == order.end() ? order.begin() : first, order.end(), random);
}
