#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The real form of showNativePopupMenu (PopupMenuService.h): menu shown as a JUCE popup window at
// the screen position (x, y), synchronously, in the system-menu manner: owner's window comes to the
// front first, and the window shows only each item's id, text, enabled and ticked state, separators
// and sub-menus (colours, images, shortcuts and custom components of the items are left out).
// Answers the chosen id, 0 when the menu was dismissed or owner went away meanwhile.
int showWindowPopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y);
