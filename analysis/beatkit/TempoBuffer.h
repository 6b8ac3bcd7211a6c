#pragma once

#include <cstdint>
#include <vector>

// The kit's 24 seconds of mono audio for the tempo estimate. Until the first onset it keeps the
// most recent audio; once aligned it starts at (about) the first onset and stops when full.
class TempoBuffer
{
public:
    explicit TempoBuffer(int capacity);

    // Appends the plain sum of the channels, dropping the oldest audio when there is no room.
    void append(float** channels, int channelCount, int n);
    // Cuts the audio before the first onset, given as a position in the whole track, and stays
    // aligned. A position before the buffer's first sample cuts nothing.
    void alignTo(std::int32_t firstOnset);
    void unalign() { aligned = false; }
    bool isAligned() const { return aligned; }

    int size() const { return fill; }
    bool isFull() const { return fill == capacity; }
    const float* data() const { return samples.data(); }
    // Frees the audio (after the estimate); reset() makes room again.
    void release();
    void reset();

private:
    void appendSum(float** channels, int channelCount, int offset, int n);

    int capacity;
    std::vector<float> samples;
    int fill = 0;
    std::int64_t overflow = 0; // total length of the blocks that found no room whole
    bool aligned = false;
};
