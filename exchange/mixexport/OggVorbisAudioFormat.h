#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vexolin::exchange
{
class OggWriter;

// The program's writer-only Ogg Vorbis format, kept apart from JUCE's own format of the same name.
// It reads nothing, and JUCE's virtual writer factory makes nothing: writers come from
// createWriterFor below, which always encodes variable bit rate at quality 0.6.
class OggVorbisAudioFormat : public juce::AudioFormat
{
public:
    OggVorbisAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {22050, 32000, 44100, 48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {32}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    // Listed for the user only: no option changes the encoding.
    juce::StringArray getQualityOptions() override { return {"Low Quality", "Medium Quality", "High Quality"}; }

    juce::AudioFormatReader* createReaderFor(juce::InputStream*, bool) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    // A writer that owns the stream from then on, or null when the encoder cannot be set up for the
    // rate and channels (the stream then stays the caller's). The unused arguments keep the shape
    // of JUCE's factory.
    std::unique_ptr<OggWriter> createWriterFor(juce::OutputStream* stream, double sampleRate, int channels,
                                               int bitsPerSample, int unused, const juce::StringPairArray& metadata);
};
} // namespace vexolin::exchange
