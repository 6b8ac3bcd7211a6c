#pragma once

#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// FLAC files made at test time: noise that sox synthesises (or, for widths that sox cannot store,
// a WAV written here with that many valid bits), encoded by flac with the given options.
struct FlacFixture
{
    int bits = 16;
    int channels = 2;
    int rate = 44100;
    double seconds = 1.0;
    std::vector<std::string> flacOptions; // e.g. {"--no-seektable"} or {"-T", "ARTIST=Abba"}
};

namespace flac_fixture_detail
{
inline void appendLittleEndian(juce::MemoryOutputStream& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.writeByte(char(value >> (8 * i)));
}

// A WAVE_FORMAT_EXTENSIBLE file of PCM noise whose samples use the top bits of their bytes.
inline bool writeValidBitsWav(const juce::File& file, const FlacFixture& fixture)
{
    const int bytes = (fixture.bits + 7) / 8;
    const auto frames = std::int64_t(fixture.seconds * fixture.rate);
    juce::MemoryOutputStream data;
    std::uint32_t state = 12345;
    for (std::int64_t i = 0; i < frames * fixture.channels; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const auto sample = std::int32_t(state) >> (32 - fixture.bits);
        appendLittleEndian(data, std::uint64_t(std::int64_t(sample) << (8 * bytes - fixture.bits)), bytes);
    }
    juce::MemoryOutputStream wav;
    wav.write("RIFF", 4);
    appendLittleEndian(wav, 4 + 8 + 40 + 8 + data.getDataSize(), 4);
    wav.write("WAVEfmt ", 8);
    appendLittleEndian(wav, 40, 4);
    for (const auto& [value, size] : std::vector<std::pair<std::uint64_t, int>>{
             {0xFFFE, 2},
             {std::uint64_t(fixture.channels), 2},
             {std::uint64_t(fixture.rate), 4},
             {std::uint64_t(fixture.rate * fixture.channels * bytes), 4},
             {std::uint64_t(fixture.channels * bytes), 2},
             {std::uint64_t(8 * bytes), 2},
             {22, 2},
             {std::uint64_t(fixture.bits), 2},
             {0, 4},
             {1, 2}})
        appendLittleEndian(wav, value, size);
    const std::uint8_t pcmGuidTail[] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    wav.write(pcmGuidTail, sizeof pcmGuidTail);
    wav.write("data", 4);
    appendLittleEndian(wav, data.getDataSize(), 4);
    wav << data;
    return file.replaceWithData(wav.getData(), wav.getDataSize());
}

inline bool writeNoiseWav(const juce::File& file, const FlacFixture& fixture)
{
    if (fixture.bits % 8 != 0)
        return writeValidBitsWav(file, fixture);
    return runToolQuietly("sox", {"-R", "-n", "-r", std::to_string(fixture.rate), "-b", std::to_string(fixture.bits),
                                  "-c", std::to_string(fixture.channels), file.getFullPathName().toStdString(),
                                  "synth", std::to_string(fixture.seconds), "whitenoise"});
}
} // namespace flac_fixture_detail

// The encoded file in folder, or a nonexistent file when a tool failed.
inline juce::File makeFlacFile(const juce::File& folder, const FlacFixture& fixture)
{
    const juce::File wav = folder.getNonexistentChildFile("noise", ".wav");
    const juce::File flac = wav.withFileExtension("flac");
    std::vector<std::string> arguments{"-s", "-f", "--lax"};
    arguments.insert(arguments.end(), fixture.flacOptions.begin(), fixture.flacOptions.end());
    arguments.insert(arguments.end(), {wav.getFullPathName().toStdString(), "-o", flac.getFullPathName().toStdString()});
    const bool made = flac_fixture_detail::writeNoiseWav(wav, fixture) && runToolQuietly("flac", arguments);
    wav.deleteFile();
    return made ? flac : juce::File();
}

// A FLAC stream as an encoder writing to a pipe leaves it: flac's output to standard output, with
// no seek table, and STREAMINFO's total samples zeroed as when the length was not known.
inline juce::File makeStreamedFlacFile(const juce::File& folder, const FlacFixture& fixture)
{
    const juce::File wav = folder.getNonexistentChildFile("streamed", ".wav");
    if (!flac_fixture_detail::writeNoiseWav(wav, fixture))
        return {};
    std::vector<std::string> arguments{"-s", "-c", "--lax", "--no-seektable"};
    arguments.insert(arguments.end(), fixture.flacOptions.begin(), fixture.flacOptions.end());
    arguments.push_back(wav.getFullPathName().toStdString());
    std::string bytes = runTool("flac", arguments);
    wav.deleteFile();
    // Total samples: the low 4 bits of STREAMINFO byte 13 and bytes 14 to 17 (file offsets 21 to 25).
    bytes[21] = char(bytes[21] & 0xF0);
    std::fill(bytes.begin() + 22, bytes.begin() + 26, '\0');
    const juce::File flac = wav.withFileExtension("flac");
    return flac.replaceWithData(bytes.data(), bytes.size()) ? flac : juce::File();
}
