/*
 * Turns the items of a file's metadata list into tags by nested box walks: udta to meta, meta to
 * ilst, ilst to its items. An item whose name is in the table has its inner "data" box read, and
 * the data type and size stated there decide whether a text or a decimal number reaches the tag
 * sink. Items with other names are passed over silently, while unknown boxes on the outer two
 * levels are reported. The visitors return true throughout, so one bad item doesn't stop those
 * after it.
 */
#include "plugins/demux_mpeg4/Mpeg4Metadata.h"

#include "plugins/common/ByteOrder.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/demux_mpeg4/Mpeg4Boxes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quellor
{
namespace
{
constexpr std::int64_t fullBoxHeader = 4;
constexpr std::int64_t dataHeader = 16; // box header, type indicator, locale
constexpr std::int64_t largestText = 256;

enum DataType : std::uint32_t
{
    implicitType = 0,
    utf8Type = 1,
    integerType = 21
};

struct ItemTag
{
    // Four characters and the closing zero.
    char name[5];
    char id[5];
};

// The literals are split after \xA9 because a hex escape swallows the hex digits that follow it:
// unsplit, the "a" of "alb" would become part of the escape.
constexpr ItemTag itemTags[] = {{"\xA9" "ART", "TPE1"}, {"\xA9" "art", "TPE1"}, {"\xA9" "alb", "TALB"},
                                {"gnre", "TCON"},       {"\xA9" "gen", "TCON"}, {"rtng", "POPM"},
                                {"\xA9" "nam", "TIT2"}, {"trkn", "TRCK"},       {"\xA9" "cmt", "COMM"},
                                {"cprt", "WCOP"},       {"\xA9" "wrt", "TCOM"}, {"\xA9" "day", "TYER"}};

const ItemTag* tagOfItem(const Mpeg4Box& item)
{
    for (const ItemTag& tag : itemTags)
        if (item.is(tag.name))
            return &tag;
    return nullptr;
}

void reportDecimal(ITag& tags, std::uint32_t id, unsigned value)
{
    const std::string text = std::to_string(value);
    tags.setTag(id, tagEncodingCodePage, text.c_str(), int(text.size()));
}

// The item's "data" box: a text or a number, by its data type and size.
void reportItem(SeekableReadInterface& reader, const Mpeg4Box& item, std::uint32_t id, ITag& tags)
{
    reader.setPosition(item.dataStart);
    const std::int64_t dataSize = readU32BE(reader);
    readU32BE(reader); // "data"
    // The type is the low 24 bits; the top byte is masked off before the comparison.
    const std::uint32_t type = readU32BE(reader) & 0xFFFFFF;
    readU32BE(reader); // locale
    // The stated size includes the 16 header bytes, so a smaller one would make the value size
    // below negative. The box must also end inside its item.
    if (dataSize < dataHeader || item.dataStart + dataSize > item.end)
        return;
    std::uint8_t value[largestText] = {};
    // One byte of the buffer stays unread and zero, and longer values are cut to 255 bytes.
    const int valueSize = int(std::min<std::int64_t>(dataSize - dataHeader, largestText - 1));
    if (reader.read(value, valueSize) != valueSize)
        return;
    // The limit applies to the whole box, so the longest text taken is 255 - 16 = 239 bytes. A
    // zero byte inside the value ends the text early. Of an untyped value with four or more bytes,
    // the fourth is the number: 0, 0, 0, 7 gives "7".
    if (type == utf8Type && dataSize < largestText)
        tags.setTag(id, tagEncodingUtf8, value, int(strnlen(reinterpret_cast<const char*>(value), std::size_t(valueSize))));
    else if (type == integerType && dataSize > dataHeader)
        reportDecimal(tags, id, value[0]);
    else if (type == implicitType && dataSize > 19)
        reportDecimal(tags, id, value[3]);
    else if (type == implicitType && dataSize >= 18)
    {
        // An untyped value of two or three bytes holds a number that counts from one, so 18 is
        // reported as 17. Zero stays zero instead of wrapping round.
        const auto stored = unsigned(bigEndianValue(value, 2));
        reportDecimal(tags, id, (stored == 0 ? 0 : stored - 1) & 0xFF);
    }
}

void walkItemList(SeekableReadInterface& reader, const Mpeg4Box& ilst, ITag& tags)
{
    walkBoxes(reader, ilst.dataStart, ilst.end, [&](const Mpeg4Box& item) {
        // Items of 16 bytes or less can't hold a data header with a value, so they are skipped
        // before anything is read.
        if (const ItemTag* tag = tagOfItem(item); tag != nullptr && item.end - item.start > dataHeader)
            reportItem(reader, item, tagId(tag->id), tags);
        return true;
    });
}
} // namespace

void reportMetadataItems(Mpeg4Instance& mp4, ITag& tags)
{
    SeekableReadInterface& reader = *mp4.reader;
    walkBoxes(reader, mp4.udtaStart, mp4.udtaEnd, [&](const Mpeg4Box& box) {
        if (!box.is("meta"))
        {
            reportUnsupportedBox(box);
            return true;
        }
        // The "meta" box has four bytes of version and flags before its children; starting at
        // dataStart would misread them as a box size.
        walkBoxes(reader, box.dataStart + fullBoxHeader, box.end, [&](const Mpeg4Box& child) {
            if (child.is("ilst"))
                walkItemList(reader, child, tags);
            else if (!child.is("free") && !child.is("hdlr"))
                reportUnsupportedBox(child);
            return true;
        });
        return true;
    });
}
} // namespace quellor
