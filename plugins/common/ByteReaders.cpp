#include "plugins/common/ByteReaders.h"

namespace quellor
{
namespace
{
template <int size>
std::uint64_t readBytes(SeekableReadInterface& reader, bool bigEndian, std::int64_t* counter)
{
    std::uint8_t bytes[size] = {};
    const int got = reader.read(bytes, size);
    if (counter != nullptr && got > 0)
        *counter += got;
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t(bytes[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
    return value;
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
