// The main window's layout table at the window's smallest content and at a larger one.
#include "app/main/MainLayout.h"

#include <gtest/gtest.h>

namespace main_layout
{
using R = juce::Rectangle<int>;
using P = juce::Point<int>;

TEST(MainLayout, PlacesEveryChildFromTheContentSize)
{
    struct Case
    {
        int width, height;
        R menu, mixTools, playerTools, controlTools, panel, list, progress;
        P shuffle, corner;
    };
    // With width W and height H, the list starts at 277 and ends 28 above the bottom: 695 - 277 -
    // 28 = 390 and 1000 - 277 - 28 = 695. The control tools are W - 602 wide, the progress panel
    // is W - 190 wide at H - 25, the shuffle buttons sit at H - 19 and the corner at (W - 9, H -
    // 9).
    const Case cases[] = {
        {1042, 695, {10, 0, 400, 17}, {0, 27, 602, 30}, {0, 27, 620, 30}, {616, 27, 440, 30}, {0, 67, 1042, 210},
         {0, 277, 1042, 390}, {170, 670, 852, 26}, {10, 676}, {1033, 686}},
        {1600, 1000, {10, 0, 400, 17}, {0, 27, 602, 30}, {0, 27, 620, 30}, {616, 27, 998, 30}, {0, 67, 1600, 210},
         {0, 277, 1600, 695}, {170, 975, 1410, 26}, {10, 981}, {1591, 991}},
    };
    for (const Case& c : cases)
    {
        const MainLayout layout = MainLayout::forSize(c.width, c.height);
        // The width in each message tells which of the two sizes failed, as EXPECT_EQ lets the
        // remaining children be checked.
        EXPECT_EQ(layout.menuBar, c.menu) << c.width;
        EXPECT_EQ(layout.mixToolBar, c.mixTools) << c.width;
        EXPECT_EQ(layout.playerToolBar, c.playerTools) << c.width;
        EXPECT_EQ(layout.controlToolBar, c.controlTools) << c.width;
        EXPECT_EQ(layout.mixPanel, c.panel) << c.width;
        EXPECT_EQ(layout.miniWindowList, c.list) << c.width;
        EXPECT_EQ(layout.progressPanel, c.progress) << c.width;
        EXPECT_EQ(layout.shuffleButtons, c.shuffle) << c.width;
        EXPECT_EQ(layout.resizeCorner, c.corner) << c.width;
    }
}
} // namespace main_layout
