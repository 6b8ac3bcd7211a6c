#pragma once

#include <gtest/gtest.h>

#include <boost/process/child.hpp>

// Window tests (suites named "...Gui") need an X display. When the test process has none (plain
// `ctest -L gui` without xvfb-run), this starts an Xvfb of its own (1280x1024x24, as scripts/test's
// xvfb-run) for the process and points DISPLAY at it; without Xvfb installed the tests are skipped
// with a message that names xvfb-run. Processes that run no window test start nothing.
class VirtualDisplayForGuiTests : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    boost::process::child server;
};
