/*
 * Renders two streamed clips, each with a loop, a key shift and a volume curve, and checks that
 * the test thread allocates nothing once playback has settled. Every block plays both lanes and
 * then drains the decoder's replies on this same thread, so the count covers the delivery of
 * replies as well as the rendering.
 */
#include "foundation/allocation/AllocationHeader.h"
#include "mixmodel/envelopes/Envelope.h"
#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/ClipLane.h"
#include "tests/mixmodel/support/ClipLibrary.h"
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <array>

// Streamed clips: the decoder thread answers while the test renders.
class AudioClipAllocationThreads : public ClipLibrary
{
protected:
    AudioClipAllocationThreads() { makeTestThreadTheMessageThread(); }

    // A streamed clip with a loop, a key shift of three semitones and a volume curve.
    void prepareClip(AudioClip& clip, const juce::String& path, double loopStart)
    {
        loadClip(clip, path, true);
        auto* loop = new LoopAudioProcess;
        placeLoop(*loop, loopStart, 5000, 4);
        clip.addProcess(loop);
        // Key values count 100 to the semitone, so 300 is the shift of three.
        clip.setKeyEnvelope({{0, 300.0f, 1}});
        Envelope* volume = clip.getEnvelope(2);
        // A fatal assertion needs a function returning void, and it leaves only this helper.
        ASSERT_NE(volume, nullptr);
        volume->addPoint(0.0, 0.2);
        volume->addPoint(40'000.0, 0.9);
    }

    // One block of both lanes, then the decoder's replies.
    void playBlock(int block)
    {
        for (std::size_t lane = 0; lane < 2; ++lane)
            lanes[lane].play(clips[lane], block * 64.0, 0.95);
        // Waiting until no request is pending keeps the decoder thread's timing out of the next
        // block.
        for (AudioClip& clip : clips)
            while (clip.getPendingDecodeRequests() > 0)
                if (!vexolin::audioengine::drainOneDecoderReply(delivery))
                    std::this_thread::yield();
    }

    streaming_test::DecoderThreadSession session;
    streaming_test::DeliveringReplies delivery;
    std::array<AudioClip, 2> clips;
    std::array<ClipLane, 2> lanes;
};

TEST_F(AudioClipAllocationThreads, TwoPlayingClipsWithToolsKeyShiftAndVolumeCurvesAllocateNothingPerBlock)
{
    prepareClip(clips[0], soxFile("first.wav", 44100, {"3", "sine", "300-900"}), 10'000);
    prepareClip(clips[1], soxFile("second.wav", 48000, {"3", "sine", "500"}), 20'000);
    // The first 100 blocks take the one-time allocations, so the count starts at position 6400.
    for (int block = 0; block < 100; ++block)
        playBlock(block);

    const auto before = allocation::allocationsOnThisThread();
    for (int block = 100; block < 1100; ++block)
        playBlock(block);
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
    // Silence would make a count of zero meaningless.
    EXPECT_FALSE(lanes[1].out.silent);
}
