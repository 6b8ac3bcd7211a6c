// Every PCM, float and companded variant of the WAV, AIFF/AIFC and SND/AU containers, made by sox
// and ffmpeg (or patched from their files where no tool writes the variant), decoded through the
// real host and modules and judged by sox.
#include "tests/audioengine/pcm/PcmFixtures.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace pcmfixtures;

namespace pcmfixtures
{
// It has to stand in the namespace of Layout, where GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.channels << " channels, " << layout.sampleRate << " Hz";
}
} // namespace pcmfixtures

namespace
{
enum class Judged
{
    bitExact, // integer samples of up to 24 bits: the same float32 bytes as sox
    close, // 32-bit integers and floats, which sox carries through a 32-bit integer
    aLaw,
    muLaw
};

// The file to decode and the file that sox reads as the same samples.
struct Fixture
{
    juce::File file;
    // Equal to file where sox can read the variant itself.
    juce::File reference;
};

// One way of storing samples. Building the list runs no tool: make is called by the test, with the
// stem for its file names and the layout wanted.
struct Variant
{
    std::string name;
    Judged judged;
    std::function<Fixture(const std::string& stem, Layout)> make;
};

Variant soxMade(const std::string& name, Judged judged, const std::string& extension,
                std::vector<std::string> options)
{
    // The lambda outlives this call, so it captures the name, extension and options by copy.
    return {name, judged, [=](const std::string& stem, Layout layout) {
                const juce::File file = bySox(stem + extension, layout, options);
                return Fixture{file, file};
            }};
}

// A variant that no tool writes: a tool's file with its compression type renamed.
Variant renamed(const std::string& name, Judged judged, const Variant& original, const char* from, const char* to)
{
    // The original is made under a stem of its own, which keeps it apart from the renamed copy.
    // The samples stay as they were, so the original's reference still holds, and sox need not
    // know the new code.
    return {name, judged, [=](const std::string& stem, Layout layout) {
                const Fixture made = original.make(stem + "-original", layout);
                return Fixture{withCodeReplaced(stem + ".aifc", made.file, from, to), made.reference};
            }};
}

// An AIFC file that ffmpeg writes from the sox-made source, codes or samples unchanged: sox reads
// the source (it cannot read every AIFC compression type).
Variant ffmpegMade(const std::string& name, Judged judged, std::vector<std::string> sourceOptions,
                   const std::string& codec)
{
    return {name, judged, [=](const std::string& stem, Layout layout) {
                const juce::File source = bySox(stem + "-source.wav", layout, sourceOptions);
                // The muxer is named explicitly. With the codec "copy" the companded bytes pass
                // through untouched; with pcm_s16le the 16-bit samples stay little-endian, as in
                // the WAV source.
                const juce::File file = byFfmpeg(stem + ".aif", source, {"-c:a", codec, "-f", "aiff"});
                return Fixture{file, source};
            }};
}

// A plain (format tag 1) WAV around samples that sox writes as extensible.
Variant plainWav(const std::string& name, Judged judged, int bits)
{
    return {name, judged, [=](const std::string& stem, Layout layout) {
                const juce::File source = bySox(stem + "-source.wav", layout, {"-b", std::to_string(bits)});
                // Bytes per frame, for widths of whole bytes: 24-bit stereo gives 24 / 8 * 2 = 6.
                const int blockAlign = bits / 8 * layout.channels;
                return Fixture{save(stem + ".wav", wavImage(1, layout.channels, layout.sampleRate, bits, blockAlign,
                                                            rawSamples(source, bits))),
                               source};
            }};
}

// The same samples in a byte-swapped SND file. The judgement and the reference come from the
// big-endian variant, since the byte order must not change what is heard.
Variant littleEndian(const std::string& name, const Variant& bigEndian)
{
    return {name, bigEndian.judged, [=](const std::string& stem, Layout layout) {
                const Fixture made = bigEndian.make(stem + "-original", layout);
                return Fixture{littleEndianSnd(stem + ".snd", made.file), made.reference};
            }};
}

std::vector<Variant> variants()
{
    // The AIFC variants named here serve twice: some enter the list themselves, and they are the
    // originals that the renamed ones are made from.
    const Variant aifcNone16 = soxMade("aifc_NONE_16", Judged::bitExact, ".aifc", {"-b", "16"});
    const Variant aifcNone24 = soxMade("aifc_NONE_24", Judged::bitExact, ".aifc", {"-b", "24"});
    const Variant aifcNone32 = soxMade("aifc_NONE_32", Judged::close, ".aifc", {"-b", "32"});
    const Variant aifcFloat = soxMade("aifc_fl32", Judged::close, ".aifc", {"-e", "float", "-b", "32"});
    const Variant aifcALaw = ffmpegMade("aifc_alaw", Judged::aLaw, {"-e", "a-law"}, "copy");
    const Variant aifcMuLaw = ffmpegMade("aifc_ulaw", Judged::muLaw, {"-e", "mu-law"}, "copy");
    const std::vector<Variant> snd = {
        soxMade("snd_1_mulaw", Judged::muLaw, ".au", {"-e", "mu-law"}),
        soxMade("snd_2_8bit", Judged::bitExact, ".au", {"-e", "signed", "-b", "8"}),
        soxMade("snd_3_16bit", Judged::bitExact, ".au", {"-b", "16"}),
        soxMade("snd_4_24bit", Judged::bitExact, ".au", {"-b", "24"}),
        soxMade("snd_5_32bit", Judged::close, ".au", {"-b", "32"}),
        soxMade("snd_6_float", Judged::close, ".au", {"-e", "float", "-b", "32"}),
        soxMade("snd_27_alaw", Judged::aLaw, ".au", {"-e", "a-law"})};

    std::vector<Variant> all = {
        soxMade("wav_1_u8", Judged::bitExact, ".wav", {"-e", "unsigned", "-b", "8"}),
        soxMade("wav_1_16", Judged::bitExact, ".wav", {"-b", "16"}),
        plainWav("wav_1_24", Judged::bitExact, 24),
        plainWav("wav_1_32", Judged::close, 32),
        soxMade("wav_3_float", Judged::close, ".wav", {"-e", "float", "-b", "32"}),
        soxMade("wav_6_alaw", Judged::aLaw, ".wav", {"-e", "a-law"}),
        soxMade("wav_7_mulaw", Judged::muLaw, ".wav", {"-e", "mu-law"}),
        soxMade("wav_extensible_24", Judged::bitExact, ".wav", {"-b", "24"}),
        soxMade("wav_extensible_32", Judged::close, ".wav", {"-b", "32"}),
        {"wav_extensible_float", Judged::close,
         [](const std::string& stem, Layout layout) {
             const juce::File source = bySox(stem + "-source.wav", layout, {"-b", "16"});
             // sox reads this float file itself as the reference, so the 16-bit source has no part
             // in the comparison.
             const juce::File file = byFfmpeg(stem + ".wav", source, {"-c:a", "pcm_f32le"});
             return Fixture{file, file};
         }},
        soxMade("aiff_8", Judged::bitExact, ".aiff", {"-b", "8"}),
        soxMade("aiff_16", Judged::bitExact, ".aiff", {"-b", "16"}),
        soxMade("aiff_24", Judged::bitExact, ".aiff", {"-b", "24"}),
        soxMade("aiff_32", Judged::close, ".aiff", {"-b", "32"}),
        aifcNone16,
        renamed("aifc_twos", Judged::bitExact, aifcNone16, "NONE", "twos"),
        renamed("aifc_in24", Judged::bitExact, aifcNone24, "NONE", "in24"),
        renamed("aifc_in32", Judged::close, aifcNone32, "NONE", "in32"),
        ffmpegMade("aifc_sowt", Judged::bitExact, {"-b", "16"}, "pcm_s16le"),
        aifcFloat,
        renamed("aifc_FL32", Judged::close, aifcFloat, "fl32", "FL32"),
        aifcALaw,
        renamed("aifc_ALAW", Judged::aLaw, aifcALaw, "alaw", "ALAW"),
        aifcMuLaw,
        renamed("aifc_ULAW", Judged::muLaw, aifcMuLaw, "ulaw", "ULAW")};
    for (const Variant& bigEndian : snd)
    {
        all.push_back(bigEndian);
        // The first three letters are swapped, so snd_3_16bit becomes dns_3_16bit. Names must stay
        // unique, because GoogleTest rejects duplicate parameter names.
        all.push_back(littleEndian("dns" + bigEndian.name.substr(3), bigEndian));
    }
    return all;
}

// The curves of the A-law/mu-law decoder: the continuous laws at 128 equal code steps per sign,
// in float32 arithmetic (A = 87.7, mu = 255).
float companded(Judged law, std::uint8_t code)
{
    float magnitude = 0;
    if (law == Judged::aLaw)
    {
        const float a = 87.7f;
        const float l = 1.0f + std::log(a);
        // A-law stores its codes with alternate bits inverted; the exclusive-or with 85 turns them
        // back into steps 0 to 127. Code 0xD5 gives step 0 and silence, 0xAA step 127 and full
        // scale.
        const float y = float((code & 127) ^ 85) / 127.0f;
        // Below 1 / l, about 0.183, the law is a straight line, which covers steps 0 to 23; from
        // step 24 on it is exponential. At y = 1 the exponential gives a / a = 1.
        magnitude = 1.0f / l > y ? y * l / a : std::exp(y * l - 1.0f) / a;
    }
    else
    {
        // Mu-law codes count downwards: 0xFF is step 0 and silence, 0x80 is step 127, where (256 -
        // 1) / 255 gives 1.
        const float y = float(127 - (code & 127)) / 127.0f;
        magnitude = (std::pow(256.0f, y) - 1.0f) / 255.0f;
    }
    // A clear top bit means negative in both laws. The negative code for silence (0x55 in A-law,
    // 0x7F in mu-law) yields -0.0f, which the bytewise comparison in the test tells apart from
    // 0.0f.
    return code < 128 ? -magnitude : magnitude;
}

// The stored codes of a companded file, interleaved, as sox re-encodes them (an exact round trip).
std::vector<std::uint8_t> storedCodes(const juce::File& file, Judged law)
{
    // The types al and ul have no header, so the output is nothing but codes, one byte per sample.
    const std::string codes =
        runTool("sox", {file.getFullPathName().toStdString(), "-t", law == Judged::aLaw ? "al" : "ul", "-"});
    return {codes.begin(), codes.end()};
}

// Compares the common length alone, so callers must check the sizes first.
float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Test names are the variant's.
void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

// The mono layout also checks that a single channel is served on both sides.
const Layout layouts[] = {{1, 8000}, {2, 22050}, {2, 48000}};

class PcmDecode : public testing::TestWithParam<std::tuple<Variant, Layout>>
{
};
} // namespace

