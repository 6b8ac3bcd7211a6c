// The program itself under the test's display: over its placeholder panels, the menu bar's six
// titles are drawn, the change-view key switches to the player view, and the next start opens in
// it; over fake panels, ctrl+q ends the program only once the open mix may close.
#include "foundation/settings/UserSettings.h"
#include "tests/app/ProgramRuns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace main_window_program_gui
{
using programruns::program;

// The program over fake panels (tests/helpers/FakePanelProgram.cpp), built beside the program.
const std::filesystem::path fakePanelProgram = program.parent_path() / "vantrelle_fake_panels";

// Sends ctrl+q until the fake mix library was asked whether its mix may close: a key that comes
// before the main window took the keyboard is lost.
bool quitAskingTheMixLibrary(const std::string& window)
{
    const auto asked = programruns::home() / "mix-close-asked";
    std::filesystem::remove(asked);
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        xtools::key(window, "ctrl+q");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (std::filesystem::exists(asked))
            return true;
    }
    return false;
}

TEST(MainWindowProgramGui, TheMenuBarIsDrawnAndTheChangeViewKeyIsKeptForTheNextStart)
{
    {
        ProgramUnderTest running(program);
        const auto window = running.waitForWindow(programruns::mainWindowName);
        const auto shot = programruns::home() / "menus.png";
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
    EXPECT_EQ(programruns::storedSetting("ShowMixView"), "0");

    ProgramUnderTest again(program);
    const auto window = again.waitForWindow(programruns::mainWindowName);
    xtools::key(window, "ctrl+q");
    ASSERT_EQ(again.waitForExit(10), 0) << again.errorOutput();
    settings::closeUserSettings();
    EXPECT_EQ(programruns::storedSetting("ShowMixView"), "0") << "opened and closed in the player view";
}

// Without a window manager nothing hands the keyboard back to the main window when a box closes, as
// for a moment on any desktop: the shortcut still reaches the main window's commands.
TEST(MainWindowProgramGui, AShortcutActsAfterABoxClosedWhileNoWindowHasTheKeyboard)
{
    {
        ProgramUnderTest running(program);
        const auto window = running.waitForWindow(programruns::mainWindowName);
        xtools::key(window, "ctrl+b");
        // The first start opens the sample mix; its rule check cannot reach the service (the test's
        // proxies point at a closed loopback port).
        const std::string boxName = "Publication Rules";
        const auto box = running.waitForWindow(boxName);
        programruns::answerUntilClosed(boxName, [&] { xtools::key(box, "Return"); });
        xtools::key(window, "ctrl+1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        programruns::quit(running, window);
    }
    settings::closeUserSettings();
    EXPECT_EQ(programruns::storedSetting("ShowMixView"), "0");
}

TEST(MainWindowProgramGui, QuitKeepsTheProgramRunningWhileTheMixLibraryKeepsItsMixOpen)
{
    const auto keepMixOpen = programruns::home() / "keep-mix-open";
    std::ofstream(keepMixOpen).put('\n');
    ProgramUnderTest running(fakePanelProgram);
    const auto window = running.waitForWindow(programruns::mainWindowName, 60);

    ASSERT_TRUE(quitAskingTheMixLibrary(window)) << "ctrl+q reached the mix library";
    EXPECT_EQ(running.waitForExit(2), -1) << "refused: the program runs on";
    EXPECT_NO_THROW(running.waitForWindow(programruns::mainWindowName, 1)) << "its window stays";

    std::filesystem::remove(keepMixOpen);
    ASSERT_TRUE(quitAskingTheMixLibrary(window));
    EXPECT_EQ(running.waitForExit(10), 0) << running.errorOutput();
}
} // namespace main_window_program_gui
