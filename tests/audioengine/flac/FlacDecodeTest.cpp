// FLAC files made by sox and flac, decoded through the real host and modules, judged by sox and by
// flac's own decoder.
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/TagRecorder.h"
#include "tests/support/ToolRunner.h"

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "plugins/common/ContainerHandle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace quellor;
using testing::ElementsAre;

namespace
{
juce::File homeFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

std::int64_t soxiFrames(const juce::File& file)
{
    return std::stoll(runTool("soxi", {"-s", pathOf(file)}));
}

// What the engine is owed: the first two channels (a single one twice), as sox plays them.
std::vector<float> soxReference(const juce::File& file, int channels)
{
    return referenceFloats("sox", {pathOf(file), "-t", "f32", "-", "remix", "1", channels == 1 ? "1" : "2"});
}

// flac's own decode, written as WAV (raw output stops at widths of whole bytes), scaled to floats
// the way the host scales the stream's width. WAV keeps each sample in the top bits of whole bytes,
// 8-bit ones unsigned; the data chunk comes last, and runs to the end when the length was unknown.
std::vector<float> flacReference(const juce::File& file, int channels)
{
    const std::string wav = runTool("flac", {"-d", "-s", "-c", pathOf(file)});
    const std::size_t data = wav.find("data", 12) + 8;
    const int bytes = std::uint8_t(wav[34]) / 8; // the fmt chunk's container bits per sample
    const auto sample = [&](std::size_t frame, int channel) {
        const std::size_t at = data + (frame * std::size_t(channels) + std::size_t(channel)) * std::size_t(bytes);
        std::uint32_t value = 0;
        std::memcpy(&value, wav.data() + at, std::size_t(bytes));
        if (bytes == 1)
            value ^= 0x80;
        const auto justified = std::int32_t(value << (32 - 8 * bytes));
        return std::ldexp(float(justified), -31);
    };
    std::vector<float> stereo;
    for (std::size_t frame = 0; frame < (wav.size() - data) / std::size_t(bytes * channels); ++frame)
    {
        stereo.push_back(sample(frame, 0));
        stereo.push_back(sample(frame, channels > 1 ? 1 : 0));
    }
    return stereo;
}

testing::AssertionResult sameBytes(const std::vector<float>& actual, const std::vector<float>& expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0)
            return testing::AssertionFailure() << "value " << i << " is " << actual[i] << ", expected " << expected[i];
    return testing::AssertionSuccess();
}

struct DecodeCase
{
    const char* name;
    FlacFixture fixture;
};

// Every width libFLAC decodes that the tools can make, one to six channels, several rates, with
// and without seek tables (100x gives one point per frame, which the container indexes by).
const DecodeCase decodeCases[] = {
    {"8-bit mono 8 kHz", {8, 1, 8000, 1.0, {}}},
    {"16-bit stereo 44.1 kHz without seek table", {16, 2, 44100, 1.0, {"--no-seektable"}}},
    {"16-bit stereo 44.1 kHz with dense seek table", {16, 2, 44100, 1.0, {"-S", "100x"}}},
    {"16-bit mono 22.05 kHz, 1152-frame blocks", {16, 1, 22050, 0.8, {"-b", "1152"}}},
    {"24-bit stereo 96 kHz", {24, 2, 96000, 0.5, {}}},
    {"12-bit stereo 32 kHz", {12, 2, 32000, 0.5, {}}},
    {"20-bit mono 48 kHz", {20, 1, 48000, 0.5, {}}},
    {"4-bit mono 16 kHz", {4, 1, 16000, 0.5, {}}},
    {"24-bit 6 channels 48 kHz", {24, 6, 48000, 0.3, {}}},
    {"32-bit stereo 44.1 kHz", {32, 2, 44100, 0.3, {}}},
};

// Reads [first, first + count) and compares it with the same slice of a sequential decode, frames
// past the end being silence.
testing::AssertionResult rangeMatches(TrackAudioFormatReader& reader, const std::vector<float>& sequential,
                                      std::int64_t first, int count)
{
    std::vector<float> left(static_cast<std::size_t>(count)), right(static_cast<std::size_t>(count));
    float* channels[] = {left.data(), right.data()};
    reader.readSamples(channels, first, count);
    const auto length = std::int64_t(sequential.size() / 2);
    for (int frame = 0; frame < count; ++frame)
    {
        const std::int64_t at = first + frame;
        const float expectedLeft = at < length ? sequential[std::size_t(2 * at)] : 0.0f;
        const float expectedRight = at < length ? sequential[std::size_t(2 * at + 1)] : 0.0f;
        if (left[std::size_t(frame)] != expectedLeft || right[std::size_t(frame)] != expectedRight)
            return testing::AssertionFailure() << "range " << first << "+" << count << " differs at frame " << at;
    }
    return testing::AssertionSuccess();
}

