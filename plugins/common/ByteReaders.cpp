/*
 * Fetches an integer's bytes with a single read call and assembles them arithmetically, so the
 * result does not depend on the processor's byte order. The public functions choose only width and
 * order, while readBytes does the reading and counting.
 */
#include "plugins/common/ByteReaders.h"

#include "plugins/common/ByteOrder.h"

namespace quellor
{
namespace
{
template <int size>
std::uint64_t readBytes(SeekableReadInterface& reader, bool bigEndian, std::int64_t* counter)
{
    // Zeroed because a short read leaves the tail untouched: if only 0x12 of two bytes arrives,
    // big-endian gives 0x1200 and little-endian 0x0012.
    std::uint8_t bytes[size] = {};
    const int got = reader.read(bytes, size);
    // A zero or negative result leaves the counter as it was.
    if (counter != nullptr && got > 0)
        *counter += got;
    return bigEndian ? bigEndianValue(bytes, size) : littleEndianValue(bytes, size);
}
} // namespace

std::uint8_t readU8(SeekableReadInterface& reader, std::int64_t* counter)
{
    return std::uint8_t(readBytes<1>(reader, false, counter));
}

std::uint16_t readU16LE(SeekableReadInterface& reader, std::int64_t* counter)
{
    return std::uint16_t(readBytes<2>(reader, false, counter));
}

std::uint16_t readU16BE(SeekableReadInterface& reader, std::int64_t* counter)
{
    return std::uint16_t(readBytes<2>(reader, true, counter));
}

std::uint32_t readU32LE(SeekableReadInterface& reader, std::int64_t* counter)
{
    return std::uint32_t(readBytes<4>(reader, false, counter));
}

std::uint32_t readU32BE(SeekableReadInterface& reader, std::int64_t* counter)
{
    return std::uint32_t(readBytes<4>(reader, true, counter));
}

std::uint64_t readU64LE(SeekableReadInterface& reader, std::int64_t* counter)
{
    return readBytes<8>(reader, false, counter);
}

std::int64_t remainingBytes(SeekableReadInterface& reader)
{
    return reader.getLength() - reader.getPosition();
}
} // namespace quellor
