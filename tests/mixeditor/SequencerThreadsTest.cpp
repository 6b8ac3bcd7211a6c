// The sequencer where the message thread and the audio thread meet: documents replaced and cue
// preloads queued on one side while the other renders, drains the cue ring and asks for clips.
#include "foundation/allocation/AllocationHeader.h"
#include "tests/audioengine/streaming/StreamingFixtures.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Puts the sequencer under two threads at once, then measures the audio side alone. In the first
// test a thread renders while the test's own thread replaces documents and queues cues, with two
// atomics to stop it and count its blocks. The second test renders on the calling thread, because
// the allocation count it reads is kept per thread. Both drain the cue ring before each block.
class SequencerThreads : public SequencerClips
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F(SequencerThreads, DocumentsReplacedAndCuesQueuedWhileTheAudioThreadRendersAndDrains)
{
    StreamSequencer sequencer(manager, "Mixer/MixStream");
    constexpr int documents = 200;
    std::atomic<bool> done{false};
    std::atomic<int> blocksRendered{0};
    std::thread audio([&] {
        // Buffers of its own, so the fixture's block, context and events are not shared between
        // threads.
        vexolin::audioengine::AudioProcessBuffer own(2, blockSize);
        vexolin::audioengine::BlockContext ownContext;
        vexolin::audioengine::EventBuffer ownEvents;
        for (int index = 0; !done.load(); ++index)
        {
            sequencer.drainCueFifo();
            own.clear();
            own.validLength = blockSize;
            own.position = index * double(blockSize);
            sequencer.process(own, own, &ownContext, &ownEvents);
            // The answer is dropped; the call makes the clip lookup run while documents are being
            // swapped.
            sequencer.hasClip(nullptr);
            blocksRendered.fetch_add(1);
        }
    });

    AudioClip* lastClip = nullptr;
    AudioClip* earlierClip = nullptr;
    for (int round = 0; round < documents; ++round)
    {
        auto mix = std::make_unique<MixDocument>("");
        // After rounds 0 to 199, lastClip is from round 199 and earlierClip from round 198, whose
        // document has been replaced.
        earlierClip = lastClip;
        lastClip = &addClip(*mix, 0, 44100, 7);
        addClip(*mix, 50000, 90000, 7).setChannel(1);
        sequencer.setDocument(std::move(mix));
        sequencer.preloadCues(7, true);
    }
    // The documents may all be replaced before the thread has got going, so at least 100 blocks
    // are awaited.
    while (blocksRendered.load() < 100)
        std::this_thread::yield();
    done = true;
    // From here on this thread alone uses the sequencer, so the checks race with nothing.
    audio.join();

    EXPECT_TRUE(sequencer.hasClip(lastClip));
    EXPECT_FALSE(sequencer.hasClip(earlierClip)); // only compared, never read
    // Removes the cues queued after the audio thread's last drain; the ring must then have nothing
    // left to take.
    sequencer.drainCueFifo();
    CuePreloadRing::PreloadCuePosition left{};
    EXPECT_FALSE(sequencer.cueRing.take(left));
}

TEST_F(SequencerThreads, AThousandRenderedBlocksOfStreamedClipsAllocateNothingOnTheAudioThread)
{
    streaming_test::DecoderThreadSession session;
    streaming_test::DeliveringReplies replies;
    StreamSequencer sequencer(manager, "Mixer/MixStream");
    auto mix = mixOf({{soxFile("first.wav", 44100, {"3", "sine", "300-900"}), 0},
                      {soxFile("second.wav", 48000, {"3", "sine", "500"}), 1}},
                     true);
    std::vector<AudioClip*> clips;
    vexolin::audioengine::AudioProcess* process = nullptr;
    // The clips are collected before the mix is moved away, and the loop ends when getProcess
    // finds no process at the index.
    for (int index = 0; mix->getTracks().getProcess(index, &process); ++index)
        clips.push_back(dynamic_cast<AudioClip*>(process));
    sequencer.setDocument(std::move(mix));
    // One block as the audio manager runs it: the cue ring before the render, then (here) every
    // decoder reply the block asked for.
    const auto playBlock = [&](int index) {
        sequencer.drainCueFifo();
        renderBlock(sequencer, index * double(blockSize));
        for (AudioClip* clip : clips)
            while (clip->getPendingDecodeRequests() > 0)
                if (!vexolin::audioengine::drainOneDecoderReply(replies))
                    std::this_thread::yield();
    };
    // These blocks come before the count, so whatever the first ones allocate is not measured.
    for (int index = 0; index < 100; ++index)
        playBlock(index);
    for (AudioClip* clip : clips)
    {
        // Queued before the count starts but drained by the first measured block, so taking cues
        // off the ring is measured too.
        sequencer.queueCuePreload(clip, 44100, 0);
        sequencer.queueCuePreload(clip, 100000, 1);
    }

    const auto before = allocation::allocationsOnThisThread();
    // Blocks 100 to 1099 carry on from the warm-up without a jump in position.
    for (int index = 100; index < 1100; ++index)
        playBlock(index);
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
    // A silent run would prove nothing about streamed clips.
    EXPECT_FALSE(block.silent);
}
