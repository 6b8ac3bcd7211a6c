/*
 * Makes MPEG test files by running sox and then an encoder, and turns the output of ffprobe and
 * mpg123 into numbers to compare with. Both encoding functions share encode(), which owns the
 * temporary wave file; the encoded file is left for the caller. A failed encoding shows as an
 * invalid juce::File, not as an exception.
 */
#include "tests/support/MpegFixture.h"

#include "tests/support/ToolRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
juce::File noiseWave(double seconds, int channels)
{
    // The name is chosen not to exist yet, so a noise file that is already there is not
    // overwritten.
    const juce::File wave = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                .getNonexistentChildFile("noise", ".wav");
    const bool made = runToolQuietly("sox", {"-n", "-r", "44100", "-c", std::to_string(channels), "-b", "16",
                                             wave.getFullPathName().toStdString(), "synth",
                                             std::to_string(seconds), "pinknoise", "vol", "0.5"});
    return made ? wave : juce::File();
}

juce::File encode(const std::string& encoder, const std::vector<std::string>& options, double seconds, int channels)
{
    const juce::File wave = noiseWave(seconds, channels);
    const juce::File encoded = wave.getParentDirectory().getNonexistentChildFile("encoded", ".mpa");
    std::vector<std::string> arguments{"--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(wave.getFullPathName().toStdString());
    arguments.push_back(encoded.getFullPathName().toStdString());
    // When sox failed, wave is an invalid file and the encoder is not started at all. The wave is
    // deleted below whether or not the encoding worked.
    const bool made = wave.existsAsFile() && runToolQuietly(encoder, arguments);
    wave.deleteFile();
    return made ? encoded : juce::File();
}
} // namespace

juce::File encodeWithLame(const std::vector<std::string>& options, double seconds, int channels)
{
    return encode("lame", options, seconds, channels);
}

juce::File encodeWithTwolame(const std::vector<std::string>& options, double seconds, int channels)
{
    return encode("twolame", options, seconds, channels);
}

std::vector<ReferencePacket> ffprobePackets(const juce::File& file)
{
    std::istringstream lines(runTool("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries",
                                                 "packet=pos,size", "-of", "csv=p=0",
                                                 file.getFullPathName().toStdString()}));
    std::vector<ReferencePacket> packets;
    ReferencePacket packet{};
    // Takes up the comma between the two numbers: "417,1044" gives size 417 and position 1044.
    // Lines that do not parse this way are skipped.
    char comma = 0;
    // Lines read "size,position", possibly followed by side data on the same line.
    for (std::string line; std::getline(lines, line);)
        if (std::istringstream(line) >> packet.size >> comma >> packet.position)
            packets.push_back(packet);
    return packets;
}

std::int64_t mpg123FrameCount(const juce::File& file, int channels)
{
    const std::string samples =
        runTool("mpg123", {"-q", "--no-gapless", "-s", file.getFullPathName().toStdString()});
    // The output is raw 16-bit samples, 2 bytes for each channel: 4608 bytes in stereo are 1152
    // sample frames.
    return std::int64_t(samples.size()) / (2 * channels);
}

ReferenceDifference compareWithReference(const std::vector<float>& decoded, int channels, const std::vector<float>& reference)
{
    ReferenceDifference d;
    double sum = 0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        // The reference is interleaved stereo, so a mono decode is held against both sides:
        // reference samples 6 and 7 are compared with decoded[3]. The loop runs over the
        // reference, so decoded needs as many samples, or half as many when mono.
        const float ours = channels == 2 ? decoded[i] : decoded[i / 2];
        const double diff = std::abs(static_cast<double>(ours) - reference[i]);
        sum += diff * diff;
        d.largest = std::max(d.largest, diff);
    }
    // An empty reference gives 0, avoiding a division by zero.
    d.rms = reference.empty() ? 0 : std::sqrt(sum / static_cast<double>(reference.size()));
    return d;
}
