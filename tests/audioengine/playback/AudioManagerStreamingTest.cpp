// A sox-made FLAC streamed through the whole road: a clip on a lane below "Mixer/MixStream" asks the
// decoder thread for blocks, the callback drains the replies and hands each to the clip the mix
// sequencer holds, and the device output is the file's audio.
#include "PlaybackFixtures.h"

#include "audioengine/resampling/StereoResampler.h"
#include "mixmodel/clip/AudioClip.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/FlacFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace playback_test;

namespace
{
// Stands in for the mix sequencer's lane: owns one clip and lends it the lane's resampler for
// each block the stream renders.
class TestLane : public AudioProcess
{
public:
    explicit TestLane(const juce::File& file) : AudioProcess("Lane"), rendered(2, 64)
    {
        clip.openFile(file.getFullPathName(), true);
        clip.prepare(64, true);
    }

    bool prepare(int, bool) override { return true; }
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* context, EventBuffer* events) override
    {
        // The stream renders in place: the clip renders beside the block it reads.
        clip.setStereoResampler(&resampler);
        clip.process(in, rendered, context, events);
        out.copyFrom(rendered);
    }
    std::uint32_t getTypeCode() const override { return typeCode("tlan"); }

    AudioClip clip;

private:
    StereoResampler resampler{false, StereoResampler::defaultMaxRate};
    AudioProcessBuffer rendered;
};
} // namespace

TEST(AudioManagerStreamingThreads, FlacClipBelowTheMixStreamPlaysAsSoxDecodesIt)
{
    const juce::File flac = makeFlacFile(juce::File(std::getenv("HOME")), {16, 2, 44100, 1.5, {}});
    ASSERT_TRUE(flac.existsAsFile());
    const std::vector<float> reference = referenceFloats("sox", {flac.getFullPathName().toStdString(), "-t", "f32", "-"});

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    RegisteredSequencers sequencers;
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    manager.start();
    auto* lane = addToMixStream(manager, new TestLane(flac));
    sequencers.mix.clips = {&lane->clip};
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
        while (lane->clip.getPendingDecodeRequests() > 0 && std::chrono::steady_clock::now() < deadline)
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
