#pragma once

#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/support/LibraryViewMocks.h"

#include <memory>
#include <string>

// A player sequencer, 1000 pixels wide, showing one sox-made track of the current library with a
// constant level (a square wave at half scale, 10 s at 44.1 kHz) when asked, over a registered computer track
// library whose refreshes the test may count. The subclass sets JUCE up first.
class PlayerCueFixture : public SequencerClips
{
protected:
    static constexpr int laneWidth = 1000;
    static constexpr double trackSeconds = 10.0;

    PlayerCueFixture()
    {
        ON_CALL(computerHolder, getTrackLibraryComponent).WillByDefault(testing::Return(&trackLibrary));
        if (auto* holder = VantrelleHolder::getInstance()) // none once deleted by an earlier test
            holder->setComputerLibraryHolderComponent(&computerHolder);
    }
    ~PlayerCueFixture() override
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setComputerLibraryHolderComponent(nullptr);
    }

    // Shows the track from the mix's start over the sequencer's whole width; returns its block.
    TrackComponent& showTrack()
    {
        const juce::String path = soxFile("constant.wav", 44100, {std::to_string(trackSeconds), "square", "50", "vol", "0.5"});
        auto mix = std::make_unique<MixDocument>("");
        clip = new AudioClip();
        loadClip(*clip, path);
        mix->getTracks().addProcess(clip);
        player = std::make_unique<StreamSequencer>(manager, "Mixer/PlayerStream", true, [](SequencerComponent* owner) {
            return std::make_unique<PlayerChannelLayoutComponent>(owner);
        });
        player->setSize(laneWidth + SequencerComponent::volumeStripWidth, 300);
        player->setDocument(std::move(mix));
        player->setVisibleRange(0, trackSeconds * 44100.0);
        return track();
    }

    TrackComponent& track() { return dynamic_cast<TrackComponent&>(*layoutOf(*player).findComponentForEvent(*clip)); }
    CueComponent& cue() { return track().getCueComponent(); }
    // The track's "cue_point" as the sqlite3 tool prints it, after the repository flushed.
    std::string storedCueText() { return tool("SELECT cue_point FROM tracks WHERE track_id=" + std::to_string(clip->getLibraryId())); }

    testing::NiceMock<MockComputerLibraryHolderComponent> computerHolder;
    testing::NiceMock<MockTrackLibraryComponent> trackLibrary;
    std::unique_ptr<StreamSequencer> player;
    AudioClip* clip = nullptr;
};
