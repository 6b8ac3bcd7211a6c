/*
 * Converts point lists to text and back in layers: points become 32-bit fields, the fields become
 * bytes behind a point count, and the bytes become base-64 text. Reading undoes the layers in
 * reverse and throws when the text or the count does not fit. Floats travel as bit patterns, so no
 * precision is lost to decimal text.
 */
#include "mixmodel/automation/PointBlockText.h"

#include "foundation/text/Base64Text.h"

#include <juce_core/juce_core.h>

#include <bit>
#include <stdexcept>

namespace
{
// Shifting makes the byte order independent of the machine: 0x01020304 is stored as 04 03 02 01.
void put32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::uint8_t* at)
{
    // The top byte is widened to unsigned first, because shifting it as an int could reach the
    // sign bit.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

[[noreturn]] void reject(const char* why)
{
    throw std::runtime_error(std::string("point block: ") + why);
}

std::vector<std::uint8_t> decodeBase64(const std::string& text)
{
    juce::MemoryBlock block;
    juce::String error;
    if (!text::decodeBase64Text(text, block, error))
        reject(error.toRawUTF8());
    const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
    return {bytes, bytes + block.getSize()};
}
} // namespace

std::string fieldsToBlockText(const std::vector<std::uint32_t>& fields, std::size_t fieldsPerPoint)
{
    std::vector<std::uint8_t> block(4 + fields.size() * 4);
    // The count is in points, not fields: six fields at two per point give 3, in a block of 28
    // bytes. fieldsPerPoint must not be 0.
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
    // Dividing the size avoids an overflow from multiplying the count, and the test comes before
    // the allocation. A 20-byte block with two fields per point allows (20 - 4) / 8 = 2 points.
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
    // The field count is a multiple of two here, so i + 1 stays in range.
    for (std::size_t i = 0; i < fields.size(); i += 2)
        points.push_back({static_cast<std::int32_t>(fields[i]), std::bit_cast<float>(fields[i + 1])});
    return points;
}
