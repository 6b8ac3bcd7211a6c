#include "plugins/demux_id3/Id3TextFrame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quellor
{
namespace
{
enum FrameEncoding
{
    latin1 = 0,
    utf16WithMark = 1,
    utf16BigEndian = 2,
    utf8 = 3
};

constexpr std::uint16_t byteOrderMark = 0xFEFF;
constexpr std::uint16_t swappedByteOrderMark = 0xFFFE;

// A frame's text as code units: bytes for the 8-bit encodings, 16-bit units for UTF-16.
struct FrameText
{
    int reportEncoding = 0; // 0: nothing to report
    std::vector<std::uint16_t> units;
};

std::uint16_t swapBytes(std::uint16_t unit)
{
    return std::uint16_t(unit >> 8 | unit << 8);
}

FrameText decodeUtf16(const std::uint8_t* text, int length, bool littleEndian)
{
    FrameText decoded{tagEncodingUtf16, {}};
    for (int i = 0; i + 1 < length; i += 2)
        decoded.units.push_back(littleEndian ? std::uint16_t(text[i] | text[i + 1] << 8)
                                             : std::uint16_t(text[i] << 8 | text[i + 1]));
    return decoded;
}

FrameText decodeFrameText(int version, const std::uint8_t* content, int length)
{
    int encoding = content[0];
    const std::uint8_t* text = content + 1;
    int textLength = length - 1;
    if (version == 2 && encoding > utf16WithMark)
    {
        // Version 2.2 has no such encodings: the byte is already text.
        encoding = latin1;
        text = content;
        textLength = length;
    }
    const bool markedLittle = textLength >= 2 && text[0] == 0xFF && text[1] == 0xFE;
    const bool markedBig = textLength >= 2 && text[0] == 0xFE && text[1] == 0xFF;
    switch (encoding)
    {
    case latin1:
    case utf8:
        return {encoding == utf8 ? tagEncodingUtf8 : tagEncodingCodePage,
                std::vector<std::uint16_t>(text, text + textLength)};
    case utf16WithMark:
        if (!markedLittle && !markedBig)
            return {};
        return decodeUtf16(text + 2, textLength - 2, markedLittle);
    case utf16BigEndian:
        return decodeUtf16(text, textLength, markedLittle);
    default:
        return {};
    }
}

// The units up to the first zero.
std::vector<std::uint16_t> untilZero(const std::vector<std::uint16_t>& units)
{
    return {units.begin(), std::find(units.begin(), units.end(), std::uint16_t(0))};
}

// Bytes to hand to the sink: 8-bit texts as they are, UTF-16 little-endian; a zero unit follows.
std::string sinkBytes(const FrameText& text, const std::vector<std::uint16_t>& units)
{
    std::string bytes;
    for (const std::uint16_t unit : units)
    {
        bytes.push_back(char(unit & 0xFF));
        if (text.reportEncoding == tagEncodingUtf16)
            bytes.push_back(char(unit >> 8));
    }
    bytes.append(text.reportEncoding == tagEncodingUtf16 ? 2 : 1, '\0');
    return bytes;
}

bool isPlainDescription(const std::vector<std::uint16_t>& description)
{
    return std::all_of(description.begin(), description.end(), [](std::uint16_t unit) {
        return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') ||
               unit == '_' || unit == ' ';
    });
}

// "TXXX": a description, a zero, and a value that runs to the end of the frame, optionally followed
// by one zero (an empty value needs it). A UTF-16 value may carry a byte-order mark of its own.
void reportUserDefined(ITag& tags, const FrameText& text)
{
    const auto& units = text.units;
    const auto descriptionEnd = std::find(units.begin(), units.end(), std::uint16_t(0));
    if (descriptionEnd == units.end() || descriptionEnd + 1 == units.end())
        return;
    const std::vector<std::uint16_t> description(units.begin(), descriptionEnd);
    std::vector<std::uint16_t> value(descriptionEnd + 1, units.end());
    if (value.back() == 0)
        value.pop_back();
    if (!isPlainDescription(description) || std::find(value.begin(), value.end(), 0) != value.end())
        return;
    if (text.reportEncoding == tagEncodingUtf16 && !value.empty() &&
        (value.front() == byteOrderMark || value.front() == swappedByteOrderMark))
    {
        if (value.front() == swappedByteOrderMark)
            std::transform(value.begin(), value.end(), value.begin(), swapBytes);
        value.erase(value.begin());
    }
    const std::string name(description.begin(), description.end());
    const std::string data = sinkBytes(text, value);
    tags.setTagByName(name.c_str(), int(name.size()), text.reportEncoding, data.data(), int(value.size()));
}
} // namespace

void reportTextFrame(ITag& tags, std::uint32_t id, int version, const std::uint8_t* content, int length)
{
    if (length < 1)
        return;
    const FrameText text = decodeFrameText(version, content, length);
    if (text.reportEncoding == 0)
        return;
    if (id == tagId("TXXX"))
        return reportUserDefined(tags, text);
    const std::vector<std::uint16_t> units = untilZero(text.units);
    const std::string data = sinkBytes(text, units);
    tags.setTag(id, text.reportEncoding, data.data(), int(units.size()));
}
} // namespace quellor
