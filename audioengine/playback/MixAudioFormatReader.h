#pragma once

#include "audioengine/playback/MixRenderGraph.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

class MixDocument;

namespace vexolin::audioengine
{
// A whole mix as a stereo reader of 32-bit float samples at the engine sample rate, rendered block
// by block away from the device; the mix export reads it from start to end like an audio file.
// Belongs to the thread that reads it.
//
//     MixAudioFormatReader reader;
//     reader.setMixDocument(mix.clone().release());   // a private copy; sets the length
//     reader.setVolume(0.0);
//     reader.read(&buffer, 0, count, position, true, true);
class MixAudioFormatReader : public juce::AudioFormatReader
{
public:
    MixAudioFormatReader();
    ~MixAudioFormatReader() override;

    // Takes ownership (a previous mix is deleted) and prepares the mix for offline rendering. The
    // length becomes the latest visible end among its clips, unless a larger one is set already.
    void setMixDocument(MixDocument* mix);
    void setVolume(double decibels);

    // Renders count samples from start into the two channels in blocks of 64; a last part shorter
    // than a block stays silent. Without a mix: zeros and false.
    bool readSamples(float** channels, juce::int64 start, int count);
    // JUCE 7's reader operation; float data travels in the int arrays.
    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override;

private:
    std::unique_ptr<MixDocument> mix;
    std::unique_ptr<MixRenderGraph> renderer;
    std::vector<float> unwanted;
};
} // namespace vexolin::audioengine
