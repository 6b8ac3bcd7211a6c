// host_decode FILE: decodes the whole file through the plug-in host, as the engine reads it, and
// writes it to standard output as interleaved stereo float32, as `mpg123 -e f32 -s` does, so that
// the two can be timed side by side as whole processes. Exits with 1 when no module opens the file.
#include "audioengine/plugin_host/AudioPluginManager.h"

#include <cstdio>
#include <vector>

namespace
{
// Left and right into stereo frames, eight frames at a time (a fixed-size chunk the compiler lays out
// in vector lanes), then the rest one by one.
void interleave(const float* left, const float* right, float* out, int frames)
{
    constexpr int chunkFrames = 8;
    int i = 0;
    for (; i + chunkFrames <= frames; i += chunkFrames)
        for (int k = 0; k < chunkFrames; ++k)
        {
            out[2 * (i + k)] = left[i + k];
            out[2 * (i + k) + 1] = right[i + k];
        }
    for (; i < frames; ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}
} // namespace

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
        interleave(left.data(), right.data(), interleaved.data(), count);
        std::fwrite(interleaved.data(), sizeof(float), 2 * std::size_t(count), stdout);
    }
    return 0;
}
