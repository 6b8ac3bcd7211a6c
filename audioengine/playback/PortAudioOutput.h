#pragma once

#include "audioengine/playback/OutputDevice.h"

typedef void PaStream;

namespace vexolin::audioengine
{
// The output device through PortAudio (over ALSA on Linux).
class PortAudioOutput : public OutputDevice
{
public:
    int openStream(double sampleRate, int framesPerBuffer, juce::AudioIODeviceCallback& callback) override;
    int startStream() override;
    bool isStreamActive() override;
    void stopStream() override;
    void closeStream() override;
    // Pa_Terminate until PortAudio reports that it is not initialised.
    void terminate() override;
    juce::String getErrorText(int error) override;

private:
    PaStream* stream = nullptr;
};
} // namespace vexolin::audioengine
