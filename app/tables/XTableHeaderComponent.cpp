/*
 * Builds the column menu in three steps: JUCE's standard items are collected, copied into a new
 * menu in the text order of the current language, and shown at the mouse position. The chosen id
 * goes back to JUCE's own handler, so the copy must keep the item ids unchanged.
 */
#include "app/tables/XTableHeaderComponent.h"

#include "app/localisation/LanguageManager.h"
#include "app/native/PopupMenuService.h"
#include "musicdb/collation/IcuStringSorter.h"

namespace
{
struct ColumnMenuItem
{
    int id;
    bool ticked;
};

// The items of menu sorted by text for the locale, separators left out; only id, text and tick go
// along (every item of the sorted menu is enabled).
juce::PopupMenu sortedByText(const juce::PopupMenu& menu, const juce::String& locale)
{
    juce::StringArray texts;
    std::vector<ColumnMenuItem> items;
    for (juce::PopupMenu::MenuItemIterator iterator(menu); iterator.next();)
        if (const auto& item = iterator.getItem(); !item.isSeparator)
        {
            texts.add(item.text);
            items.push_back({item.itemID, item.isTicked});
        }
    // The loop below needs texts sorted in place and order holding the old index for each new
    // position: "Title", "Artist" becomes "Artist", "Title" with order 1, 0, so each text finds
    // its own id and tick again.
    const auto order = IcuStringSorter(locale).sort(texts);
    juce::PopupMenu sorted;
    for (int position = 0; position < texts.size(); ++position)
    {
        const auto& item = items[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
        sorted.addItem(item.id, texts[position], true, item.ticked);
    }
    return sorted;
}
} // namespace

void XTableHeaderComponent::showColumnChooserMenu(int columnIdClicked)
{
    menuColumnId = columnIdClicked;
    juce::PopupMenu standard;
    addMenuItems(standard, menuColumnId);
    const auto menu = sortedByText(standard, lm::LanguageManager::getInstance().getLocaleName());
    const auto mouse = juce::Desktop::getMousePosition();
    // Zero means the menu was closed without a choice; JUCE items have non-zero ids.
    if (const int chosen = showNativePopupMenu(menu, this, mouse.x, mouse.y); chosen != 0)
        reactToMenuItem(chosen, menuColumnId);
}
