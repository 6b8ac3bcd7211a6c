// What the layer III decoder does with bad frames: each fault silences at most its own frame, the
// decoder goes on, and every read stays inside the frame's data.
#include "plugins/codec_mpa/layers/L3Decoder.h"
#include "tests/plugins/mpeg/AudioTools.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"
#include "tests/plugins/mpeg/MpegTestDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mpegtest
{
namespace
{
constexpr size_t frameValues = 2304; // MPEG-1 stereo: 1152 frames of 2 channels

std::vector<Frame> lameFrames(const std::string& options)
{
    const auto stream = scratchFolder() / "fault.mp3";
    EXPECT_TRUE(run("lame -t " + options + " " + makeSignal(44100, 2).string() + " " + stream.string()));
    return splitFrames(readBytes(stream));
}

// Writes `value` into `width` bits of the frame's side information, starting `offset` bits into it
// (MPEG-1, no CRC).
void patchSideInfo(Frame& frame, int offset, int width, unsigned value)
{
    for (int i = 0; i < width; ++i)
    {
        const int bit = 32 + offset + i;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
        const bool set = (value >> (width - 1 - i)) & 1;
        frame.bytes[bit / 8] = static_cast<uint8_t>(set ? frame.bytes[bit / 8] | mask : frame.bytes[bit / 8] & ~mask);
    }
}

// Side information of MPEG-1 stereo: 20 bits of main-data begin, private bits and selection, then per
// granule and channel 59 bits from part2_3_length.
constexpr int granule0Channel0 = 20;
constexpr int granuleChannelBits = 59;
constexpr int part23Length = 0;
constexpr int bigValues = 12;
constexpr int tableSelect0 = 34; // without window switching

std::vector<float> frameOf(const Decoded& decoded, size_t index)
{
    const auto first = decoded.samples.begin() + static_cast<long>(index * frameValues);
    return {first, first + static_cast<long>(frameValues)};
}

bool silent(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });
}

// A frame in the middle of the stream with long blocks in its first granule's first channel.
size_t longBlockFrame(const std::vector<Frame>& frames)
{
    for (size_t i = frames.size() / 2; i < frames.size(); ++i)
        if (((frames[i].bytes[10] >> 2) & 1) == 0 && ((frames[i].bytes[6] << 8 | frames[i].bytes[7]) & 0x0fff) > 0)
            return i;
    return frames.size() / 2;
}

TEST(Layer3Faults, bigValuesAbove288DecodeAs288)
{
    auto frames = lameFrames("-b 320");
    const size_t k = frames.size() / 2;
    auto capped = frames;
    patchSideInfo(frames[k], granule0Channel0 + bigValues, 9, 300);
    patchSideInfo(capped[k], granule0Channel0 + bigValues, 9, 288);
    EXPECT_EQ(decodeFrames(frames).samples, decodeFrames(capped).samples);
}

TEST(Layer3Faults, undefinedHuffmanTableGivesZerosAndDecodingGoesOn)
{
    const auto original = lameFrames("-b 192");
    auto frames = original;
    const size_t k = longBlockFrame(frames);
    ASSERT_EQ((frames[k].bytes[10] >> 2) & 1, 0) << "no long-block granule found";
    patchSideInfo(frames[k], granule0Channel0 + tableSelect0, 5, 4);
    testing::internal::CaptureStdout();
    const Decoded patched = decodeFrames(frames);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Illegal Huff code in data."), std::string::npos);
    const Decoded reference = decodeFrames(original);
    ASSERT_EQ(patched.samples.size(), reference.samples.size());
    EXPECT_EQ(patched.failedFrames, 0);
    // The damage ends with the overlap and filterbank state the frame leaves behind.
    EXPECT_EQ(frameOf(patched, k + 2), frameOf(reference, k + 2));
}

TEST(Layer3Faults, lengthsBeyondTheMainDataSilenceOnlyTheirFrame)
{
    struct Case
    {
        const char* name;
        std::vector<int> offsets;
        int width;
        unsigned value;
        bool secondFrame; // the reservoir then holds only the first frame's main data
    };
    const Case cases[] = {
        {"part2_3_length past the reservoir", {20, 20 + granuleChannelBits, 20 + 2 * granuleChannelBits, 20 + 3 * granuleChannelBits}, 12, 4095, false},
        {"scale factors past part2_3_length", {granule0Channel0 + part23Length}, 12, 1, false},
        {"main_data_begin before the reservoir", {0}, 9, 511, true},
    };
    const auto original = lameFrames("-b 128");
    const Decoded reference = decodeFrames(original);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto frames = original;
        const size_t k = c.secondFrame ? 1 : longBlockFrame(frames);
        for (int offset : c.offsets)
            patchSideInfo(frames[k], offset, c.width, c.value);
        const Decoded patched = decodeFrames(frames);
        ASSERT_EQ(patched.samples.size(), reference.samples.size());
        EXPECT_TRUE(silent(frameOf(patched, k)));
        EXPECT_FALSE(silent(frameOf(patched, k + 3)));
    }
}

TEST(Layer3Faults, framesBeforeTheReservoirFillsAreSilent)
{
    const auto frames = lameFrames("-b 96");
    size_t k = frames.size() / 2;
    // A frame whose main data begins in earlier frames: decoding from it finds an empty reservoir.
    while (k < frames.size() && (frames[k].bytes[4] << 1 | frames[k].bytes[5] >> 7) == 0)
        ++k;
    ASSERT_LT(k, frames.size());
    const Decoded decoded = decodeFrames({frames.begin() + static_cast<long>(k), frames.end()});
    EXPECT_EQ(decoded.samples.size(), (frames.size() - k) * frameValues);
    EXPECT_TRUE(silent(frameOf(decoded, 0)));
    EXPECT_FALSE(silent(frameOf(decoded, 3)));
}

TEST(Layer3Faults, framesOver2000BytesAreSilenceOfFullLength)
{
    auto frame = lameFrames("-b 320").at(10);
    frame.bytes.resize(2100, 0x55);
    vosk::L3Decoder decoder;
    decoder.reset();
    std::vector<float> out(frameValues, 1.0f);
    vosk::MpegBitReader bits(frame.bytes.data(), frame.bytes.size());
    const auto header = quellor::MpegHeader::fromBits(bits.read(16) << 16 | bits.read(16));
    int count = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(decoder.decodeFrame(&bits, &header, out.data(), &count), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "framesize = 2100\n");
    EXPECT_EQ(count, static_cast<int>(frameValues));
    EXPECT_TRUE(silent(out));
}

TEST(Layer3Faults, invalidHeaderGivesNoSamples)
{
    const uint8_t packet[64] = {0xff, 0xfb, 0xf0, 0x00}; // bitrate index 15
    vosk::L3Decoder decoder;
    decoder.reset();
    std::vector<float> out(frameValues);
    vosk::MpegBitReader bits(packet, sizeof packet);
    const auto header = quellor::MpegHeader::fromBits(bits.read(16) << 16 | bits.read(16));
    int count = -1;
    EXPECT_EQ(decoder.decodeFrame(&bits, &header, out.data(), &count), 0);
    EXPECT_EQ(count, 0);
}
} // namespace
} // namespace mpegtest
