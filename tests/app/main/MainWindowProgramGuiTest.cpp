// The program itself under the test's display, over its placeholder panels: the menu bar's six
// titles are drawn, the change-view key switches to the player view, and the next start opens in it.
#include "foundation/settings/UserSettings.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace main_window_program_gui
{
const std::filesystem::path program = VANTRELLE_PROGRAM;

std::string showMixView()
{
    auto value = runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='ShowMixView']/@val)",
                                     settings::userSettingsFile().getFullPathName().toStdString()});
    return value.substr(0, value.find('\n'));
}

TEST(MainWindowProgramGui, TheMenuBarIsDrawnAndTheChangeViewKeyIsKeptForTheNextStart)
{
    {
        ProgramUnderTest running(program);
        const auto window = running.waitForWindow("Vantrelle Editor");
        const auto shot = std::filesystem::path(std::getenv("HOME")) / "menus.png";
        xtools::screenshot(shot);
        const auto geometry = xtools::windowGeometry(window);
        // The content starts below the 17-pixel title bar and the 4-pixel border.
        const xtools::Geometry titles{geometry.x + 4 + 10, geometry.y + 21, 400, 17};
        const xtools::Geometry rightOfTitles{geometry.x + 4 + 600, geometry.y + 21, 300, 17};
        EXPECT_GT(xtools::colourCount(shot, titles), 2) << "the six titles are drawn";
        EXPECT_EQ(xtools::colourCount(shot, rightOfTitles), 1);

        xtools::key(window, "ctrl+1");
        xtools::key(window, "ctrl+q");
        ASSERT_EQ(running.waitForExit(10), 0) << running.errorOutput();
    }
    settings::closeUserSettings();
    EXPECT_EQ(showMixView(), "0");

    ProgramUnderTest again(program);
    const auto window = again.waitForWindow("Vantrelle Editor");
    xtools::key(window, "ctrl+q");
    ASSERT_EQ(again.waitForExit(10), 0) << again.errorOutput();
    settings::closeUserSettings();
    EXPECT_EQ(showMixView(), "0") << "opened and closed in the player view";
}
} // namespace main_window_program_gui
