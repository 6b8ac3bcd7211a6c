// MPEG audio inside WAV files through the real host and modules: the data chunk is opened as a
// nested container, decodes like the bare stream, nests only to a bounded depth, and a payload
// that no container accepts gives no reader.
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TagRecorder.h"
#include "tests/support/ToolRunner.h"

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ContainerPlugin.h"
#include "plugins/demux_wav/NestedPayload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quellor;

namespace
{
constexpr std::uint64_t mpegLayer3Tag = 0x55;
constexpr std::int64_t wrappedDataStart = 44; // RIFF header, 16-byte format chunk, data chunk header

juce::File homeFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

juce::File makeTone()
{
    // Each call overwrites the same tone.wav, so the result is good only until the next call.
    const juce::File wav = homeFile("tone.wav");
    runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", pathOf(wav), "synth", "1", "sine", "440"});
    return wav;
}

std::vector<std::uint8_t> bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* begin = static_cast<const std::uint8_t*>(block.getData());
    return {begin, begin + block.getSize()};
}

juce::File save(const char* name, const std::vector<std::uint8_t>& bytes)
{
    const juce::File file = homeFile(name);
    // The old content is replaced as a whole, so a test can reuse a name in a loop without bytes
    // left over from a longer case.
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// A WAV file with format tag 0x55 and no fact chunk whose data chunk holds payload.
std::vector<std::uint8_t> wrapInWav(const std::vector<std::uint8_t>& payload)
{
    ByteWriter image;
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk with its
    // header, 8 for the data header, then the payload.
    image.text("RIFF").le(4 + 24 + 8 + payload.size(), 4).text("WAVE");
    // Tag, channels, sample rate, bytes per second, block alignment and bits per sample; 16000
    // bytes per second is 128 kbit/s.
    image.text("fmt ").le(16, 4).le(mpegLayer3Tag, 2).le(2, 2).le(44100, 4).le(16000, 4).le(1, 2).le(0, 2);
    image.text("data").le(payload.size(), 4).raw(payload);
    return image.bytes;
}

std::vector<std::uint8_t> wrapInWav(std::vector<std::uint8_t> payload, int layers)
{
    // Each pass wraps the previous result, adding 44 bytes in front: with two layers the innermost
    // payload starts at byte 88, and with none it comes back unchanged.
    for (int i = 0; i < layers; ++i)
        payload = wrapInWav(payload);
    return payload;
}

// MPEG audio made by ffmpeg inside a WAV file, and the same stream copied out bare (no ID3 tag,
// no Xing frame), so both hold the very same frames.
struct FfmpegPair
{
    juce::File wav;
    juce::File bare;
};

FfmpegPair makeFfmpegPair()
{
    const FfmpegPair pair{homeFile("mp3.wav"), homeFile("bare.mp3")};
    runTool("ffmpeg", {"-v", "error", "-y", "-i", pathOf(makeTone()), "-c:a", "libmp3lame", "-b:a", "128k", "-metadata",
                       "title=Song", pathOf(pair.wav)});
    // The bare file is copied from the WAV file just written, so the order of the two runs
    // matters; encoding the tone twice would not guarantee equal frames.
    runTool("ffmpeg", {"-v", "error", "-y", "-i", pathOf(pair.wav), "-c:a", "copy", "-f", "mp3", "-write_xing", "0",
                       "-id3v2_version", "0", "-write_id3v1", "0", pathOf(pair.bare)});
    return pair;
}

juce::File makeLameMp3()
{
    const juce::File mp3 = homeFile("lame.mp3");
    runTool("lame", {"--quiet", "-b", "128", pathOf(makeTone()), pathOf(mp3)});
    return mp3;
}

// The first frames' byte span as the host's outermost container reports it.
std::pair<std::uint64_t, std::uint64_t> byteRangeOf(const juce::File& file)
{
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);
    AudioPluginManager& host = AudioPluginManager::getInstance();
    // Declared after the input and its wrapper, so it is destroyed before them and never outlives
    // the stream it was opened on.
    ContainerHandle handle;
    std::uint64_t start = 0, end = 0;
    // The short-circuit keeps the order open, count, prepare, and asks for the range only if all
    // three succeed. Otherwise both ends stay 0, which the caller's check that start lies below
    // end rejects.
    if (host.openContainer(&reader, &handle, nullptr, false) && host.getStreamCount(&handle, nullptr) == 1 &&
        host.prepareStream(&handle, false) == 1)
        handle.plugin->getByteRange(handle.instance, 1152, 3 * 1152, &start, &end);
    return {start, end};
}

