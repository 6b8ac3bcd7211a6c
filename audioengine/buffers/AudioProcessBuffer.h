#pragma once

#include <cstdint>

namespace vexolin::audioengine
{
// The block of samples that moves between processes, with the block's timing state (position,
// rate, rateFactor, glide, search). `silent` is the contract between processes: a producer that
// writes samples clears it; a consumer that finds it set treats the block as silence and does not
// read the samples, which may be stale.
//
// Owned channel arrays carry guard words around the samples (count, 0xDEADBEEF, samples,
// 0xCAFEBABE, 0) and are poisoned on release, so overruns and uses after release show in a
// debugger or a memory dump. Only setSize and the sizing constructor allocate.
class AudioProcessBuffer
{
public:
    static constexpr int maxChannels = 8;

    AudioProcessBuffer() = default;
    AudioProcessBuffer(int numChannels, int numSamples);
    // Refers to the caller's arrays without owning them.
    AudioProcessBuffer(float** channels, int numChannels, int numSamples);
    virtual ~AudioProcessBuffer();

    AudioProcessBuffer(const AudioProcessBuffer&) = delete;
    AudioProcessBuffer& operator=(const AudioProcessBuffer&) = delete;

    // New arrays are not zeroed: the buffer is flagged silent instead.
    void setSize(int numChannels, int numSamples);
    // At most maxChannels - 1 arrays: the pointer after the last one is set to null.
    void setDataToReferTo(float** channels, int numChannels, int numSamples);

    void clear();
    void reset();

    void copyStateFrom(const AudioProcessBuffer& src, double offset);
    void copyFrom(const AudioProcessBuffer& src);
    void addFrom(const AudioProcessBuffer& src);
    void copyRangeFrom(const AudioProcessBuffer& src, int dstStart, int srcStart, int count);
    // Multiplies samples start ... start+count-1 by g0 + i * (g1 - g0) / count: the last sample
    // gets one step less than g1, which the next block starts from.
    void applyGainRamp(int start, int count, float startGain, float endGain);
    void addFromWithRamp(const AudioProcessBuffer& src, int dstStart, int srcStart, int count,
                         float startGain, float endGain);
    // this[i] = (i/n) b[i] + (1 - i/n) a[i] over a's valid length; a silent input is read as it
    // stands, so the caller zeroes it.
    void crossfade(const AudioProcessBuffer& a, const AudioProcessBuffer& b);

    bool silent = true;
    bool glide = false;
    bool search = false;
    bool discontinuity = false;
    float* channels[maxChannels] = {};
    float gain = 1.0f;
    bool ownsChannels = false;
    int capacity = 0;
    int numChannels = 0;
    int validLength = 0;
    double position = 0.0;
    double rate = 1.0;
    double rateFactor = 1.0;
    bool hasFixedPeriod = false;
    double fixedPeriod = 0.0;
    bool forced = false;

private:
    void allocateChannels(int count, int numSamples);
    void releaseChannels();
    int sharedChannels(const AudioProcessBuffer& src) const;
};
} // namespace vexolin::audioengine
