/*
 * Plays a JUCE device callback through a PortAudio stream. Opening initialises PortAudio and
 * registers the callback as the stream's user data; two static functions cast it back and forward
 * the audio buffers and the end of the stream. The stream pointer is null whenever opening failed
 * or the stream was closed, which the activity check and closing rely on.
 */
#include "audioengine/playback/PortAudioOutput.h"

#include <portaudio.h>

namespace vexolin::audioengine
{
namespace
{
constexpr double suggestedLatencySeconds = 0.04;

// JUCE 7's device callback also takes a context, which PortAudio has no use for.
int renderCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* userData)
{
    // Non-interleaved output arrives as an array of channel pointers, so the cast matches JUCE's
    // layout without copying.
    static_cast<juce::AudioIODeviceCallback*>(userData)->audioDeviceIOCallbackWithContext(
        static_cast<const float* const*>(input), 0, static_cast<float* const*>(output), 2, static_cast<int>(frames),
        {});
    return paContinue;
}

void finishedCallback(void* userData)
{
    static_cast<juce::AudioIODeviceCallback*>(userData)->audioDeviceStopped();
}
} // namespace

int PortAudioOutput::openStream(double sampleRate, int framesPerBuffer, juce::AudioIODeviceCallback& callback)
{
    // PortAudio counts successful initialisations, and each call here adds one, even if opening
    // the stream then fails; terminate undoes them all.
    const PaError initialised = Pa_Initialize();
    if (initialised != paNoError)
        return initialised;
    PaStreamParameters output{};
    output.device = Pa_GetDefaultOutputDevice();
    output.channelCount = 2;
    output.sampleFormat = paFloat32 | paNonInterleaved;
    output.suggestedLatency = suggestedLatencySeconds;
    // The callback is borrowed and must outlive the stream. Without a default device, this call is
    // what reports the error.
    const PaError opened = Pa_OpenStream(&stream, nullptr, &output, sampleRate,
                                         static_cast<unsigned long>(framesPerBuffer), paNoFlag, renderCallback,
                                         &callback);
    if (opened != paNoError)
        stream = nullptr;
    return opened;
}

int PortAudioOutput::startStream()
{
    // PortAudio accepts a finished callback only while the stream is stopped, so it is set before
    // the start.
    const PaError finishedSet = Pa_SetStreamFinishedCallback(stream, finishedCallback);
    if (finishedSet != paNoError)
        return finishedSet;
    return Pa_StartStream(stream);
}

bool PortAudioOutput::isStreamActive()
{
    // Pa_IsStreamActive returns a negative code on error, hence the comparison with 1.
    return stream != nullptr && Pa_IsStreamActive(stream) == 1;
}

void PortAudioOutput::stopStream()
{
    Pa_StopStream(stream);
}

void PortAudioOutput::closeStream()
{
    if (stream != nullptr)
        Pa_CloseStream(stream);
    stream = nullptr;
}

void PortAudioOutput::terminate()
{
    // After three initialisations the fourth call returns paNotInitialized and ends the loop.
    while (Pa_Terminate() != paNotInitialized)
    {
    }
}

juce::String PortAudioOutput::getErrorText(int error)
{
    return Pa_GetErrorText(error);
}
} // namespace vexolin::audioengine
