#include "plugins/demux_mpeg4/Mpeg4SampleEntry.h"

#include "plugins/common/ByteReaders.h"

#include <string_view>

namespace quellor
{
namespace
{
constexpr std::int64_t fullBoxHeader = 4;
constexpr std::uint8_t esDescriptorTag = 3;
constexpr std::uint8_t decoderConfigTag = 4;
constexpr std::uint8_t mpeg4AudioObjectType = 0x40;

// An expandable descriptor length: up to 4 bytes of 7 bits while the top bit is set.
std::uint32_t readDescriptorLength(SeekableReadInterface& reader)
{
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
    {
        const std::uint8_t byte = readU8(reader);
        length = length << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            break;
    }
    return length;
}

// The "esds" full box after the mp4a fields; its average bit rate, or false when it is not
// MPEG-4 audio as this container knows it.
bool readElementaryStreamDescriptor(SeekableReadInterface& reader, std::int64_t end, float& bitRate)
{
    const std::int64_t start = reader.getPosition();
    const std::uint32_t size = readU32BE(reader);
    char type[4] = {};
    if (reader.read(type, 4) != 4 || std::string_view(type, 4) != "esds" || start + size > end)
        return false;
    reader.skip(fullBoxHeader);
    if (readU8(reader) != esDescriptorTag)
        return false;
    readDescriptorLength(reader);
    readU16BE(reader); // ES id
    readU8(reader); // flags
    if (readU8(reader) != decoderConfigTag)
        return false;
    readDescriptorLength(reader);
    if (readU8(reader) != mpeg4AudioObjectType)
        return false;
    const std::uint8_t streamType = readU8(reader);
    if (streamType != 0x05 && streamType != 0x15)
        return false;
    reader.skip(3); // buffer size
    readU32BE(reader); // maximum bit rate
    bitRate = float(readU32BE(reader));
    return reader.getPosition() <= end;
}
} // namespace

bool readSampleDescription(Mpeg4Instance& mp4, const Mpeg4Box& stsd)
{
    SeekableReadInterface& reader = *mp4.reader;
    reader.setPosition(stsd.dataStart + fullBoxHeader);
    if (readU32BE(reader) != 1)
        return false;
    const std::int64_t entryStart = reader.getPosition();
    const std::uint32_t entrySize = readU32BE(reader);
    char type[4] = {};
    if (reader.read(type, 4) != 4 || std::string_view(type, 4) != "mp4a" || entrySize < 8 ||
        entryStart + entrySize > stsd.end)
        return false;
    reader.skip(6);
    readU16BE(reader); // data reference index
    reader.skip(8);
    const std::uint16_t channels = readU16BE(reader);
    readU16BE(reader); // sample size
    readU16BE(reader);
    reader.skip(2);
    const float sampleRate = float(readU32BE(reader)) / 65536.0f;
    float bitRate = 0;
    if (!readElementaryStreamDescriptor(reader, entryStart + entrySize, bitRate))
        return false;
    mp4.sampleEntryPosition = entryStart + 4;
    mp4.sampleEntryLength = entrySize - 4;
    mp4.format.channels = std::uint8_t(channels);
    mp4.format.sampleRate = sampleRate;
    mp4.format.bitRate = bitRate;
    return true;
}
} // namespace quellor
