/*
 * Builds a mixer with two streams, opens the output device and renders its buffers in engine
 * blocks. Starting goes open, prepare, start, because the callback relies on the block size and
 * graph state set by prepareForDevice. Decoder replies are drained before a block renders, so
 * newly decoded audio can reach its clip first. Stopping is a handshake through two atomics:
 * stop() raises a request, the callback posts the decoder's stop message and acknowledges, and
 * from then on it only clears its outputs. The stream closes before the decoder thread is waited
 * for.
 */
#include "audioengine/playback/AudioManager.h"

#include "audioengine/effects/DelayMemoryPool.h"
#include "audioengine/effects/ReverbPool.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "audioengine/playback/PortAudioOutput.h"
#include "audioengine/processes/AudioProcessMixer.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/streaming/CaterpillarStream.h"
#include "audioengine/streaming/RTDecoder.h"
#include "audioengine/streaming/RtcHub.h"
#include "audioengine/streaming/StreamingClip.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/DenormalFlush.h"
#include "mixmodel/editor/ISequencerComponent.h"

#include <chrono>
#include <thread>

namespace vexolin::audioengine
{
namespace
{
constexpr int effectPoolEntries = 4;
constexpr float outputMinDb = -100.0f;
constexpr float outputMaxDb = 0.0f;
constexpr double outputVolumeSkew = 3.0;
constexpr int engineBlockSize = 64;
constexpr int decoderPriority = 8;
constexpr auto stopPollInterval = std::chrono::milliseconds(100);
// The decoder thread empties its request ring within a block's decoding; past this the stop is
// given up rather than hang the shut-down.
constexpr int decoderStopAttempts = 1000;
constexpr int decoderExitTimeoutMs = 2000;

std::atomic<AudioManager*> currentInstance{nullptr};

VolumeAudioProcess* makeOutputVolume(const char* name)
{
    auto* volume = new VolumeAudioProcess(name, outputMinDb, outputMaxDb);
    volume->volume.setConverter(parameter::SkewConverter<float>(outputMinDb, outputMaxDb, outputVolumeSkew));
    return volume;
}

// The practically endless range, up to 1e100, keeps the stream from running out of material by
// itself; the volume becomes its first child, so it acts on whatever the stream plays.
ExtPositionAudioProcess* makeStream(const char* name, VolumeAudioProcess* volume)
{
    auto* stream = new ExtPositionAudioProcess(name);
    stream->addProcess(volume);
    stream->setPlayRange(0.0, 1e100);
    stream->seek(0.0, true, false);
    return stream;
}

void clearOutputs(float* const* outputs, int frames)
{
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::clear(outputs[channel], frames);
}
} // namespace

AudioManager::AudioManager(std::unique_ptr<OutputDevice> outputDevice)
    : device(outputDevice != nullptr ? std::move(outputDevice) : std::make_unique<PortAudioOutput>())
{
    // Connected first in the constructor, ahead of any outside listener, so that decoder replies
    // are handled before the other work done on this signal.
    subBlockSignal.connect([this] { drainDecoderReplies(); });
    buildGraph();
    DelayMemoryPool::getInstance(effectPoolEntries);
    ReverbPool::getInstance(effectPoolEntries);
    currentInstance.store(this);
}

AudioManager::~AudioManager()
{
    // The device goes down before the members are destroyed, since its callback renders through
    // the engine and buffers held here.
    device->terminate();
    AudioManager* self = this;
    // Clears the global pointer only if it still names this object; a manager constructed later
    // stays registered.
    currentInstance.compare_exchange_strong(self, nullptr);
}

AudioManager* AudioManager::getInstance()
{
    return currentInstance.load();
}

void AudioManager::buildGraph()
{
    mixVolume = makeOutputVolume("Vol");
    playerVolume = makeOutputVolume("PlayerVol");
    auto* mixer = new AudioProcessMixer("Mixer");
    mixer->addProcess(makeStream("MixStream", mixVolume));
    mixer->addProcess(makeStream("PlayerStream", playerVolume));
    engine.addProcess(mixer);
}

void AudioManager::start()
{
    const int error = openOutputStream();
    if (error != 0)
        showMessageBox("Vantrelle", "Couldn't open an output device!\n\n" + device->getErrorText(error));
}

int AudioManager::openOutputStream()
{
    int error = device->openStream(outputSampleRate, outputBufferFrames, *this);
    if (error != 0)
        return error;
    streamOpen = true;
    // Must come between opening and starting: once the stream runs, the callback may use the block
    // size, engine and decoder at any moment.
    prepareForDevice(outputSampleRate, outputBufferFrames);
    error = device->startStream();
    if (error != 0)
    {
        device->closeStream();
        streamOpen = false;
        deviceRunning.store(false);
    }
    return error;
}

void AudioManager::prepareForDevice(double rate, int bufferSize)
{
    // A buffer of 960 frames divides by 64 and is cut into 15 blocks. One of 480 leaves a
    // remainder of 32, so the engine runs on single-sample blocks, which fit any buffer length.
    blockSize = bufferSize % engineBlockSize == 0 ? engineBlockSize : 1;
    sampleRate = rate;
    // The globals are set before engine.prepare so that processes sizing buffers or computing
    // coefficients from them see the new device's values.
    setEngineBlockSize(blockSize);
    setEngineSampleRate(rate);
    engine.prepare(blockSize, true);
    engine.reset();
    sineInjector.setSweep(440.0, 880.0, 3.0);
    sineInjector.setLevelDb(-12.0);
    decoder = &RTDecoder::getInstance(decoderPriority, 0);
    deviceRunning.store(true);
}

void AudioManager::audioDeviceAboutToStart(juce::AudioIODevice* startingDevice)
{
    prepareForDevice(startingDevice->getCurrentSampleRate(), startingDevice->getCurrentBufferSizeSamples());
}

void AudioManager::audioDeviceStopped()
{
    deviceRunning.store(false);
}

void AudioManager::stop()
{
    stopRequested.store(true);
    // A stream that ended, or never started, runs no callback that could acknowledge.
    while (!stopAcknowledged.load() && streamOpen && device->isStreamActive())
        std::this_thread::sleep_for(stopPollInterval);
    if (streamOpen)
    {
        if (device->isStreamActive())
            device->stopStream();
        device->closeStream();
        streamOpen = false;
    }
    stopDecoder();
}

void AudioManager::stopDecoder()
{
    if (decoder == nullptr)
        return;
    // An acknowledgement means the callback has already posted the stop message, so it is posted
    // here only when that did not happen.
    if (!stopAcknowledged.load())
        postDecoderStop();
    // Once acknowledged, the callback returns before its own flush, so a post still deferred has
    // to be pushed out here. With 1 ms sleeps, 1000 attempts give it at least about a second.
    for (int attempt = 0; !flushDeferredPosts() && attempt < decoderStopAttempts; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread leaves its loop after the stop message; it must be gone before its object is
    // destroyed at exit.
    decoder->waitForLoopToEnd(decoderExitTimeoutMs);
}

void AudioManager::audioDeviceIOCallbackWithContext(const float* const*, int, float* const* outputs, int,
                                                    int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // The exchange consumes the request, so one stop() posts one message. Posting comes before
    // acknowledging because stopDecoder takes the acknowledgement as proof of the post.
    if (stopRequested.exchange(false))
    {
        postDecoderStop();
        stopAcknowledged.store(true);
    }
    if (stopAcknowledged.load())
    {
        clearOutputs(outputs, numSamples);
        return;
    }
    enableDenormalFlush();
    renderBlocks(outputs, numSamples);
}

void AudioManager::renderBlocks(float* const* outputs, int frames)
{
    for (int position = 0; position < frames; position += blockSize)
    {
        subBlockSignal.emit();
        flushDeferredPosts();
        // The last slice may be short: 100 frames with a block size of 64 give slices of 64 and
        // 36.
        const int length = std::min(blockSize, frames - position);
        float* channels[] = {outputs[0] + position, outputs[1] + position};
        // The view points straight into the device's channels, so the engine renders in place
        // without a copy.
        outputView.setDataToReferTo(channels, 2, length);
        eventBuffer.blockStartTime = sampleClock;
        // The flag starts as silent and is tested after rendering. If no process cleared it, the
        // device memory may still hold old samples and is zeroed explicitly.
        outputView.silent = true;
        engine.process(outputView, outputView, &blockContext, &eventBuffer);
        if (outputView.silent)
            outputView.clear();
        // Counts rendered frames across callbacks, so event times keep rising: blocks of 64 start
        // at 0, 64, 128 and so on.
        sampleClock += length;
    }
}

void AudioManager::drainDecoderReplies()
{
    while (drainOneDecoderReply(*this))
    {
    }
}

// The stream is held while the owner is asked, so a clip deleted meanwhile is never read: its
// stream is stale and the reply finds no buffer.
void AudioManager::blockDecoded(const rtc::RTDecoderRequest* reply)
{
    const CaterpillarStream::Delivery delivery(reply->clip);
    CaterpillarBuffer* buffer = delivery.buffer();
    StreamingClip* owner = buffer != nullptr ? buffer->getClip() : nullptr;
    // The block is delivered only if its owner still exists and one of the sequencers holds the
    // clip; otherwise it falls through to be handed back.
    if (owner != nullptr && isSequenced(owner))
    {
        buffer->onBlockArrived(reply->block, reply->start, reply->target);
        return;
    }
    // An undelivered block is posted back rather than freed here; a reply without a block has
    // nothing to return.
    if (reply->block != nullptr)
        postReturnBlock(owner, reply->block);
    logError("Throwing away rendered block for tid=" + juce::String(static_cast<juce::int64>(libraryIdOf(owner))));
}

bool AudioManager::isSequenced(StreamingClip* owner)
{
    // Looks the holder up without creating it, so a reply arriving while no application objects
    // exist does not construct them from the audio thread.
    const VantrelleHolder* holder = VantrelleHolder::getInstanceWithoutCreating();
    if (holder == nullptr)
        return false;
    AudioClip* clip = owner->getSequencedClip();
    for (ISequencerComponent* sequencer : {holder->getPlayerSequencerComponent(), holder->getMixSequencerComponent()})
        if (sequencer != nullptr && sequencer->hasClip(clip))
            return true;
    return false;
}

std::int64_t AudioManager::libraryIdOf(StreamingClip* owner)
{
    if (owner == nullptr)
        return -1;
    // The id serves only the log message, so a failed lookup becomes -1 instead of an exception
    // leaving the audio callback.
    try
    {
        return owner->getLibraryId();
    }
    catch (...)
    {
        return -1;
    }
}
} // namespace vexolin::audioengine
