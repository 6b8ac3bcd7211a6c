#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace vexolin::audioengine
{
// The sound card as the output manager drives it: one stereo output stream on the default output
// device of the default host. PortAudio in the program (PortAudioOutput), a stand-in in tests.
// Error codes are the layer's own; 0 is success.
//
//     device.openStream(44100, 960, callback);   // initialises the layer when needed
//     device.startStream();                       // callbacks begin, on the device's thread
//     device.isStreamActive(); device.stopStream(); device.closeStream();
//     device.terminate();                         // undoes every initialisation
class OutputDevice
{
public:
    virtual ~OutputDevice() = default;

    // Opens, without starting, a stream of two non-interleaved 32-bit float channels, no input,
    // 0.04 s suggested latency and no flags. Each device buffer reaches the callback's
    // audioDeviceIOCallbackWithContext (no inputs, two outputs); the end of the stream reaches its
    // audioDeviceStopped. Nothing stays open on failure.
    virtual int openStream(double sampleRate, int framesPerBuffer, juce::AudioIODeviceCallback& callback) = 0;
    // Sets the finished callback, then starts the open stream.
    virtual int startStream() = 0;
    virtual bool isStreamActive() = 0;
    virtual void stopStream() = 0;
    // Does nothing without an open stream.
    virtual void closeStream() = 0;
    virtual void terminate() = 0;
    virtual juce::String getErrorText(int error) = 0;
};
} // namespace vexolin::audioengine
