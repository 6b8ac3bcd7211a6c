#pragma once

#include <cstdint>
#include <vector>

// The rise of the kick band (the spectrum below about 200 Hz) in every frame of the onset
// detector, kept for the down-beat choice: where a track has kicks, they mark its beats.
class KickBandTrace
{
public:
    // Frames of frameSize samples, one every hop samples from sample 0.
    void setFrames(int frameSize, int hop);
    void clear() { rises.clear(); }
    // The next frame's rise.
    void append(float rise) { rises.push_back(rise); }
    // The largest rise of the frames whose centre lies in [from, to); 0 when there is none.
    float largestBetween(std::int64_t from, std::int64_t to) const;

private:
    int frameSize = 0;
    int hop = 1;
    std::vector<float> rises;
};
