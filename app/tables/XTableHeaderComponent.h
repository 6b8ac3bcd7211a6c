#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The header of every library table. Its column menu (a right click on the header) lists the
// header's standard items sorted by text in the collation of the current language, and shows
// through showNativePopupMenu, so the installed service answers it.
class XTableHeaderComponent : public juce::TableHeaderComponent
{
public:
    void showColumnChooserMenu(int columnIdClicked) override;

private:
    // The column the menu was opened for; -1 before the first menu.
    int menuColumnId = -1;
};
