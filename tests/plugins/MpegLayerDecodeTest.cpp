// Each layer decoder against mpg123 on streams made by lame, twolame and the test's own layer I
// writer, and on lame streams edited into intensity stereo and mixed blocks: the ISO/IEC 11172-4
// full-accuracy limits, and the same number of samples.
#include "tests/plugins/mpeg/AudioTools.h"
#include "tests/plugins/mpeg/Layer3StreamEdits.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"
#include "tests/plugins/mpeg/MpegTestDecoder.h"
#include "tests/plugins/mpeg/StreamCases.h"
#include "tests/support/MpegFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mpegtest
{
namespace
{
// Decodes `stream` and compares it with mpg123's decode of `judged` (the same stream unless given).
void expectMatchesReference(const std::filesystem::path& stream, const std::filesystem::path& judged = {})
{
    const auto reference = referenceDecode(judged.empty() ? stream : judged);
    ASSERT_FALSE(reference.empty()) << "mpg123 could not decode " << stream;
    const Decoded decoded = decodeFrames(splitFrames(readBytes(stream)));
    EXPECT_EQ(decoded.failedFrames, 0);
    ASSERT_EQ(decoded.samples.size() * (decoded.channels == 1 ? 2 : 1), reference.size());
    const ReferenceDifference d = compareWithReference(decoded.samples, decoded.channels, reference);
    EXPECT_LT(d.rms, fullAccuracyRmsLimit) << stream;
    EXPECT_LT(d.largest, fullAccuracyLargestLimit) << stream;
}

class EncodedStreamMatchesMpg123 : public testing::TestWithParam<EncodedCase>
{
};

TEST_P(EncodedStreamMatchesMpg123, withinFullAccuracyLimits)
{
    const auto output = encodedStream(GetParam());
    ASSERT_FALSE(output.empty());
    expectMatchesReference(output);
}

INSTANTIATE_TEST_SUITE_P(Streams, EncodedStreamMatchesMpg123, testing::ValuesIn(encodedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// mpg123 picks the 27-subband table for every free-format layer II frame; the standard gives the
// 30-subband table at 44.1 kHz. With the bitrate index written into each header, the same frames are a
// constant-rate stream that mpg123 decodes with the right table.
TEST(FreeFormatLayer2, decodesLikeTheSameFramesWithTheirBitrateIndex)
{
    const auto input = makeSignal(44100, 2);
    const auto stream = scratchFolder() / "free.mp2";
    ASSERT_TRUE(run("twolame --freeformat -b 256 -m s " + input.string() + " " + stream.string()));
    std::vector<uint8_t> withBitrate;
    for (const Frame& frame : splitFrames(readBytes(stream)))
    {
        ASSERT_EQ(frame.bytes.size(), 835u); // 256 kbit/s at 44.1 kHz without padding
        withBitrate.insert(withBitrate.end(), frame.bytes.begin(), frame.bytes.end());
        withBitrate[withBitrate.size() - frame.bytes.size() + 2] |= 12 << 4;
    }
    const auto judged = scratchFolder() / "free-as-cbr.mp2";
    writeBytes(judged, withBitrate);
    expectMatchesReference(stream, judged);
}

struct EditedCase
{
    const char* name;
    const char* synth; // sox synth effect for the input; the common test signal when null
    const char* encoder; // command with {in} and {out}
    int (*edit)(std::vector<Frame>&);
};

class EditedLayer3StreamMatchesMpg123 : public testing::TestWithParam<EditedCase>
{
};

TEST_P(EditedLayer3StreamMatchesMpg123, withinFullAccuracyLimits)
{
    const EditedCase& c = GetParam();
    auto input = makeSignal(44100, 2);
    if (c.synth != nullptr)
    {
        input = scratchFolder() / "synth.wav";
        ASSERT_TRUE(run("sox -R -n -r 44100 -c 2 -b 16 " + input.string() + " synth 1.5 " + c.synth));
    }
    const auto encoded = scratchFolder() / (std::string(c.name) + ".mp3");
    ASSERT_TRUE(encode(c.encoder, input, encoded));
    std::vector<Frame> frames = splitFrames(readBytes(encoded));
    ASSERT_GT(c.edit(frames), 0) << "the stream holds nothing to edit";
    const auto edited = scratchFolder() / (std::string(c.name) + "-edited.mp3");
    writeBytes(edited, joinFrames(frames));
    expectMatchesReference(edited);
}

// A quiet sawtooth with a deep tremolo gives short blocks whose low scale factors are zero.
constexpr const char* quietPulses = "sawtooth 150 gain -30 tremolo 4 100";
// For intensity stereo, with a deep tremolo for long and short blocks: noise on the left beside a tone
// on the right, and noise in both channels with a tone on the left only (a side channel of the tone).
constexpr const char* noiseBesideTone = "whitenoise sine 440 tremolo 6 100";
constexpr const char* noiseInBoth = "whitenoise sine 440 remix 1v0.5,2v0.5 1v0.5 tremolo 6 100";

const EditedCase editedCases[] = {
    {"mixed_blocks_mpeg1", quietPulses, "lame -t -b 192 -m s {in} {out}", markShortBlocksMixed},
    {"mixed_blocks_mpeg2", quietPulses, "lame -t --resample 22.05 -b 64 -m s {in} {out}", markShortBlocksMixed},
    {"intensity_mpeg1_left_right", noiseBesideTone, "lame -t -b 128 -m s {in} {out}", setIntensityStereoMpeg1},
    {"intensity_mpeg1_mid_side", noiseInBoth, "lame -t -b 128 -m f {in} {out}", setIntensityStereoMpeg1},
    {"intensity_mpeg2_joint", nullptr, "lame -t --resample 22.05 -b 64 -m j {in} {out}", setIntensityStereoMpeg2},
    {"intensity_mpeg2_left_right", noiseBesideTone, "lame -t --resample 22.05 -b 64 -m s {in} {out}",
     setIntensityStereoMpeg2},
    {"intensity_mpeg2_mid_side", noiseBesideTone, "lame -t --resample 24 -b 64 -m f {in} {out}",
     setIntensityStereoMpeg2},
};

INSTANTIATE_TEST_SUITE_P(Streams, EditedLayer3StreamMatchesMpg123, testing::ValuesIn(editedCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Layer1StreamMatchesMpg123 : public testing::TestWithParam<Layer1StreamSettings>
{
};

TEST_P(Layer1StreamMatchesMpg123, withinFullAccuracyLimits)
{
    const auto file = scratchFolder() / "layer1.mp1";
    writeBytes(file, writeLayer1Stream(GetParam()));
    expectMatchesReference(file);
}

INSTANTIATE_TEST_SUITE_P(Streams, Layer1StreamMatchesMpg123, testing::ValuesIn(layer1Cases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace mpegtest
