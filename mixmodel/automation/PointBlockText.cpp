#include "mixmodel/automation/PointBlockText.h"

#include <juce_core/juce_core.h>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

void put32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

[[noreturn]] void reject(const char* why)
{
    throw std::runtime_error(std::string("point block: ") + why);
}

// The byte count before the dot, refused when the characters after it cannot hold that many bytes.
std::size_t checkedByteCount(const std::string& text, std::size_t dot)
{
    if (dot == 0 || dot > 9)
        reject("bad byte count");
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < dot; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            reject("bad byte count");
        bytes = bytes * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if ((bytes * 8 + 5) / 6 != text.size() - dot - 1)
        reject("byte count does not match the text");
    return bytes;
}

std::vector<std::uint8_t> decodeBase64(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        reject("no byte count");
    std::vector<std::uint8_t> bytes(checkedByteCount(text, dot), 0);
    std::size_t bit = 0;
    for (std::size_t i = dot + 1; i < text.size(); ++i, bit += 6)
    {
        const char* found = std::strchr(alphabet, text[i]);
        if (text[i] == '\0' || found == nullptr)
            reject("bad character");
        const unsigned digit = static_cast<unsigned>(found - alphabet);
        for (unsigned b = 0; b < 6 && bit + b < bytes.size() * 8; ++b)
            if (digit & (1u << b))
                bytes[(bit + b) / 8] |= static_cast<std::uint8_t>(1u << ((bit + b) % 8));
    }
    return bytes;
}
} // namespace

std::string fieldsToBlockText(const std::vector<std::uint32_t>& fields, std::size_t fieldsPerPoint)
{
    std::vector<std::uint8_t> block(4 + fields.size() * 4);
    put32(block.data(), static_cast<std::uint32_t>(fields.size() / fieldsPerPoint));
    for (std::size_t i = 0; i < fields.size(); ++i)
        put32(block.data() + 4 + i * 4, fields[i]);
    return juce::MemoryBlock(block.data(), block.size()).toBase64Encoding().toStdString();
}

std::vector<std::uint32_t> fieldsFromBlockText(const std::string& text, std::size_t fieldsPerPoint)
{
    const std::vector<std::uint8_t> block = decodeBase64(text);
    if (block.size() < 4)
        reject("no point count");
    const std::uint32_t count = get32(block.data());
    if (count > (block.size() - 4) / (fieldsPerPoint * 4))
        reject("point count exceeds the block");
    std::vector<std::uint32_t> fields(count * fieldsPerPoint);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = get32(block.data() + 4 + i * 4);
    return fields;
}

std::string pointsToBlockText(const std::vector<StoredPoint>& points)
{
    std::vector<std::uint32_t> fields;
    for (const StoredPoint& point : points)
    {
        fields.push_back(static_cast<std::uint32_t>(point.position));
        fields.push_back(std::bit_cast<std::uint32_t>(point.value));
    }
    return fieldsToBlockText(fields, 2);
}

std::vector<StoredPoint> pointsFromBlockText(const std::string& text)
{
    const std::vector<std::uint32_t> fields = fieldsFromBlockText(text, 2);
    std::vector<StoredPoint> points;
    for (std::size_t i = 0; i < fields.size(); i += 2)
        points.push_back({static_cast<std::int32_t>(fields[i]), std::bit_cast<float>(fields[i + 1])});
    return points;
}
