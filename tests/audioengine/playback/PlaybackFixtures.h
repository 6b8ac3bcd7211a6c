#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/AudioProcessContainer.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "audioengine/streaming/StreamingClip.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/support/IdleSequencer.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

namespace playback_test
{
using namespace vexolin::audioengine;

// Stands in for PortAudio: a stream that opens and starts, and stays active until the test or a
// stop ends it. The test calls the manager's callback itself.
class StandInDevice : public OutputDevice
{
public:
    struct State
    {
        std::atomic<bool> active{false};
        // isStreamActive answers true this many times, then the device ends the stream itself.
        std::atomic<int> activeAnswersLeft{1 << 30};
        std::atomic<int> closes{0};
    };

    explicit StandInDevice(State& state) : state(state) {}

    int openStream(double, int, juce::AudioIODeviceCallback&) override { return 0; }
    int startStream() override
    {
        state.active = true;
        return 0;
    }
    bool isStreamActive() override
    {
        if (state.active && state.activeAnswersLeft.fetch_sub(1) <= 0)
            state.active = false;
        return state.active;
    }
    void stopStream() override { state.active = false; }
    void closeStream() override { ++state.closes; }
    void terminate() override {}
    juce::String getErrorText(int) override { return {}; }

private:
    State& state;
};

// A clip as the streaming road knows it. The sequencers only compare the pointer it names.
class FakeClip : public StreamingClip
{
public:
    explicit FakeClip(std::int64_t libraryId) : libraryId(libraryId) {}
    AudioClip* getSequencedClip() override { return reinterpret_cast<AudioClip*>(this); }
    std::int64_t getLibraryId() override { return libraryId; }

private:
    std::int64_t libraryId;
};

class FakeSequencer : public IdleSequencer
{
public:
    std::set<AudioClip*> clips;
    bool hasClip(AudioClip* clip) override { return clips.count(clip) != 0; }
    IChannelLayoutComponent* getChannelLayout() override { return nullptr; }
};

// Registers a mix and a player sequencer with the application holder for the test's lifetime.
struct RegisteredSequencers
{
    FakeSequencer mix, player;
    RegisteredSequencers()
    {
        VantrelleHolder::getInstance()->setMixSequencerComponent(&mix);
        VantrelleHolder::getInstance()->setPlayerSequencerComponent(&player);
    }
    ~RegisteredSequencers()
    {
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
        VantrelleHolder::getInstance()->setPlayerSequencerComponent(nullptr);
    }
};

// Counts the blocks it is asked to render and adds nothing.
class BlockCounter : public AudioProcess
{
public:
    BlockCounter() : AudioProcess("BlockCounter") {}
    bool prepare(int, bool) override { return true; }
    void process(AudioProcessBuffer&, AudioProcessBuffer&, BlockContext*, EventBuffer*) override { ++blocks; }
    std::uint32_t getTypeCode() const override { return typeCode("tcnt"); }

    std::atomic<int> blocks{0};
};

// Puts `process` below "Mixer/MixStream" of the manager's graph, ahead of the volume, as the mix
// sequencer places its clips; the graph owns it.
template <typename Process>
Process* addToMixStream(AudioManager& manager, Process* process)
{
    auto* stream = dynamic_cast<AudioProcessContainer*>(manager.engine.findProcess("Mixer/MixStream"));
    if (stream == nullptr)
        throw std::logic_error("no Mixer/MixStream");
    stream->insertProcess(process);
    return process;
}
} // namespace playback_test
