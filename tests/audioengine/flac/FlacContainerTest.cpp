// Damaged FLAC files through the real host: whatever the damage, no reader and no crash, and a file
// cut short in its audio plays what it holds.
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/OggFixture.h"

#include "audioengine/plugin_host/AudioPluginManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quellor;

namespace
{
using Bytes = std::vector<std::uint8_t>;

juce::File homeFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// Where a metadata block's header lies, found by walking the blocks of a well-formed file.
std::size_t blockHeaderOffset(const Bytes& bytes, int type)
{
    // The blocks begin after the 4-byte stream marker. In a header's first byte the low seven bits
    // are the type and the top bit marks the last block.
    for (std::size_t at = 4; at + 4 <= bytes.size();)
    {
        if ((bytes[at] & 0x7F) == type)
            return at;
        if ((bytes[at] & 0x80) != 0)
            break;
        // The length is 24 bits, high byte first, and leaves out the 4-byte header. STREAMINFO has
        // 34 bytes, so from offset 4 the walk goes on at 42.
        at += 4 + (std::size_t(bytes[at + 1]) << 16 | std::size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    throw std::runtime_error("no block of type " + std::to_string(type));
}

// Needs an intact file, as the walk trusts the lengths and ends only at the block marked last. The
// result is the offset of the first audio frame.
std::size_t audioStart(const Bytes& bytes)
{
    std::size_t at = 4;
    for (bool last = false; !last;)
    {
        last = (bytes[at] & 0x80) != 0;
        at += 4 + (std::size_t(bytes[at + 1]) << 16 | std::size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    return at;
}

// Only the three length bytes change; the block's type, its content and the file's size stay, so
// the header now contradicts what follows it.
void setBlockLength(Bytes& bytes, std::size_t header, std::uint32_t length)
{
    bytes[header + 1] = std::uint8_t(length >> 16);
    bytes[header + 2] = std::uint8_t(length >> 8);
    bytes[header + 3] = std::uint8_t(length);
}

// A name not yet in use keeps one case from reading what another has written.
bool opensAReader(const Bytes& bytes)
{
    const juce::File file = homeFolder().getNonexistentChildFile("damaged", ".flac");
    file.replaceWithData(bytes.data(), bytes.size());
    return decodeThroughHost(file).opened;
}

struct Damage
{
    const char* name;
    std::function<void(Bytes&)> apply;
};
} // namespace

TEST(FlacContainer, DamagedHeadersGiveNoReader)
{
    // The encoder is told to write a seek table and a comment, because the damages below look for
    // blocks of type 3 and 4 and blockHeaderOffset throws when one is absent.
    const juce::File file =
        makeFlacFile(homeFolder(), {16, 1, 8000, 0.3, {"-S", "10x", "-T", "ARTIST=Abba", "--padding=100"}});
    ASSERT_TRUE(file.existsAsFile());
    const Bytes good = fileBytes(file);
    // Without this check a host that opened nothing at all would pass every case below.
    ASSERT_TRUE(opensAReader(good));

    // Offset 4 is the first block's header, so writing 1 there turns STREAMINFO into padding. The
    // sample rate takes 20 bits, bytes 18 and 19 and the upper half of 20; the mask keeps the
    // lower half, which belongs to the channel count and sample size. 0xFFFFFF is the largest
    // length a header can state, about 16 MB and far more than these files hold.
    const Damage damages[] = {
        {"fewer than 20 bytes", [](Bytes& b) { b.resize(19); }},
        {"cut inside STREAMINFO", [](Bytes& b) { b.resize(30); }},
        {"cut inside the seek table", [](Bytes& b) { b.resize(blockHeaderOffset(b, 3) + 20); }},
        {"cut after the metadata", [](Bytes& b) { b.resize(audioStart(b)); }},
        {"first block not STREAMINFO", [](Bytes& b) { b[4] = 1; }},
        {"STREAMINFO of 17 bytes", [](Bytes& b) { setBlockLength(b, 4, 17); }},
        {"sample rate 0", [](Bytes& b) { b[18] = b[19] = 0, b[20] &= 0x0F; }},
        {"second STREAMINFO", [](Bytes& b) { b[blockHeaderOffset(b, 3)] = 0; }},
        {"block type 127", [](Bytes& b) { b[blockHeaderOffset(b, 4)] = 127; }},
        {"comment block longer than the file", [](Bytes& b) { setBlockLength(b, blockHeaderOffset(b, 4), 0xFFFFFF); }},
        {"seek table longer than the file", [](Bytes& b) { setBlockLength(b, blockHeaderOffset(b, 3), 0xFFFFFF); }},
        {"no frame in the audio", [](Bytes& b) { std::fill(b.begin() + std::ptrdiff_t(audioStart(b)), b.end(), 0); }},
    };
    for (const Damage& damage : damages)
    {
        // Damage is done to a fresh copy, so the cases do not add up.
        Bytes bytes = good;
        damage.apply(bytes);
        EXPECT_FALSE(opensAReader(bytes)) << damage.name;
    }
}

TEST(FlacContainer, UntrustedCountsAndOffsetsInsideBlocksAreSurvived)
{
    const juce::File file = makeFlacFile(homeFolder(), {16, 2, 44100, 0.5, {"-S", "100x", "-T", "ARTIST=Abba"}});
    ASSERT_TRUE(file.existsAsFile());
    const std::vector<float> expected = decodeThroughHost(file).interleaved;
    Bytes bytes = fileBytes(file);
    // The first seek point's offset far beyond the file, and a comment count of 2^32 - 1.
    const std::size_t firstPoint = blockHeaderOffset(bytes, 3) + 4;
    // A seek point starts with an 8-byte sample number, and the 8-byte offset follows it. Bytes of
    // 0x7F make the offset huge yet still positive when read as signed.
    std::fill_n(bytes.begin() + std::ptrdiff_t(firstPoint + 8), 8, 0x7F);
    const std::size_t comments = blockHeaderOffset(bytes, 4) + 4;
    // Lengths inside the comment block are low byte first, unlike the block headers. The two lower
    // bytes are enough for a vendor text below 65536 bytes, and the comment count comes right
    // after that text.
    const std::size_t vendorLength = bytes[comments] | std::size_t(bytes[comments + 1]) << 8;
    std::fill_n(bytes.begin() + std::ptrdiff_t(comments + 4 + vendorLength), 4, 0xFF);
    const juce::File damaged = homeFolder().getChildFile("damaged.flac");
    damaged.replaceWithData(bytes.data(), bytes.size());
    // Neither block carries audio, so the samples must be those of the undamaged file.
    EXPECT_EQ(decodeThroughHost(damaged).interleaved, expected);
}

TEST(FlacContainer, FileCutInItsAudioPlaysTheFramesItHolds)
{
    const FlacFixture fixture{16, 2, 44100, 1.0, {"--no-seektable"}};
    const juce::File file = makeFlacFile(homeFolder(), fixture);
    ASSERT_TRUE(file.existsAsFile());
    const std::vector<float> whole = decodeThroughHost(file).interleaved;
    Bytes bytes = fileBytes(file);
    // Six tenths of the bytes remain, which ends the file somewhere in its audio.
    bytes.resize(bytes.size() * 6 / 10);
    const juce::File cut = homeFolder().getChildFile("cut.flac");
    cut.replaceWithData(bytes.data(), bytes.size());

    const DecodedAudio decoded = decodeThroughHost(cut, 0, -1);
    ASSERT_TRUE(decoded.opened);
    // The length ends with the last frame whose header is present; that frame's body is not.
    EXPECT_LT(decoded.lengthInFrames, 44100);
    // The encoder's frames hold 4096 samples per channel here, so a length counted in frames is a
    // multiple of that.
    EXPECT_EQ(decoded.lengthInFrames % 4096, 0);
    // The last counted frame is incomplete and is left out, and the factor 2 is for the channels.
    // A length of 24576 would compare 20480 frames, or 40960 floats.
    const std::size_t wholeFrames = std::size_t(decoded.lengthInFrames - 4096) * 2;
    EXPECT_EQ(std::vector<float>(decoded.interleaved.begin(), decoded.interleaved.begin() + std::ptrdiff_t(wholeFrames)),
              std::vector<float>(whole.begin(), whole.begin() + std::ptrdiff_t(wholeFrames)));
}

TEST(FlacContainer, DamagedTotalStillPlaysEveryFrameOfTheFile)
{
    // Frames of 192 samples do not divide 8000 evenly: 41 of them make 7872 and the last has 128,
    // so losing the short one would show.
    const juce::File file = makeFlacFile(homeFolder(), {16, 1, 8000, 1.0, {"--no-seektable", "-b", "192"}});
    ASSERT_TRUE(file.existsAsFile());
    const DecodedAudio whole = decodeThroughHost(file);
    ASSERT_EQ(whole.lengthInFrames, 8000);
    Bytes bytes = fileBytes(file);
    // The total has 36 bits, the lower half of byte 21 and bytes 22 to 25. For 8000 samples that
    // half byte is already 0, so four bytes are enough to set the new total.
    std::fill_n(bytes.begin() + 22, 4, 0xFF);
    bytes[22] = 0x7F; // total samples 2^31 - 1
    const juce::File damaged = homeFolder().getChildFile("damaged.flac");
    damaged.replaceWithData(bytes.data(), bytes.size());

    const DecodedAudio decoded = decodeThroughHost(damaged);
    // The length has to come from the frames found in the file, as the header now claims over two
    // thousand million samples.
    EXPECT_EQ(decoded.lengthInFrames, 8000);
    EXPECT_EQ(decoded.interleaved, whole.interleaved) << "the short last frame of 128 samples is kept";
}
