/*
 * Builds tag and audio bytes for tests by joining small vectors: the larger builders call the
 * header and text helpers and add the parts with operator+. Where a builder has the content it
 * works out the size itself, while the header functions take the caller's size unchecked, so a
 * header can disagree with what follows it.
 */
#include "tests/plugins/tagged/TaggedBytes.h"

#include <algorithm>

namespace
{
void appendBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

void appendLittleEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(value >> shift));
}
} // namespace

Bytes bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes id3v2Header(int version, std::uint8_t flags, std::uint32_t size)
{
    // Each size byte carries seven bits with its top bit clear: 300 becomes 0, 0, 2, 44. Bits
    // above the 28th are dropped.
    return {'I',
            'D',
            '3',
            std::uint8_t(version),
            0,
            flags,
            std::uint8_t(size >> 21 & 0x7F),
            std::uint8_t(size >> 14 & 0x7F),
            std::uint8_t(size >> 7 & 0x7F),
            std::uint8_t(size & 0x7F)};
}

Bytes frameHeader(const std::string& id, std::uint32_t size, std::uint8_t flags)
{
    Bytes header = bytesOf(id);
    appendBigEndian(header, size);
    header.push_back(0);
    header.push_back(flags);
    return header;
}

Bytes id3v2Tag(int version, const Bytes& frames, std::uint32_t padding)
{
    // The size counts frames and padding but not the ten header bytes.
    return id3v2Header(version, 0, std::uint32_t(frames.size()) + padding) + frames + Bytes(padding, 0);
}

Bytes textFrame(const std::string& id, std::uint8_t encoding, const Bytes& text)
{
    // One more than the text, for the encoding byte.
    return frameHeader(id, std::uint32_t(text.size() + 1)) + Bytes{encoding} + text;
}

Bytes mpegFrames(int count)
{
    Bytes frames;
    for (int i = 0; i < count; ++i)
    {
        // 144 * 128000 / 44100 rounds down to 417: 4 header bytes and 413 of payload.
        const Bytes frame = Bytes{0xFF, 0xFB, 0x90, 0x64} + Bytes(413, 0x11);
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

Bytes apeTag(const std::vector<std::pair<std::string, std::string>>& items, bool header, std::uint32_t headerItems)
{
    Bytes body;
    for (const auto& [key, value] : items)
    {
        appendLittleEndian(body, std::uint32_t(value.size()));
        appendLittleEndian(body, 0);
        body = body + bytesOf(key) + Bytes{0} + bytesOf(value);
    }
    const auto block = [&](std::uint32_t count, std::uint32_t flags) {
        Bytes bytes = bytesOf("APETAGEX");
        appendLittleEndian(bytes, 2000);
        // Counts the items and the 32-byte footer, but not the header.
        appendLittleEndian(bytes, std::uint32_t(body.size() + 32));
        appendLittleEndian(bytes, count);
        appendLittleEndian(bytes, flags);
        return bytes + Bytes(8, 0);
    };
    // Bit 31 says the tag has a header; bit 29 marks the block that is the header.
    const Bytes footer = block(std::uint32_t(items.size()), header ? 1u << 31 : 0);
    return (header ? block(headerItems, 1u << 31 | 1u << 29) : Bytes{}) + body + footer;
}

Bytes id3v1Tag(const std::string& title, std::uint8_t track, std::uint8_t genre)
{
    Bytes tag = bytesOf("TAG") + Bytes(125, 0);
    // A title over 30 bytes runs into the next field, and one over 125 would not fit the tag. Byte
    // 125 must stay zero for byte 126 to be read as a track number.
    std::copy(title.begin(), title.end(), tag.begin() + 3);
    tag[126] = track;
    tag[127] = genre;
    return tag;
}
