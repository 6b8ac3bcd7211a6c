#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace vexolin::parameter
{
namespace detail
{
// Display texts go through a 32-character buffer, so they hold at most 31 characters.
template <typename T>
std::string printFormatted(const char* format, T value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// True when the format scans exactly one value out of the text.
template <typename T>
bool scanFormatted(const char* format, const std::string& text, T& value)
{
    return std::sscanf(text.c_str(), format, &value) == 1;
}
} // namespace detail

// Prints the real value with a printf format ("%.0f %%", "%d ms") and reads typed texts back with
// a scanf format ("%f", "%d") of the same value type.
template <typename T>
class FormattedStringConverter
{
public:
    FormattedStringConverter(std::string printFormat, std::string scanFormat)
        : printFormat(std::move(printFormat)), scanFormat(std::move(scanFormat))
    {
    }

    std::string toText(T value) const { return detail::printFormatted(printFormat.c_str(), value); }
    bool fromText(const std::string& text, T& value) const { return detail::scanFormatted(scanFormat.c_str(), text, value); }

    std::string printFormat;
    std::string scanFormat;
};

// The same converter over formats that are string literals, for parameters built in bulk.
template <typename T>
class FormattedStringConverterLite
{
public:
    FormattedStringConverterLite(const char* printFormat, const char* scanFormat)
        : printFormat(printFormat), scanFormat(scanFormat)
    {
    }

    std::string toText(T value) const { return detail::printFormatted(printFormat, value); }
    bool fromText(const std::string& text, T& value) const { return detail::scanFormatted(scanFormat, text, value); }

    const char* printFormat;
    const char* scanFormat;
};
} // namespace vexolin::parameter
