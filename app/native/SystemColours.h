#pragma once

#include <cstdint>

namespace native
{
// The system colours that the look and feel takes its popup-menu colours from.
enum class SystemColour
{
    menu,           // COLOR_MENU
    menuText,       // COLOR_MENUTEXT
    highlight,      // COLOR_HIGHLIGHT
    highlightText,  // COLOR_HIGHLIGHTTEXT
    grayText        // COLOR_GRAYTEXT
};

// The colour as the system hands it out, 0x00BBGGRR. There is no system menu scheme to read here:
// the values are the usual light-menu ones, fixed.
std::uint32_t getSystemColour(SystemColour colour);
} // namespace native
