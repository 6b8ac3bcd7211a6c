#include "analysis/beatkit/KickHalf.h"

#include "analysis/beatkit/BeatMarks.h"
#include "analysis/beatkit/KickBandTrace.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int steadyBeats = 3; // out of
constexpr int beatsCounted = 4;

// The largest kick-band rise in every mark's share of the track: from the midpoint to the mark
// before to the midpoint to the mark after (the first and last mark take half their one spacing).
std::vector<float> kickRiseAtMarks(const CBeatMarks& beats, const KickBandTrace& kickBand)
{
    const int count = beats.recordCount();
    const auto position = [&](int i) { return static_cast<std::int64_t>(beats.record(i).position); };
    std::vector<float> rises(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const std::int64_t before = i > 0 ? position(i - 1) : 2 * position(i) - position(i + 1);
        const std::int64_t after = i + 1 < count ? position(i + 1) : 2 * position(i) - position(i - 1);
        rises[static_cast<std::size_t>(i)] =
            kickBand.largestBetween((before + position(i)) / 2, (position(i) + after) / 2);
    }
    return rises;
}
} // namespace

int kickMarkedHalf(const CBeatMarks& beats, const KickBandTrace& kickBand)
{
    if (beats.recordCount() < 2)
        return -1;
    const std::vector<float> rises = kickRiseAtMarks(beats, kickBand);
    const int beatCount = beats.recordCount() / 2;
    int wins[2] = {0, 0};
    for (int beat = 0; beat < beatCount; ++beat)
    {
        const float onHalf0 = rises[static_cast<std::size_t>(2 * beat)];
        const float onHalf1 = rises[static_cast<std::size_t>(2 * beat + 1)];
        if (onHalf0 != onHalf1)
            ++wins[onHalf0 > onHalf1 ? 0 : 1];
    }
    for (const int half : {0, 1})
        if (wins[half] * beatsCounted >= steadyBeats * beatCount)
            return half;
    return -1;
}
