/*
 * Manages the channel arrays of a sample block, owned or borrowed, and mixes blocks by copying,
 * adding, ramping and crossfading. Changing the arrays starts with releaseChannels, which needs
 * the old capacity and ownership flag to free them correctly. The mixing methods work on the
 * channels both blocks have and check the silent flag of their sources before reading samples.
 * Sample ranges are not checked against capacity, so callers must pass ranges that fit both
 * blocks.
 */
#include "audioengine/buffers/AudioProcessBuffer.h"

#include "audioengine/buffers/VectorOps.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <new>

namespace vexolin::audioengine
{
namespace
{
// Two words before the samples and two after them.
constexpr int guardWords = 4;
constexpr std::uint32_t leadingGuard = 0xDEADBEEF;
constexpr std::uint32_t trailingGuard = 0xCAFEBABE;

// One allocation: count, leading guard, the samples, trailing guard, 0.
float* allocateGuardedArray(int numSamples)
{
    // Widened to 64 bits before adding, so a count near the top of int cannot overflow.
    const auto words = static_cast<std::uint64_t>(numSamples) + guardWords;
    // The sign test is needed beside the size test: -1 converts to the largest 64-bit value, and
    // adding 4 wraps it to 3, which would pass as a tiny block.
    if (numSamples < 0 || words * sizeof(std::uint32_t) > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // For 512 samples this is 516 words, or 2064 bytes: samples from word 2, trailing guard at
    // word 514, closing zero at word 515.
    auto* block = static_cast<std::uint32_t*>(::operator new(words * sizeof(std::uint32_t)));
    block[0] = static_cast<std::uint32_t>(numSamples);
    block[1] = leadingGuard;
    block[numSamples + 2] = trailingGuard;
    block[numSamples + 3] = 0;
    return reinterpret_cast<float*>(block + 2);
}

// The count must be the one given at allocation, because it locates the trailing words; the count
// stored in the block is not consulted.
void releaseGuardedArray(float* samples, int numSamples)
{
    auto* block = reinterpret_cast<std::uint32_t*>(samples) - 2;
    block[0] = 0xDEADDEAD;
    block[1] = 0xBEEFBEEF;
    block[numSamples + 2] = 0xCAFECAFE;
    block[numSamples + 3] = 0x01010101;
    ::operator delete(block);
}

float rampStep(float startGain, float endGain, int count)
{
    // The count must not be zero; both callers return early when it is zero or less.
    return (endGain - startGain) / static_cast<float>(count);
}
} // namespace

AudioProcessBuffer::AudioProcessBuffer(int numChannels, int numSamples)
{
    setSize(numChannels, numSamples);
}

AudioProcessBuffer::AudioProcessBuffer(float** channels, int numChannels, int numSamples)
{
    setDataToReferTo(channels, numChannels, numSamples);
}

AudioProcessBuffer::~AudioProcessBuffer()
{
    releaseChannels();
}

void AudioProcessBuffer::setSize(int count, int numSamples)
{
    // Released first, while capacity still describes the old arrays. Sample pointers taken from an
    // owning buffer before this call dangle afterwards.
    releaseChannels();
    allocateChannels(count, numSamples);
    validLength = 0;
    silent = true;
}

void AudioProcessBuffer::setDataToReferTo(float** arrays, int count, int numSamples)
{
    // Strictly less than maxChannels, since the terminating null needs a slot too: with 8 arrays
    // it would land past the end of channels.
    assert(count >= 0 && count < maxChannels);
    releaseChannels();
    // The pointers alone are copied, so the caller's table may go away but the sample arrays must
    // outlive their use here.
    std::copy(arrays, arrays + count, channels);
    channels[count] = nullptr;
    numChannels = count;
    capacity = validLength = numSamples;
    silent = true;
}

void AudioProcessBuffer::allocateChannels(int count, int numSamples)
{
    assert(count >= 0 && count <= maxChannels);
    ownsChannels = true;
    capacity = numSamples;
    // numChannels is itself the loop counter, so if an allocation throws it counts just the arrays
    // that exist, and a later releaseChannels frees those. Ownership and capacity are set
    // beforehand for the same reason.
    for (numChannels = 0; numChannels < count; ++numChannels)
        channels[numChannels] = allocateGuardedArray(numSamples);
}

// Borrowed arrays are merely forgotten. A second call finds no channels and does nothing.
void AudioProcessBuffer::releaseChannels()
{
    for (int c = 0; c < numChannels; ++c)
    {
        if (ownsChannels)
            releaseGuardedArray(channels[c], capacity);
        channels[c] = nullptr;
    }
    numChannels = 0;
    capacity = 0;
    ownsChannels = false;
}

int AudioProcessBuffer::sharedChannels(const AudioProcessBuffer& src) const
{
    return std::min(numChannels, src.numChannels);
}

// Unlike setting the silent flag, this leaves real zeros that may be read and added to, over the
// whole capacity; validLength stays as it was.
void AudioProcessBuffer::clear()
{
    for (int c = 0; c < numChannels; ++c)
        vectorClear(channels[c], capacity);
    silent = false;
}

// Position, rate, gain and validLength survive; the glide, search and fixed-period state does not.
void AudioProcessBuffer::reset()
{
    for (int c = 0; c < numChannels; ++c)
        vectorClear(channels[c], capacity);
    silent = glide = search = hasFixedPeriod = false;
    fixedPeriod = 0.0;
}

// The offset moves the position alone. Gain, the silent flag and the fixed period are not carried
// over.
void AudioProcessBuffer::copyStateFrom(const AudioProcessBuffer& src, double offset)
{
    position = src.position + offset;
    rate = src.rate;
    rateFactor = src.rateFactor;
    glide = src.glide;
    search = src.search;
}

void AudioProcessBuffer::copyFrom(const AudioProcessBuffer& src)
{
    if (&src == this)
        return;
    // A silent source costs no sample copy: the old samples, validLength and gain stay behind the
    // flag. The timing state is still taken below.
    if (src.silent)
    {
        silent = true;
    }
    else
    {
        silent = false;
        validLength = src.validLength;
        gain = src.gain;
        for (int c = 0; c < sharedChannels(src); ++c)
            vectorCopy(src.channels[c], channels[c], validLength);
    }
    copyStateFrom(src, 0.0);
}

void AudioProcessBuffer::addFrom(const AudioProcessBuffer& src)
{
    if (!src.silent && src.validLength > 0)
    {
        validLength = src.validLength;
        for (int c = 0; c < sharedChannels(src); ++c)
        {
            // Samples behind a set silent flag may be stale, so the first audible source
            // overwrites them and later ones add.
            if (silent)
                vectorCopy(src.channels[c], channels[c], validLength);
            else
                vectorAdd(src.channels[c], channels[c], validLength);
        }
        // Cleared after the loop, so that each channel takes the same branch; clearing it inside
        // would add channel 1 onto stale samples.
        silent = false;
    }
    copyStateFrom(src, 0.0);
}

void AudioProcessBuffer::copyRangeFrom(const AudioProcessBuffer& src, int dstStart, int srcStart,
                                       int count)
{
    if (src.silent || count <= 0)
        return;
    if (silent)
    {
        copyFrom(src);
        return;
    }
    // Grows when the range reaches further and does not shrink: 256 valid samples and a range of
    // 100 from 200 give 300.
    validLength = std::max(validLength, dstStart + count);
    for (int c = 0; c < sharedChannels(src); ++c)
        vectorAdd(src.channels[c] + srcStart, channels[c] + dstStart, count);
}

void AudioProcessBuffer::applyGainRamp(int start, int count, float startGain, float endGain)
{
    if (silent || count <= 0)
        return;
    if (startGain != endGain)
    {
        // From 1 to 0 over 4 samples the step is -0.25 and the gains are 1, 0.75, 0.5 and 0.25;
        // the next block then starts at 0.
        const float step = rampStep(startGain, endGain, count);
        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = channels[c] + start;
            for (int i = 0; i < count; ++i)
                samples[i] *= startGain + static_cast<float>(i) * step;
        }
    }
    else if (startGain != 1.0f)
    {
        for (int c = 0; c < numChannels; ++c)
            vectorScale(startGain, channels[c] + start, channels[c] + start, count);
    }
}

// Adds to whatever the destination holds, without reading or changing its silent flag, so the
// caller prepares the destination, for instance with clear().
void AudioProcessBuffer::addFromWithRamp(const AudioProcessBuffer& src, int dstStart, int srcStart,
                                         int count, float startGain, float endGain)
{
    if (src.silent || count <= 0)
        return;
    validLength = std::max(validLength, dstStart + count);
    for (int c = 0; c < sharedChannels(src); ++c)
    {
        const float* from = src.channels[c] + srcStart;
        float* to = channels[c] + dstStart;
        if (startGain != endGain)
        {
            const float step = rampStep(startGain, endGain, count);
            for (int i = 0; i < count; ++i)
                to[i] += (startGain + static_cast<float>(i) * step) * from[i];
        }
        else if (startGain != 1.0f)
        {
            vectorAddScaled(startGain, from, to, count);
        }
        else
        {
            vectorAdd(from, to, count);
        }
    }
}

void AudioProcessBuffer::crossfade(const AudioProcessBuffer& a, const AudioProcessBuffer& b)
{
    if (a.silent && b.silent)
    {
        silent = true;
        return;
    }
    const int n = a.validLength;
    validLength = n;
    const int count = std::min(sharedChannels(a), b.numChannels);
    for (int c = 0; c < count; ++c)
    {
        for (int i = 0; i < n; ++i)
        {
            // With n = 4 the weights of b are 0, 0.25, 0.5 and 0.75, so the block starts as pure a
            // and the next one can continue with pure b. Each index is read before it is written,
            // so the result may overwrite either input.
            const float w = static_cast<float>(i) / static_cast<float>(n);
            channels[c][i] = w * b.channels[c][i] + (1.0f - w) * a.channels[c][i];
        }
    }
    silent = false;
}
} // namespace vexolin::audioengine
