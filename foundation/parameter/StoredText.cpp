/*
 * Turns parameter values into document texts, using to_chars for floating point because it ignores
 * the locale; trailing zeros are dropped, so 0.5f gives "0.5".
 */
#include "foundation/parameter/StoredText.h"

#include <charconv>

namespace vexolin::parameter
{
namespace
{
template <typename T>
std::string withSignificantDigits(T value, int digits)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(text, result.ptr);
}
} // namespace

std::string toStoredText(float value)
{
    return withSignificantDigits(value, 7);
}

std::string toStoredText(double value)
{
    return withSignificantDigits(value, 16);
}

std::string toStoredText(int value)
{
    return std::to_string(value);
}

std::string toStoredText(bool value)
{
    return value ? "1" : "0";
}
} // namespace vexolin::parameter
