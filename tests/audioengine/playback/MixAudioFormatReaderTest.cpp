// The offline renderer read as an audio file. Until clips render their tracks, a clip whose chain
// holds a sine injector stands in for a playing clip.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/MixAudioFormatReader.h"
#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vexolin::audioengine;

namespace
{
// A clip on `lane` from 0 to `length` that plays a steady 1 kHz sine at -12 dB.
AudioClip* sineClip(int lane, double length)
{
    auto* clip = new AudioClip;
    clip->setChannel(lane);
    clip->setLength(length);
    auto* sine = new SineInjectorAudioProcess("Sine");
    sine->setSweep(1000.0, 1000.0, 1.0);
    sine->setLevelDb(-12.0);
    clip->addProcess(sine);
    return clip;
}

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
    explicit Destination(int count) : left(std::size_t(count), 7.0f), right(std::size_t(count), 7.0f) {}
    std::vector<float> left, right;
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

    reader.setMixDocument(mixOf({sineClip(0, 220500.0), sineClip(1, 441000.0), sineClip(0, 100.0)}));
    EXPECT_EQ(reader.lengthInSamples, 441000);
}

TEST(MixAudioFormatReader, WithoutAMixReadingGivesZerosAndFalse)
{
    MixAudioFormatReader reader;
    Destination destination(100);
    EXPECT_FALSE(reader.readSamples(destination.channels, 0, 100));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(destination.left[std::size_t(i)] == 0.0f && destination.right[std::size_t(i)] == 0.0f) << i;
}

TEST(MixAudioFormatReader, HundredSamplesRenderOneBlockAndLeaveTheLastThirtySixAtZero)
{
    MixAudioFormatReader reader;
    reader.setMixDocument(mixOf({sineClip(0, 441000.0)}));
    Destination destination(100);
    ASSERT_TRUE(reader.readSamples(destination.channels, 0, 100));
    const auto rendered = std::count_if(destination.left.begin(), destination.left.begin() + 64,
                                        [](float sample) { return sample != 0.0f && sample != 7.0f; });
    EXPECT_GT(rendered, 60);
    for (int i = 64; i < 100; ++i)
        ASSERT_TRUE(destination.left[std::size_t(i)] == 0.0f && destination.right[std::size_t(i)] == 0.0f) << i;
}

TEST(MixAudioFormatReader, ClipAloneOnLaneOneComesOutChangedOnlyByTheVolume)
{
    const struct
    {
        double decibels;
        float gain;
    } cases[] = {{0.0, 1.0f}, {-6.0206, 0.5f}};
    for (const auto& c : cases)
    {
        MixAudioFormatReader reader;
        reader.setMixDocument(mixOf({sineClip(1, 441000.0)}));
        reader.setVolume(c.decibels);
        SineInjectorAudioProcess reference("Reference");
        reference.setSweep(1000.0, 1000.0, 1.0);
        reference.setLevelDb(-12.0);
        reference.prepare(64, false);
        AudioProcessBuffer expected(2, 64);

        Destination destination(64);
        for (int block = 0; block < 20; ++block)
        {
            ASSERT_TRUE(reader.readSamples(destination.channels, block * 64, 64));
            expected.clear();
            expected.validLength = 64;
            reference.process(expected, expected, nullptr, nullptr);
            if (block == 0)
                continue; // the volume ramps to its first value over the first block
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR(destination.left[std::size_t(i)], c.gain * expected.channels[0][i], 1e-5)
                    << c.decibels << " dB, block " << block << " sample " << i;
        }
    }
}
