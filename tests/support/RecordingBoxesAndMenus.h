#pragma once

#include "app/native/PopupMenuService.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <vector>

// RecordingMessageBoxes that answers popup menus too, from the same queue: a menu takes an int, the
// id chosen (0 dismisses; with the queue empty, menus are dismissed). Records each menu's items:
//     RecordingBoxesAndMenus boxes;
//     boxes.answers = {3};
//     table.getXTableHeader().showColumnChooserMenu(1);   // the header reacts to item 3
//     EXPECT_EQ(boxes.menus[0][0].text, "Artist");
class RecordingBoxesAndMenus : public RecordingMessageBoxes, public PopupMenuService
{
public:
    struct MenuItem
    {
        int id;
        juce::String text;
        bool enabled, ticked, separator;
    };

    // The items of every menu shown, in order (sub-menus appear as their parent item only).
    std::vector<std::vector<MenuItem>> menus;

    int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component*, int, int) override
    {
        auto& items = menus.emplace_back();
        for (juce::PopupMenu::MenuItemIterator iterator(menu); iterator.next();)
        {
            const auto& item = iterator.getItem();
            items.push_back({item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator});
        }
        return next<int>(0);
    }
};
