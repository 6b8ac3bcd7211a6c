/*
 * Walks the chunks of an IFF form by reading each header and jumping to the next one, and decodes
 * the 80-bit number that holds the sample rate.
 */
#include "plugins/demux_aiff/AiffChunks.h"

#include "plugins/common/ByteOrder.h"
#include "plugins/common/ByteReaders.h"

#include <cmath>
#include <cstring>

namespace quellor
{
namespace
{
std::int64_t evenUp(std::int64_t position)
{
    return position + (position & 1);
}
} // namespace

bool AiffChunk::is(const char (&name)[5]) const
{
    return std::memcmp(id.data(), name, 4) == 0;
}

std::optional<AiffChunk> readAiffChunk(SeekableReadInterface& reader)
{
    AiffChunk chunk{};
    std::uint8_t size[4];
    if (reader.read(chunk.id.data(), 4) != 4 || reader.read(size, 4) != 4)
        return std::nullopt;
    chunk.size = std::uint32_t(bigEndianValue(size, 4));
    chunk.dataStart = reader.getPosition();
    const std::int64_t next = evenUp(chunk.dataStart + chunk.size);
    // The padding byte counts too, so an odd-sized last chunk without it is marked truncated
    // although its data is complete. The reader then stays at dataStart.
    chunk.truncated = next > reader.getLength();
    if (!chunk.truncated)
        reader.setPosition(next);
    return chunk;
}

std::vector<AiffChunk> readAiffChunks(SeekableReadInterface& reader, std::int64_t formEnd)
{
    std::vector<AiffChunk> chunks;
    while (reader.getPosition() + 8 <= formEnd)
    {
        const std::optional<AiffChunk> chunk = readAiffChunk(reader);
        if (!chunk)
            break;
        chunks.push_back(*chunk);
        if (chunk->truncated)
            break;
    }
    return chunks;
}

float readExtendedFloat(SeekableReadInterface& reader)
{
    const std::uint16_t signAndExponent = readU16BE(reader);
    const std::uint64_t high = readU32BE(reader);
    const std::uint64_t mantissa = high << 32 | readU32BE(reader);
    if (mantissa == 0)
        return 0.0f;
    // The mantissa is taken as an integer whose top bit is worth 2^63, hence the extra 63. For
    // 44100 the stored exponent 16398 gives -48, and the mantissa is 44100 * 2^48.
    const int exponent = int(signAndExponent & 0x7FFF) - 16383 - 63;
    const float magnitude = std::ldexp(float(mantissa), exponent);
    return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}
} // namespace quellor
