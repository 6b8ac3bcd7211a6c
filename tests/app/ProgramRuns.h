#pragma once

#include "foundation/settings/UserSettings.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// What the window tests that start the program share: the program, its main window's name, the
// test's HOME (which the program uses too), the usual way out and what the program stored.
namespace programruns
{
inline const std::filesystem::path program = VANTRELLE_PROGRAM;
inline const std::string mainWindowName = "Vantrelle Editor";

inline std::filesystem::path home()
{
    return std::getenv("HOME");
}

// ctrl+q to the window; the program ends with exit code 0 within 10 s. On a heavily loaded machine
// a ctrl+q sent the moment the window appears was now and then not acted on (about 1 run in 4 while
// other builds ran; never when the machine was idle), so one more is sent after 5 s.
inline void quit(ProgramUnderTest& running, const std::string& window)
{
    xtools::key(window, "ctrl+q");
    if (running.waitForExit(5) == 0)
        return;
    xtools::key(window, "ctrl+q");
    ASSERT_EQ(running.waitForExit(10), 0) << running.errorOutput();
}

// The value the settings file holds for key, as xmllint reads it; empty when there is none.
inline std::string storedSetting(const std::string& key)
{
    const auto value = runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='" + key + "']/@val)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    return value.substr(0, value.find('\n'));
}

// Answers the window named name until it is gone (up to 10 s): an answer that comes before the
// window took the keyboard and the pointer is lost.
inline void answerUntilClosed(const std::string& name, const std::function<void()>& answer)
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        answer();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!runToolQuietly("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"}))
            return;
    }
}
} // namespace programruns
