/*
 * Maps each menu colour to a fixed value with red in the lowest byte: 0x00ff9933 is red 0x33,
 * green 0x99, blue 0xff.
 */
#include "app/native/SystemColours.h"

namespace native
{
std::uint32_t getSystemColour(SystemColour colour)
{
    switch (colour)
    {
        case SystemColour::menu: return 0x00f0f0f0;
        case SystemColour::menuText: return 0x00000000;
        case SystemColour::highlight: return 0x00ff9933;
        case SystemColour::highlightText: return 0x00ffffff;
        case SystemColour::grayText: return 0x006d6d6d;
    }
    return 0;
}
} // namespace native
