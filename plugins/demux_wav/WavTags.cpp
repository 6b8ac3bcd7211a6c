#include "plugins/demux_wav/WavTags.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/ITag.h"
#include "plugins/common/Magic.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quellor
{
namespace
{
constexpr std::uint32_t longestInfoItem = 1023;
constexpr int cartFieldSize = 64;
constexpr std::uint32_t cartVersionSize = 4;
constexpr std::uint32_t cartTitleEnd = 70; // smallest size that holds the Title field
constexpr std::uint32_t cartArtistEnd = 134; // smallest size that holds the Artist field

struct InfoTag
{
    char item[5];
    std::uint32_t id;
    int encoding;
};

constexpr InfoTag infoTags[] = {
    {"IPRD", tagId("TALB"), tagEncodingCodePageAlt}, {"INAM", tagId("TIT2"), tagEncodingCodePageAlt},
    {"IART", tagId("TPE1"), tagEncodingUtf8},        {"itrk", tagId("TRCK"), tagEncodingCodePageAlt},
    {"IGNR", tagId("TCON"), tagEncodingCodePageAlt}, {"ICRD", tagId("TDRC"), tagEncodingCodePageAlt},
    {"TORG", tagId("TPUB"), tagEncodingCodePageAlt}, {"ICOP", tagId("TCOP"), tagEncodingCodePageAlt}};

const InfoTag* infoTagOf(const char (&item)[4])
{
    const auto found = std::find_if(std::begin(infoTags), std::end(infoTags),
                                    [&](const InfoTag& tag) { return std::memcmp(tag.item, item, 4) == 0; });
    return found == std::end(infoTags) ? nullptr : found;
}

// Reads a chunk id at position, stepping over the pad byte of an odd-sized predecessor.
bool readId(SeekableReadInterface& reader, std::int64_t& position, char (&id)[4])
{
    reader.setPosition(position);
    if (reader.read(id, 4) != 4)
        return false;
    if (id[0] != 0 || (position & 1) == 0)
        return true;
    reader.setPosition(++position);
    return reader.read(id, 4) == 4;
}

// A fixed text field: up to its first zero byte; reported when not empty.
void reportCartField(SeekableReadInterface& reader, ITag& tags, std::uint32_t id, int encoding)
{
    char field[cartFieldSize + 1] = {};
    reader.read(field, cartFieldSize);
    const int length = int(strnlen(field, cartFieldSize));
    if (length > 0)
        tags.setTag(id, encoding, field, length);
}

void reportCart(AudioPluginManagerInterface* host, SeekableReadInterface& reader, std::int64_t position, ITag& tags)
{
    reader.setPosition(position);
    char id[4];
    if (reader.read(id, 4) != 4 || strncasecmp(id, "cart", 4) != 0)
        return;
    std::int64_t size = readU32LE(reader);
    const std::int64_t past = position + 8 + size - reader.getLength();
    if (past > 0)
    {
        host->log(L"RIFF WAVE file %u bytes short in CART chunk", unsigned(past));
        size -= past;
    }
    if (size < std::int64_t(cartVersionSize))
        return;
    reader.skip(cartVersionSize);
    if (size < cartTitleEnd)
        return;
    reportCartField(reader, tags, tagId("TIT2"), tagEncodingCodePageAlt);
    if (size < cartArtistEnd)
        return;
    reportCartField(reader, tags, tagId("TPE1"), tagEncodingUtf8);
}

void reportInfo(AudioPluginManagerInterface* host, SeekableReadInterface& reader, std::int64_t position, ITag& tags)
{
    if (reader.getLength() - position < 8)
        return;
    reader.setPosition(position);
    if (!readsMagic(reader, "LIST"))
        return;
    std::int64_t listEnd = std::int64_t(readU32LE(reader)) + reader.getPosition();
    if (reader.getLength() < listEnd)
    {
        host->log(L"RIFF WAVE file %u bytes short in LIST chunk", unsigned(listEnd - reader.getLength()));
        listEnd = reader.getLength();
    }
    if (!readsMagic(reader, "INFO"))
        return;
    for (std::int64_t item = position + 12; item < listEnd;)
    {
        char id[4];
        if (!readId(reader, item, id))
            return;
        const std::uint32_t size = readU32LE(reader);
        if (size <= longestInfoItem)
        {
            char text[longestInfoItem + 1];
            if (reader.read(text, int(size)) != int(size))
                return;
            text[size] = 0;
            if (const InfoTag* tag = infoTagOf(id))
                tags.setTag(tag->id, tag->encoding, text, int(size));
        }
        item += 8 + std::int64_t(size);
    }
}
} // namespace

void reportWavTags(AudioPluginManagerInterface* host, WavInstance& wav, ITag& tags)
{
    if (wav.cartPosition != 0)
        reportCart(host, *wav.reader, wav.cartPosition, tags);
    if (wav.listPosition != 0)
        reportInfo(host, *wav.reader, wav.listPosition, tags);
}
} // namespace quellor
