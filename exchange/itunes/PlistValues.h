#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The typed values of an XML property list, read from an element's raw text.
namespace plist
{
// "yyyy-mm-ddThh:mm:ssZ" as milliseconds since 1970 UTC, whatever the process's time zone; a text
// that does not give all six fields yields the current time.
juce::int64 parseDate(const char* text);

// A 64-bit integer whose base follows its prefix: "0x" hexadecimal, a leading "0" octal, else
// decimal. Text that is not a number reads as 0.
std::int64_t parseInteger(const char* text);

// A real number in the C locale's form; text that is not a number reads as 0.
double parseReal(const char* text);

// Base64 data; white space (the line breaks a property list puts in long data) is skipped, and
// undecodable text gives no bytes.
juce::MemoryBlock parseData(const char* text);
} // namespace plist
