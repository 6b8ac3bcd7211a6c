// host_decode FILE: decodes the whole file through the plug-in host, as the engine reads it, and
// writes it to standard output as interleaved stereo float32, as `mpg123 -e f32 -s` does, so that
// the two can be timed side by side as whole processes. Exits with 1 when no module opens the file.
#include "audioengine/plugin_host/AudioPluginManager.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: host_decode FILE\n");
        return 2;
    }
    const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    quellor::TrackReader track =
        quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), false);
    if (track.reader == nullptr)
        return 1;
    constexpr int chunkFrames = 4096;
    std::vector<float> left(chunkFrames), right(chunkFrames), interleaved(2 * chunkFrames);
    float* channels[] = {left.data(), right.data()};
    const std::int64_t length = track.reader->lengthInSamples;
    for (std::int64_t frame = 0; frame < length; frame += chunkFrames)
    {
        const int count = int(std::min<std::int64_t>(chunkFrames, length - frame));
        track.reader->readSamples(channels, frame, count);
        for (int i = 0; i < count; ++i)
        {
            interleaved[2 * std::size_t(i)] = left[std::size_t(i)];
            interleaved[2 * std::size_t(i) + 1] = right[std::size_t(i)];
        }
        std::fwrite(interleaved.data(), sizeof(float), 2 * std::size_t(count), stdout);
    }
    return 0;
}
