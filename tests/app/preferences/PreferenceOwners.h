#pragma once

#include "exchange/itunes/ITunesImportManager.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "tests/support/IdleSequencer.h"
#include "tests/support/LibraryViewMocks.h"

#include <gmock/gmock.h>

#include <stdexcept>

// The lanes of the mix sequencer: only whether they show preview markers matters here.
class PreviewMarkerLanes : public IChannelLayoutComponent
{
public:
    bool shown = false;
    int changes = 0;

    bool arePreviewMarkersShown() override { return shown; }
    void setPreviewMarkersShown(bool show) override
    {
        shown = show;
        ++changes;
    }

    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { throw std::logic_error("unused"); }
    IPositionedComponent* findComponentForEvent(PositionedEvent&) override { return nullptr; }
    bool addComponentForEvent(PositionedEvent*, PositionedEvent*) override { return false; }
    bool removeComponent(IPositionedComponent*, bool) override { return false; }
    bool removeComponentAt(int, bool) override { return false; }
    void sendLayoutChanged() override {}
    void refreshLayout() override {}
    std::vector<IPositionedComponent*> getSelection() override { return {}; }
    double getCachedLength() override { return 0; }
    int getClipIndex(AudioClip*) override { return 0; }
    void moveComponentTo(IPositionedComponent*, double) override {}
    int getNumClips() override { return 0; }
    void collectComponents(int, int, std::vector<IPositionedComponent*>&) override {}
    lite::signals::Connection connectTypeBroughtToFront(std::function<void(int)>) override { return {}; }
};

// A sequencer whose stream process is real, so its vinyl mode is the engine's own switch.
template <typename Interface>
class StreamOnlySequencer : public IdleSequencerOf<Interface>
{
public:
    PositionAudioProcess stream{"Stream", false};

    PositionAudioProcess* getStreamProcess() override { return &stream; }
    bool hasClip(AudioClip*) override { return false; }
    IChannelLayoutComponent* getChannelLayout() override { return lanes; }

    IChannelLayoutComponent* lanes = nullptr;
};

class AutoScrollingMixSequencer : public StreamOnlySequencer<IMixSequencerComponent>
{
public:
    bool autoScroll = true;

    void setMixDocument(std::unique_ptr<MixDocument>) override {}
    MixDocument* getMixDocument() override { return nullptr; }
    void skipToNextTrack() override {}
    void skipToPreviousTrack() override {}
    bool isAutoScroll() override { return autoScroll; }
    void setAutoScroll(bool on) override { autoScroll = on; }
};

class PlayerSequencer : public StreamOnlySequencer<IPlayerSequencerComponent>
{
public:
    PlayerViewController* getPlayerViewController() override { return nullptr; }
};

// Every owner of an option the preferences show, registered where the program registers it: the
// two sequencers with the mix lanes, the computer track library with its analyser queue (mocks that
// keep their state), the program's iTunes import manager and the clips' normalisation switch.
class PreferenceOwners
{
public:
    AutoScrollingMixSequencer mixSequencer;
    PlayerSequencer playerSequencer;
    PreviewMarkerLanes lanes;
    testing::NiceMock<MockComputerLibraryHolderComponent> computerLibrary;
    testing::NiceMock<MockTrackLibraryComponent> tracks;
    testing::NiceMock<MockTrackAnalyzerQueue> queue;
    bool showingUnavailable = true, analysing = true;
    iTunesImportManager iTunes;

    PreferenceOwners()
    {
        using testing::Return;
        mixSequencer.lanes = &lanes;
        auto& holder = *VantrelleHolder::getInstance();
        holder.setMixSequencerComponent(&mixSequencer);
        holder.setPlayerSequencerComponent(&playerSequencer);
        holder.setComputerLibraryHolderComponent(&computerLibrary);
        ON_CALL(computerLibrary, getTrackLibraryComponent).WillByDefault(Return(&tracks));
        ON_CALL(tracks, getTrackAnalyzerQueue).WillByDefault(Return(&queue));
        ON_CALL(tracks, isShowingUnavailableTracks).WillByDefault([this] { return showingUnavailable; });
        ON_CALL(tracks, setShowingUnavailableTracks).WillByDefault([this](bool on) { showingUnavailable = on; });
        ON_CALL(queue, isAnalyzeNotPrioritizedTracks).WillByDefault([this] { return analysing; });
        ON_CALL(queue, setAnalyzeNotPrioritizedTracks).WillByDefault([this](bool on) { analysing = on; });
        clipSwitches::useNormalization = true;
        // The manager of an earlier test stored its flags; every test starts from the defaults.
        auto& settings = iTunes.getSettings();
        for (auto* flag : {&settings.lookForITunes, &settings.askForReimport, &settings.importTracks,
                           &settings.importPlaylists})
            *flag = true;
    }

    ~PreferenceOwners()
    {
        auto& holder = *VantrelleHolder::getInstance();
        holder.setMixSequencerComponent(nullptr);
        holder.setPlayerSequencerComponent(nullptr);
        holder.setComputerLibraryHolderComponent(nullptr);
        clipSwitches::useNormalization = true;
    }

    // Every option as a word: auto scroll, analysis, normalisation, mix vinyl, player vinyl,
    // unavailable tracks, preview markers, look for iTunes, ask, tracks, playlists.
    std::vector<bool> state()
    {
        auto& settings = iTunes.getSettings();
        return {mixSequencer.autoScroll,
                analysing,
                clipSwitches::useNormalization,
                mixSequencer.stream.isVinylMode(),
                playerSequencer.stream.isVinylMode(),
                showingUnavailable,
                lanes.shown,
                settings.lookForITunes,
                settings.askForReimport,
                settings.importTracks,
                settings.importPlaylists};
    }
};
