/*
 * Decides before the first test whether an X server is needed, starts it and exports its number in
 * DISPLAY, then undoes both after the last test. The stored child handle tells TearDown whether
 * there is a server of its own to stop.
 */
#include "tests/support/VirtualDisplay.h"

#include <boost/process.hpp>

#include <cstdlib>
#include <string>

namespace bp = boost::process;

namespace
{
bool runsAWindowTest()
{
    const auto& unitTest = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unitTest.total_test_suite_count(); ++i)
    {
        const auto& suite = *unitTest.GetTestSuite(i);
        const std::string name = suite.name();
        // The count respects the test filter, so a filtered-out window suite starts nothing. The
        // size check keeps size() - 3 from wrapping on shorter names.
        if (suite.test_to_run_count() > 0 && name.size() >= 3 && name.compare(name.size() - 3, 3, "Gui") == 0)
            return true;
    }
    return false;
}

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}
} // namespace

void VirtualDisplayForGuiTests::SetUp()
{
    if (hasDisplay() || !runsAWindowTest())
        return;
    const auto xvfb = bp::search_path("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "No display and no Xvfb: run the window tests under xvfb-run -a -s \"-screen 0 1280x1024x24\"";
    // Xvfb picks a free display number and writes it to the descriptor given, here its standard output.
    bp::ipstream number;
    server = bp::child(xvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       bp::std_out > number, bp::std_err > bp::null);
    std::string display;
    // Blocks until Xvfb writes its number, or until its exit closes the pipe. A line "99" becomes
    // DISPLAY ":99".
    if (!std::getline(number, display) || display.empty())
        GTEST_SKIP() << "Xvfb did not start: run the window tests under xvfb-run -a -s \"-screen 0 1280x1024x24\"";
    setenv("DISPLAY", (":" + display).c_str(), 1);
}

void VirtualDisplayForGuiTests::TearDown()
{
    // The handle is invalid when SetUp started nothing; an inherited DISPLAY then stays as it was.
    if (!server.valid() || !server.running())
        return;
    server.terminate();
    server.wait();
    unsetenv("DISPLAY");
}
