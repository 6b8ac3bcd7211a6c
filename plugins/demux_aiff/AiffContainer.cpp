/*
 * Opens AIFF and AIFC files by turning their chunks into a StreamFormat and a byte range of whole
 * frames. parse first collects the chunk list, then fills the format from COMM, and last places
 * and cuts the sample data from SSND, so the two chunks may come in either order in the file. The
 * helpers refuse a file by throwing PcmParseFailure. The finished instance borrows the reader and
 * is all that later calls work from.
 */
#include "plugins/demux_aiff/AiffContainer.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/demux_aiff/AiffChunks.h"
#include "plugins/common/Magic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* aiffExtensions[] = {L"aiff", L"aif", L"aifc", L"ief"};
constexpr std::int64_t minimumFileSize = 20;
constexpr std::uint32_t plainCommonSize = 18; // channels, frames, sample size, rate
constexpr std::uint32_t compressedCommonSize = plainCommonSize + 4; // and the compression type
constexpr std::uint32_t soundHeaderSize = 8; // offset and block size before the sample data
constexpr const wchar_t* refused = L"Not a supported AIFF file";

// What a compression type means for the decoder: the codec and the StreamFormat flags, which are 0
// for little-endian integers and companded samples.
struct Compression
{
    PcmCodec codec;
    std::uint32_t flags;
};

Compression compressionOf(const char (&type)[4])
{
    constexpr std::uint32_t bigEndian = StreamFormat::bigEndianSamples;
    // The match is case-sensitive, so both spellings of the float and companded types are listed.
    // The entries carry no sample width: even for "in24" it comes from the sample size in COMM.
    constexpr struct
    {
        char type[4];
        Compression compression;
    } known[] = {{{'N', 'O', 'N', 'E'}, {PcmCodec::pcm, bigEndian}},
                 {{'t', 'w', 'o', 's'}, {PcmCodec::pcm, bigEndian}},
                 {{'i', 'n', '2', '4'}, {PcmCodec::pcm, bigEndian}},
                 {{'i', 'n', '3', '2'}, {PcmCodec::pcm, bigEndian}},
                 {{'s', 'o', 'w', 't'}, {PcmCodec::pcm, 0}},
                 {{'f', 'l', '3', '2'}, {PcmCodec::pcm, bigEndian | StreamFormat::floatSamples}},
                 {{'F', 'L', '3', '2'}, {PcmCodec::pcm, bigEndian | StreamFormat::floatSamples}},
                 {{'a', 'l', 'a', 'w'}, {PcmCodec::aLaw, 0}},
                 {{'A', 'L', 'A', 'W'}, {PcmCodec::aLaw, 0}},
                 {{'u', 'l', 'a', 'w'}, {PcmCodec::muLaw, 0}},
                 {{'U', 'L', 'A', 'W'}, {PcmCodec::muLaw, 0}}};
    for (const auto& entry : known)
        if (std::memcmp(entry.type, type, 4) == 0)
            return entry.compression;
    throw PcmParseFailure{refused};
}

// The result refers into the given vector, which must outlive it. With duplicate ids the earliest
// chunk is used.
const AiffChunk& firstChunk(const std::vector<AiffChunk>& chunks, const char (&id)[5])
{
    const auto found = std::find_if(chunks.begin(), chunks.end(), [&](const AiffChunk& c) { return c.is(id); });
    if (found == chunks.end())
        throw PcmParseFailure{refused};
    return *found;
}

// The chunks of the form that starts at the reader's position; the form type says AIFC or not.
std::vector<AiffChunk> readForm(SeekableReadInterface& reader, bool& compressed)
{
    const std::optional<AiffChunk> form = readAiffChunk(reader);
    if (!form || !form->is("FORM") || form->dataStart > reader.getLength())
        throw PcmParseFailure{refused};
    // Unless the form was truncated, readAiffChunk has already moved past all of it, so the reader
    // must return to the form type.
    reader.setPosition(form->dataStart);
    const auto type = readFourCC(reader);
    if (!type || (!type->is("AIFF") && !type->is("AIFC")))
        throw PcmParseFailure{refused};
    compressed = type->is("AIFC");
    const std::int64_t formDataEnd = form->dataStart + form->size;
    // The form end is padded like a chunk end: data from 8 with a size of 101 ends at 109, so
    // formEnd is 110.
    const std::int64_t formEnd = formDataEnd + (formDataEnd & 1);
    std::vector<AiffChunk> chunks = readAiffChunks(reader, formEnd);
    if (chunks.empty())
        throw PcmParseFailure{refused};
    // Only the last chunk can reach beyond the form, since the walk stops after it. Sound data may
    // stay because readSoundData cuts it to the file length; another chunk would be incomplete and
    // is dropped.
    if (chunks.back().dataStart + chunks.back().size > formEnd && !chunks.back().is("SSND"))
        chunks.pop_back();
    return chunks;
}

