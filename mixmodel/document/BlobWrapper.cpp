/*
 * Adapts the blob's int-sized reads and writes to stream-sized counts, so a request above the int
 * range is served in part.
 */
#include "mixmodel/document/BlobWrapper.h"

#include "musicdb/repository/DbBlob.h"

#include <algorithm>
#include <limits>

namespace
{
int clampedCount(std::streamsize count)
{
    return static_cast<int>(std::min<std::streamsize>(count, std::numeric_limits<int>::max()));
}
} // namespace

std::streamsize BlobWrapper::read(char* buffer, std::streamsize count)
{
    const int copied = blob->read(buffer, clampedCount(count));
    // An empty request yields 0, not the end mark -1.
    return copied == 0 && count > 0 ? -1 : copied;
}

std::streamsize BlobWrapper::write(const char* data, std::streamsize count)
{
    blob->write(data, clampedCount(count));
    return clampedCount(count);
}
