/*
 * Maps a span of sample positions to the detector frames centred in it and looks up their largest
 * rise. It relies on one append per frame, in order from frame 0.
 */
#include "analysis/beatkit/KickBandTrace.h"

#include <algorithm>

void KickBandTrace::setFrames(int size, int step)
{
    frameSize = size;
    // largestBetween divides by hop, so it must not be 0.
    hop = std::max(step, 1);
}

float KickBandTrace::largestBetween(std::int64_t from, std::int64_t to) const
{
    // Frame k's centre lies at k x hop + frameSize / 2.
    const auto firstAtOrAfter = [&](std::int64_t position) {
        const std::int64_t offset = position - frameSize / 2;
        // Rounds up: with frameSize 2048 and hop 256, position 1100 gives offset 76 and so frame
        // 1, centred at 1280.
        const std::int64_t frame = offset <= 0 ? 0 : (offset + hop - 1) / hop;
        return std::min<std::int64_t>(frame, static_cast<std::int64_t>(rises.size()));
    };
    const auto begin = rises.begin() + firstAtOrAfter(from);
    // Taking the larger index turns a span whose end lies before its start into an empty one.
    const auto end = rises.begin() + std::max(firstAtOrAfter(to), firstAtOrAfter(from));
    return begin == end ? 0.0f : *std::max_element(begin, end);
}
