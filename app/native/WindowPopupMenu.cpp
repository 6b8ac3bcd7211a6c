/*
 * Copies the plain parts of a menu, sub-menus included, and shows the copy in a blocking popup.
 */
#include "app/native/WindowPopupMenu.h"

namespace
{
juce::PopupMenu plainCopyOf(const juce::PopupMenu& menu)
{
    juce::PopupMenu plain;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
    {
        // Separators are tested first; a sub-menu is copied by recursion and keeps its own id,
        // enabled and ticked state.
        const auto& item = items.getItem();
        if (item.isSeparator)
            plain.addSeparator();
        else if (item.subMenu != nullptr)
            plain.addSubMenu(item.text, plainCopyOf(*item.subMenu), item.isEnabled, nullptr, item.isTicked,
                             item.itemID);
        else
            plain.addItem(item.itemID, item.text, item.isEnabled, item.isTicked);
    }
    return plain;
}
} // namespace

int showWindowPopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y)
{
    auto options = juce::PopupMenu::Options().withTargetScreenArea({x, y, 1, 1});
    if (owner != nullptr)
    {
        // A component without a parent is its own top level, so window is not null, but it may be
        // off the desktop.
        if (auto* window = owner->getTopLevelComponent(); window->isOnDesktop())
            window->toFront(true);
        options = options.withDeletionCheck(*owner);
    }
    return plainCopyOf(menu).showMenu(options);
}
