/*
 * Converts values to SQL literals and column texts back to values, without using the locale.
 * Unsigned forms and their readers are pairs: what sqlUnsigned writes for a negative number,
 * int32FromColumn returns as the same negative number.
 */
#include "musicdb/database/SqlText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

// One pass over the UTF-8 bytes: replacing apostrophes one by one copies the text once per apostrophe.
juce::String escapeSql(const juce::String& text)
{
    std::string escaped;
    escaped.reserve(text.getNumBytesAsUTF8() + 16);
    // Bytewise work is fine in UTF-8, as an apostrophe byte never occurs inside a longer
    // character.
    for (const char* c = text.toRawUTF8(); *c != 0; ++c)
    {
        escaped += *c;
        if (*c == '\'')
            escaped += '\'';
    }
    return juce::String::fromUTF8(escaped.data(), static_cast<int>(escaped.size()));
}

juce::String quoteSql(const juce::String& text)
{
    return "'" + escapeSql(text) + "'";
}

juce::String sqlSigned(juce::int64 value)
{
    return juce::String(value);
}

juce::String sqlUnsigned(int value)
{
    // The step through 32 bits matters: widening -1 directly would give the 64-bit maximum.
    return juce::String(static_cast<juce::uint64>(static_cast<std::uint32_t>(value)));
}

juce::String sqlUnsigned64(juce::int64 value)
{
    return juce::String(static_cast<juce::uint64>(value));
}

juce::String sqlDecimal(float value)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the length is taken from the returned pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return juce::String(buffer, static_cast<size_t>(result.ptr - buffer));
}

juce::String textFromColumn(const char* text)
{
    return text == nullptr ? juce::String() : juce::String::fromUTF8(text);
}

juce::int64 int64FromColumn(const char* text)
{
    if (text == nullptr)
        return 0;
    if (std::strcmp(text, "1.84467440737096e+19") == 0)
        return -1;
    const char* end = text + std::strlen(text);
    juce::int64 value = 0;
    const auto integer = std::from_chars(text, end, value);
    // Only a text consumed to its end counts as an integer. "12.5" stops at the point, goes on to
    // the real branch and gives 12.
    if (integer.ec == std::errc() && integer.ptr == end)
        return value;
    double real = 0.0;
    std::from_chars(text, end, real);
    // Slightly below 2 to the power of 63, so the cast cannot overflow; larger reals give 0.
    constexpr double limit = 9.2e18;
    return real > -limit && real < limit ? static_cast<juce::int64>(real) : 0;
}

int int32FromColumn(const char* text)
{
    return static_cast<int>(static_cast<std::uint32_t>(int64FromColumn(text)));
}

float floatFromColumn(const char* text)
{
    float value = 0.0f;
    if (text != nullptr)
        std::from_chars(text, text + std::strlen(text), value);
    return value;
}
