/*
 * Walks the chunks of a RIFF WAVE file and fills a WavInstance with its format, data range and tag
 * chunk positions. run limits the walk to the bytes present, readChunks hands each known chunk to
 * its reader, and finish reconciles the frame count once all chunks are seen. The fmt chunk must
 * precede the data chunk, while fact may stand before or after it. A file that breaks these rules
 * ends the parse with a PcmParseFailure, leaving the instance partly filled and streams unset.
 */
#include "plugins/demux_wav/WavParse.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteOrder.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/PcmContainerBase.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr const wchar_t* noDataChunk = L"No WAVE data chunk found";
constexpr const wchar_t* unreadableChunk = L"Error reading WAVE RIFF chunk";
constexpr const wchar_t* multipleFormats = L"Multiple WAVE Format chunks";
constexpr const wchar_t* shortFormat = L"WAVE Format chunk too short";
constexpr const wchar_t* unsupportedFormat = L"Not a supported WAVE file data format";
constexpr const wchar_t* invalidFormat = L"Invalid WAVE Format chunk";
constexpr const wchar_t* shortFact = L"WAVE Fact chunk too short";
constexpr const wchar_t* multipleData = L"Multiple WAVE data chunks";
constexpr const wchar_t* dataBeforeFormat = L"No format chunk before data chunk";
constexpr const wchar_t* emptyData = L"RIFF WAVE file empty data chunk";
constexpr const wchar_t* chopped = L"RIFF WAVE file chopped before data";

// The six fields readFormat reads: 2 + 2 + 4 + 4 + 2 + 2 bytes.
constexpr std::uint32_t formatChunkSize = 16;
// The 16 basic bytes, 8 bytes that are skipped and the 16-byte GUID.
constexpr std::uint32_t extensibleFormatChunkSize = 40;
constexpr std::uint16_t tagPcm = 1;
constexpr std::uint16_t tagFloat = 3;
constexpr std::uint16_t tagALaw = 6;
constexpr std::uint16_t tagMuLaw = 7;
constexpr std::uint16_t tagMpegLayer3 = 0x55;
constexpr std::uint16_t tagExtensible = 0xFFFE;
// The sub-format GUIDs of the extensible format, as stored: the format tag, then a fixed tail.
constexpr std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Compares four raw bytes, since chunk ids have no terminator; the fifth element of name is the
// literal's own zero. Case and trailing spaces count, as in "fmt ".
bool isId(const char (&id)[4], const char (&name)[5])
{
    return std::memcmp(id, name, 4) == 0;
}

// Holds the state of a single parse. It borrows the host, the instance and its reader, and the
// seen flags let chunks be checked against each other whatever their order.
class WavParser
{
public:
    WavParser(AudioPluginManagerInterface* host, WavInstance& wav) : host(host), wav(wav), reader(*wav.reader) {}

    void run(std::int64_t riffStart);

private:
    void readChunks(std::int64_t position);
    void readFormat(std::uint32_t size);
    std::uint16_t readExtensibleTag();
    void readFact(std::uint32_t size);
    void readData(std::int64_t dataStart, std::uint32_t size);
    void finish();

    AudioPluginManagerInterface* host;
    WavInstance& wav;
    SeekableReadInterface& reader;
    // End of the RIFF chunk, lowered to the file length when the file is shorter; the walk and the
    // data range both stop here.
    std::int64_t riffEnd = 0;
    // Bytes per frame at full width, used as the divisor for frame counts because
    // format.bytesPerFrame keeps only eight bits.
    unsigned blockAlign = 0;
    bool seenFormat = false;
    bool seenFact = false;
    bool seenData = false;
};

void WavParser::run(std::int64_t riffStart)
{
    riffEnd = std::int64_t(readU32LE(reader)) + reader.getPosition();
    // A short file is logged and still played as far as it goes.
    if (reader.getLength() < riffEnd)
    {
        host->log(L"RIFF WAVE file %u bytes short", unsigned(riffEnd - reader.getLength()));
        riffEnd = reader.getLength();
    }
    char wave[4];
    if (reader.read(wave, 4) != 4 || !isId(wave, "WAVE"))
        throw PcmParseFailure{unsupportedFormat};
    // The first chunk follows the RIFF id, the size and the WAVE id, four bytes each.
    readChunks(riffStart + 12);
    if (!seenData)
        throw PcmParseFailure{noDataChunk};
    finish();
}

