/*
 * Converts the text of property list elements to typed values; unreadable text yields a fallback
 * value instead of an error.
 */
#include "exchange/itunes/PlistValues.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace plist
{
juce::int64 parseDate(const char* text)
{
    std::tm fields{};
    // The result counts conversions only, so a missing final "Z" still gives 6.
    if (std::sscanf(text, "%04d-%02d-%02dT%02d:%02d:%02dZ", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6)
        return juce::Time::currentTimeMillis();
    // tm counts years from 1900 and months from 0: 2005-03 becomes 105 and 2.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    return static_cast<juce::int64>(timegm(&fields)) * 1000;
}

std::int64_t parseInteger(const char* text)
{
    return static_cast<std::int64_t>(std::strtoll(text, nullptr, 0));
}

double parseReal(const char* text)
{
    // from_chars does not skip leading white space, and on failure it leaves value at 0.0.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

juce::MemoryBlock parseData(const char* text)
{
    const juce::String compact = juce::String::fromUTF8(text).removeCharacters(" \t\r\n");
    juce::MemoryOutputStream bytes;
    if (!juce::Base64::convertFromBase64(bytes, compact))
        return {};
    return bytes.getMemoryBlock();
}
} // namespace plist
