/*
 * Makes, serves and stores stereo test signals as interleaved floats: sox generates them, an
 * in-memory source plays them from a moving read position, and helpers write them to disk or join
 * two channel buffers.
 */
#include "StereoSignal.h"

#include "HostDecode.h"

#include <cstdlib>
#include <fstream>

InterleavedSource::InterleavedSource(Interleaved interleaved) : samples(std::move(interleaved))
{
}

float InterleavedSource::sample(int channel, juce::int64 position) const
{
    if (position < 0 || position >= getTotalLength())
        return 0.0f;
    // Frame 3 of channel 1 is at index 3 * 2 + 1 = 7.
    return samples[static_cast<std::size_t>(position * 2 + channel)];
}

void InterleavedSource::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        float* out = info.buffer->getWritePointer(channel, info.startSample);
        for (int i = 0; i < info.numSamples; ++i)
            out[i] = sample(channel, readPosition + i);
    }
    // Moved after both channels are filled, so that they read the same frames. It keeps advancing
    // past the end, where sample() gives silence.
    readPosition += info.numSamples;
}

Interleaved soxSignal(double seconds, const std::vector<std::string>& synthArguments,
                      const std::vector<std::string>& effects)
{
    std::vector<std::string> arguments{"-R", "-n", "-r", "44100", "-c", "2", "-t", "f32", "-",
                                       "synth", std::to_string(seconds)};
    // The synth arguments must directly follow the length, ahead of the effects, which sox applies
    // in the order given.
    arguments.insert(arguments.end(), synthArguments.begin(), synthArguments.end());
    arguments.insert(arguments.end(), effects.begin(), effects.end());
    return referenceFloats("sox", arguments);
}

void writeInterleaved(const std::string& path, const Interleaved& samples)
{
    // The temporary stream is closed at the end of this statement, so the file is complete on
    // return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(float)));
}

std::string homeFile(const std::string& name)
{
    return std::string(std::getenv("HOME")) + "/" + name;
}

Interleaved StereoOutput::interleaved() const
{
    Interleaved samples;
    samples.reserve(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        samples.push_back(left[i]);
        samples.push_back(right[i]);
    }
    return samples;
}
