#include "plugins/common/VorbisComments.h"

#include "plugins/common/ByteReaders.h"

#include <algorithm>

namespace quellor
{
namespace
{
constexpr std::uint32_t textCapacity = 1024;

// Reads a length-prefixed text into buffer, or skips it when it does not fit; returns the bytes
// read, 0 when skipped, -1 on a short read.
int readShortText(SeekableReadInterface& reader, char (&buffer)[textCapacity])
{
    const std::uint32_t length = readU32LE(reader);
    if (length >= textCapacity)
    {
        reader.skip(length);
        return 0;
    }
    return reader.read(buffer, int(length)) == int(length) ? int(length) : -1;
}

void reportComment(ITag& tags, const char* text, int length)
{
    const char* const end = text + length;
    const char* const equals = std::find(text, end, '=');
    if (equals != end)
        tags.setTagByName(text, int(equals - text), tagEncodingUtf8, equals + 1, int(end - equals - 1));
}
} // namespace

void reportVorbisComments(SeekableReadInterface& reader, std::int64_t position, ITag& tags)
{
    reader.setPosition(position);
    char text[textCapacity];
    if (readShortText(reader, text) < 0) // the vendor string
        return;
    const std::uint32_t count = readU32LE(reader);
    // The count is untrusted: stop at the end of the data rather than spin through it.
    for (std::uint32_t i = 0; i < count && reader.getPosition() < reader.getLength(); ++i)
    {
        const int length = readShortText(reader, text);
        if (length < 0)
            return;
        reportComment(tags, text, length);
    }
}
} // namespace quellor
