#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/events/EventBuffer.h"
#include "mixmodel/document/MixDocument.h"
#include "tests/mixeditor/support/SequencerFixture.h"
#include "tests/mixmodel/support/ClipLibrary.h"

#include <memory>
#include <utility>
#include <vector>

// Sequencers that render real clips of sox-made files, block by block as the stream node asks. The
// subclass sets JUCE up (a message manager, or a window test process) before it makes a sequencer.
class SequencerClips : public ClipLibrary
{
protected:
    static constexpr int blockSize = 64;

    struct Placement
    {
        juce::String path;
        int deck;
    };

    // A document of clips from 0 on, each loaded from its file (asynchronous: through the decoder thread).
    std::unique_ptr<MixDocument> mixOf(const std::vector<Placement>& placements, bool asynchronous = false)
    {
        auto mix = std::make_unique<MixDocument>("");
        for (const Placement& placement : placements)
        {
            auto* clip = new AudioClip();
            loadClip(*clip, placement.path, asynchronous);
            clip->setChannel(placement.deck);
            mix->getTracks().addProcess(clip);
        }
        return mix;
    }

    // Points ALSA's default device (through the test's HOME) at a file that captures what is played.
    static bool pointAlsaAt(const juce::File& file)
    {
        return homeFile(".asoundrc").replaceWithText("pcm.!default { type file; slave.pcm \"null\"; file \""
                                                     + file.getFullPathName() + "\"; format \"raw\" }\n");
    }

    // One block from the timeline position, at normal speed.
    void renderBlock(SequencerComponent& sequencer, double position)
    {
        block.clear(); // a playing stream node hands its children a cleared, non-silent block
        block.validLength = blockSize;
        block.position = position;
        block.rate = 1.0;
        sequencer.process(block, block, &context, &events);
    }

    // The left channel of the first blocks of a fresh sequencer showing the mix.
    std::vector<float> render(std::unique_ptr<MixDocument> mix, int blocks)
    {
        StreamSequencer sequencer(manager, "Mixer/MixStream");
        sequencer.setDocument(std::move(mix));
        std::vector<float> left;
        for (int index = 0; index < blocks; ++index)
        {
            renderBlock(sequencer, index * double(blockSize));
            for (int i = 0; i < blockSize; ++i)
                left.push_back(block.silent ? 0.0f : block.channels[0][i]);
        }
        return left;
    }

    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    vexolin::audioengine::AudioProcessBuffer block{2, blockSize};
    vexolin::audioengine::BlockContext context;
    vexolin::audioengine::EventBuffer events;
};
