// The program end to end under the test's virtual display: its window, its settings file and its log.
#include "foundation/files/DataFolders.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "tests/app/ProgramRuns.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

namespace
{
using programruns::home;
using programruns::program;
using programruns::quit;
using programruns::storedSetting;
const juce::String windowName = programruns::mainWindowName;

juce::File todaysLog()
{
    return getDataFolder(logsFolder).getChildFile("Vantrelle_" + juce::Time::getCurrentTime().formatted("%Y-%m-%d")
                                                  + ".log");
}

void expectGeometry(const std::string& window, xtools::Geometry expected)
{
    const auto geometry = xtools::windowGeometry(window);
    EXPECT_EQ(geometry.x, expected.x);
    EXPECT_EQ(geometry.y, expected.y);
    EXPECT_EQ(geometry.width, expected.width);
    EXPECT_EQ(geometry.height, expected.height);
}

// The title-bar buttons where the look and feel puts them: 15 x 20 each, the close button 10 pixels
// in from the 4-pixel border, the others 21 and 42 pixels left of it.
constexpr int buttonTop = 4;
int closeButtonLeft(const std::string& window)
{
    return xtools::windowGeometry(window).width - 4 - 15 - 10;
}
} // namespace

TEST(ProgramGui, FirstStartOpensTheCentredWindowWritesSettingsAndLogAndQuitsOnCtrlQ)
{
    ProgramUnderTest running(program, {"-c", "2"});
    const auto window = running.waitForWindow(windowName.toStdString());
    expectGeometry(window, {115, 152, 1050, 720});

    const auto shot = home() / "screen.png";
    xtools::screenshot(shot);
    const auto colourAt = [&](int x, int y) { return xtools::pixelColour(shot, 115 + x, 152 + y); };
    for (const auto& [x, y] : {std::pair{525, 19}, {1, 360}, {1048, 360}, {525, 718}})
        EXPECT_EQ(colourAt(x, y), "0D0D0D") << "border at " << x << "," << y;
    EXPECT_EQ(colourAt(525, 21 + 695 / 2), "262626") << "a row of the mix list window's play list";
    quit(running, window);

    EXPECT_EQ(storedSetting("LogLevel"), "3");
    EXPECT_EQ(storedSetting("Version"), "1");
    EXPECT_NE(storedSetting("WindowState2.0.1"), "");

    const auto log = todaysLog().loadFileAsString();
    int position = 0;
    for (const char* line : {"**** Vantrelle editor log file ****", "Version: 2.0.2.14170", "Time and date: ",
                             "Operating system: ", "CPU vendor: ", "CPU speed: ", "Number of CPUs: ",
                             "CPU has MMX: ", "CPU has SSE: ", "CPU has SSE2: ", "CPU has 3DNOW: ", "Memory size: "})
    {
        const int found = log.indexOf(position, line);
        ASSERT_GE(found, 0) << "missing or out of order: " << line << "\n" << log;
        position = found;
    }
    const int expectedCpus = juce::SystemStats::getNumCpus() >= 2 ? 2 : 1;
    EXPECT_TRUE(log.contains("Number of CPUs: " + juce::String(expectedCpus) + "\n")) << log;
}

TEST(ProgramGui, TheWindowReopensWhereItWasMovedAndResized)
{
    {
        ProgramUnderTest running(program);
        const auto window = running.waitForWindow(windowName.toStdString());
        xtools::moveWindow(window, 40, 60);
        xtools::resizeWindow(window, 1100, 800);
        quit(running, window);
    }
    ProgramUnderTest running(program);
    const auto window = running.waitForWindow(windowName.toStdString());
    expectGeometry(window, {40, 60, 1100, 800});
    quit(running, window);
}

TEST(ProgramGui, TheCloseButtonQuits)
{
    ProgramUnderTest running(program);
    const auto window = running.waitForWindow(windowName.toStdString());
    xtools::click(window, closeButtonLeft(window) + 7, buttonTop + 9);
    EXPECT_EQ(running.waitForExit(10), 0) << running.errorOutput();
}