// Chunks follow each other unpadded; a zero byte at an odd position is the pad byte of an
// odd-sized chunk and is stepped over, so files with and without pad bytes are both followed.
void WavParser::readChunks(std::int64_t position)
{
    // A chunk needs its 8-byte header and at least one byte more: with riffEnd at 100, a header at
    // 92 is no longer read.
    while (position + 8 < riffEnd)
    {
        reader.setPosition(position);
        char id[4];
        if (reader.read(id, 4) != 4)
        {
            // Once the data is found, damage behind it does not cost the file; before that it is
            // an error.
            if (seenData)
                return;
            throw PcmParseFailure{unreadableChunk};
        }
        // Four zero bytes are taken as filler after the last chunk and end the walk.
        if (std::all_of(id, id + 4, [](char c) { return c == 0; }))
            return;
        // A chunk at 36 with 5 bytes of data ends at 49; if a zero stands there, the id is read
        // again from 50. Position moves too, so dataStart stays right.
        if (id[0] == 0 && (position & 1) != 0)
        {
            reader.setPosition(++position);
            if (reader.read(id, 4) != 4)
                return;
        }
        const std::uint32_t size = readU32LE(reader);
        const std::int64_t dataStart = position + 8;
        // Tag chunks are only noted by position, a later one replacing an earlier one, and unknown
        // chunks are passed over. Only "cart" is matched in any letter case.
        if (isId(id, "fmt "))
            readFormat(size);
        else if (isId(id, "fact"))
            readFact(size);
        else if (isId(id, "data"))
            readData(dataStart, size);
        else if (strncasecmp(id, "cart", 4) == 0)
            wav.cartPosition = position;
        else if (isId(id, "LIST"))
            wav.listPosition = position;
        // Computed from the declared size, so the chunk readers need not consume all their bytes.
        // The 64-bit sum cannot wrap, and a size past the end just stops the loop.
        position = dataStart + size;
    }
}

void WavParser::readFormat(std::uint32_t size)
{
    if (seenFormat)
        throw PcmParseFailure{multipleFormats};
    if (size < formatChunkSize)
        throw PcmParseFailure{shortFormat};
    seenFormat = true;
    std::uint16_t tag = readU16LE(reader);
    const unsigned channels = readU16LE(reader);
    const std::uint32_t sampleRate = readU32LE(reader);
    readU32LE(reader); // average bytes per second, not used
    blockAlign = readU16LE(reader);
    const unsigned bits = readU16LE(reader);
    // The real tag stands in the sub-format, so it replaces this one before the codec is chosen.
    // By this route only PCM and float are accepted.
    if (tag == tagExtensible)
    {
        if (size < extensibleFormatChunkSize)
            throw PcmParseFailure{shortFormat};
        tag = readExtensibleTag();
    }
    if (tag == tagPcm || tag == tagFloat)
        wav.codec = PcmCodec::pcm;
    else if (tag == tagALaw)
        wav.codec = PcmCodec::aLaw;
    else if (tag == tagMuLaw)
        wav.codec = PcmCodec::muLaw;
    else if (tag == tagMpegLayer3)
        wav.nested = true;
    else
        throw PcmParseFailure{unsupportedFormat};

    // Rounds up to whole bytes: 12 bits take 2 bytes, 20 bits take 3.
    const unsigned bytesPerSample = (bits + 7) / 8;
    // Applies to nested data too, because readData divides by blockAlign in either case.
    if (channels == 0 || sampleRate == 0 || blockAlign == 0)
        throw PcmParseFailure{invalidFormat};
    // Samples are read at offsets within a frame: every frame must hold one sample per channel.
    if (!wav.nested && (bytesPerSample == 0 || blockAlign < bytesPerSample * channels))
        throw PcmParseFailure{invalidFormat};
    if (!wav.nested)
        pcmContainer::requireDescribableFrame(channels, blockAlign, invalidFormat);

    StreamFormat& format = wav.format;
    format.channels = std::uint8_t(channels);
    format.sampleRate = float(sampleRate);
    format.bytesPerFrame = std::uint8_t(blockAlign);
    format.bitsPerSample = std::uint8_t(bits);
    format.bytesPerSample = std::uint8_t(bytesPerSample);
    // WAV stores PCM samples of up to 8 bits unsigned and wider ones signed, so one-byte PCM needs
    // its own flag.
    if (tag == tagFloat)
        format.flags = StreamFormat::floatSamples;
    else if (tag == tagPcm && bytesPerSample == 1)
        format.flags = StreamFormat::unsignedBytes;
}

