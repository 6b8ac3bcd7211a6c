#pragma once

#include <string>

namespace vexolin::parameter
{
// Names the two states of a switch ("On" / "Off") and accepts exactly those names back.
class BoolStringConverter
{
public:
    BoolStringConverter(std::string trueText, std::string falseText);

    std::string toText(bool value) const { return value ? trueText : falseText; }
    bool fromText(const std::string& text, bool& value) const;

    std::string trueText;
    std::string falseText;
};
} // namespace vexolin::parameter
