// Deck assignment on the message thread while the audio thread renders the mix: the layout sorts
// the clips, moves them between decks and turns fades round under the containers' locks.
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace layout_threads
{
// Runs one mix through two threads at once and checks that nothing is lost. Six overlapping clips
// and the five transitions over their overlaps go to a sequencer, whose fades are recorded as the
// reference. One thread then renders block after block, while this one flips all the decks and has
// the layout assign them again, 300 times. The results are read only after the rendering thread is
// joined.
TEST(ChannelLayoutThreads, DecksAssignedOnTheMessageThreadWhileTheAudioThreadRendersTheSequencer)
{
    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    auto sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);

    auto mix = std::make_unique<MixDocument>("");
    constexpr int clipCount = 6;
    // Each clip lasts 50000 samples and starts 40000 after the one before, so neighbours share
    // 10000 samples, exactly the span of the transition added for them below.
    for (int index = clipCount - 1; index >= 0; --index) // in reverse, for the first sort to reorder
        addClip(*mix, index * 40000.0, index * 40000.0 + 50000.0, index + 1);
    std::vector<TransitionAudioProcess*> transitions;
    for (int index = 1; index < clipCount; ++index)
        transitions.push_back(&addTransition(*mix, index * 40000.0, index * 40000.0 + 10000.0));
    // The sequencer takes over the document, so this reference is taken before the move empties
    // the pointer.
    MixDocument& shown = *mix;
    sequencer->setDocument(std::move(mix));
    std::vector<std::vector<TransitionAudioProcess::FadePoint>> fades;
    for (TransitionAudioProcess* transition : transitions)
        fades.push_back(transition->getFadePoints());

    std::atomic<bool> done{false};
    std::atomic<int> blocksRendered{0};
    std::thread audio([&] {
        constexpr int blockSize = 64;
        vexolin::audioengine::AudioProcessBuffer block(2, blockSize);
        vexolin::audioengine::BlockContext context;
        vexolin::audioengine::EventBuffer events;
        for (int index = 0; !done.load(); ++index)
        {
            block.clear();
            block.validLength = blockSize;
            // The position wraps after 3999 * 64 = 255936, just past the last clip's end at 5 *
            // 40000 + 50000 = 250000.
            block.position = (index % 4000) * double(blockSize); // over the whole mix, again and again
            block.rate = 1.0;
            sequencer->process(block, block, &context, &events);
            blocksRendered.fetch_add(1);
        }
    });

    constexpr int rounds = 300;
    for (int round = 0; round < rounds; ++round)
    {
        {
            // Every clip on the other deck, as a document stored the other way round would have them.
            auto& clips = shown.getTracks();
            // Held for the whole flip and released before assignDecks, so blocks can also be
            // rendered with the clips on the wrong decks.
            const std::lock_guard guard(clips.getLock());
            vexolin::audioengine::AudioProcess* process = nullptr;
            for (int index = 0; clips.getProcess(index, &process); ++index)
                if (auto* clip = dynamic_cast<AudioClip*>(process))
                    clip->setChannel(1 - clip->getChannel());
        }
        layout.assignDecks();
    }
    // The rounds may finish before the thread has rendered much; waiting for 100 blocks keeps the
    // test from passing without any rendering.
    while (blocksRendered.load() < 100)
        std::this_thread::yield();
    done = true;
    audio.join();

    vexolin::audioengine::AudioProcess* process = nullptr;
    for (int index = 0; shown.getTracks().getProcess(index, &process); ++index)
    {
        auto* clip = dynamic_cast<AudioClip*>(process);
        // Ids were given as index + 1 in order of start, so position 0 must hold id 1.
        EXPECT_EQ(clip->getLibraryId(), index + 1) << "sorted by start";
        EXPECT_EQ(clip->getChannel(), index % 2);
    }
    EXPECT_EQ(shown.getTransitions().getProcessCount(), clipCount - 1);
    for (std::size_t index = 0; index < transitions.size(); ++index)
        EXPECT_EQ(transitions[index]->getFadePoints(), fades[index])
            << "a clip put back on its own deck leaves the fade as its transition view has it";
}
} // namespace layout_threads
