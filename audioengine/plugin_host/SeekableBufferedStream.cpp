/*
 * Serves reads from a one-block cache, falling back to the inner reader for long ones. The
 * position kept here is separate from the inner reader's, which is set anew before each inner
 * read. A read is first cut to the known length, then takes one of four routes depending on how
 * many block boundaries it crosses and whether the cache holds its first byte. The cached range is
 * half-open, so equal start and end mean an empty cache.
 */
#include "audioengine/plugin_host/SeekableBufferedStream.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
std::int64_t blockFloor(std::int64_t at)
{
    return at - at % SeekableBufferedStream::blockSize;
}
} // namespace

std::int64_t SeekableBufferedStream::lengthReaching(std::int64_t end)
{
    if (knownLength < 0 || end > knownLength)
        knownLength = inner->getLength();
    return knownLength;
}

std::int64_t SeekableBufferedStream::setPosition(std::int64_t newPosition)
{
    position = std::clamp<std::int64_t>(newPosition, 0, lengthReaching(newPosition));
    return position;
}

std::int64_t SeekableBufferedStream::skip(std::int64_t delta)
{
    setPosition(position + delta);
    // Equal bounds make cacheHolds false everywhere, so the next read goes to the inner reader
    // again.
    cacheStart = cacheEnd = position;
    return position;
}

int SeekableBufferedStream::read(void* buffer, int length)
{
    // At or past the end the count is zero or less, and the read returns 0.
    const std::int64_t count = std::min<std::int64_t>(length, lengthReaching(position + length) - position);
    if (count <= 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t end = position + count;
    const std::int64_t first = blockFloor(position);
    const std::int64_t last = blockFloor(end);
    int got = 0;
    // Reading 10000 bytes from 100 gives first 0 and last 8192, more than one block apart, so the
    // cache is bypassed and left as it was.
    if (last - first > blockSize)
        got = readDirect(out, position, count);
    else if (cacheHolds(position))
    {
        got = copyFromCache(out, position, count);
        // The cache ran out before the request did, so the following bytes are loaded and the rest
        // is copied from there.
        if (got < count && cacheEnd == position + got)
        {
            fillCache(cacheEnd);
            got += copyFromCache(out + got, position + got, count - got);
        }
    }
    else if (first == last || end == last)
    {
        fillCache(first);
        got = copyFromCache(out, position, count);
    }
    else
    {
        // Reading 5000 bytes from 100 ends at 5100: 3996 bytes up to 4096 are read directly, then
        // the block at 4096 is cached and gives the other 1004. A short first part skips the
        // second, which would otherwise leave a gap.
        got = readDirect(out, position, last - position);
        if (got == last - position)
        {
            fillCache(last);
            got += copyFromCache(out + got, last, end - last);
        }
    }
    position += got;
    return got;
}

int SeekableBufferedStream::readDirect(std::uint8_t* out, std::int64_t at, std::int64_t count)
{
    // If the inner reader lands elsewhere, its bytes would belong to another offset, so this
    // counts as nothing read.
    if (inner->setPosition(at) != at)
        return 0;
    return std::max(inner->read(out, int(count)), 0);
}

void SeekableBufferedStream::fillCache(std::int64_t blockStart)
{
    const std::int64_t wanted = std::min(blockSize, lengthReaching(blockStart + blockSize) - blockStart);
    cacheStart = blockStart;
    // The end follows the bytes really read, so after a short read the cache does not claim the
    // missing ones.
    cacheEnd = blockStart + readDirect(cache, blockStart, wanted);
}

int SeekableBufferedStream::copyFromCache(std::uint8_t* out, std::int64_t at, std::int64_t count) const
{
    if (!cacheHolds(at))
        return 0;
    const std::int64_t available = std::min(count, cacheEnd - at);
    std::memcpy(out, cache + (at - cacheStart), std::size_t(available));
    return int(available);
}
} // namespace quellor
