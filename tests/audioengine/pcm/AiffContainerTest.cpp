// The AIFF/AIFC container through the host: the frames it serves and the files it refuses.
#include "tests/audioengine/pcm/PcmFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pcmfixtures;

namespace
{
// The 80-bit extended form of a rate; exponent 0x7FFF with the integer bit alone is infinity.
ByteWriter extended(double rate)
{
    if (std::isinf(rate))
        return ByteWriter().be(0x7FFF, 2).be(0x8000000000000000ull, 8);
    // Zero needs its own branch: the formula below would give it a mantissa of 0 with an exponent
    // field of 16382, which is not the all-zero form of 0.0.
    if (rate == 0)
        return ByteWriter().zeros(10);
    int exponent = 0;
    const double fraction = std::frexp(std::abs(rate), &exponent); // rate = fraction * 2^exponent
    // The fraction lies in [0.5, 1), so scaling it by 2^64 sets the top bit, the explicit integer
    // bit of the format. 44100 is 0.6729... * 2^16: the exponent field becomes 16383 + 16 - 1 =
    // 0x400E and the mantissa 0xAC44 followed by zeros.
    const auto mantissa = std::uint64_t(std::ldexp(fraction, 64));
    return ByteWriter().be(std::uint64_t(16383 + exponent - 1) | (rate < 0 ? 0x8000 : 0), 2).be(mantissa, 8);
}

// A valid 16-bit stereo file by default, so that a test changes just the fields it is about. The
// fields are written as given, even when they contradict one another.
struct Aiff
{
    int channels = 2;
    // The count stated in COMM, independent of the frames that SSND really holds.
    std::uint32_t frames = 100;
    int bits = 16;
    double rate = 44100;
    std::string compression; // empty: a plain AIFF form
    std::uint32_t offset = 0;
    std::uint32_t soundFrames = 100; // frames in the SSND chunk
    std::uint32_t statedSoundSize = 0; // 0: the size of what is written
    std::string after; // bytes after the SSND chunk (another chunk)

    ByteWriter image() const
    {
        const bool compressed = !compression.empty();
        ByteWriter common;
        // 18 bytes are 2 for channels, 4 for frames, 2 for bits and 10 for the rate; the
        // four-letter compression type makes 22.
        common.text("COMM").be(compressed ? 22 : 18, 4).be(std::uint64_t(channels), 2).be(frames, 4);
        common.be(std::uint64_t(bits), 2).raw(extended(rate).bytes);
        if (compressed)
            common.text(compression);
        const std::size_t soundBytes = std::size_t(soundFrames) * std::size_t(channels) * std::size_t((bits + 7) / 8);
        ByteWriter sound;
        // The 8 covers the offset and block size fields, which belong to the chunk's data.
        sound.text("SSND").be(statedSoundSize != 0 ? statedSoundSize : 8 + offset + soundBytes, 4);
        sound.be(offset, 4).be(0, 4).zeros(offset < 4096 ? offset : 0); // a huge offset points past the end
        for (std::size_t i = 0; i < soundBytes; ++i)
            sound.bytes.push_back(std::uint8_t(i * 5));
        ByteWriter image;
        image.text("FORM").be(4 + common.bytes.size() + sound.bytes.size() + after.size(), 4);
        image.text(compressed ? "AIFC" : "AIFF").raw(common.bytes).raw(sound.bytes).text(after);
        return image;
    }
};
} // namespace

// SSND states 8 + 40 + 50 * 4 = 248 bytes. Counting the offset as samples would give 60 frames,
// the last ten taken from the APPL chunk, and COMM's 100 would be wrong too.
TEST(AiffContainer, FramesEndAtTheSoundChunkNotAfterItsOffset)
{
    Aiff aiff;
    aiff.offset = 40;
    aiff.soundFrames = 50;
    // The explicit length 4 keeps the zero bytes of the size, at which a plain C string would end.
    aiff.after = std::string("APPL") + std::string("\0\0\0\x40", 4) + std::string(64, 'x');
    EXPECT_EQ(hostFrames("offset.aiff", aiff.image()), 50) << "(SSND size - 8 - offset) / bytes per frame";
}

TEST(AiffContainer, SoundChunkCutByTheEndOfTheFileGivesTheWholeFramesPresent)
{
    Aiff aiff;
    aiff.soundFrames = 60;
    // COMM and SSND both promise 100 frames (400 / 4), but 240 sample bytes follow, which makes
    // 60.
    aiff.statedSoundSize = 8 + 400;
    EXPECT_EQ(hostFrames("cut.aiff", aiff.image()), 60);
}

TEST(AiffContainer, RefusesMalformedAndUnsupportedFiles)
{
    const auto with = [](auto change) {
        Aiff aiff;
        change(aiff);
        return aiff;
    };
    const std::vector<std::pair<std::string, Aiff>> refused = {
        {"zero channels", with([](Aiff& a) { a.channels = 0; })},
        {"300 channels", with([](Aiff& a) { a.channels = 300; })},
        {"sample size 0", with([](Aiff& a) { a.bits = 0; })},
        {"sample size 33", with([](Aiff& a) { a.bits = 33; })},
        {"sample rate 0", with([](Aiff& a) { a.rate = 0; })},
        {"negative sample rate", with([](Aiff& a) { a.rate = -44100; })},
        {"infinite sample rate", with([](Aiff& a) { a.rate = INFINITY; })},
        {"unknown compression", with([](Aiff& a) { a.compression = "ima4"; })},
        {"sound data beyond the end", with([](Aiff& a) { a.offset = 0x7FFFFFF0; a.soundFrames = 0; })}};
    for (const auto& [name, aiff] : refused)
        EXPECT_EQ(hostFrames("refused.aiff", aiff.image()), -1) << name;

    const ByteWriter whole = Aiff().image();
    const auto cut = [&](std::size_t size) {
        ByteWriter image = whole;
        image.bytes.resize(size);
        return image;
    };
    // The FORM header takes 12 bytes and the COMM chunk 8 + 18, so the cut falls exactly where
    // SSND would start.
    ByteWriter noSound = cut(12 + 26);
    ByteWriter noCommon;
    noCommon.text("FORM").be(4 + 16, 4).text("AIFF").text("SSND").be(8, 4).zeros(8);
    ByteWriter shortCommon = whole;
    // Byte 19 is the low byte of COMM's big-endian size, which drops from 18 to 10.
    shortCommon.bytes[19] = 10;
    ByteWriter notAiff = whole;
    notAiff.bytes[11] = 'X';
    for (const auto& [name, image] : std::vector<std::pair<std::string, ByteWriter>>{
             {"header cut inside COMM", cut(30)},
             {"no SSND", noSound},
             {"no COMM", noCommon},
             {"COMM too short", shortCommon},
             {"another form type", notAiff},
             {"shorter than 20 bytes", cut(19)}})
        EXPECT_EQ(hostFrames("refused.aiff", image), -1) << name;
}
