/*
 * Turns a beat list into a sorted list of beats and midpoints, then finds entries in it by binary
 * search. Beats must come in rising order, or the search fails.
 */
#include "audioengine/stretch/SpliceGrid.h"

#include <algorithm>

namespace vexolin::audioengine
{
void SpliceGrid::rebuild(const std::vector<beat_entry>& beats)
{
    entries.clear();
    for (std::size_t i = 0; i < beats.size(); ++i)
    {
        const auto position = static_cast<std::uint32_t>(beats[i].position);
        entries.push_back({position, beats[i].bpm});
        if (i + 1 < beats.size())
        {
            // Beats at 1000 and 2001 give a midpoint of 1500, rounded down.
            const auto next = static_cast<std::uint32_t>(beats[i + 1].position);
            entries.push_back({position + (next - position) / 2, beats.front().bpm});
        }
    }
}

std::size_t SpliceGrid::findBeat(double position) const
{
    const auto after = std::upper_bound(entries.begin(), entries.end(), position,
                                        [](double p, const Entry& e) { return p < e.position; });
    // With entries at 1000, 1500 and 2000, position 1600 gives 1. An empty grid also gives 0, so
    // check empty() before indexing.
    return after == entries.begin() ? 0 : static_cast<std::size_t>(after - entries.begin() - 1);
}
} // namespace vexolin::audioengine
