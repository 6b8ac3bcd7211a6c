/*
 * Names the format after the writer's own constant and builds the program's Ogg writers, passing
 * on only those whose encoder could be set up.
 */
#include "exchange/mixexport/OggVorbisAudioFormat.h"

#include "exchange/mixexport/OggWriter.h"

namespace vexolin::exchange
{
OggVorbisAudioFormat::OggVorbisAudioFormat() : juce::AudioFormat(OggWriter::formatName, ".ogg") {}

std::unique_ptr<OggWriter> OggVorbisAudioFormat::createWriterFor(juce::OutputStream* stream, double sampleRate,
                                                                 int channels, int bitsPerSample, int,
                                                                 const juce::StringPairArray&)
{
    auto writer = std::make_unique<OggWriter>(stream, sampleRate, channels, bitsPerSample);
    // A writer that failed has already let go of the stream, so destroying it here leaves the
    // stream with the caller.
    if (!writer->isOk())
        return nullptr;
    return writer;
}
} // namespace vexolin::exchange
