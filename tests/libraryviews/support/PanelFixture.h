#pragma once

#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "libraryviews/panels/MixComponent.h"
#include "libraryviews/panels/PlayerComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gmock/gmock.h>

#include <memory>

// A sequencer on the player's stream node over a player channel layout, bound but not initialised,
// as the player panel takes its sequencer.
class UninitialisedPlayerSequencer : public SequencerComponent
{
public:
    explicit UninitialisedPlayerSequencer(vexolin::audioengine::AudioManager& manager)
        : SequencerComponent(&manager, 0.1)
    {
        bindToEngine();
        setLayout(std::make_unique<SequencerLayoutComponent>(std::make_unique<PlayerChannelLayoutComponent>(this)));
    }

    void bindToEngine() override
    {
        SequencerComponent::bindToEngine();
        streamNode = dynamic_cast<ExtPositionAudioProcess*>(audioManager->engine.findProcess("Mixer/PlayerStream"));
    }
    void cue() override {}
    void returnToCue() override {}
};

// The mix and player panels over a fake computer library, in the program's look, with tone tracks to
// show. JuceSetUp makes JUCE ready before anything else (a GUI initialiser, or a window test process).
template <class JuceSetUp>
class PanelFixture : public WithToneTracks<SequencerClips>
{
protected:
    ~PanelFixture() override
    {
        mixPanel.reset();
        playerPanel.reset();
        runDeferredDeletions();
    }

    ChannelLayoutComponent& layoutOf(SequencerComponent& sequencer)
    {
        return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout());
    }
    ChannelLayoutComponent& mixLayout() { return layoutOf(mixPanel->getMixSequencer()); }
    ChannelLayoutComponent& playerLayout() { return layoutOf(playerPanel->getPlayerSequencer()); }

    // Two tone tracks in the mix, the first selected.
    void selectFirstOfTwoTracks()
    {
        mixPanel->getMixSequencer().setDocument(toneMix({{0, 10}, {10, 10}}));
        mixLayout().selectTrack(0);
    }

    JuceSetUp juceSetUp;
    probe_window::DefaultLook look;
    RecordingMessageBoxes boxes;
    testing::NiceMock<MockLibraryComponent> library;
    std::unique_ptr<MixComponent> mixPanel = std::make_unique<MixComponent>(&library, &manager);
    std::unique_ptr<PlayerComponent> playerPanel =
        std::make_unique<PlayerComponent>(std::make_unique<UninitialisedPlayerSequencer>(manager));
};
