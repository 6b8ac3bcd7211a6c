/*
 * Reads the 128-byte block at the position locateTrailingTags stored and sends its fixed-offset
 * fields to the sink, texts first, then the numbers. The "TAG" marker was checked during that
 * search and is not checked again here.
 */
#include "plugins/demux_id3/Id3v1Tag.h"

#include <cstring>
#include <string>

namespace quellor
{
namespace
{
constexpr int tagSize = 128;
constexpr unsigned noGenre = 255;

struct Field
{
    std::uint32_t id;
    int offset;
    int length;
};

constexpr Field textFields[] = {{tagId("TIT2"), 3, 30},
                                {tagId("TPE1"), 33, 30},
                                {tagId("TALB"), 63, 30},
                                {tagId("TYER"), 93, 4},
                                {tagId("COMM"), 97, 30}};
} // namespace

void reportDecimal(ITag& tags, std::uint32_t id, unsigned value)
{
    const std::string text = std::to_string(value);
    tags.setTag(id, tagEncodingCodePage, text.c_str(), int(text.size()));
}

void reportId3v1Tag(Id3Instance& id3, ITag& tags)
{
    unsigned char bytes[tagSize];
    if (id3.reader->setPosition(id3.id3v1Start) != id3.id3v1Start || id3.reader->read(bytes, tagSize) != tagSize)
        return;
    for (const Field& field : textFields)
    {
        const char* text = reinterpret_cast<const char*>(bytes + field.offset);
        // A text that fills its field has no terminating zero, so the search for one stops at the
        // field's length.
        tags.setTag(field.id, tagEncodingCodePageAlt, text, int(strnlen(text, std::size_t(field.length))));
    }
    // A zero at 125 before a non-zero byte 126 marks version 1.1: the comment from 97 then ends
    // within 28 characters, and byte 126 is the track.
    if (bytes[125] != 0 || bytes[126] == 0)
        return;
    reportDecimal(tags, tagId("TRCK"), bytes[126]);
    if (bytes[127] != noGenre)
        reportDecimal(tags, tagId("TCON"), bytes[127]);
}
} // namespace quellor
