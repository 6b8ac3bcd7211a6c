/*
 * Renders a mix offline and presents it as JUCE audio reader data. A mix has to be set first: that
 * call hands over the document, prepares it for the graph's block size and fixes the length.
 * JUCE's read operation then maps its int channel pointers to float pointers and passes them to
 * the float overload, which cuts the request into blocks and sends the full ones through the
 * render graph with their time-line position.
 */
#include "audioengine/playback/MixAudioFormatReader.h"

#include "audioengine/graph/EngineGlobals.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <algorithm>

namespace vexolin::audioengine
{
MixAudioFormatReader::MixAudioFormatReader()
    : juce::AudioFormatReader(nullptr, "VantMix"), renderer(std::make_unique<MixRenderGraph>())
{
    // There is no source stream to take a format from, so the constructor fills in the base
    // class's fields itself. The float flag must agree with readSamples, which writes floats into
    // the int buffers.
    sampleRate = getEngineSampleRate();
    bitsPerSample = 32;
    numChannels = 2;
    usesFloatingPointData = true;
    lengthInSamples = 0;
}

MixAudioFormatReader::~MixAudioFormatReader()
{
    // The graph goes before the mix it has been rendering.
    renderer.reset();
    mix.reset();
}

void MixAudioFormatReader::setMixDocument(MixDocument* document)
{
    // The document must not be null, as it is used straight away.
    mix.reset(document);
    mix->prepareProcesses(MixRenderGraph::blockSize, false);
    AudioProcess* process = nullptr;
    // getProcess returning false ends the walk over the tracks. Processes that are not audio clips
    // do not count towards the length.
    for (int index = 0; mix->getTracks().getProcess(index, &process); ++index)
        if (auto* clip = dynamic_cast<AudioClip*>(process))
            lengthInSamples = std::max(lengthInSamples, static_cast<juce::int64>(clip->getVisibleEnd()));
}

void MixAudioFormatReader::setVolume(double decibels)
{
    renderer->volume.volume.setRealValue(static_cast<float>(decibels));
}

bool MixAudioFormatReader::readSamples(float** channels, juce::int64 start, int count)
{
    if (mix == nullptr || count == 0)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::clear(channels[channel], count);
        return false;
    }
    for (int done = 0; done < count;)
    {
        // A count of 150 gives parts of 64, 64 and 22; the 22 samples are cleared but not
        // rendered, because the graph works on whole blocks.
        const int length = std::min(count - done, MixRenderGraph::blockSize);
        float* chunk[] = {channels[0] + done, channels[1] + done};
        AudioProcessBuffer block(chunk, 2, length);
        // With start 1000 the second block is placed at 1064.
        block.position = static_cast<double>(start + done);
        block.clear();
        if (length == MixRenderGraph::blockSize)
            renderer->render(*mix, block);
        done += length;
    }
    return true;
}

bool MixAudioFormatReader::readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                       juce::int64 startSampleInFile, int numSamples)
{
    // A channel the caller does not want is rendered into a discarded buffer.
    unwanted.resize(static_cast<std::size_t>(std::max(numSamples, 0)));
    float* channels[2] = {};
    for (int channel = 0; channel < 2; ++channel)
        channels[channel] = channel < numDestChannels && destChannels[channel] != nullptr
                                ? reinterpret_cast<float*>(destChannels[channel]) + startOffsetInDestBuffer
                                : unwanted.data();
    return readSamples(channels, startSampleInFile, numSamples);
}
} // namespace vexolin::audioengine
