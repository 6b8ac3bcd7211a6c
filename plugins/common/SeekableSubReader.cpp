/*
 * Shifts positions by windowStart on their way to and from the inner reader, so moving that reader
 * elsewhere also moves this view.
 */
#include "plugins/common/SeekableSubReader.h"

#include <algorithm>

namespace quellor
{
SeekableSubReader::SeekableSubReader(SeekableReadInterface* inner, std::int64_t windowStart, std::int64_t windowEnd)
    : inner(inner), windowStart(windowStart), windowEnd(windowEnd)
{
    inner->setPosition(windowStart);
}

std::int64_t SeekableSubReader::getLength()
{
    return windowEnd - windowStart;
}

std::int64_t SeekableSubReader::getPosition()
{
    const std::int64_t position = inner->getPosition();
    if (position >= windowStart)
        return position - windowStart;
    inner->setPosition(windowStart);
    return 0;
}

std::int64_t SeekableSubReader::setPosition(std::int64_t position)
{
    inner->setPosition(windowStart + position);
    return getPosition();
}

std::int64_t SeekableSubReader::skip(std::int64_t delta)
{
    // The move may land before the window; getPosition then pulls the inner reader back to the
    // start and returns 0.
    inner->skip(delta);
    return getPosition();
}

int SeekableSubReader::read(void* buffer, int length)
{
    // With windowEnd 100 and the inner reader at 90, a request for 40 bytes reads 10.
    const std::int64_t available = windowEnd - inner->getPosition();
    if (available <= 0 || length <= 0)
        return 0;
    return inner->read(buffer, int(std::min<std::int64_t>(length, available)));
}
} // namespace quellor
