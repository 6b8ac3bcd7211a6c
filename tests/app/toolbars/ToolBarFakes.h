#pragma once

#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/signals/Signal.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "tests/support/IdleChannelLayout.h"
#include "tests/support/IdleSequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <string>
#include <vector>

// Sequencers, lanes and a track source that write what the tool bars ask of them into one list.
namespace toolbar_fakes
{
using Calls = std::vector<std::string>;

// Lanes holding clipCount clips that bring a type to the front when the test says so.
class FakeLanes : public IdleChannelLayoutOf<IChannelLayoutComponent>
{
public:
    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { throw std::logic_error("unused"); }
    void sendLayoutChanged() override {}
    void refreshLayout() override {}
    double getCachedLength() override { return 0.0; }
    int getNumClips() override { return clipCount; }
    lite::signals::Connection connectTypeBroughtToFront(std::function<void(int)> callback) override
    {
        return typeBroughtToFront.connect(std::move(callback));
    }

    int clipCount = 1;
    lite::signals::Signal<void(int)> typeBroughtToFront;
};

// A sequencer with a real reporting stream (never rendered) and lanes of its own.
template <typename Interface>
class RecordingSequencerOf : public IdleSequencerOf<Interface>
{
public:
    PositionAudioProcess* getStreamProcess() override { return &stream; }
    IChannelLayoutComponent* getChannelLayout() override { return &lanes; }
    bool hasClip(AudioClip*) override { return false; }
    void cue() override { calls.push_back("cue press"); }
    void returnToCue() override { calls.push_back("cue release"); }
    void bringTypeToFront(int type) override { calls.push_back("front " + std::to_string(type)); }

    ExtPositionAudioProcess stream{"TestStream"};
    FakeLanes lanes;
    Calls calls;
};

class FakeMixSequencer : public RecordingSequencerOf<IMixSequencerComponent>
{
public:
    void setMixDocument(std::unique_ptr<MixDocument>) override {}
    MixDocument* getMixDocument() override { return nullptr; }
    void skipToNextTrack() override { calls.push_back("next"); }
    void skipToPreviousTrack() override { calls.push_back("previous"); }
    bool isAutoScroll() override { return false; }
    void setAutoScroll(bool) override {}
};

// The player's track source as a view that counts its repaints.
class FakeTrackSource : public juce::Component, public PlayerViewController
{
public:
    explicit FakeTrackSource(Calls& calls) : calls(calls) {}

    bool containsCurrentTrack() override { return true; }
    bool playPrevious() override { return record("previous track"); }
    bool playNext() override { return record("next track"); }
    void controllerReplaced() override {}
    void setShuffle(bool) override {}
    juce::int64 getCurrentTrackId() override { return 1; }

private:
    bool record(const char* call)
    {
        calls.push_back(call);
        return true;
    }

    Calls& calls;
};

class FakePlayerSequencer : public RecordingSequencerOf<IPlayerSequencerComponent>
{
public:
    PlayerViewController* getPlayerViewController() override { return &source; }

    FakeTrackSource source{calls};
};
} // namespace toolbar_fakes
