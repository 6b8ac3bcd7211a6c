// The WAV container through the host: its tags, the lengths it reports and the files it refuses.
#include "tests/audioengine/pcm/PcmFixtures.h"
#include "tests/support/TagRecorder.h"

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "plugins/common/ContainerHandle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace pcmfixtures;
using testing::ElementsAre;

namespace
{
// 100 frames of 16-bit stereo take 400 bytes, the data size behind the numbers in the tests below.
constexpr int frames = 100;

// Four bytes per frame: two channels of two bytes. The pattern wraps within a byte, so index 37
// holds 259 - 256 = 3.
std::vector<std::uint8_t> stereo16(int frameCount)
{
    std::vector<std::uint8_t> data(std::size_t(frameCount) * 4);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7);
    return data;
}

// Writes the fields as given without checking that they agree, so tests can state contradictions
// such as block align 2 for 16-bit stereo. Only the byte rate is derived: 44100 * 4 = 176400.
ByteWriter fmtChunk(int tag, int channels, int sampleRate, int blockAlign, int bits)
{
    ByteWriter chunk;
    chunk.text("fmt ").le(16, 4).le(std::uint64_t(tag), 2).le(std::uint64_t(channels), 2);
    chunk.le(std::uint64_t(sampleRate), 4).le(std::uint64_t(sampleRate * blockAlign), 4);
    chunk.le(std::uint64_t(blockAlign), 2).le(std::uint64_t(bits), 2);
    return chunk;
}

// A RIFF WAVE image of the given chunks, with the RIFF size that covers them.
ByteWriter riff(const std::vector<ByteWriter>& chunks)
{
    // Starts at 4 for the WAVE code. The chunks already include their 8-byte headers, so a 24-byte
    // fmt chunk and a 408-byte data chunk give 436.
    std::size_t size = 4;
    for (const ByteWriter& chunk : chunks)
        size += chunk.bytes.size();
    ByteWriter image;
    image.text("RIFF").le(size, 4).text("WAVE");
    for (const ByteWriter& chunk : chunks)
        image.raw(chunk.bytes);
    return image;
}

// The stated size is separate from the bytes written, so a chunk can claim more data than it has.
ByteWriter dataChunk(const std::vector<std::uint8_t>& data, std::uint64_t statedSize)
{
    return ByteWriter().text("data").le(statedSize, 4).raw(data);
}

ByteWriter dataChunk(const std::vector<std::uint8_t>& data)
{
    return dataChunk(data, data.size());
}

const ByteWriter stereoFmt = fmtChunk(1, 2, 44100, 4, 16);

// Opens the file through the host and returns the tags it reported, in order. A refused file gives
// one entry that matches no expected tag, so the matcher's message shows the cause. The input
// stream is declared before the reader that points to it and so outlives it.
std::vector<std::string> hostTags(const juce::File& file)
{
    juce::FileInputStream input(file);
    quellor::SeekableJuceInputStream reader(&input, false);
    TagRecorder recorder;
    quellor::ContainerHandle handle;
    if (!quellor::AudioPluginManager::getInstance().openContainer(&reader, &handle, &recorder, true))
        return {"not opened"};
    return recorder.tags;
}
} // namespace

TEST(WavContainer, InfoArtistIsReportedAsTpe1InUtf8AndTitleAsTit2)
{
    const juce::File source = bySox("source.wav", {2, 44100}, {"-b", "16"});
    const juce::File tagged =
        byFfmpeg("tagged.wav", source, {"-c:a", "pcm_s16le", "-metadata", "artist=Abba", "-metadata", "title=Waterloo",
                                        "-metadata", "comment=not mapped"});
    // The matcher demands exactly these two entries, so the comment must not be reported. Order is
    // left open because ffmpeg decides how the tags are laid out.
    EXPECT_THAT(hostTags(tagged), testing::UnorderedElementsAre("3:TPE1=Abba", "2:TIT2=Waterloo"));
}

