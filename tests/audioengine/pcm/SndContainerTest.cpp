// The SND/AU container through the host: the frames it serves and the files it refuses.
#include "tests/audioengine/pcm/PcmFixtures.h"

#include <gtest/gtest.h>

using namespace pcmfixtures;

namespace
{
// The defaults describe a valid file: a 24-byte header, then 400 bytes of 16-bit stereo, which is
// 100 frames of 4 bytes. Tests change single fields, and nothing keeps size and dataBytes in step.
struct Snd
{
    std::uint32_t offset = 24;
    std::uint32_t size = 400;
    std::uint32_t encoding = 3;
    std::uint32_t rate = 8000;
    std::uint32_t channels = 2;
    std::size_t dataBytes = 400;

    ByteWriter image() const
    {
        ByteWriter image;
        image.text(".snd").be(offset, 4).be(size, 4).be(encoding, 4).be(rate, 4).be(channels, 4);
        // Pads up to a moderately larger offset only. A huge one such as 0x7FFFFFFF is just stated
        // in the header, so the image stays small and the offset points past its end.
        image.zeros(offset > 24 && offset < 1000 ? offset - 24 : 0);
        for (std::size_t i = 0; i < dataBytes; ++i)
            image.bytes.push_back(std::uint8_t(i * 3));
        return image;
    }
};
} // namespace

TEST(SndContainer, UnknownDataSizeUsesEveryByteAfterTheOffset)
{
    Snd snd;
    snd.size = 0xFFFFFFFF;
    // 402 / 4 leaves half a frame over, which must not be counted.
    snd.dataBytes = 402;
    EXPECT_EQ(hostFrames("unknown.au", snd.image()), 100);
}

TEST(SndContainer, DataCutShortGivesTheWholeFramesPresent)
{
    Snd snd;
    // The header promises 1000 frames, but only 400 bytes follow.
    snd.size = 4000;
    EXPECT_EQ(hostFrames("cut.au", snd.image()), 100);
}

TEST(SndContainer, RefusesMalformedAndUnsupportedFiles)
{
    // Each variant starts from a valid image, so a refusal can be put down to the change made.
    const auto with = [](auto change) {
        Snd snd;
        change(snd);
        return snd.image();
    };
    ByteWriter truncated = Snd().image();
    truncated.bytes.resize(23);
    // In the last case the header is padded to 424 bytes and no data follows, so the offset lands
    // exactly on the end of the file.
    const std::vector<std::pair<std::string, ByteWriter>> refused = {
        {"header shorter than 24 bytes", truncated},
        {"compressed encoding 23", with([](Snd& s) { s.encoding = 23; })},
        {"64-bit float encoding 7", with([](Snd& s) { s.encoding = 7; })},
        {"zero channels", with([](Snd& s) { s.channels = 0; })},
        {"300 channels", with([](Snd& s) { s.channels = 300; })},
        {"sample rate 0", with([](Snd& s) { s.rate = 0; })},
        {"data offset beyond the end", with([](Snd& s) { s.offset = 0x7FFFFFFF; })},
        {"data offset at the end", with([](Snd& s) { s.offset = 424; s.dataBytes = 0; })}};
    for (const auto& [name, image] : refused)
        EXPECT_EQ(hostFrames("refused.au", image), -1) << name;
}
