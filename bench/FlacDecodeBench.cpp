// Five minutes of FLAC decoded in process through the plug-in host (container, decoder, block cache
// and the integer to float step) beside a plain libFLAC stream decode of the same file (MD5 checking
// off) that writes the same floats into blocks of the same size, in alternated pairs: the host's
// overhead over libFLAC. Usage: flac_decode_bench [pairs] (10 when not given).
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "bench/AlternatedPairs.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <FLAC/stream_decoder.h>

#include <cstdlib>

namespace
{
constexpr int chunkFrames = 4096;

struct FloatBlocks
{
    std::vector<float> left = std::vector<float>(chunkFrames), right = std::vector<float>(chunkFrames);
};

void decodeThroughHost(const juce::File& file, FloatBlocks& out)
{
    quellor::TrackReader track =
        quellor::AudioPluginManager::getInstance().createReaderFor(file.createInputStream().release(), false);
    if (track.reader == nullptr)
        std::abort();
    const std::int64_t length = track.reader->lengthInSamples;
    float* channels[] = {out.left.data(), out.right.data()};
    for (std::int64_t frame = 0; frame < length; frame += chunkFrames)
        track.reader->readSamples(channels, frame, int(std::min<std::int64_t>(chunkFrames, length - frame)));
}

// libFLAC's frames as floats of full scale 1, gathered into blocks of chunkFrames.
struct PlainDecode
{
    FloatBlocks& out;
    int filled = 0;

    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* client)
    {
        auto& decode = *static_cast<PlainDecode*>(client);
        const float scale = 1.0f / float(1u << (frame->header.bits_per_sample - 1));
        const FLAC__int32* right = buffer[frame->header.channels > 1 ? 1 : 0];
        for (unsigned i = 0; i < frame->header.blocksize; ++i)
        {
            decode.out.left[std::size_t(decode.filled)] = float(buffer[0][i]) * scale;
            decode.out.right[std::size_t(decode.filled)] = float(right[i]) * scale;
            if (++decode.filled == chunkFrames)
                decode.filled = 0;
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) { std::abort(); }
};

void decodeWithLibFlac(const juce::File& file, FloatBlocks& out)
{
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_set_md5_checking(decoder, false);
    PlainDecode decode{out};
    if (FLAC__stream_decoder_init_file(decoder, file.getFullPathName().toRawUTF8(), PlainDecode::write, nullptr,
                                       PlainDecode::error, &decode) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_stream(decoder))
        std::abort();
    FLAC__stream_decoder_delete(decoder);
}
// Pink noise beside a slow sweep, so that the encoder predicts rather than stores the samples.
juce::File musicLikeFlac(const juce::File& folder, int bits)
{
    const juce::File wav = folder.getChildFile("music" + juce::String(bits) + ".wav");
    const juce::File flac = wav.withFileExtension("flac");
    if (!runToolQuietly("sox", {"-R", "-n", "-r", "44100", "-c", "2", "-b", std::to_string(bits),
                                wav.getFullPathName().toStdString(), "synth", "300", "pinknoise", "sine", "60-6000",
                                "vol", "0.5"}) ||
        !runToolQuietly("flac", {"-s", "-f", wav.getFullPathName().toStdString(), "-o",
                                 flac.getFullPathName().toStdString()}))
        std::abort();
    wav.deleteFile();
    return flac;
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10;
    juce::TemporaryFile folderName;
    const juce::File folder = folderName.getFile();
    folder.createDirectory();
    FloatBlocks blocks;
    alternated_pairs::printHeader("libFLAC stream decoder in process, MD5 checking off");
    for (const int bits : {16, 24})
    {
        const juce::File file = musicLikeFlac(folder, bits);
        alternated_pairs::compare(
            "flac_" + std::to_string(bits) + "bit_stereo_44k", pairs, [&] { decodeThroughHost(file, blocks); },
            [&] { decodeWithLibFlac(file, blocks); });
    }
    folder.deleteRecursively();
    return 0;
}
