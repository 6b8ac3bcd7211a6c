// The offline renderer read as an audio file, over clips that open a sox-made tone through the codec
// modules and play it through the lanes' resamplers.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/MixAudioFormatReader.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vexolin::audioengine;

namespace
{
// A clip's glide gain starts at 0 and has settled after this many blocks.
constexpr int settledBlock = 250;

// A clip on `lane` from 0 to `length` that is never opened: it renders nothing.
AudioClip* placedClip(int lane, double length)
{
    auto* clip = new AudioClip;
    clip->setChannel(lane);
    clip->setLength(length);
    return clip;
}

// A stereo 1 kHz tone at -12 dB, 10 s, made by sox in the test's home folder.
juce::File toneFile()
{
    const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("tone.wav");
    // The tone is made on the first call and reused by later ones, so every caller reads the same
    // samples.
    if (!file.existsAsFile())
        runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", file.getFullPathName().toStdString(), "synth", "10",
                        "sine", "1000", "vol", "0.25"});
    return file;
}

// A clip on `lane` that plays the tone from 0.
AudioClip* toneClip(int lane)
{
    auto* clip = new AudioClip;
    clip->setChannel(lane);
    // An ASSERT macro returns without a value and would not compile in a function that returns a
    // clip, so a failed open is recorded here and the test goes on.
    EXPECT_TRUE(clip->openFile(toneFile().getFullPathName(), false));
    return clip;
}

// Clips join the track list in the order given. The result is a raw pointer that the tests pass
// straight to setMixDocument and do not delete themselves.
MixDocument* mixOf(std::initializer_list<AudioClip*> clips)
{
    auto* mix = new MixDocument("");
    for (AudioClip* clip : clips)
        mix->getTracks().addProcess(clip);
    return mix;
}

// Two channels filled with a value that no render writes.
struct Destination
{
    // The tone peaks near 0.25, so a 7 left in the buffer marks a sample that was not written,
    // while a 0 shows one that was cleared.
    explicit Destination(int count) : left(std::size_t(count), 7.0f), right(std::size_t(count), 7.0f) {}
    std::vector<float> left, right;
    // These point into the vectors above, so they must be declared after them, and a copied
    // Destination would still point at the original's samples.
    float* channels[2] = {left.data(), right.data()};
};
} // namespace

TEST(MixAudioFormatReader, ReadsAsAStereoFloatFileOfTheMixLength)
{
    MixAudioFormatReader reader;
    EXPECT_EQ(reader.getFormatName(), "VantMix");
    EXPECT_EQ(reader.numChannels, 2u);
    EXPECT_EQ(reader.bitsPerSample, 32u);
    EXPECT_TRUE(reader.usesFloatingPointData);
    EXPECT_EQ(reader.sampleRate, getEngineSampleRate());
    EXPECT_EQ(reader.lengthInSamples, 0);

    // All three clips start at 0 and end at 220500, 441000 and 100. The length is the latest end,
    // neither the sum nor the end of the clip added last.
    reader.setMixDocument(mixOf({placedClip(0, 220500.0), placedClip(1, 441000.0), placedClip(0, 100.0)}));
    EXPECT_EQ(reader.lengthInSamples, 441000);
}

TEST(MixAudioFormatReader, WithoutAMixReadingGivesZerosAndFalse)
{
    MixAudioFormatReader reader;
    Destination destination(100);
    // The buffer starts filled with 7, so the zeros below prove that a refused read still clears
    // the whole requested range.
    EXPECT_FALSE(reader.readSamples(destination.channels, 0, 100));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(destination.left[std::size_t(i)] == 0.0f && destination.right[std::size_t(i)] == 0.0f) << i;
}

TEST(MixAudioFormatReader, HundredSamplesRenderOneBlockAndLeaveTheLastThirtySixAtZero)
{
    MixAudioFormatReader reader;
    reader.setMixDocument(mixOf({toneClip(0)}));
    Destination destination(100);
    // 250 blocks of 64 move the clip to frame 16000, about 0.36 s in, where its glide gain has
    // settled. Each read continues where the one before it ended.
    for (int block = 0; block < settledBlock; ++block)
        ASSERT_TRUE(reader.readSamples(destination.channels, block * 64, 64));
    // The settling reads wrote over the first 64 values, so the marker is put back before the read
    // under test.
    std::fill(destination.left.begin(), destination.left.end(), 7.0f);
    std::fill(destination.right.begin(), destination.right.end(), 7.0f);
    // 100 samples hold one whole block of 64 and a rest of 36. The read still returns true,
    // although the rest is not rendered.
    ASSERT_TRUE(reader.readSamples(destination.channels, settledBlock * 64, 100));
    const auto rendered = std::count_if(destination.left.begin(), destination.left.begin() + 64,
                                        [](float sample) { return sample != 0.0f && sample != 7.0f; });
    // A 1 kHz sine at 44100 Hz crosses zero about every 22 samples, so a few of the 64 may be
    // exactly 0 even when the block is rendered correctly.
    EXPECT_GT(rendered, 60);
    for (int i = 64; i < 100; ++i)
        ASSERT_TRUE(destination.left[std::size_t(i)] == 0.0f && destination.right[std::size_t(i)] == 0.0f) << i;
}

TEST(MixAudioFormatReader, ClipAloneOnLaneOneComesOutChangedOnlyByTheVolume)
{
    // sox writes raw 32-bit floats with the two channels interleaved, so the reference can be
    // compared sample by sample.
    const std::vector<float> tone = referenceFloats("sox", {toneFile().getFullPathName().toStdString(), "-t", "f32", "-"});
    const struct
    {
        double decibels;
        float gain;
    } cases[] = {{0.0, 1.0f}, {-6.0206, 0.5f}};
    // -6.0206 dB is a factor of 10^(-6.0206/20), or 0.5, so the second case expects exactly half
    // of the tone. Each case gets a new reader and clip, so the glide starts over.
    for (const auto& c : cases)
    {
        MixAudioFormatReader reader;
        reader.setMixDocument(mixOf({toneClip(1)}));
        reader.setVolume(c.decibels);
        Destination destination(64);
        for (int block = 0; block < settledBlock + 20; ++block)
        {
            ASSERT_TRUE(reader.readSamples(destination.channels, block * 64, 64));
            // The early blocks are read but not compared: the gain settles only as blocks are
            // rendered. Blocks 250 to 269 are then checked, which are frames 16000 to 17279.
            if (block < settledBlock)
                continue;
            for (int i = 0; i < 64; ++i)
            {
                // Frame 16000 has its left sample at tone[32000] and its right one at tone[32001].
                const std::size_t frame = std::size_t(block * 64 + i);
                ASSERT_NEAR(destination.left[std::size_t(i)], c.gain * tone[2 * frame], 1e-4)
                    << c.decibels << " dB, block " << block << " sample " << i;
                ASSERT_NEAR(destination.right[std::size_t(i)], c.gain * tone[2 * frame + 1], 1e-4)
                    << c.decibels << " dB, block " << block << " sample " << i;
            }
        }
    }
}
