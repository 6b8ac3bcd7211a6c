// Damaged streams of every layer decode to the end: bit flips, cut frames and junk between frames
// never make a decoder read outside its data (the sanitizer build checks) or produce non-numbers.
#include "tests/plugins/mpeg/AudioTools.h"
#include "tests/plugins/mpeg/Layer1StreamWriter.h"
#include "tests/plugins/mpeg/MpegFrameSplitter.h"
#include "tests/plugins/mpeg/MpegTestDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace mpegtest
{
namespace
{
// The numeric value, 0 to 2 in this order, is what a failing case prints in its trace.
enum class Damage
{
    bitFlips,
    cutFrames,
    junkBetweenFrames,
};

// Works on its own copy, so each kind starts from the intact stream. `bytes` must not be empty for
// bit flips, since its size is the divisor. Callers split the result again, so the decoder gets
// whatever frames the splitter still finds.
std::vector<uint8_t> damage(std::vector<uint8_t> bytes, Damage kind, std::mt19937& random)
{
    switch (kind)
    {
    case Damage::bitFlips:
        for (int i = 0; i < 400; ++i)
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        return bytes;
    case Damage::cutFrames:
    {
        std::vector<uint8_t> cut;
        // About one frame in three is cut: one of 417 bytes keeps 0 to 416 of them, and 0 drops it
        // whole.
        for (const Frame& frame : splitFrames(bytes))
            cut.insert(cut.end(), frame.bytes.begin(), frame.bytes.begin() + static_cast<long>(random() % 3 == 0 ? random() % frame.bytes.size() : frame.bytes.size()));
        return cut;
    }
    case Damage::junkBetweenFrames:
    {
        std::vector<uint8_t> mixed;
        for (const Frame& frame : splitFrames(bytes))
        {
            mixed.insert(mixed.end(), frame.bytes.begin(), frame.bytes.end());
            // Adds 0 to 39 bytes, over a quarter of them 0xff, the byte a frame sync starts with,
            // so the splitter meets false starts.
            for (unsigned n = random() % 40; n > 0; --n)
                mixed.push_back(random() % 4 == 0 ? 0xff : static_cast<uint8_t>(random()));
        }
        return mixed;
    }
    }
    return bytes;
}

std::vector<uint8_t> encoded(const std::string& command, const std::string& name)
{
    const auto out = scratchFolder() / name;
    // An ASSERT macro can't be used here, because it needs a function that returns void.
    EXPECT_TRUE(run(command + " " + makeSignal(44100, 2).string() + " " + out.string()));
    return readBytes(out);
}

TEST(MpegCorruptStreams, decodeToTheEndWithFiniteSamples)
{
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> streams = {
        {"layer III MPEG-1 VBR joint", encoded("lame -t -V 2", "c1.mp3")},
        {"layer III MPEG-2 CRC", encoded("lame -t -p --resample 22.05 -b 64", "c2.mp3")},
        {"layer III MPEG-2.5", encoded("lame -t --resample 8 -b 24", "c3.mp3")},
        {"layer II", encoded("twolame -b 192 -m j", "c4.mp2")},
        {"layer I", writeLayer1Stream({"", 3, 1, 6, 1, 2})},
    };
    // The fixed seed makes the damage repeatable. All 15 cases draw from this one generator, so
    // adding or reordering cases changes the damage of those after it.
    std::mt19937 random(7);
    for (const auto& [name, bytes] : streams)
        for (Damage kind : {Damage::bitFlips, Damage::cutFrames, Damage::junkBetweenFrames})
        {
            SCOPED_TRACE(std::string(name) + " damage " + std::to_string(static_cast<int>(kind)));
            // The layer III decoder prints messages about bad data; they are captured and dropped.
            testing::internal::CaptureStdout();
            const Decoded decoded = decodeFrames(splitFrames(damage(bytes, kind, random)));
            testing::internal::GetCapturedStdout();
            // all_of is true for an empty range, so without this line a decoder that gave nothing
            // would pass.
            EXPECT_GT(decoded.samples.size(), 0u);
            EXPECT_TRUE(std::all_of(decoded.samples.begin(), decoded.samples.end(), [](float v) { return std::isfinite(v); }));
        }
}

TEST(MpegCorruptStreams, junkAloneGivesNoCrash)
{
    std::mt19937 random(11);
    std::vector<uint8_t> junk(20000);
    // With a third of the bytes forced to 0xff, roughly 2800 of the 20000 positions look like an
    // 11-bit frame sync.
    for (uint8_t& b : junk)
        b = random() % 3 == 0 ? 0xff : static_cast<uint8_t>(random());
    testing::internal::CaptureStdout();
    const Decoded decoded = decodeFrames(splitFrames(junk));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::all_of(decoded.samples.begin(), decoded.samples.end(), [](float v) { return std::isfinite(v); }));
}

TEST(MpegFullScale, sineAt0dBDecodesToPeaksNearOne)
{
    const auto wav = scratchFolder() / "full.wav";
    const auto mp3 = scratchFolder() / "full.mp3";
    ASSERT_TRUE(run("sox -n -r 44100 -c 2 -b 16 " + wav.string() + " synth 1 sine 1000 gain -0.1"));
    ASSERT_TRUE(run("lame -t -b 320 " + wav.string() + " " + mp3.string()));
    const Decoded decoded = decodeFrames(splitFrames(readBytes(mp3)));
    float peak = 0;
    for (float v : decoded.samples)
        peak = std::max(peak, std::abs(v));
    // A gain of -0.1 dB puts the peak at about 0.989; the margins leave room for coding error but
    // not for a wrong output scale. No samples at all would leave the peak at 0 and fail here.
    EXPECT_GT(peak, 0.95f);
    EXPECT_LT(peak, 1.05f);
}
} // namespace
} // namespace mpegtest
