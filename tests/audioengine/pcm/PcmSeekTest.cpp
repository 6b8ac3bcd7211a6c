// Random access through one reader: any range decodes to the same frames as a sequential decode.
#include "tests/audioengine/pcm/PcmFixtures.h"
#include "tests/audioengine/support/HostDecode.h"

#include "audioengine/plugin_host/AudioPluginManager.h"

#include <gtest/gtest.h>

#include <random>

using namespace pcmfixtures;

namespace
{
// The parameter is a file name with the sox output options. sox picks the container from the
// name's extension.
class PcmDecodeSeeking : public testing::TestWithParam<std::pair<std::string, std::vector<std::string>>>
{
};
} // namespace

TEST_P(PcmDecodeSeeking, RandomRangesEqualTheSameSliceOfASequentialDecode)
{
    const auto& [name, options] = GetParam();
    const juce::File file = bySox(name, {2, 44100}, options);
    const DecodedAudio sequential = decodeThroughHost(file);
    ASSERT_TRUE(sequential.opened);
    const std::int64_t length = sequential.lengthInFrames;

    // One reader serves all 200 reads, so each starts from whatever position and state the
    // previous one left behind. That is what a fresh reader per range would not test.
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), true);
    ASSERT_NE(track.reader, nullptr);
    // The fixed seed repeats the same ranges on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::vector<float> left, right;
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        const std::int64_t first = std::uniform_int_distribution<std::int64_t>(0, length - 1)(random);
        // first is at most length - 1, so the upper bound is never below 1. With 2205 frames (0.05
        // s at 44100 Hz), a start at 2200 allows 1 to 5 frames.
        const int count = std::uniform_int_distribution<int>(1, int(std::min<std::int64_t>(3000, length - first)))(random);
        // -9 lies outside the range of decoded samples, so a frame the reader leaves unwritten
        // fails the comparison.
        left.assign(std::size_t(count), -9.0f);
        right.assign(std::size_t(count), -9.0f);
        float* channels[] = {left.data(), right.data()};
        ASSERT_TRUE(track.reader->readSamples(channels, first, count));
        for (int i = 0; i < count; ++i)
        {
            // The sequential decode is interleaved stereo: frame 10 has its left sample at 20 and
            // its right at 21.
            const std::size_t at = std::size_t(first + i) * 2;
            ASSERT_EQ(left[std::size_t(i)], sequential.interleaved[at]) << "frame " << first + i;
            ASSERT_EQ(right[std::size_t(i)], sequential.interleaved[at + 1]) << "frame " << first + i;
        }
    }
}

// The extension without its dot names each case, since test names may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Containers, PcmDecodeSeeking,
                         testing::Values(std::make_pair("seek.wav", std::vector<std::string>{"-b", "24"}),
                                         std::make_pair("seek.aiff", std::vector<std::string>{"-b", "16"}),
                                         std::make_pair("seek.au", std::vector<std::string>{"-e", "mu-law"})),
                         [](const auto& info) { return juce::File(info.param.first).getFileExtension().substring(1).toStdString(); });