// Skips the extension's size, valid bits and channel mask; the sub-format GUID gives the tag.
std::uint16_t WavParser::readExtensibleTag()
{
    reader.skip(8);
    // Starts as zeros so that a short read cannot match the tail, whose last byte is 0x71.
    std::uint8_t guid[16] = {};
    reader.read(guid, 16);
    const auto tag = std::uint16_t(littleEndianValue(guid, 2));
    if ((tag != tagPcm && tag != tagFloat) || std::memcmp(guid + 2, guidTail, sizeof guidTail) != 0)
        throw PcmParseFailure{unsupportedFormat};
    return tag;
}

// If the data came first, this replaces the counts readData derived from its size; if it comes
// later, readData sees seenFact and keeps the nominal count.
void WavParser::readFact(std::uint32_t size)
{
    if (size < 4)
        throw PcmParseFailure{shortFact};
    seenFact = true;
    wav.format.frameCount = wav.format.nominalFrameCount = readU32LE(reader);
}

void WavParser::readData(std::int64_t dataStart, std::uint32_t size)
{
    if (seenData)
        throw PcmParseFailure{multipleData};
    if (!seenFormat)
        throw PcmParseFailure{dataBeforeFormat};
    if (size == 0)
        throw PcmParseFailure{emptyData};
    seenData = true;
    StreamFormat& format = wav.format;
    wav.dataStart = dataStart;
    std::int64_t bytes = size;
    // Uses the declared size, before clipping, so the nominal count still tells what the file
    // should have held.
    if (!seenFact)
        format.nominalFrameCount = bytes / blockAlign;
    if (dataStart + bytes > riffEnd)
    {
        if (riffEnd < dataStart)
            throw PcmParseFailure{chopped};
        host->log(L"RIFF WAVE file %u samples short", unsigned((dataStart + bytes - riffEnd) / blockAlign));
        bytes = riffEnd - dataStart;
        // The fact count no longer fits the shortened data. Stored frames can be counted again,
        // but the bytes of a nested format do not tell its decoded samples, so its count becomes
        // 0.
        if (seenFact)
            format.frameCount = wav.nested ? 0 : bytes / blockAlign;
    }
    if (!seenFact)
        format.frameCount = bytes / blockAlign;
    // Ends at the last byte present, not at a whole frame: 3002 bytes of 4-byte frames count as
    // 750 frames, with 2 bytes left over inside the range.
    wav.dataEnd = dataStart + bytes;
}

// A fact length counts decoded samples. For PCM and companded data those are the stored frames,
// so a fact chunk may not promise more than the data holds (wherever it stands in the file).
void WavParser::finish()
{
    StreamFormat& format = wav.format;
    // With 3000 bytes of 4-byte frames a fact length of 1000 is lowered to 750, while one of 600
    // stays. A nested count is left alone, as its samples are not stored frames.
    if (!wav.nested)
        format.frameCount = std::min<std::int64_t>(format.frameCount, (wav.dataEnd - wav.dataStart) / blockAlign);
    format.bitRate = float(format.bytesPerFrame) * format.sampleRate * 8.0f;
    pcmContainer::logDuration(host, L"RIFF WAVE file", format);
    // Set only after the checks have passed; WavContainer returns a count of 0 without opening a
    // payload while this is 0.
    wav.streams = 1;
}
} // namespace

// The reader must stand just after the RIFF id that begins at riffStart. The parser lives only for
// this call, so all results are in wav.
void parseWav(AudioPluginManagerInterface* host, WavInstance& wav, std::int64_t riffStart)
{
    WavParser(host, wav).run(riffStart);
}
} // namespace quellor
