#pragma once

#include "tests/support/ProgramUnderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// What the window tests that start the program share: the program, its main window's name, the
// test's HOME (which the program uses too) and the usual way out.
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
} // namespace programruns