TEST(WavContainer, CartTitleAndArtistComeBeforeTheInfoTags)
{
    ByteWriter cart;
    // 196 bytes: a 4-byte version and three 64-byte text fields. Each text is filled up with zeros
    // to its field's width, 10 + 54 for the title and 11 + 53 for the artist; the third field
    // stays empty.
    cart.text("cart").le(4 + 64 + 64 + 64, 4).text("0101");
    cart.text("Cart title").zeros(54).text("Cart artist").zeros(53).zeros(64);
    ByteWriter list;
    // IART states 5 bytes, the name and its terminator, and the sixth is the pad byte. The LIST
    // size counts that pad: 4 for INFO, 8 for the IART header and 6 for its content.
    list.text("LIST").le(4 + 8 + 6, 4).text("INFO").text("IART").le(5, 4).text("Abba").zeros(2);
    const juce::File file = save("cart.wav", riff({stereoFmt, cart, list, dataChunk(stereo16(frames))}));
    // Order matters here. The artist is reported twice, the cart's first, and neither replaces the
    // other.
    EXPECT_THAT(hostTags(file), ElementsAre("2:TIT2=Cart title", "3:TPE1=Cart artist", "3:TPE1=Abba"));
}

TEST(WavContainer, FactLengthIsClampedToTheDataPresent)
{
    // The fact chunk claims a million frames where 100 are present. It is tried on both sides of
    // the data chunk because the limit must hold in either order.
    const ByteWriter fact = ByteWriter().text("fact").le(4, 4).le(1000000, 4);
    EXPECT_EQ(hostFrames("fact-before.wav", riff({stereoFmt, fact, dataChunk(stereo16(frames))})), frames);
    EXPECT_EQ(hostFrames("fact-after.wav", riff({stereoFmt, dataChunk(stereo16(frames)), fact})), frames);
    // A fact length below the data present is taken as it is, so the smaller of the two counts
    // wins.
    const ByteWriter shortFact = ByteWriter().text("fact").le(4, 4).le(60, 4);
    EXPECT_EQ(hostFrames("fact-short.wav", riff({stereoFmt, shortFact, dataChunk(stereo16(frames))})), 60);
}

TEST(WavContainer, OddSizedChunksAreFollowedWithAndWithoutTheirPadByte)
{
    // RIFF pads odd chunks to an even length, but some files leave the byte out. The data chunk
    // then starts 11 bytes after the start of junk instead of 12, and it must be found at either
    // place.
    const ByteWriter padded = ByteWriter().text("junk").le(3, 4).text("abc").zeros(1);
    const ByteWriter unpadded = ByteWriter().text("junk").le(3, 4).text("abc");
    EXPECT_EQ(hostFrames("padded.wav", riff({stereoFmt, padded, dataChunk(stereo16(frames))})), frames);
    EXPECT_EQ(hostFrames("unpadded.wav", riff({stereoFmt, unpadded, dataChunk(stereo16(frames))})), frames);
}

TEST(WavContainer, DataCutShortOpensWithTheWholeFramesPresent)
{
    const std::vector<std::uint8_t> present = stereo16(frames);
    // The stated 502 bytes would make 125 whole frames, but only 400 bytes are there. The RIFF
    // size still covers just what was written.
    ByteWriter image = riff({stereoFmt, dataChunk(present, present.size() + 102)});
    EXPECT_EQ(hostFrames("cut.wav", image), frames);
    image = riff({stereoFmt, dataChunk(present, 0xFFFFFFF0)});
    EXPECT_EQ(hostFrames("absurd-data-size.wav", image), frames);
}

