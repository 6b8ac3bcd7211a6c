#pragma once

#include <cstdint>

namespace quellor
{
// Text encodings of tag data. Lengths are in bytes, except for utf16 (little-endian), whose length
// counts 16-bit units; the sink reads every text only up to its terminating zero.
enum TagEncoding : int
{
    tagEncodingCodePage = 1,
    tagEncodingCodePageAlt = 2,
    tagEncodingUtf8 = 3,
    tagEncodingUtf16 = 4
};

// A tag id packs an ID3v2.4 frame id with its first character in the lowest byte.
constexpr std::uint32_t tagId(const char (&frameId)[5])
{
    return std::uint32_t(std::uint8_t(frameId[0])) | std::uint32_t(std::uint8_t(frameId[1])) << 8 |
           std::uint32_t(std::uint8_t(frameId[2])) << 16 | std::uint32_t(std::uint8_t(frameId[3])) << 24;
}

// The tag sink handed to a container's open. Slot order is part of the binary interface.
class ITag
{
public:
    virtual ~ITag() = default;
    // A tag with a text key (Vorbis comment field, APE item key); unknown keys are ignored.
    virtual void setTagByName(const char* name, int nameLength, int encoding, const void* data, int dataLength) = 0;
    virtual void setTag(std::uint32_t id, int encoding, const void* data, int dataLength) = 0;
};
} // namespace quellor
