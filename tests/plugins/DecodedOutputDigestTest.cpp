// The decoder modules' output kept bit for bit: the MD5 of every slot that the MPEG and FLAC decoders
// write for a fixed set of streams, read through their containers in blocks that end anywhere in a
// packet. The streams come from lame, twolame, sox and flac as scripts/setup installs them and from
// the layer I writer here; a new version of one of those tools, or a processor without the vector
// instructions the synthesis picks at run time, means recording the digests again.
#include "plugins/codec_flac/FLACDecoder.h"
#include "plugins/codec_mpa/MP3Decoder.h"
#include "plugins/demux_flac/FLACContainer.h"
#include "plugins/demux_mp3/MP3Container.h"
#include "tests/plugins/mpeg/AudioTools.h"
#include "tests/plugins/mpeg/StreamCases.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/RecordedDigests.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <map>
#include <string>

using namespace quellor;

namespace
{
constexpr int blockFrames = 1000; // divides no packet length

// The MD5 of the stream's slots, left and right block after block; empty when a step failed.
template <class Container, class Decoder> std::string decodedDigest(std::vector<std::uint8_t> bytes)
{
    Container container;
    Decoder decoder;
    RecordingHost host{&decoder};
    MemoryReader reader(std::move(bytes));
    void* containerInstance = container.open(&host, &reader, nullptr);
    if (containerInstance == nullptr)
        return {};
    while (container.prepareStream(&host, containerInstance, 0, true) == 0)
    {
    }
    void* decoderInstance = nullptr;
    std::string digest;
    if (container.createDecoder(&host, containerInstance, 0, &decoderInstance) == &decoder)
    {
        StreamFormat format{};
        container.getFormat(containerInstance, &format);
        juce::MemoryOutputStream slots;
        std::vector<std::uint32_t> left(blockFrames), right(blockFrames);
        bool decoded = format.frameCount > 0;
        for (std::int64_t first = 0; decoded && first < format.frameCount; first += blockFrames)
        {
            DecodeTarget target{left.data(), right.data()};
            decoded = decoder.decode(decoderInstance, &target, first, blockFrames);
            slots.write(left.data(), left.size() * sizeof(std::uint32_t));
            slots.write(right.data(), right.size() * sizeof(std::uint32_t));
        }
        if (decoded)
            digest = juce::MD5(slots.getMemoryBlock()).toHexString().toStdString();
        decoder.destroy(decoderInstance);
    }
    container.close(containerInstance);
    return digest;
}

std::string mpegDigest(const std::filesystem::path& stream)
{
    return stream.empty() ? std::string() : decodedDigest<MP3Container, MP3Decoder>(mpegtest::readBytes(stream));
}

// Recorded from the decoders as first built; a difference is a change of output, not of speed.
const std::map<std::string, std::string> recordedDigests = {
    {"l3_44k_cbr320_joint", "3c2dbfee2cf6a21f82e368cab67f152e"},
    {"l3_48k_cbr128_stereo", "18ce1fab985ebe5774f0dfb378bb890d"},
    {"l3_32k_vbr_mono", "61f862f26d2dbc62d3f061b3f718edf2"},
    {"l3_44k_abr_midside", "d94e1e66ba658699156dda0b2483da2c"},
    {"l3_44k_crc_dual", "b6d689978ae11ceb5929dd14e6a7b1aa"},
    {"l3_44k_freeformat", "3ae16a110f23daabd8d7e7a430ef1d45"},
    {"l3_44k_vbr_info_frame", "4ba1f370645241a55bd379077e23dceb"},
    {"l3_22k_cbr64_joint", "7edeb683a1c092fa376332fe985862bb"},
    {"l3_24k_vbr_stereo", "c20ae8cb98892f2d4c493cba240a8bd8"},
    {"l3_16k_abr_mono", "d4ce2537658f151e97510cf36fc4b210"},
    {"l3_11k_cbr32", "0b69727896af827ab49a550bbf7e30ab"},
    {"l3_12k_vbr_crc", "8b0949b58b578dae7d0a76da2b784241"},
    {"l3_8k_cbr16_mono", "b966796454e9b0d86211e985d22ebe64"},
    {"l2_44k_192_stereo", "e1053c967bee309866f2c4c228d0221a"},
    {"l2_48k_128_joint_crc", "b18073e7372df3ce94e56b77f6fa4cd9"},
    {"l2_44k_64_stereo", "4f59823a32f82cef63c68680a68d1838"},
    {"l2_32k_48_mono", "4a7d81a136e7cd6ecf273f1f7ed7b269"},
    {"l2_44k_160_dual", "890727d0864856b88b01457cf7ed43e8"},
    {"l2_22k_64_joint", "b59cbf18a884e1571f5958ce3d9ee3dd"},
    {"l2_24k_96_stereo", "77dec3cfd98163c6b07ae5b431356811"},
    {"l2_16k_32_mono", "3ee8acd2167f942cecb181c7ad7e225d"},
    {"l1_mpeg1_48k_stereo", "8dc2ba48700535e578198802d4349919"},
    {"l1_mpeg1_32k_joint_bound8", "ea541404190e99c25b673a007a3bbb3e"},
    {"l1_mpeg1_44k_dual", "e6aa5fefb23d7f58ddfa0b10ef588137"},
    {"l1_mpeg1_48k_mono", "32f8da689052dc8fe158d0fb1e72ef5b"},
    {"l1_mpeg2_24k_joint_bound16", "4998161f7448048ad5261bad59321076"},
    {"l1_mpeg2_16k_mono", "133f358406afdb3d31d311336b6eccd6"},
    {"l1_mpeg1_44k_stereo_crc", "b6e5cc52d9f578c8c2db074044a8e822"},
    {"l1_mpeg2_22k_joint_bound12_crc", "a21b36a174c767b3971f21c8934d0d17"},
    {"flac_16_stereo_44k", "7fbf38c6730f1c045a5a0fe95984eec8"},
    {"flac_16_mono_48k", "89b0863ab5ac38612d0692824986cddd"},
    {"flac_24_stereo_96k", "1a66ee9b2827e0ccb9aefa558a10e7a1"},
};

void expectRecorded(const std::string& name, const std::string& digest)
{
    ASSERT_FALSE(digest.empty()) << name << " did not decode";
    const auto recorded = recordedDigests.find(name);
    ASSERT_NE(recorded, recordedDigests.end()) << "no digest recorded: {\"" << name << "\", \"" << digest << "\"},";
    if (recordedDigestsApply)
        EXPECT_EQ(digest, recorded->second) << name;
}
} // namespace

