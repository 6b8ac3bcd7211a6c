#pragma once

#include "foundation/dialogs/MessageBoxService.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The popup menus of the program join its one injectable MessageBoxService: the installed service
// also shows menus when it implements this interface as well (the JUCE windows of
// AlertWindowMessageBoxes do, and so do the tests' scripted fakes). Kept apart from
// MessageBoxService because menus take JUCE GUI types, which the lower layers never see.
class PopupMenuService
{
public:
    virtual ~PopupMenuService() = default;

    // Shows menu for owner at the screen position (x, y) and waits for the user: the chosen item's
    // id, 0 when the menu was dismissed.
    virtual int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y) = 0;
};

// The context menus of the tables, headers and timeline blocks (message thread). Without a service
// that shows menus, nothing is shown and the answer is 0.
int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y);
