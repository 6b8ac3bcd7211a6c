/*
 * Gives tests two decodes of audio to compare as interleaved floats, one read block by block
 * through the plug-in host and one taken from the raw output of an outside tool.
 */
#include "tests/audioengine/support/HostDecode.h"

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "tests/support/ToolRunner.h"

#include <algorithm>
#include <cstring>

DecodedAudio decodeThroughHost(const juce::File& file, std::int64_t firstFrame, std::int64_t frameCount)
{
    DecodedAudio result;
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), true);
    if (track.reader == nullptr)
        return result;

    result.opened = true;
    result.sampleRate = track.reader->sampleRate;
    result.lengthInFrames = track.reader->lengthInSamples;
    // A start past the end gives zero frames, not a negative count. An explicit count is not cut
    // to the file's length.
    if (frameCount < 0)
        frameCount = std::max<std::int64_t>(0, result.lengthInFrames - firstFrame);

    constexpr int chunk = 4096;
    std::vector<float> left(chunk), right(chunk);
    result.interleaved.reserve(static_cast<std::size_t>(frameCount) * 2);
    for (std::int64_t done = 0; done < frameCount; done += chunk)
    {
        // The last block is the remainder: 10000 frames are read as 4096, 4096 and 1808.
        const int n = static_cast<int>(std::min<std::int64_t>(chunk, frameCount - done));
        float* channels[] = {left.data(), right.data()};
        // A failed read keeps the blocks already stored, so opened stays true while interleaved is
        // shorter than asked.
        if (!track.reader->readSamples(channels, firstFrame + done, n))
            break;
        for (int i = 0; i < n; ++i)
        {
            result.interleaved.push_back(left[i]);
            result.interleaved.push_back(right[i]);
        }
    }
    return result;
}

std::vector<float> referenceFloats(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string bytes = runTool(program, arguments);
    // Integer division keeps whole floats: 10 bytes give 2 samples and the last 2 bytes are
    // dropped.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}
