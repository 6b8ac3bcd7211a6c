#pragma once

#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/PlayerSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/support/MessageLoop.h"

#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace player_test
{
// A player whose rings the test may fill and read.
class TestPlayer : public PlayerSequencerComponent
{
public:
    using PlayerSequencerComponent::commandFifo;
    using PlayerSequencerComponent::PlayerSequencerComponent;
    using PlayerSequencerComponent::returnFifo;
};

// A clip that counts its deletions in the fixture's table.
class CountedClip : public AudioClip
{
public:
    CountedClip(std::map<int, int>& deletions, int name) : deletions(deletions), name(name) {}
    ~CountedClip() override { ++deletions[name]; }

private:
    std::map<int, int>& deletions;
    const int name;
};

// A source of tracks that records what the player asks of it.
class RecordingController : public PlayerViewController
{
public:
    bool containsCurrentTrack() override { return true; }
    bool playPrevious() override { return false; }
    bool playNext() override
    {
        ++nextAsked;
        return false;
    }
    void controllerReplaced() override { ++replaced; }
    void setShuffle(bool) override {}
    juce::int64 getCurrentTrackId() override { return currentTrackId; }

    juce::int64 currentTrackId = -1;
    int nextAsked = 0;
    int replaced = 0;
};

// The player on the stand-in device's audio manager, registered as the program's panel registers it,
// over a current library of sox-made tone tracks (44100 Hz). runAudio starts a thread that stands in
// for the device: it calls the manager's callback, which drains "PSRTFifo" before every engine block
// and renders the player stream.
class PlayerFixture : public SequencerClips
{
protected:
    static constexpr double second = 44100.0;

    PlayerFixture()
    {
        player->initialise(true);
        player->setSize(1000 + SequencerComponent::volumeStripWidth, 210);
        if (auto* holder = VantrelleHolder::getInstance()) // none after an earlier test's shut-down
            holder->setPlayerSequencerComponent(static_cast<IPlayerSequencerComponent*>(player.get()));
        stream().setVinylMode(false);
    }

    ~PlayerFixture() override
    {
        stopAudio();
        deviceState.active = false; // the stand-in's stream ends, so stop waits for no callback
        manager.stop();
        player->drainReturns();
        player.reset();
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setPlayerSequencerComponent(nullptr);
        runDeferredDeletions();
    }

    // A clip of a new library track holding a 440 Hz tone of the length; its deletions counted
    // under name.
    AudioClip* toneClip(int name, int seconds = 1)
    {
        auto* clip = new CountedClip(deletions, name);
        const juce::String file = soxFile("tone" + juce::String(name) + ".wav", 44100,
                                          {std::to_string(seconds), "sine", "440"});
        loadClip(*clip, file);
        return clip;
    }

    void runAudio()
    {
        manager.start();
        audioRunning = true;
        audio = std::thread([this] {
            std::vector<float> left(64), right(64);
            float* outputs[] = {left.data(), right.data()};
            while (audioRunning.load())
            {
                manager.audioDeviceIOCallbackWithContext(nullptr, 0, outputs, 2, 64, {});
                float loudest = 0.0f;
                for (float sample : left)
                    loudest = std::max(loudest, std::abs(sample));
                lastLoudest.store(loudest);
                blocksPlayed.fetch_add(1);
                std::this_thread::yield();
            }
        });
    }

    void stopAudio()
    {
        audioRunning = false;
        if (audio.joinable())
            audio.join();
    }

    // Lets the audio stand-in play blocks more blocks.
    void waitForBlocks(int blocks)
    {
        const int target = blocksPlayed.load() + blocks;
        runMessagesUntil([&] { return blocksPlayed.load() >= target; }, 20000);
    }

    ExtPositionAudioProcess& stream() { return dynamic_cast<ExtPositionAudioProcess&>(*player->getStreamProcess()); }
    ChannelLayoutComponent& layout() { return dynamic_cast<ChannelLayoutComponent&>(*player->getChannelLayout()); }
    // The clip the layout shows, or null.
    AudioClip* shownClip()
    {
        vexolin::audioengine::AudioProcess* process = nullptr;
        return layout().getClipContainer().getProcess(0, &process) ? dynamic_cast<AudioClip*>(process) : nullptr;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::map<int, int> deletions; // message thread only
    std::unique_ptr<TestPlayer> player = std::make_unique<TestPlayer>(&manager);
    std::atomic<int> blocksPlayed{0};
    std::atomic<float> lastLoudest{0.0f};

private:
    std::atomic<bool> audioRunning{false};
    std::thread audio;
};
} // namespace player_test
