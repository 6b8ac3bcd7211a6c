/*
 * Makes the audio files the PCM tests decode and measures their length. Files come from a tool
 * run, from a copy of existing bytes with some changed, or from a header composed in a ByteWriter.
 * Each builder writes under home() and returns that path, so reusing a name overwrites the earlier
 * file. Changed and composed images reach the disk through save(), which hostFrames() also uses
 * before decoding.
 */
#include "tests/audioengine/pcm/PcmFixtures.h"

#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/ToolRunner.h"

#include <algorithm>

namespace pcmfixtures
{
namespace
{
std::string path(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

std::vector<std::uint8_t> bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return {data, data + block.getSize()};
}

// Reads four bytes, highest first, so 00 00 00 18 gives 24. There is no bounds check: the caller
// must have at least at + 4 bytes.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

int sndBytesPerSample(std::uint32_t encoding)
{
    // Encodings 2 to 5 are linear PCM of 8, 16, 24 and 32 bits, so the width is the code minus
    // one: 3 gives 2 bytes. Encoding 6 is 32-bit float, and mu-law (1) falls through to one byte.
    return encoding >= 2 && encoding <= 5 ? int(encoding) - 1 : encoding == 6 ? 4 : 1;
}
} // namespace

juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

juce::File bySox(const std::string& name, Layout layout, const std::vector<std::string>& options)
{
    const juce::File file = home().getChildFile(name);
    std::vector<std::string> arguments{"-n", "-r", std::to_string(layout.sampleRate), "-c",
                                       std::to_string(layout.channels)};
    // sox applies format options to the file name that follows them, so they must stand between
    // the -n input and the output path.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {path(file), "synth", "0.05", "sine", "440", "sine", "660"});
    runToolQuietly("sox", arguments);
    return file;
}

juce::File byFfmpeg(const std::string& name, const juce::File& source, const std::vector<std::string>& options)
{
    const juce::File file = home().getChildFile(name);
    // -nostdin keeps ffmpeg from waiting on the terminal and -y overwrites without asking, so a
    // run cannot stall on a prompt.
    std::vector<std::string> arguments{"-nostdin", "-loglevel", "error", "-y", "-i", path(source)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(path(file));
    runToolQuietly("ffmpeg", arguments);
    return file;
}

juce::File withCodeReplaced(const std::string& name, const juce::File& source, const char* from, const char* to)
{
    std::vector<std::uint8_t> bytes = bytesOf(source);
    // Exactly four characters of each code are used, without the terminator. Overwriting in place
    // keeps the file's length, so its chunk sizes still hold. If the code is not found, the copy
    // is saved unchanged.
    const auto found = std::search(bytes.begin(), bytes.end(), from, from + 4);
    if (found != bytes.end())
        std::copy(to, to + 4, found);
    return save(name, ByteWriter().raw(bytes));
}

std::vector<std::uint8_t> rawSamples(const juce::File& source, int bits)
{
    const std::string raw =
        runTool("sox", {path(source), "-t", "raw", "-e", "signed", "-b", std::to_string(bits), "-L", "-"});
    return {raw.begin(), raw.end()};
}

ByteWriter wavImage(int tag, int channels, int sampleRate, int bits, int blockAlign,
                    const std::vector<std::uint8_t>& data)
{
    ByteWriter image;
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 8 + 16 for fmt, 8 for the data
    // header, then the samples. 400 data bytes give 436.
    image.text("RIFF").le(4 + 8 + 16 + 8 + data.size(), 4).text("WAVE");
    image.text("fmt ").le(16, 4).le(std::uint64_t(tag), 2).le(std::uint64_t(channels), 2);
    image.le(std::uint64_t(sampleRate), 4).le(std::uint64_t(sampleRate * blockAlign), 4);
    image.le(std::uint64_t(blockAlign), 2).le(std::uint64_t(bits), 2);
    image.text("data").le(data.size(), 4).raw(data);
    return image;
}

juce::File littleEndianSnd(const std::string& name, const juce::File& bigEndianSnd)
{
    const std::vector<std::uint8_t> bytes = bytesOf(bigEndianSnd);
    const std::uint32_t offset = bigEndian32(bytes, 4);
    const std::uint32_t encoding = bigEndian32(bytes, 12);
    const int sampleSize = sndBytesPerSample(encoding);
    std::vector<std::uint8_t> samples(bytes.begin() + offset, bytes.end());
    // Drops a trailing partial sample, 7 bytes of 16-bit samples becoming 6, so that the reversal
    // below never runs past the end.
    samples.resize(samples.size() / std::size_t(sampleSize) * std::size_t(sampleSize));
    for (std::size_t at = 0; at < samples.size(); at += std::size_t(sampleSize))
        std::reverse(samples.begin() + std::ptrdiff_t(at), samples.begin() + std::ptrdiff_t(at) + sampleSize);
    ByteWriter image;
    // The new header is always 24 bytes, so anything between the old header and its samples is
    // dropped. The size is counted from the samples kept, not copied from the source.
    image.text("dns.").le(24, 4).le(samples.size(), 4).le(encoding, 4);
    image.le(bigEndian32(bytes, 16), 4).le(bigEndian32(bytes, 20), 4).raw(samples);
    return save(name, image);
}

juce::File save(const std::string& name, const ByteWriter& image)
{
    const juce::File file = home().getChildFile(name);
    file.replaceWithData(image.bytes.data(), image.bytes.size());
    return file;
}

std::int64_t hostFrames(const std::string& name, const ByteWriter& image)
{
    const DecodedAudio decoded = decodeThroughHost(save(name, image), 0, 0);
    // -1 keeps a refused file apart from one that opens with zero frames.
    return decoded.opened ? decoded.lengthInFrames : -1;
}

std::int64_t soxFrames(const juce::File& file)
{
    // soxi prints the count as text; stoll ignores the line end after it and throws when there is
    // no number.
    return std::stoll(runTool("soxi", {"-s", path(file)}));
}
} // namespace pcmfixtures
