// The second-order section's samples kept bit for bit: the MD5 of both channels per coefficient set
// over noise of the test's own, run in blocks of several sizes, in place and into other buffers.
#include "audioengine/effects/StereoBiquad.h"
#include "tests/support/RecordedDigests.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace vexolin::audioengine;

namespace
{
std::vector<float> noise(int count, std::uint32_t state)
{
    std::vector<float> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(static_cast<float>(static_cast<std::int32_t>(state = state * 1664525u + 1013904223u)) *
                          0x1p-31f);
    return samples;
}

// Runs left and right through the section in blocks of the given sizes, over and over.
std::string filteredDigest(const BiquadCoefficients& coefficients, bool inPlace)
{
    constexpr int total = 44100;
    const std::vector<float> inL = noise(total, 1), inR = noise(total, 2);
    // Starting the outputs as copies of the inputs lets the in-place run read its input from them.
    // The other run overwrites them.
    std::vector<float> outL = inL, outR = inR;
    // One section serves all the blocks, so its memory must carry over the uneven boundaries.
    StereoBiquad section(&coefficients);
    const int blockSizes[] = {64, 1, 17, 64, 300};
    for (int at = 0, block = 0; at < total; ++block)
    {
        // One round of sizes is 446 samples. After 98 rounds 392 are left, so the last block is
        // cut from 300 to 246.
        const int n = std::min(blockSizes[block % 5], total - at);
        if (inPlace)
            section.processBlock(outL.data() + at, outR.data() + at, outL.data() + at, outR.data() + at, n);
        else
            section.processBlock(inL.data() + at, inR.data() + at, outL.data() + at, outR.data() + at, n);
        at += n;
    }
    // The digest covers the raw float bytes, all of the left channel and then all of the right, so
    // a change in a single bit shows.
    juce::MemoryOutputStream bytes;
    bytes.write(outL.data(), outL.size() * sizeof(float));
    bytes.write(outR.data(), outR.size() * sizeof(float));
    return juce::MD5(bytes.getMemoryBlock()).toHexString().toStdString();
}
} // namespace

TEST(StereoBiquad, KeepsItsSamplesBitForBit)
{
    const struct
    {
        const char* name;
        std::function<void(BiquadCoefficients&)> set;
        const char* digest;
    } cases[] = {
        {"low pass", [](BiquadCoefficients& k) { k.setLowPass(800.0, 0.707); }, "9a9c09ac3e2df31edc6f52841f6b3957"},
        {"high pass", [](BiquadCoefficients& k) { k.setHighPass(5000.0, 2.0); }, "b4762df385252fb7a5b96cea4866d7a6"},
        {"peaking", [](BiquadCoefficients& k) { k.setPeaking(1000.0, 1.0, -12.0); }, "2ad51208962998b7773d2a3dfdb1a6e3"},
        {"low shelf", [](BiquadCoefficients& k) { k.setLowShelf(100.0, 1.0, 6.0); }, "521aa4c507d6c029275e13950ac9a447"},
        {"high shelf", [](BiquadCoefficients& k) { k.setHighShelf(10000.0, 1.0, -20.0); }, "8e8ded2f7d569d34d6ed75689020ba30"},
    };
    for (const auto& c : cases)
    {
        BiquadCoefficients coefficients;
        c.set(coefficients);
        const std::string digest = filteredDigest(coefficients, false);
        // Both ways of calling are compared on any build, while the recorded digests count only
        // where recordedDigestsApply holds.
        EXPECT_EQ(filteredDigest(coefficients, true), digest) << c.name << ": in place differs";
        if (recordedDigestsApply)
            EXPECT_EQ(digest, c.digest) << c.name;
    }
}