TEST_P(PcmDecode, HostOutputMatchesSoxAndTheFrameCountMatchesSoxi)
{
    const auto& [variant, layout] = GetParam();
    const Fixture fixture = variant.make(variant.name, layout);
    ASSERT_TRUE(fixture.file.existsAsFile()) << "the tools did not make the fixture";

    const DecodedAudio decoded = decodeThroughHost(fixture.file);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.sampleRate, layout.sampleRate);
    // Counted on the reference, because sox cannot open some of the decoded variants.
    EXPECT_EQ(decoded.lengthInFrames, soxFrames(fixture.reference));
    // The host delivers two channels, so a mono reference is played twice: remix 1 1 instead of 1
    // 2.
    const std::vector<float> expected = referenceFloats(
        "sox", {fixture.reference.getFullPathName().toStdString(), "-t", "f32", "-", "remix", "1",
                layout.channels == 1 ? "1" : "2"});
    // Fatal on purpose: the memcmp below reads expected.size() floats from the decoded buffer.
    ASSERT_EQ(decoded.interleaved.size(), expected.size());

    switch (variant.judged)
    {
    case Judged::bitExact:
        EXPECT_EQ(std::memcmp(decoded.interleaved.data(), expected.data(), expected.size() * sizeof(float)), 0)
            << "largest difference " << largestDifference(decoded.interleaved, expected);
        break;
    case Judged::close:
        EXPECT_LT(largestDifference(decoded.interleaved, expected), 1e-6f);
        break;
    case Judged::aLaw:
    case Judged::muLaw:
    {
        // A loose bound, because sox follows the segmented G.711 tables and the host the
        // continuous curve. It would catch swapped channels or a wrong law; the exact check
        // against the curve comes after it.
        EXPECT_LE(largestDifference(decoded.interleaved, expected), 0.027f);
        const std::vector<std::uint8_t> codes = storedCodes(fixture.reference, variant.judged);
        // Two floats per frame whatever the layout: 100 mono codes make 200 values, 100 stereo
        // codes make 100. It also ensures that the curve built below is as long as the decoded
        // audio.
        ASSERT_EQ(codes.size() * 2 / std::size_t(layout.channels), expected.size());
        std::vector<float> curve;
        for (std::size_t frame = 0; frame < codes.size() / std::size_t(layout.channels); ++frame)
        {
            const std::size_t first = frame * std::size_t(layout.channels);
            curve.push_back(companded(variant.judged, codes[first]));
            // The index channels - 1 is the same code again for mono and the right channel for
            // stereo, which suffices for layouts of one or two channels.
            curve.push_back(companded(variant.judged, codes[first + std::size_t(layout.channels - 1)]));
        }
        // Exact down to the bit, so companded must keep its float32 operations in step with the
        // decoder's; even an equivalent formula could round differently.
        EXPECT_EQ(std::memcmp(decoded.interleaved.data(), curve.data(), curve.size() * sizeof(float)), 0)
            << "largest difference from the curve " << largestDifference(decoded.interleaved, curve);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, PcmDecode, testing::Combine(testing::ValuesIn(variants()), testing::ValuesIn(layouts)),
                         [](const testing::TestParamInfo<PcmDecode::ParamType>& info) {
                             const Layout layout = std::get<1>(info.param);
                             // Gives names such as wav_1_16_2ch_48000. GoogleTest accepts only
                             // letters, digits and underscores here, which binds the variant names
                             // too.
                             return std::get<0>(info.param).name + "_" + std::to_string(layout.channels) + "ch_" +
                                    std::to_string(layout.sampleRate);
                         });