// The format from the COMM chunk, with frameCount as the header states it.
PcmCodec readCommon(SeekableReadInterface& reader, const AiffChunk& common, bool compressed, StreamFormat& format)
{
    if (common.size < (compressed ? compressedCommonSize : plainCommonSize))
        throw PcmParseFailure{refused};
    reader.setPosition(common.dataStart);
    const unsigned channels = readU16BE(reader);
    const std::uint32_t frames = readU32BE(reader);
    const unsigned sampleSize = readU16BE(reader);
    const float sampleRate = readExtendedFloat(reader);
    // The negated comparison refuses zero and negative rates. The isfinite test catches rates too
    // large for a float, which come out of the conversion as infinity.
    if (sampleSize < 1 || sampleSize > 32 || !(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        throw PcmParseFailure{refused};
    // A plain AIFF file stores no compression type, so it takes the "NONE" entry: big-endian PCM.
    char type[4] = {'N', 'O', 'N', 'E'};
    if (compressed && reader.read(type, 4) != 4)
        throw PcmParseFailure{refused};
    const Compression compression = compressionOf(type);

    const bool companded = compression.codec != PcmCodec::pcm;
    // Sample sizes are rounded up to whole bytes, so 12 bits take 2 bytes and 24 bits take 3.
    // Companded samples take one byte whatever size is stated.
    const unsigned bytesPerSample = companded ? 1 : (sampleSize + 7) / 8;
    const unsigned bytesPerFrame = bytesPerSample * channels;
    // This has to come before the casts below, which keep only the low eight bits: 300 channels
    // would turn into 44.
    pcmContainer::requireDescribableFrame(channels, bytesPerFrame, refused);
    format.sampleRate = sampleRate;
    format.channels = std::uint8_t(channels);
    format.frameCount = format.nominalFrameCount = frames;
    format.bitsPerSample = std::uint8_t(companded ? 0 : sampleSize);
    format.bytesPerSample = std::uint8_t(bytesPerSample);
    format.bytesPerFrame = std::uint8_t(bytesPerFrame);
    format.bitRate = float(bytesPerFrame) * sampleRate * 8.0f;
    format.framesPerPacket = 1;
    format.flags = compression.flags;
    return compression.codec;
}

// Places dataStart from the SSND chunk and cuts the frames to those inside the chunk and the file.
void readSoundData(SeekableReadInterface& reader, const AiffChunk& sound, PcmContainerInstance& aiff)
{
    reader.setPosition(sound.dataStart);
    const std::uint32_t offset = readU32BE(reader);
    readU32BE(reader); // block size, not used
    // Calculated from the offset and not taken from the result of skip, so that an offset beyond
    // the end of the file shows in the check below.
    aiff.dataStart = reader.getPosition() + offset;
    reader.skip(offset);
    const std::int64_t length = reader.getLength();
    if (aiff.dataStart > length)
        throw PcmParseFailure{refused};

    StreamFormat& format = aiff.format;
    const std::int64_t bytesPerFrame = format.bytesPerFrame;
    std::int64_t frames = format.frameCount;
    // The stated size includes the eight header bytes and the offset; a size smaller than these
    // counts as no data. A size of 1008 with offset 0 and 4-byte frames holds 250 frames, so a
    // stated count of 300 is cut to 250.
    const std::int64_t inChunk = std::max<std::int64_t>(std::int64_t(sound.size) - soundHeaderSize - offset, 0);
    frames = std::min(frames, inChunk / bytesPerFrame);
    frames = std::min(frames, (length - aiff.dataStart) / bytesPerFrame);
    // Only frameCount is cut; nominalFrameCount keeps the count stated in COMM.
    format.frameCount = frames;
    format.byteLength = std::uint64_t(frames * bytesPerFrame);
}

void parse(AudioPluginManagerInterface* host, PcmContainerInstance& aiff)
{
    SeekableReadInterface& reader = *aiff.reader;
    bool compressed = false;
    const std::vector<AiffChunk> chunks = readForm(reader, compressed);
    // Must run before readSoundData, which divides by bytesPerFrame and starts from the stated
    // frameCount.
    aiff.codec = readCommon(reader, firstChunk(chunks, "COMM"), compressed, aiff.format);
    readSoundData(reader, firstChunk(chunks, "SSND"), aiff);
    pcmContainer::logDuration(host, L"AIFF file", aiff.format);
    aiff.streams = 1;
}
} // namespace

const ContainerDescription aiffDescription{L"AIFF container plugin by Zembra AB",
                                           L"AIFF",
                                           L"Reads AIFF and AIFC sample files",
                                           aiffExtensions,
                                           int(std::size(aiffExtensions)),
                                           probeSecondPass};

void* AiffContainer::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag*)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        if (!readsMagic(*reader, "FORM", minimumFileSize))
            return nullptr;
        // Steps back over the magic, because readForm reads the FORM chunk header from its id on.
        reader->skip(-4);
        auto aiff = std::make_unique<PcmContainerInstance>(reader);
        parse(host, *aiff);
        // Until this point a failed parse destroys the instance through the unique_ptr; from here
        // the caller owns it.
        return aiff.release();
    });
}
} // namespace quellor
