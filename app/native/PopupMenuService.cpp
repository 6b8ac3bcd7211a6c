/*
 * The cast gives null both when no service is installed and when the installed one shows no menus.
 */
#include "app/native/PopupMenuService.h"

int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y)
{
    auto* menus = dynamic_cast<PopupMenuService*>(MessageBoxService::installed());
    return menus != nullptr ? menus->showNativePopupMenu(menu, owner, x, y) : 0;
}
