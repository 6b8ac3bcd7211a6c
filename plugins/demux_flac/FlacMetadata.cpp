/*
 * Walks the metadata blocks at the head of a FLAC file and fills the instance from them.
 * STREAMINFO has to come first, because the seek table is checked against the block size it gives.
 * Each block's body position is remembered and the reader is moved to its stated end afterwards,
 * so a block may be read in part, or not at all, without upsetting the next. Structural errors
 * leave by exception, whereas a bad seek point merely ends the table.
 */
#include "plugins/demux_flac/FlacMetadata.h"

#include "plugins/common/ByteOrder.h"

#include <stdexcept>

namespace quellor
{
namespace
{
constexpr int streamInfoType = 0;
constexpr int seekTableType = 3;
constexpr int commentType = 4;
constexpr int invalidType = 127;
constexpr int streamInfoFieldsSize = 18; // the fields before the MD5 signature
constexpr int seekPointSize = 18;
constexpr std::uint64_t placeholderPoint = ~std::uint64_t(0);
// Sample numbers have 36 bits, so this serves both as the mask for the total in STREAMINFO and as
// the upper limit for seek points.
constexpr std::uint64_t largestSampleNumber = (std::uint64_t(1) << 36) - 1;

struct BlockHeader
{
    bool last;
    int type;
    std::int64_t length;
};

void readExactly(SeekableReadInterface& reader, std::uint8_t* buffer, int length)
{
    if (reader.read(buffer, length) != length)
        throw std::runtime_error("Truncated FLAC metadata");
}

// A block that claims more bytes than the file holds leaves no audio: the file is refused.
void moveTo(SeekableReadInterface& reader, std::int64_t position)
{
    if (position > reader.getLength() || reader.setPosition(position) != position)
        throw std::runtime_error("Truncated FLAC metadata");
}

BlockHeader readBlockHeader(SeekableReadInterface& reader)
{
    std::uint8_t bytes[4];
    readExactly(reader, bytes, 4);
    // The top bit marks the last block, the other seven give the type, and the next three bytes
    // hold the body length without these four header bytes.
    return {(bytes[0] & 0x80) != 0, bytes[0] & 0x7F, std::int64_t(bigEndianValue(bytes + 1, 3))};
}

void readStreamInfo(FlacInstance& flac, std::int64_t length)
{
    if (length < streamInfoFieldsSize)
        throw std::runtime_error("Illegal FLAC STREAMINFO length");
    std::uint8_t bytes[streamInfoFieldsSize];
    readExactly(*flac.reader, bytes, streamInfoFieldsSize);
    const auto minBlockSize = std::uint32_t(bigEndianValue(bytes, 2));
    const auto maxBlockSize = std::uint32_t(bigEndianValue(bytes + 2, 2));
    // Sample rate (20 bits), channels - 1 (3), bits per sample - 1 (5), total samples (36).
    const std::uint64_t packed = bigEndianValue(bytes + 10, 8);
    // For 44100 Hz, two channels and 16 bits, packed begins with hex 0AC442F: the shift by 44
    // leaves AC44, which is 44100, the three bits above bit 41 hold 1 and the five above bit 36
    // hold 15.
    const auto sampleRate = std::uint32_t(packed >> 44);
    if (sampleRate == 0) // every length in seconds and every bit rate divides by it
        throw std::runtime_error("Illegal FLAC sample rate");

    StreamFormat& format = flac.format;
    flac.minFrameSize = std::uint32_t(bigEndianValue(bytes + 4, 3));
    format.byteLength = std::uint64_t(flac.reader->getLength());
    format.frameCount = format.nominalFrameCount = std::int64_t(packed & largestSampleNumber);
    format.sampleRate = float(sampleRate);
    format.channels = std::uint8_t(((packed >> 41) & 7) + 1);
    format.bitsPerSample = std::uint8_t(((packed >> 36) & 31) + 1);
    // Equal limits mean a fixed block size; 0 stands for a varying one and turns off the frame
    // size check in readSeekTable.
    format.framesPerPacket = minBlockSize == maxBlockSize ? maxBlockSize : 0;
}

// Takes points in order until one breaks the table's promises: a placeholder, a frame size other
// than the fixed block size, samples or offsets that do not grow, or a point outside the file.
void readSeekTable(FlacInstance& flac, std::int64_t length)
{
    const std::int64_t fileLength = flac.reader->getLength();
    // The division ignores a trailing partial point; the caller's moveTo skips those bytes.
    for (std::int64_t point = 0; point < length / seekPointSize; ++point)
    {
        std::uint8_t bytes[seekPointSize];
        if (flac.reader->read(bytes, seekPointSize) != seekPointSize)
            return;
        const std::uint64_t sample = bigEndianValue(bytes, 8);
        const std::uint64_t offset = bigEndianValue(bytes + 8, 8);
        const auto frameSamples = std::uint32_t(bigEndianValue(bytes + 16, 2));
        // Compared while still unsigned, so a huge offset is refused here instead of turning
        // negative in the casts below.
        if (sample == placeholderPoint || sample > largestSampleNumber || offset >= std::uint64_t(fileLength))
            return;
        if (flac.format.framesPerPacket != 0 && frameSamples != flac.format.framesPerPacket)
            return;
        if (!flac.sampleIndex.empty() && (std::int64_t(sample) <= flac.sampleIndex.back() ||
                                          std::int64_t(offset) <= flac.offsetIndex.back()))
            return;
        // The two vectors are filled in pairs, as an entry's number must mean the same point in
        // both. The offsets stay relative because audioStart is not known until the last block has
        // been passed.
        flac.sampleIndex.push_back(std::int64_t(sample));
        flac.offsetIndex.push_back(std::int64_t(offset));
    }
}
} // namespace

void readFlacMetadata(FlacInstance& flac)
{
    SeekableReadInterface& reader = *flac.reader;
    moveTo(reader, flac.flacStart + 4);
    BlockHeader block = readBlockHeader(reader);
    if (block.type != streamInfoType)
        throw std::runtime_error("Illegal FLAC, no STREAMINFO");
    std::int64_t data = reader.getPosition();
    readStreamInfo(flac, block.length);
    moveTo(reader, data + block.length);
    // Every pass consumes at least a four-byte header and readExactly throws at the end of the
    // file, so a chain without a last block still ends.
    while (!block.last)
    {
        block = readBlockHeader(reader);
        data = reader.getPosition();
        if (block.type == streamInfoType)
            throw std::runtime_error("Multiple FLAC STREAMINFO");
        if (block.type == invalidType)
            throw std::runtime_error("Invalid FLAC METADATA TYPE");
        if (block.type == seekTableType)
            readSeekTable(flac, block.length);
        else if (block.type == commentType)
            flac.commentPosition = data;
        moveTo(reader, data + block.length);
    }
    flac.audioStart = reader.getPosition();
    // An average over all bytes behind the metadata; an unknown length of 0 frames gives a rate of
    // 0.
    flac.format.bitRate =
        flacBitRate(reader.getLength() - flac.audioStart, flac.format.sampleRate, flac.format.frameCount);
}

float flacBitRate(std::int64_t bytes, float sampleRate, std::int64_t frames)
{
    // 1000000 bytes holding 441000 frames at 44100 Hz give 800000 bits per second. Converting
    // bytes to double first keeps the product from overflowing an integer.
    return frames > 0 ? float(double(bytes) * sampleRate * 8 / double(frames)) : 0.0f;
}
} // namespace quellor
