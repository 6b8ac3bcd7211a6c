// A clip of a WAV whose frame k holds k, decoded through the real codec modules and played with a
// loop, a reverse and an ignore tool: every output sample names the source frame it came from.
#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/ClipLane.h"
#include "tests/mixmodel/support/ClipLibrary.h"
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int blocks = 1200;
constexpr int firstJudgedBlock = 200; // the glide gain starts at 0

// Frames from which a restart crossfade runs: wherever the map does not step on by one in the
// same direction.
std::vector<bool> crossfadedFrames(RelleAudioSource& map, int count)
{
    std::vector<bool> crossfaded(static_cast<std::size_t>(count), false);
    int previousStep = 1;
    for (int t = 1; t < count; ++t)
    {
        const int step = map.mapPosition(t, nullptr).sourcePosition - map.mapPosition(t - 1, nullptr).sourcePosition;
        if (std::abs(step) != 1 || step != previousStep)
            for (int i = t; i < std::min(count, t + FadeWindow::N); ++i)
                crossfaded[static_cast<std::size_t>(i)] = true;
        previousStep = step;
    }
    return crossfaded;
}

// The source frame of each output sample: the map's, one less where the map runs backwards (the
// reversed copy starts one frame earlier), 0 where nothing plays.
std::int64_t expectedFrame(RelleAudioSource& map, int t)
{
    const std::int32_t mapped = map.mapPosition(t, nullptr).sourcePosition;
    if (mapped < 0)
        return 0;
    const bool backwards = map.mapPosition(t + 1, nullptr).sourcePosition == mapped - 1;
    return backwards ? mapped - 1 : mapped;
}
} // namespace

class AudioClipEndToEnd : public ClipLibrary
{
protected:
    AudioClipEndToEnd() { makeTestThreadTheMessageThread(); }

    void addTools(AudioClip& target)
    {
        auto* loop = new LoopAudioProcess;
        placeLoop(*loop, 20'000, 3000, 3);
        auto* reverse = new ReversalAudioProcess;
        placeSpan(*reverse, 40'000, 46'000);
        auto* ignore = new IgnoreAudioProcess;
        placeIgnore(*ignore, 60'000, 64'000, 66'000);
        for (vexolin::audioengine::AudioProcess* tool : std::initializer_list<vexolin::audioengine::AudioProcess*>{loop, reverse, ignore})
            target.addProcess(tool);
    }

    // Plays the clip from 0 and checks every judged sample; betweenBlocks runs after each block.
    void expectSourceFrames(AudioClip& target, const std::function<void()>& betweenBlocks = {})
    {
        ClipLane lane;
        std::vector<float> played;
        for (int b = 0; b < blocks; ++b)
        {
            if (betweenBlocks)
                betweenBlocks();
            const auto& out = lane.play(target, b * 64.0);
            for (int i = 0; i < ClipLane::blockSize; ++i)
                played.push_back(out.silent ? 0.0f : out.channels[0][i]);
        }
        RelleAudioSource& map = *target.getRelleAudioSource();
        const std::vector<bool> crossfaded = crossfadedFrames(map, static_cast<int>(played.size()));
        int mismatches = 0;
        for (int t = firstJudgedBlock * ClipLane::blockSize; t < static_cast<int>(played.size()); ++t)
        {
            if (crossfaded[static_cast<std::size_t>(t)])
                continue;
            const auto frame = std::llround(static_cast<double>(played[static_cast<std::size_t>(t)]) * 2147483648.0);
            if (frame != expectedFrame(map, t) && ++mismatches <= 5)
                ADD_FAILURE() << "output " << t << " holds frame " << frame << ", the map says "
                              << expectedFrame(map, t);
        }
        EXPECT_EQ(mismatches, 0);
    }

    juce::String rampPath() { return pcm32File("ramp.wav", 200'000, 0, 1); }
};

TEST_F(AudioClipEndToEnd, EverySampleIsTheSourceFrameThatTheToolsMapItTo)
{
    AudioClip clip;
    addTools(clip); // before loading: the load attaches them
    loadClip(clip, rampPath());
    expectSourceFrames(clip);
}

// The same clip streamed by the decoder thread, whose replies the test lets in between blocks.
class AudioClipEndToEndThreads : public AudioClipEndToEnd
{
};

TEST_F(AudioClipEndToEndThreads, StreamedThroughTheDecoderThreadTheOutputIsTheSame)
{
    streaming_test::DecoderThreadSession session;
    AudioClip clip;
    loadClip(clip, rampPath(), true);
    addTools(clip); // after loading: each is attached as it is added
    expectSourceFrames(clip, [&] {
        ASSERT_TRUE(session.router.drainUntil([&] { return clip.getPendingDecodeRequests() == 0; }));
    });
}
