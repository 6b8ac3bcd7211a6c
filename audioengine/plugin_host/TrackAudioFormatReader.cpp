/*
 * Presents an owned track as a juce reader. The constructor copies the track's format into the
 * base class fields, and juce's integer-pointer read is converted to float pointers and passed to
 * the track.
 */
#include "audioengine/plugin_host/TrackAudioFormatReader.h"

namespace quellor
{
TrackAudioFormatReader::TrackAudioFormatReader(std::unique_ptr<AudioTrack> ownedTrack)
    : juce::AudioFormatReader(nullptr, juce::String()), track(std::move(ownedTrack))
{
    const StreamFormat& format = track->getFormat();
    sampleRate = format.sampleRate;
    bitsPerSample = 32;
    numChannels = format.channels;
    lengthInSamples = format.frameCount;
    // The base class hands out int pointers; this flag says the 32 bits behind them are floats,
    // which is what the cast in readSamples relies on.
    usesFloatingPointData = true;
}

bool TrackAudioFormatReader::readSamples(float** channels, juce::int64 startSample, int numSamples)
{
    return track->read(channels, startSample, numSamples);
}

bool TrackAudioFormatReader::readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                         juce::int64 startSampleInFile, int numSamples)
{
    // Entries stay null for channels that are not wanted.
    float* channels[2] = {};
    for (int channel = 0; channel < std::min(numDestChannels, 2); ++channel)
        if (destChannels[channel] != nullptr)
            channels[channel] = reinterpret_cast<float*>(destChannels[channel] + startOffsetInDestBuffer);
    // With only the right buffer wanted, decoding into it alone leaves it the second channel.
    if (channels[0] == nullptr)
        std::swap(channels[0], channels[1]);
    // When no channel is wanted the read succeeds without touching the track.
    return channels[0] == nullptr || readSamples(channels, startSampleInFile, numSamples);
}
} // namespace quellor