std::vector<std::string> hostTags(const juce::File& file)
{
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);
    TagRecorder recorder;
    ContainerHandle handle;
    AudioPluginManager& host = AudioPluginManager::getInstance();
    // The placeholder entry makes a failed open readable in the matcher's message instead of
    // looking like a file without tags.
    if (!host.openContainer(&reader, &handle, &recorder, true))
        return {"not opened"};
    // The recorder is passed here as well, so tags reported while the streams are counted are
    // collected along with those from opening.
    host.getStreamCount(&handle, &recorder);
    return recorder.tags;
}

void expectSameDecode(const juce::File& wav, const juce::File& bare)
{
    const DecodedAudio reference = decodeThroughHost(bare);
    ASSERT_TRUE(reference.opened);
    // Without this check two empty decodes would compare as equal and the test would prove
    // nothing.
    ASSERT_GT(reference.lengthInFrames, 0);
    const DecodedAudio nested = decodeThroughHost(wav);
    ASSERT_TRUE(nested.opened);
    EXPECT_EQ(nested.sampleRate, reference.sampleRate);
    EXPECT_EQ(nested.lengthInFrames, reference.lengthInFrames);
    EXPECT_EQ(nested.interleaved, reference.interleaved);
}
} // namespace

TEST(WavNested, Mp3InWavMadeByFfmpegDecodesEqualToTheBareStream)
{
    const FfmpegPair pair = makeFfmpegPair();
    expectSameDecode(pair.wav, pair.bare);
    EXPECT_THAT(hostTags(pair.wav), testing::Contains("2:TIT2=Song")) << "the WAV file's own INFO tags are reported";
}

TEST(WavNested, Mp3WrappedWithoutFactChunkDecodesEqualToTheBareStream)
{
    const juce::File bare = makeLameMp3();
    expectSameDecode(save("wrapped.wav", wrapInWav(bytesOf(bare))), bare);
}

TEST(WavNested, ByteRangeOfTheNestedStreamIsShiftedByTheDataStart)
{
    const juce::File bare = makeLameMp3();
    const auto [bareStart, bareEnd] = byteRangeOf(bare);
    ASSERT_LT(bareStart, bareEnd);
    // The container reports positions in the outer file: a frame at byte 500 of the bare stream
    // must be reported at 544.
    const auto [start, end] = byteRangeOf(save("wrapped.wav", wrapInWav(bytesOf(bare))));
    EXPECT_EQ(start, bareStart + wrappedDataStart);
    EXPECT_EQ(end, bareEnd + wrappedDataStart);
}

TEST(WavNested, WavInWavOpensUpToTheModulesLayerBoundAndNoDeeper)
{
    const juce::File bare = makeLameMp3();
    // The bound comes from the module's own header, so the test follows it when it changes. At the
    // bound the audio must still decode identically; one layer more must be refused.
    expectSameDecode(save("deepest.wav", wrapInWav(bytesOf(bare), maximumPayloadLayers)), bare);
    EXPECT_FALSE(decodeThroughHost(save("deeper.wav", wrapInWav(bytesOf(bare), maximumPayloadLayers + 1))).opened);
}

TEST(WavNested, FortyLayersOfWavInWavGiveNoReaderWithoutExhaustingTheStack)
{
    // Forty headers add just 1760 bytes, so a small file asks for deep recursion; it has to end as
    // an ordinary failure to open.
    EXPECT_FALSE(decodeThroughHost(save("forty.wav", wrapInWav(bytesOf(makeLameMp3()), 40))).opened);
}

TEST(WavNested, MalformedNestedPayloadGivesNoReader)
{
    std::vector<std::uint8_t> noise(4000);
    // Scrambled but repeatable bytes. Bits 13 to 20 of the product are kept, which are the same
    // whether size_t has 32 or 64 bits.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t((i * 2654435761u) >> 13);
    ByteWriter riffWithoutData;
    // The size 28 covers WAVE and the 24-byte format chunk, so the headers are consistent and only
    // the data chunk is absent.
    riffWithoutData.text("RIFF").le(28, 4).text("WAVE").text("fmt ").le(16, 4).le(1, 2).le(2, 2).zeros(12);
    ByteWriter oversizedId3;
    // Tag sizes carry 7 bits per byte, so this is the largest one possible, 268435455, in a
    // payload of 34 bytes.
    oversizedId3.text("ID3").le(3, 1).zeros(2).be(0x7F7F7F7F, 4).text("TIT2").zeros(20);
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> payload;
    } cases[] = {{"noise", noise},
                 {"zeros", std::vector<std::uint8_t>(4000, 0)},
                 {"WAV without a data chunk", riffWithoutData.bytes},
                 {"ID3 tag larger than the payload", oversizedId3.bytes}};
    // The outer WAV layer is well formed in each case, so the refusal has to come from handling
    // the payload.
    for (const auto& malformed : cases)
        EXPECT_FALSE(decodeThroughHost(save("malformed.wav", wrapInWav(malformed.payload))).opened) << malformed.name;
}
