#pragma once

#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <memory>
#include <utility>
#include <vector>

// Track blocks in a real mix channel layout, 1000 pixels wide, over a current library whose tracks
// the test makes with sox; without a display.
class TrackBlockFixture : public SequencerClips
{
protected:
    TrackBlockFixture()
    {
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance()) // none once deleted by an earlier test
            holder->setMixSequencerComponent(sequencer.get());
    }
    ~TrackBlockFixture() override
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // Shows a document of clips over the spans (library ids 1, 2, ...); returns its clips in that order.
    std::vector<AudioClip*> showClips(const std::vector<std::pair<double, double>>& spans)
    {
        auto mix = std::make_unique<MixDocument>("");
        std::vector<AudioClip*> clips;
        std::int64_t id = 1;
        for (const auto& [start, end] : spans)
            clips.push_back(&addClip(*mix, start, end, id++));
        sequencer->setDocument(std::move(mix));
        return clips;
    }

    // A player sequencer (1000 pixels wide, over a real player layout) showing one clip over [0, 10 s).
    struct PlayerView
    {
        std::unique_ptr<StreamSequencer> sequencer;
        AudioClip* clip;
    };
    PlayerView showInPlayer()
    {
        auto player = std::make_unique<StreamSequencer>(manager, "Mixer/PlayerStream", true, [](SequencerComponent* owner) {
            return std::make_unique<PlayerChannelLayoutComponent>(owner);
        });
        player->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        auto mix = std::make_unique<MixDocument>("");
        AudioClip& clip = addClip(*mix, 0, 441000, 1);
        player->setDocument(std::move(mix));
        return {std::move(player), &clip};
    }

    TrackComponent& blockOf(AudioClip& clip)
    {
        return dynamic_cast<TrackComponent&>(*layout.findComponentForEvent(clip));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
};
