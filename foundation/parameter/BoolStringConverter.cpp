/*
 * Matches typed text exactly, case included; a text that is neither name leaves value untouched,
 * and two equal names read back as true.
 */
#include "foundation/parameter/BoolStringConverter.h"

#include <utility>

namespace vexolin::parameter
{
BoolStringConverter::BoolStringConverter(std::string trueText, std::string falseText)
    : trueText(std::move(trueText)), falseText(std::move(falseText))
{
}

bool BoolStringConverter::fromText(const std::string& text, bool& value) const
{
    if (text != trueText && text != falseText)
        return false;
    value = text == trueText;
    return true;
}
} // namespace vexolin::parameter
