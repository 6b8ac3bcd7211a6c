#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/events/EventBuffer.h"
#include "audioengine/graph/AudioEngine.h"
#include "audioengine/playback/OutputDevice.h"
#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "audioengine/streaming/RtcHandlers.h"
#include "foundation/signals/Signal.h"

#include <atomic>
#include <cstdint>
#include <memory>

class ExtPositionAudioProcess;

namespace vexolin::audioengine
{
class RTDecoder;

// Owns the playback graph and the one output stream. The device callback cuts each device buffer
// into engine blocks; before each it fires subBlockSignal (decoder replies first, then the mix
// editor's rings), then runs the engine over that slice of the output.
//
//     AudioManager manager;      // message thread: the graph "Main/Mixer/{MixStream/Vol, PlayerStream/PlayerVol}"
//     manager.start();           // opens the default output; a warning box and silence when it cannot
//     ...                        // the sequencers add their clips below "Mixer/MixStream" and "Mixer/PlayerStream"
//     manager.stop();            // silences the callback, stops the decoder thread, closes the stream
class AudioManager : public juce::AudioIODeviceCallback, public rtc::rtdecoder2rt::IRTDecoder2Rt
{
public:
    static constexpr double outputSampleRate = 44100.0;
    static constexpr int outputBufferFrames = 960;

    // Builds the graph and the delay and reverb pools; the device layer is PortAudio unless one is
    // handed in. Becomes the instance that getInstance returns.
    explicit AudioManager(std::unique_ptr<OutputDevice> device = nullptr);
    ~AudioManager() override;

    // The manager constructed last and not destroyed yet, or null.
    static AudioManager* getInstance();

    // Opens and starts the output stream; on failure shows a warning box and the program stays
    // silent. Called once.
    void start();
    // Waits until the callback has acknowledged the stop request, or until no stream runs, then
    // stops the decoder thread and closes the stream. Returns at once when nothing was started.
    void stop();

    // Device start: the engine block size (the largest power of two up to 64 that divides
    // bufferSize), the engine globals, the prepared and reset graph, the decoder thread.
    void prepareForDevice(double sampleRate, int bufferSize);
    // Hands every queued decoder reply to this object. Audio thread.
    void drainDecoderReplies();

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                          int numOutputs, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    void blockDecoded(const rtc::RTDecoderRequest* reply) override;
    void decoderStopped() override {}
    void echoReply(std::int32_t) override {}

    int getBlockSize() const { return blockSize; }
    std::int64_t getSampleClock() const { return sampleClock; }
    bool isDeviceRunning() const { return deviceRunning.load(); }

    VolumeAudioProcess* mixVolume = nullptr;
    VolumeAudioProcess* playerVolume = nullptr;
    // Fired on the audio thread before every engine block; connect only while no stream runs.
    lite::signals::Signal<void()> subBlockSignal;
    AudioEngine engine;

private:
    void buildGraph();
    // 0 or the device layer's error code.
    int openOutputStream();
    void renderBlocks(float* const* outputs, int frames);
    // Posts the decoder's stop message when the callback did not, and waits until it is in the ring.
    void stopDecoder();
    // Whether a sequencer of the application holds the clip behind a reply's stream owner.
    static bool isSequenced(StreamingClip* owner);
    static std::int64_t libraryIdOf(StreamingClip* owner);

    std::unique_ptr<OutputDevice> device;
    EventBuffer eventBuffer;
    AudioProcessBuffer outputView;
    BlockContext blockContext;
    double sampleRate = 0.0;
    int blockSize = 64;
    std::int64_t sampleClock = 0;
    SineInjectorAudioProcess sineInjector{"SineInjectorAudioProcess"};
    bool streamOpen = false;
    // The decoder thread this manager started; null until the device is prepared.
    RTDecoder* decoder = nullptr;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> stopAcknowledged{false};
    std::atomic<bool> deviceRunning{false};
};
} // namespace vexolin::audioengine
