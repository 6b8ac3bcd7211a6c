// Context menus through the program's service: the real menu window under the test's display,
// worked by xdotool from a user thread, and the scripted service of the window-less tests.
#include "app/native/AlertWindowMessageBoxes.h"
#include "app/native/PopupMenuService.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/RecordingBoxesAndMenus.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <atomic>

namespace popup_menu_gui
{
class PopupMenuGui : public testing::Test
{
protected:
    PopupMenuGui()
    {
        menu.addItem(11, "Copy");
        menu.addItem(12, "Paste", false, true);
        menu.addSeparator();
        menu.addItem(13, "Delete");
        juce::PopupMenu sub;
        sub.addItem(21, "Inner");
        menu.addSubMenu("More", sub);
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Menu owner probe", {100, 100, 300, 200}};
    juce::PopupMenu menu;
};

// Shows the menu on the message thread while script works it from a user thread; answers the id.
int shownAndWorked(const juce::PopupMenu& menu, juce::Component& owner,
                   const std::function<void(ModalUser&, juce::Component& menuWindow)>& script)
{
    std::atomic<bool> ended{false};
    ModalUser user([&](ModalUser& u) {
        juce::Component* menuWindow = nullptr;
        ASSERT_TRUE(u.waitUntil([&] { return (menuWindow = probe_window::openMenuWindow()) != nullptr; }));
        ModalUser::pause(300);
        script(u, *menuWindow);
        ended = true;
    });
    const auto screen = owner.getScreenPosition() + juce::Point<int>(20, 20);
    const int chosen = showNativePopupMenu(menu, &owner, screen.x, screen.y);
    user.finish();
    EXPECT_TRUE(ended);
    return chosen;
}

TEST_F(PopupMenuGui, ADisabledTickedItemIsGreyedAndTickedAndEscapeAnswersZero)
{
    const auto id = window.show();
    AlertWindowMessageBoxes boxes;
    juce::Rectangle<int> copy, paste;
    const int chosen = shownAndWorked(menu, window, [&](ModalUser& u, juce::Component& menuWindow) {
        u.onMessageThread([&] {
            // A disabled item is left out of the accessible titles; the separator is a child too.
            EXPECT_EQ(probe_window::itemTitlesOf(menuWindow).joinIntoString(","), "Copy,Delete,More");
            EXPECT_EQ(menuWindow.getNumChildComponents(), 5);
            copy = menuWindow.getChildComponent(0)->getScreenBounds();
            paste = menuWindow.getChildComponent(1)->getScreenBounds();
        });
        const auto file = std::filesystem::path(std::getenv("HOME")) / "menu.png";
        xtools::screenshot(file);
        const auto tickColumn = [&](juce::Rectangle<int> item) {
            return probe_window::coloursOf(file, item.withWidth(16)).size();
        };
        // The darkest grey of an item's text: its colour where the letters' strokes are solid.
        const auto darkestText = [&](juce::Rectangle<int> item) {
            int darkest = 255;
            for (const auto& colour : probe_window::coloursOf(file, item.withTrimmedLeft(16).withWidth(40)))
                darkest = std::min(darkest, std::stoi(colour.substr(0, 2), nullptr, 16));
            return darkest;
        };
        // Only the ticked item has ink in the tick column.
        EXPECT_EQ(tickColumn(copy), 1u);
        EXPECT_GT(tickColumn(paste), 1u);
        // Greyed: the disabled item's letters go no darker than the grey text colour (smoothing
        // lightens their edges), the enabled one's are in the black menu text colour.
        const auto grey = look.look.findColour(juce::PopupMenu::headerTextColourId);
        ASSERT_EQ(look.look.findColour(juce::PopupMenu::textColourId), juce::Colours::black);
        EXPECT_NEAR(darkestText(paste), grey.getRed(), 8);
        EXPECT_EQ(darkestText(copy), 0);
        u.key(id, "Escape");
    });
    EXPECT_EQ(chosen, 0);
}

TEST_F(PopupMenuGui, ChoosingTheThirdItemAnswersItsId)
{
    window.show();
    AlertWindowMessageBoxes boxes;
    const int chosen = shownAndWorked(menu, window, [&](ModalUser& u, juce::Component& menuWindow) {
        juce::Point<int> third;
        // The separator is the third child: the third item is the fourth.
        u.onMessageThread([&] { third = probe_window::itemCentreOf(menuWindow, 3); });
        probe_window::chooseItemAt(third);
    });
    EXPECT_EQ(chosen, 13);
}

TEST_F(PopupMenuGui, TheScriptedServiceRecordsTheItemsAndAnswersFromItsQueue)
{
    RecordingBoxesAndMenus boxes;
    boxes.answers = {1, 13};
    EXPECT_TRUE(showNativeOkCancelBox(MessageBoxIcon::none, "Title", "Message"));
    EXPECT_EQ(showNativePopupMenu(menu, &window, 0, 0), 13);
    EXPECT_EQ(showNativePopupMenu(menu, &window, 0, 0), 0);
    ASSERT_EQ(boxes.menus.size(), 2u);
    const auto& items = boxes.menus[0];
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].text, "Paste");
    EXPECT_FALSE(items[1].enabled);
    EXPECT_TRUE(items[1].ticked);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[4].text, "More");
}

TEST_F(PopupMenuGui, WithoutAServiceThatShowsMenusNothingIsChosen)
{
    EXPECT_EQ(showNativePopupMenu(menu, &window, 0, 0), 0);
    RecordingMessageBoxes boxesOnly;
    EXPECT_EQ(showNativePopupMenu(menu, &window, 0, 0), 0);
}
} // namespace popup_menu_gui