// Opens the file for its tags the way the importer does.
std::vector<std::string> readTags(const juce::File& file)
{
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);
    TagRecorder recorder;
    ContainerHandle handle;
    if (!AudioPluginManager::getInstance().openContainer(&reader, &handle, &recorder, true))
        return {"not opened"};
    return recorder.tags;
}
} // namespace

TEST(FlacDecode, EveryWidthAndLayoutMatchesSoxAndFlac)
{
    for (const DecodeCase& test : decodeCases)
    {
        SCOPED_TRACE(test.name);
        const juce::File file = makeFlacFile(homeFolder(), test.fixture);
        ASSERT_TRUE(file.existsAsFile());
        const DecodedAudio decoded = decodeThroughHost(file);
        ASSERT_TRUE(decoded.opened);
        EXPECT_EQ(decoded.sampleRate, test.fixture.rate);
        const std::vector<float> flacDecoded = flacReference(file, test.fixture.channels);
        EXPECT_TRUE(sameBytes(decoded.interleaved, flacDecoded));
        // sox reads FLAC of 8, 16 and 24 bits only; above 24 bits its float rounding would be its own.
        if (test.fixture.bits % 8 == 0 && test.fixture.bits <= 24)
        {
            EXPECT_EQ(decoded.lengthInFrames, soxiFrames(file));
            EXPECT_TRUE(sameBytes(decoded.interleaved, soxReference(file, test.fixture.channels)));
        }
        else
            EXPECT_EQ(decoded.lengthInFrames, std::int64_t(flacDecoded.size() / 2));
    }
}

TEST(FlacDecode, StreamedFileWithoutTotalIsScannedForItsLength)
{
    for (const bool exact : {true, false})
    {
        const FlacFixture fixture{16, 2, 44100, 1.3, {}};
        const juce::File file = makeStreamedFlacFile(homeFolder(), fixture);
        ASSERT_TRUE(file.existsAsFile());
        const std::vector<float> expected = flacReference(file, fixture.channels);
        ASSERT_EQ(expected.size(), std::size_t(1.3 * 44100) * 2);

        TrackReader track = AudioPluginManager::getInstance().createReaderFor(new juce::FileInputStream(file), exact);
        ASSERT_NE(track.reader, nullptr) << "exact " << exact;
        EXPECT_EQ(track.reader->lengthInSamples, std::int64_t(expected.size() / 2)) << "exact " << exact;
    }
    const juce::File file = makeStreamedFlacFile(homeFolder(), {16, 1, 22050, 0.7, {}});
    EXPECT_TRUE(sameBytes(decodeThroughHost(file).interleaved, flacReference(file, 1)));
}

TEST(FlacDecode, VorbisCommentsAreReportedAsUtf8Tags)
{
    const juce::File file =
        makeFlacFile(homeFolder(), {16, 2, 44100, 0.2, {"-T", "ARTIST=Abba", "-T", "TITLE=Dancing Queen"}});
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_THAT(readTags(file), ElementsAre("3:ARTIST=Abba", "3:TITLE=Dancing Queen"));
}

// Random ranges read from one reader, out of order, against a sequential decode of the file; the
// quick way (exact false) builds its index as the seeks need it.
TEST(FlacDecode, RandomRangesEqualTheSameSliceOfASequentialDecode)
{
    struct SeekCase
    {
        const char* name;
        FlacFixture fixture;
        bool exact;
    };
    const SeekCase cases[] = {
        {"no seek table, exact", {16, 2, 44100, 1.5, {"--no-seektable"}}, true},
        {"no seek table, quick", {16, 1, 8000, 6.0, {"--no-seektable", "-b", "576"}}, false},
        {"dense seek table, quick", {24, 2, 48000, 1.0, {"-S", "100x"}}, false},
        {"sparse seek table, quick", {16, 2, 8000, 5.0, {"-S", "1s", "-b", "576"}}, false},
    };
    std::mt19937 random(20240611);
    for (const SeekCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        const juce::File file = makeFlacFile(homeFolder(), test.fixture);
        ASSERT_TRUE(file.existsAsFile());
        const std::vector<float> sequential = decodeThroughHost(file).interleaved;
        const auto length = std::int64_t(sequential.size() / 2);
        ASSERT_EQ(length, soxiFrames(file));

        TrackReader track =
            AudioPluginManager::getInstance().createReaderFor(new juce::FileInputStream(file), test.exact);
        ASSERT_NE(track.reader, nullptr);
        ASSERT_EQ(track.reader->lengthInSamples, length);
        for (int i = 0; i < 30; ++i)
        {
            const std::int64_t first = std::int64_t(random() % std::uint32_t(length));
            const int count = 1 + int(random() % 6000);
            EXPECT_TRUE(rangeMatches(*track.reader, sequential, first, count));
        }
    }
}
