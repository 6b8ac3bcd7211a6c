#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The six menus of the main window's menu bar as lists of command ids; 0 stands for a separator.
namespace menulayout
{
inline constexpr int separator = 0;

// "File", "Edit", "View", "Controls", "Community", "Help" in the current language (indices 0 to 5).
juce::StringArray menuBarNames();

// The items of the menu at index (empty for any other index). The File menu reads its two optional
// groups' settings each time: the document exports and imports, and the test dialogs.
std::vector<int> menuItems(int index);
} // namespace menulayout
