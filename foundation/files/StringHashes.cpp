/*
 * Computes the hashes behind the cache names in plain unsigned arithmetic, which wraps without
 * error. The two 32-bit hashes read UTF-8 bytes made from the text's UTF-16 units, while the path
 * hash reads the units directly. The sign handling is gathered in two small helpers that both byte
 * hashes share.
 */
#include "foundation/files/StringHashes.h"

#include <string>

namespace
{
// The step through signed char fixes the sign whatever the platform's plain char is: 0xC3 becomes
// 0xFFFFFFC3.
std::uint32_t signedByte(char byte)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
}

// Copies of the top bit move in from the left: 0x80000000 shifted by 6 gives 0xFE000000, not
// 0x02000000.
std::uint32_t shiftRightSignFilled(std::uint32_t value, int bits)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> bits);
}

std::u16string utf16Units(const juce::String& text)
{
    std::u16string units;
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        units += static_cast<char16_t>(*unit);
    return units;
}

// Each UTF-16 unit encoded to UTF-8 on its own: a surrogate pair gives two 3-byte sequences, as the
// hashes have always seen it.
std::string utf8OfUnits(const std::u16string& units)
{
    // For example U+00E9 takes the two-byte branch and gives C3 A9.
    std::string bytes;
    for (const char32_t unit : units)
    {
        if (unit < 0x80)
        {
            bytes += static_cast<char>(unit);
        }
        else if (unit < 0x800)
        {
            bytes += static_cast<char>(0xC0 | (unit >> 6));
            bytes += static_cast<char>(0x80 | (unit & 0x3F));
        }
        else
        {
            bytes += static_cast<char>(0xE0 | (unit >> 12));
            bytes += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return bytes;
}
} // namespace

std::uint32_t oneAtATimeHash(unsigned length, const char* bytes)
{
    std::uint32_t hash = 0;
    for (unsigned i = 0; i < length; ++i)
    {
        hash += signedByte(bytes[i]);
        // The factors stand for shift-and-add steps: 1025 is 1 + 2^10, and below 9 is 1 + 2^3 and
        // 32769 is 1 + 2^15.
        hash *= 1025;
        hash ^= shiftRightSignFilled(hash, 6);
    }
    hash *= 9;
    hash ^= shiftRightSignFilled(hash, 11);
    return hash * 32769;
}

std::uint32_t elfHash(const char* text)
{
    std::uint32_t hash = 0;
    for (; *text != 0; ++text)
    {
        hash = (hash << 4) + signedByte(*text);
        if (const std::uint32_t high = hash & 0xF0000000u; high != 0)
        {
            // With high at 0x80000000 the filled shift gives 0xFFFFFF80, so bits 7 to 31 flip, not
            // just bit 7. The next step clears only the bits that were set in high.
            hash ^= shiftRightSignFilled(high, 24);
            hash &= ~high;
        }
    }
    return hash;
}

juce::String oneAtATimeHashHex(const juce::String& text)
{
    const auto units = utf16Units(text);
    const auto bytes = utf8OfUnits(units);
    // Each unit yields at least one byte, so the unit count never reads past the bytes. U+00E9 is
    // one unit but two bytes, and only C3 is hashed.
    return juce::String::toHexString(oneAtATimeHash(static_cast<unsigned>(units.size()), bytes.data()));
}

juce::String elfHashHex(const juce::String& text)
{
    return juce::String::toHexString(elfHash(utf8OfUnits(utf16Units(text)).c_str()));
}

std::uint64_t pathHash64(const juce::String& path)
{
    std::uint64_t hash = 0;
    // "ab" gives 97 * 101 + 98 = 9895, so the order of the characters matters.
    for (const char16_t unit : utf16Units(path))
        hash = hash * 101 + unit;
    return hash;
}
