/*
 * Collects mono audio in a fixed-size array that slides until alignTo marks the start and then
 * fills up. fill separates valid samples from unused space, and overflow helps to translate track
 * positions into buffer positions.
 */
#include "analysis/beatkit/TempoBuffer.h"

#include <algorithm>

TempoBuffer::TempoBuffer(int capacity_) : capacity(capacity_), samples(static_cast<std::size_t>(capacity_))
{
}

void TempoBuffer::append(float** channels, int channelCount, int n)
{
    if (samples.empty())
        return; // released
    // Pieces no longer than the capacity ensure that dropped below never exceeds fill.
    for (int offset = 0; offset < n; offset += capacity)
    {
        const int part = std::min(capacity, n - offset);
        if (fill + part < capacity)
        {
            appendSum(channels, channelCount, offset, part);
            continue;
        }
        const int room = std::max(capacity - fill, 0);
        // An aligned buffer ignores audio only once it is full; the piece that fills it may still
        // push out some of the oldest samples.
        if (aligned && room == 0)
            continue;
        // With capacity 1000, fill 900 and a piece of 256, room is 100 and 156 old samples go,
        // leaving 744 + 256 = 1000.
        const int dropped = part - room;
        std::move(samples.begin() + dropped, samples.begin() + fill, samples.begin());
        fill -= dropped;
        appendSum(channels, channelCount, offset, part);
        overflow += part;
    }
}

void TempoBuffer::appendSum(float** channels, int channelCount, int offset, int n)
{
    float* out = samples.data() + fill;
    // The first channel overwrites what the space held and the others are added, so at least one
    // channel is needed.
    std::copy_n(channels[0] + offset, n, out);
    for (int c = 1; c < channelCount; ++c)
        std::transform(out, out + n, channels[c] + offset, out, std::plus<>());
    fill += n;
}

void TempoBuffer::alignTo(std::int32_t firstOnset)
{
    // The clamp keeps everything for an onset before the buffer and empties it for one past the
    // end.
    const auto cut = static_cast<int>(std::clamp<std::int64_t>(firstOnset - overflow, 0, fill));
    std::move(samples.begin() + cut, samples.begin() + fill, samples.begin());
    fill -= cut;
    aligned = true;
}

void TempoBuffer::release()
{
    // An empty vector is the mark by which append ignores further audio until reset.
    samples = {};
    fill = 0;
}

void TempoBuffer::reset()
{
    samples.assign(static_cast<std::size_t>(capacity), 0.0f);
    fill = 0;
    overflow = 0;
    aligned = false;
}
