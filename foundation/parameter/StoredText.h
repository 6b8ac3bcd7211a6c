#pragma once

#include <boost/lexical_cast.hpp>

#include <string>

namespace vexolin::parameter
{
// Plain texts that documents keep for parameter values: locale-free decimal numbers with enough
// significant digits to read back the value (7 for floats, 16 for doubles), integers as they are,
// switches as "1" or "0".
std::string toStoredText(float value);
std::string toStoredText(double value);
std::string toStoredText(int value);
std::string toStoredText(bool value);

// Reads a stored text back; the whole text must be a number of type T ("0" or "1" for bool),
// anything else throws boost::bad_lexical_cast.
template <typename T>
T fromStoredText(const std::string& text)
{
    return boost::lexical_cast<T>(text);
}
} // namespace vexolin::parameter
