/*
 * Finds where the zero padding at the front of a stream ends, by scanning it in chunks up to a
 * limit.
 */
#include "audioengine/plugin_host/LeadingZeros.h"

#include <algorithm>

namespace quellor
{
std::int64_t skipLeadingZeros(SeekableReadInterface& reader, std::int64_t limit)
{
    constexpr std::int64_t chunkSize = 4096;
    const std::int64_t start = reader.getPosition();
    const std::int64_t end = std::min(start + limit, reader.getLength());
    unsigned char chunk[chunkSize];
    for (std::int64_t position = start; position < end;)
    {
        const int got = reader.read(chunk, int(std::min(chunkSize, end - position)));
        // A failed or empty read ends the search, and the result is then the same as for a range
        // of zeros.
        if (got <= 0)
            break;
        const auto* nonZero = std::find_if(chunk, chunk + got, [](unsigned char byte) { return byte != 0; });
        // With 5000 zeros in front, the second chunk starts at 4096 and the match is at offset
        // 904, giving 5000.
        if (nonZero != chunk + got)
            return position + (nonZero - chunk);
        position += got;
    }
    return end;
}
} // namespace quellor
