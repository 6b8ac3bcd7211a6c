// A sox-made FLAC streamed through the whole road: a clip below "Mixer/MixStream" asks the decoder
// thread for blocks, the callback drains the replies and hands each to the clip the mix sequencer
// holds, and the device output is the file's audio.
#include "PlaybackFixtures.h"

#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/FlacFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace playback_test;

namespace
{
// Stands in for an audio clip on its lane: plays its buffer at the positions the stream asks for.
class StreamedTestClip : public AudioProcess
{
public:
    StreamedTestClip(StreamingClip& owner, juce::PositionableAudioSource* source)
        : AudioProcess("Clip"), buffer(&owner, source, true, true)
    {
    }

    bool prepare(int, bool) override { return true; }
    void process(AudioProcessBuffer&, AudioProcessBuffer& out, BlockContext*, EventBuffer*) override
    {
        const auto position = static_cast<juce::int64>(out.position);
        if (out.discontinuity || position != buffer.getNextReadPosition())
            buffer.setNextReadPosition(position);
        juce::AudioBuffer<float> view(out.channels, 2, out.validLength);
        buffer.getNextAudioBlock(juce::AudioSourceChannelInfo(view));
        out.silent = false;
    }
    std::uint32_t getTypeCode() const override { return typeCode("tclp"); }

    CaterpillarBuffer buffer;
};
} // namespace

TEST(AudioManagerStreamingThreads, FlacClipBelowTheMixStreamPlaysAsSoxDecodesIt)
{
    const juce::File flac = makeFlacFile(juce::File(std::getenv("HOME")), {16, 2, 44100, 1.5, {}});
    ASSERT_TRUE(flac.existsAsFile());
    const std::vector<float> reference = referenceFloats("sox", {flac.getFullPathName().toStdString(), "-t", "f32", "-"});
    auto* source = streaming_test::openTrack(flac);
    ASSERT_NE(source, nullptr);

    RegisteredSequencers sequencers;
    FakeClip owner(1);
    sequencers.mix.clips = {owner.getSequencedClip()};
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    auto* clip = addToMixStream(manager, new StreamedTestClip(owner, source));
    manager.start();
    auto* stream = dynamic_cast<ExtPositionAudioProcess*>(manager.engine.findProcess("Mixer/MixStream"));
    ASSERT_NE(stream, nullptr);
    stream->setVinylMode(false);
    stream->setPlayMode(PositionAudioProcess::Play);

    const int frames = AudioManager::outputBufferFrames;
    const std::size_t compareFrom = std::size_t(0.3 * 44100);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    float* outputs[] = {left.data(), right.data()};
    std::size_t played = 0;
    double worst = 0.0;
    while (2 * (played + std::size_t(frames)) <= reference.size())
    {
        manager.audioDeviceIOCallbackWithContext(nullptr, 0, outputs, 2, frames, {});
        for (std::size_t i = 0; i < std::size_t(frames); ++i, ++played)
            if (played >= compareFrom)
                worst = std::max({worst, std::abs(double(left[i]) - reference[2 * played]),
                                  std::abs(double(right[i]) - reference[2 * played + 1])});
        // The decoder thread answers before the next device buffer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (clip->buffer.getPendingRequests() > 0 && std::chrono::steady_clock::now() < deadline)
        {
            manager.drainDecoderReplies();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    EXPECT_LT(worst, 1e-4);
    EXPECT_GT(played, compareFrom + 44100);
    state.active = false; // the stand-in's stream ends, so stop waits for no callback
    manager.stop();
}
