// MPEG audio files made by lame and twolame, decoded through the real host and modules as the
// engine sees them, judged by mpg123 against the ISO/IEC 11172-4 full-accuracy limits.
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/MpegFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
struct EncodedFile
{
    const char* name;
    bool layer2; // twolame, else lame
    std::vector<std::string> options;
};

// lame writes a Xing or Info frame first: the host must leave it out, as mpg123 does.
const EncodedFile encodedFiles[] = {
    {"mpeg1_layer3_cbr", false, {"-b", "128"}},
    {"mpeg1_layer3_vbr", false, {"-V", "2"}},
    {"mpeg2_layer3", false, {"--resample", "22.05", "-b", "64"}},
    {"mpeg25_layer3", false, {"--resample", "11.025", "-b", "32"}},
    {"mpeg1_layer2_joint", true, {"-b", "192", "-m", "j"}},
};

void PrintTo(const EncodedFile& encoded, std::ostream* out)
{
    *out << encoded.name;
}

class Mp3HostDecode : public testing::TestWithParam<EncodedFile>
{
};

TEST_P(Mp3HostDecode, MatchesMpg123WithinFullAccuracyLimitsAndLength)
{
    const EncodedFile& encoded = GetParam();
    const juce::File file = encoded.layer2 ? encodeWithTwolame(encoded.options) : encodeWithLame(encoded.options);
    ASSERT_TRUE(file.existsAsFile());
    const std::vector<float> reference = referenceFloats(
        "mpg123", {"-q", "--no-gapless", "--stereo", "-e", "f32", "-s", file.getFullPathName().toStdString()});
    ASSERT_FALSE(reference.empty());

    const DecodedAudio decoded = decodeThroughHost(file);
    ASSERT_TRUE(decoded.opened);
    ASSERT_EQ(decoded.interleaved.size(), reference.size());
    const ReferenceDifference d = compareWithReference(decoded.interleaved, 2, reference);
    EXPECT_LT(d.rms, fullAccuracyRmsLimit) << "largest difference " << d.largest;
    EXPECT_LT(d.largest, fullAccuracyLargestLimit) << "RMS difference " << d.rms;
}

INSTANTIATE_TEST_SUITE_P(, Mp3HostDecode, testing::ValuesIn(encodedFiles),
                         [](const testing::TestParamInfo<EncodedFile>& info) { return std::string(info.param.name); });
} // namespace
