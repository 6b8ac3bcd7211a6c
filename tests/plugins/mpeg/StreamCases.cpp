#include "tests/plugins/mpeg/StreamCases.h"

#include "tests/plugins/mpeg/AudioTools.h"

namespace mpegtest
{
namespace
{
// The rate is that of the input signal, not of the stream: the MPEG-2 and 2.5 layer III cases
// start from 44100 Hz and let lame resample, while the layer II cases feed twolame the final rate.
// lame's -t leaves out the info frame, so the one case without it is the one that has such a frame
// to drop.
const EncodedCase encodedCaseTable[] = {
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

// In joint stereo (mode 1) the bound is 4 * (mode extension + 1): extension 1 gives 8, 2 gives 12
// and 3 gives 16.
const Layer1StreamSettings layer1CaseTable[] = {
    {"mpeg1_48k_stereo", 3, 1, 6, 0, 0},
    {"mpeg1_32k_joint_bound8", 3, 2, 4, 1, 1},
    {"mpeg1_44k_dual", 3, 0, 8, 2, 0},
    {"mpeg1_48k_mono", 3, 1, 3, 3, 0},
    {"mpeg2_24k_joint_bound16", 2, 1, 8, 1, 3},
    {"mpeg2_16k_mono", 2, 2, 4, 3, 0},
    {"mpeg1_44k_stereo_crc", 3, 0, 6, 0, 0, true},
    {"mpeg2_22k_joint_bound12_crc", 2, 0, 8, 1, 2, true},
};

std::string replaceAll(std::string text, const std::string& key, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again and the loop ends. The key must not be empty, since it would match at every
    // position.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}
} // namespace

// The spans take their length from the arrays, so a new row needs no count changed elsewhere.
const std::span<const EncodedCase> encodedCases = encodedCaseTable;
const std::span<const Layer1StreamSettings> layer1Cases = layer1CaseTable;

bool encode(const char* encoder, const std::filesystem::path& input, const std::filesystem::path& output)
{
    return run(replaceAll(replaceAll(encoder, "{in}", input.string()), "{out}", output.string()));
}

std::filesystem::path encodedStream(const EncodedCase& c)
{
    // The file is named after the case, so two cases of one name would overwrite each other's
    // stream.
    const auto output = scratchFolder() / (std::string(c.name) + ".mpa");
    return encode(c.encoder, makeSignal(c.inputRate, c.channels), output) ? output : std::filesystem::path();
}
} // namespace mpegtest