// The title bar is plain 0x0d0d0d: the main window is not named "Vantrelle", so it gets no title. The
// buttons show the program's own images, and the close button its mouse-over image under the pointer.
TEST(ProgramGui, TheTitleBarIsDarkWithoutTextAndItsButtonsShowTheProgramsImages)
{
    ProgramUnderTest running(program);
    const auto window = running.waitForWindow(windowName.toStdString());
    const auto geometry = xtools::windowGeometry(window);
    const int closeLeft = closeButtonLeft(window), maximiseLeft = closeLeft - 21, minimiseLeft = closeLeft - 42;
    const auto colourAt = [&](const std::filesystem::path& image, int x, int y) {
        return xtools::pixelColour(image, geometry.x + x, geometry.y + y);
    };
    // The first screenshots may come before the first paint.
    const auto shotShowing = [&](const std::string& name, int x, int y, const std::string& colour) {
        const auto shot = home() / name;
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            xtools::screenshot(shot);
            if (colourAt(shot, x, y) == colour)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return shot;
    };
    xtools::mouseMove(window, 500, 400);
    const auto shot = shotShowing("title.png", closeLeft + 7, buttonTop + 9, "8C8C8C");
    // Inside JUCE's faint resizing frame, left of the buttons: one colour, so no title text.
    EXPECT_EQ(xtools::colourCount(shot, {geometry.x + 4, geometry.y + 4, minimiseLeft - 4, 17}), 1);
    EXPECT_EQ(colourAt(shot, 500, 8), "0D0D0D");
    // A pixel of each sign (grey on the clear background) and one beside it.
    EXPECT_EQ(colourAt(shot, minimiseLeft + 7, buttonTop + 13), "8C8C8C");
    EXPECT_EQ(colourAt(shot, maximiseLeft + 4, buttonTop + 9), "8C8C8C");
    EXPECT_EQ(colourAt(shot, closeLeft + 7, buttonTop + 9), "8C8C8C");
    EXPECT_EQ(colourAt(shot, closeLeft + 1, buttonTop + 1), "0D0D0D");

    xtools::mouseMove(window, closeLeft + 7, buttonTop + 9);
    const auto over = shotShowing("title-over.png", closeLeft + 1, buttonTop + 1, "C42B1C");
    EXPECT_EQ(colourAt(over, closeLeft + 1, buttonTop + 1), "C42B1C");
    EXPECT_EQ(colourAt(over, closeLeft + 7, buttonTop + 9), "FFFFFF");
    EXPECT_EQ(colourAt(over, maximiseLeft + 1, buttonTop + 1), "0D0D0D");
    quit(running, window);
}

TEST(ProgramGui, ALogLevelOutsideTheRangeIsKept)
{
    settings::getUserSettings().setValue("LogLevel", 7);
    settings::closeUserSettings();
    ProgramUnderTest running(program);
    quit(running, running.waitForWindow(windowName.toStdString()));
    EXPECT_EQ(storedSetting("LogLevel"), "7");
}

// Without the mend the program started with the defaults and rewrote the file, losing every setting
// without a word.
TEST(ProgramGui, ASettingsFileThatCannotBeReadIsKeptAsideAndTheStartLogsIt)
{
    const auto file = settings::userSettingsFile();
    file.getParentDirectory().createDirectory();
    const juce::String damaged = "<PROPERTIES><VALUE name=\"Language\" val=\"Deutsch\">\n</PROPERTIES>\n";
    file.replaceWithText(damaged, false, false, "\n");
    ProgramUnderTest running(program);
    quit(running, running.waitForWindow(windowName.toStdString()));

    const auto kept = file.getSiblingFile("Vantrelle.config.damaged-" + juce::Time::getCurrentTime().formatted("%Y-%m-%d"));
    EXPECT_EQ(kept.loadFileAsString(), damaged);
    EXPECT_EQ(storedSetting("LogLevel"), "3");
    const auto log = todaysLog().loadFileAsString();
    EXPECT_TRUE(log.contains("WRN ** ") && log.contains("kept as " + kept.getFullPathName())) << log;
    kept.deleteFile();
}

// A start-up that fails before the window exists must not leave a windowless process holding the
// single-instance lock: after the box the program ends with exit code 1.
TEST(ProgramGui, WithoutAnyLanguageTheBuiltInBoxShowsAndTheProgramEndsWithCode1)
{
    const auto copy = copyProgramWithOwnResources(program, home() / "installed");
    ProgramUnderTest running(copy);
    const auto box = running.waitForWindow("Language file error");
    xtools::key(box, "Return");
    EXPECT_EQ(running.waitForExit(10), 1) << running.errorOutput();
    EXPECT_FALSE(running.running());

    ProgramUnderTest again(program);
    quit(again, again.waitForWindow(windowName.toStdString()));
}