TEST(DecodedOutputDigest, EveryLayerAndBitRateOfTheEncodedStreams)
{
    for (const mpegtest::EncodedCase& c : mpegtest::encodedCases)
        expectRecorded(c.name, mpegDigest(mpegtest::encodedStream(c)));
}

TEST(DecodedOutputDigest, LayerOneStreams)
{
    for (const mpegtest::Layer1StreamSettings& settings : mpegtest::layer1Cases)
    {
        const auto stream = mpegtest::scratchFolder() / "layer1.mp1";
        mpegtest::writeBytes(stream, mpegtest::writeLayer1Stream(settings));
        expectRecorded(std::string("l1_") + settings.name, mpegDigest(stream));
    }
}

TEST(DecodedOutputDigest, FlacOfSixteenAndTwentyFourBits)
{
    const struct
    {
        const char* name;
        FlacFixture fixture;
    } cases[] = {
        {"flac_16_stereo_44k", {16, 2, 44100, 2.0, {}}},
        {"flac_16_mono_48k", {16, 1, 48000, 1.0, {}}},
        {"flac_24_stereo_96k", {24, 2, 96000, 1.0, {}}},
    };
    const juce::File folder(mpegtest::scratchFolder().string());
    for (const auto& c : cases)
        expectRecorded(c.name, decodedDigest<FLACContainer, FLACDecoder>(fileBytes(makeFlacFile(folder, c.fixture))));
}
