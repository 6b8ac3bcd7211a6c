// Each layer decoder against mpg123 on streams made by lame, twolame and the test's own layer I
// writer, and on lame streams edited into intensity stereo and mixed blocks: the ISO/IEC 11172-4
// full-accuracy limits, and the same number of samples.
#include "tests/plugins/mpeg/AudioTools.h"
#include "tests/plugins/mpeg/Layer1StreamWriter.h"
#include "tests/plugins/mpeg/Layer3StreamEdits.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"
#include "tests/plugins/mpeg/MpegTestDecoder.h"
#include "tests/support/MpegFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mpegtest
{
namespace
{
struct EncodedCase
{
    const char* name;
    int inputRate;
    int channels;
    const char* encoder; // command with {in} and {out}
};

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

std::string replaceAll(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

class EncodedStreamMatchesMpg123 : public testing::TestWithParam<EncodedCase>
{
};

TEST_P(EncodedStreamMatchesMpg123, withinFullAccuracyLimits)
{
    const EncodedCase& c = GetParam();
    const auto input = makeSignal(c.inputRate, c.channels);
    const auto output = scratchFolder() / (std::string(c.name) + ".mpa");
    ASSERT_TRUE(run(replaceAll(replaceAll(c.encoder, "{in}", input.string()), "{out}", output.string())));
    expectMatchesReference(output);
}

const EncodedCase encodedCases[] = {
    // Layer III, MPEG-1
    {"l3_44k_cbr320_joint", 44100, 2, "lame -t -b 320 -m j {in} {out}"},
    {"l3_48k_cbr128_stereo", 48000, 2, "lame -t -b 128 -m s {in} {out}"},
    {"l3_32k_vbr_mono", 32000, 1, "lame -t -V 2 -m m {in} {out}"},
    {"l3_44k_abr_midside", 44100, 2, "lame -t --abr 160 -m f {in} {out}"},
    {"l3_44k_crc_dual", 44100, 2, "lame -t -p -b 192 -m d {in} {out}"},
    {"l3_44k_freeformat", 44100, 2, "lame -t --freeformat -b 300 -m j {in} {out}"},
    {"l3_44k_vbr_info_frame", 44100, 2, "lame -V 0 {in} {out}"},
    // Layer III, MPEG-2 and MPEG-2.5
    {"l3_22k_cbr64_joint", 44100, 2, "lame -t --resample 22.05 -b 64 {in} {out}"},
    {"l3_24k_vbr_stereo", 44100, 2, "lame -t --resample 24 -V 4 -m s {in} {out}"},
    {"l3_16k_abr_mono", 44100, 1, "lame -t --resample 16 --abr 40 -m m {in} {out}"},
    {"l3_11k_cbr32", 44100, 2, "lame -t --resample 11.025 -b 32 {in} {out}"},
    {"l3_12k_vbr_crc", 44100, 2, "lame -t -p --resample 12 -V 5 {in} {out}"},
    {"l3_8k_cbr16_mono", 44100, 1, "lame -t --resample 8 -b 16 -m m {in} {out}"},
    // Layer II, MPEG-1: the 30-, 27-, 8- and 12-subband allocation tables
    {"l2_44k_192_stereo", 44100, 2, "twolame -b 192 -m s {in} {out}"},
    {"l2_48k_128_joint_crc", 48000, 2, "twolame -b 128 -m j -p {in} {out}"},
    {"l2_44k_64_stereo", 44100, 2, "twolame -b 64 -m s {in} {out}"},
    {"l2_32k_48_mono", 32000, 1, "twolame -b 48 -m m {in} {out}"},
    {"l2_44k_160_dual", 44100, 2, "twolame -b 160 -m d {in} {out}"},
    // Layer II, MPEG-2
    {"l2_22k_64_joint", 22050, 2, "twolame -b 64 -m j {in} {out}"},
    {"l2_24k_96_stereo", 24000, 2, "twolame -b 96 -m s {in} {out}"},
    {"l2_16k_32_mono", 16000, 1, "twolame -b 32 -m m {in} {out}"},
};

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
    ASSERT_TRUE(run(replaceAll(replaceAll(c.encoder, "{in}", input.string()), "{out}", encoded.string())));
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

const Layer1StreamSettings layer1Cases[] = {
    {"mpeg1_48k_stereo", 3, 1, 6, 0, 0},
    {"mpeg1_32k_joint_bound8", 3, 2, 4, 1, 1},
    {"mpeg1_44k_dual", 3, 0, 8, 2, 0},
    {"mpeg1_48k_mono", 3, 1, 3, 3, 0},
    {"mpeg2_24k_joint_bound16", 2, 1, 8, 1, 3},
    {"mpeg2_16k_mono", 2, 2, 4, 3, 0},
    {"mpeg1_44k_stereo_crc", 3, 0, 6, 0, 0, true},
    {"mpeg2_22k_joint_bound12_crc", 2, 0, 8, 1, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Streams, Layer1StreamMatchesMpg123, testing::ValuesIn(layer1Cases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace mpegtest
