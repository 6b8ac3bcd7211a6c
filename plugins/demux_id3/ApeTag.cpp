/*
 * Walks the items of an APE tag and reports the text ones to an ITag. The footer, the last 32
 * bytes before apeEnd, governs the walk with its item count, while a header is optional and only
 * has to agree with it. Each item is read from its own position, and its sizes yield the position
 * of the next.
 */
#include "plugins/demux_id3/ApeTag.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/demux_id3/TrailingTags.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t headerSize = 32;
constexpr std::uint32_t headerFlag = 1u << 29;
constexpr int itemCapacity = 1023;

struct ApeHeader
{
    std::uint32_t version = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t flags = 0;
};

// Version, item count and flags of the header or footer at position ("APETAGEX" already checked).
ApeHeader readHeaderFields(SeekableReadInterface& reader, std::int64_t position)
{
    reader.setPosition(position + 8);
    ApeHeader header;
    header.version = readU32LE(reader);
    // Read only to move the reader on to the item count.
    readU32LE(reader); // tag size
    header.itemCount = readU32LE(reader);
    header.flags = readU32LE(reader);
    return header;
}

// A zero field in the header counts as not stated and passes. headerFlag is masked out because
// only the header's flags may carry it.
bool headerDisagrees(const ApeHeader& header, const ApeHeader& footer)
{
    return (header.version != 0 && header.version != footer.version) ||
           (header.itemCount != 0 && header.itemCount != footer.itemCount) ||
           (header.flags != 0 && (header.flags & ~headerFlag) != footer.flags);
}

// Reads the item at position; returns where the next one starts, or -1 when reading must stop.
std::int64_t reportItem(SeekableReadInterface& reader, std::int64_t position, std::int64_t itemsEnd, ITag& tags)
{
    reader.setPosition(position);
    const std::int64_t valueSize = readU32LE(reader);
    const std::uint32_t itemFlags = readU32LE(reader);
    // The extra byte leaves room for the terminator written behind a value that fills the buffer.
    char bytes[itemCapacity + 1];
    const int wanted = int(std::min<std::int64_t>(itemCapacity, itemsEnd - (position + 8)));
    const int got = reader.read(bytes, wanted);
    // An empty or failed read searches zero bytes and finds no key end, which stops the walk.
    const char* keyEnd = static_cast<const char*>(std::memchr(bytes, 0, std::size_t(std::max(got, 0))));
    if (keyEnd == nullptr)
        return -1;
    const std::int64_t keyLength = keyEnd - bytes;
    const bool text = (itemFlags >> 1 & 3) == 0;
    // Key, separator and value must all have been read. A 5-byte key with a 3-byte value needs 9
    // bytes, and the terminator then goes to index 9, overwriting only the buffer, since the next
    // item is read afresh.
    if (text && keyLength + valueSize < got)
    {
        char* value = bytes + keyLength + 1;
        value[valueSize] = 0;
        tags.setTagByName(bytes, int(keyLength), tagEncodingUtf8, value, int(valueSize));
    }
    // The 9 is two 4-byte fields plus the key's zero byte: with that 5-byte key and 3-byte value
    // the next item starts 17 bytes on.
    return position + valueSize + keyLength + 9;
}
} // namespace

void reportApeItems(Id3Instance& id3, ITag& tags)
{
    SeekableReadInterface& reader = *id3.reader;
    ApeHeader header;
    std::int64_t itemsStart = id3.apeStart;
    const bool hasHeader = bytesAt(reader, id3.apeStart, "APETAGEX", 8);
    if (hasHeader)
    {
        header = readHeaderFields(reader, id3.apeStart);
        itemsStart += headerSize;
    }
    const std::int64_t itemsEnd = id3.apeEnd - headerSize;
    const ApeHeader footer = readHeaderFields(reader, itemsEnd);
    if (hasHeader && headerDisagrees(header, footer))
        return;
    std::int64_t position = itemsStart;
    // The position check leaves at least three bytes after an item's two size and flag fields, so
    // wanted in reportItem stays positive even if the footer counts too many items.
    for (std::uint32_t read = 0; read < footer.itemCount && position + 10 < itemsEnd; ++read)
    {
        position = reportItem(reader, position, itemsEnd, tags);
        if (position < 0)
            return;
    }
}
} // namespace quellor
