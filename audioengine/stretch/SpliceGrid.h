#pragma once

#include "audioengine/stretch/BeatEntry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexolin::audioengine
{
// The places where the time stretch may align its splices: every beat and the midpoint between
// each beat and the next.
class SpliceGrid
{
public:
    struct Entry
    {
        std::uint32_t position;
        float bpm;
    };

    // Allocates: call outside the audio thread.
    void rebuild(const std::vector<beat_entry>& beats);

    // The last entry at or before position; 0 when position lies before the first entry.
    std::size_t findBeat(double position) const;

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    const Entry& operator[](std::size_t index) const { return entries[index]; }

private:
    std::vector<Entry> entries;
};
} // namespace vexolin::audioengine
