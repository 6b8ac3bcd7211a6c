#pragma once

#include "audioengine/plugin_host/AudioTrack.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace quellor
{
// The rest of the program's view of a track: a juce reader of 32-bit float samples.
class TrackAudioFormatReader : public juce::AudioFormatReader
{
public:
    explicit TrackAudioFormatReader(std::unique_ptr<AudioTrack> track);

    bool readSamples(float** channels, juce::int64 startSample, int numSamples);
    // JUCE 7's form of the call, forwarded to the one above.
    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override;

    // The decoder's format of the opened stream (its sample rate and bit rate).
    const StreamFormat& getStreamFormat() const { return track->getFormat(); }

private:
    std::unique_ptr<AudioTrack> track;
};
} // namespace quellor