TEST(WavContainer, RefusesMalformedAndUnsupportedFiles)
{
    const std::vector<std::uint8_t> data = stereo16(frames);
    // A full 40-byte extensible fmt chunk: 16 basic bytes, 2 for the extension size, 2 valid bits,
    // 4 channel mask and 16 sub-format. The sub-format begins with 2 where PCM has 1.
    ByteWriter extensibleUnknown;
    extensibleUnknown.text("fmt ").le(40, 4).le(0xFFFE, 2).le(2, 2).le(44100, 4).le(176400, 4).le(4, 2).le(16, 2);
    extensibleUnknown.le(22, 2).le(16, 2).le(3, 4).le(0x0002, 4).le(0x00100000, 4).le(0xAA000080, 4).le(0x719B3800, 4);
    // Carries the extensible tag but ends after the basic 16 bytes, so there is no sub-format to
    // read.
    ByteWriter extensibleShort;
    extensibleShort.text("fmt ").le(16, 4).le(0xFFFE, 2).le(2, 2).le(44100, 4).le(176400, 4).le(4, 2).le(16, 2);
    // Works on a copy, since stereoFmt is shared by the tests. Bytes 4 to 7 hold the chunk size,
    // which becomes 0xFFFFFFFF.
    ByteWriter absurdFmt = ByteWriter().raw(stereoFmt.bytes);
    absurdFmt.bytes[4] = absurdFmt.bytes[5] = absurdFmt.bytes[6] = absurdFmt.bytes[7] = 0xFF;
    ByteWriter truncated = riff({stereoFmt, dataChunk(data)});
    // 24 bytes leave the 12-byte RIFF header, the 8-byte fmt chunk header and only 4 of its 16
    // content bytes.
    truncated.bytes.resize(24);
    ByteWriter chopped = riff({stereoFmt, dataChunk(data)});
    // The RIFF size counts from byte 8, so 20 ends the file's stated content at byte 28, inside
    // the fmt chunk and before the data at 36.
    chopped.bytes[4] = 20;
    chopped.bytes[5] = chopped.bytes[6] = chopped.bytes[7] = 0;

    // Apart from the field under test, most cases stay consistent: 300 channels come with block
    // align 600, and 64-bit mono with 8. Empty data must be refused, not opened with a length of
    // zero.
    const std::vector<std::pair<std::string, ByteWriter>> refused = {
        {"shorter than 20 bytes", ByteWriter().text("RIFF").le(4, 4).text("WAVE")},
        {"header cut inside fmt", truncated},
        {"not WAVE", ByteWriter().text("RIFF").le(40, 4).text("AVI ").zeros(40)},
        {"zero channels", riff({fmtChunk(1, 0, 44100, 4, 16), dataChunk(data)})},
        {"zero sample rate", riff({fmtChunk(1, 2, 0, 4, 16), dataChunk(data)})},
        {"block align 0", riff({fmtChunk(1, 2, 44100, 0, 16), dataChunk(data)})},
        {"block align below the samples", riff({fmtChunk(1, 2, 44100, 2, 16), dataChunk(data)})},
        {"zero bits", riff({fmtChunk(1, 2, 44100, 4, 0), dataChunk(data)})},
        {"300 channels", riff({fmtChunk(1, 300, 44100, 600, 16), dataChunk(data)})},
        {"ADPCM", riff({fmtChunk(2, 2, 44100, 4, 16), dataChunk(data)})},
        {"MPEG layer III", riff({fmtChunk(0x55, 2, 44100, 1, 0), dataChunk(data)})},
        {"64-bit float", riff({fmtChunk(3, 1, 44100, 8, 64), dataChunk(data)})},
        {"extensible of another sub-format", riff({extensibleUnknown, dataChunk(data)})},
        {"extensible too short", riff({extensibleShort, dataChunk(data)})},
        {"absurd fmt size", riff({absurdFmt, dataChunk(data)})},
        {"two fmt chunks", riff({stereoFmt, stereoFmt, dataChunk(data)})},
        {"data before fmt", riff({dataChunk(data), stereoFmt})},
        {"no data", riff({stereoFmt, ByteWriter().text("junk").le(8, 4).zeros(8)})},
        {"empty data", riff({stereoFmt, dataChunk({})})},
        {"short fact", riff({stereoFmt, ByteWriter().text("fact").le(2, 4).zeros(2), dataChunk(data)})},
        {"RIFF ends before the data", chopped}};
    for (const auto& [name, image] : refused)
        EXPECT_EQ(hostFrames("refused.wav", image), -1) << name;
}
