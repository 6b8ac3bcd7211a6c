#pragma once

#include <boost/process.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <string>

// The test process as a JUCE application with windows of its own, on a display without a window
// manager. Make one before any window, e.g. as the first member of a fixture:
// - JUCE sets up Xlib's thread support and its X error handlers only for an application;
// - the window-manager atoms must exist when JUCE connects, or JUCE never sees a close request
//   (support/window_manager_stand_in.py keeps them for the test's run).
class WindowTestProcess
{
public:
    WindowTestProcess()
        : atoms("/usr/bin/python3", std::string(VANTRELLE_TEST_SOURCE_DIR) + "/support/window_manager_stand_in.py",
                "hold-atoms", boost::process::std_in < holdOpen, boost::process::std_out > ready),
          application((markAsApplication(), waitUntilReady(), true))
    {
    }

    ~WindowTestProcess()
    {
        holdOpen.pipe().close();
        atoms.wait();
    }

private:
    static void markAsApplication()
    {
        juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*>(nullptr); };
    }

    void waitUntilReady()
    {
        std::string line;
        if (!std::getline(ready, line) || line != "ready")
            throw std::runtime_error("the window-manager stand-in did not start");
    }

    boost::process::opstream holdOpen;
    boost::process::ipstream ready;
    boost::process::child atoms;
    bool application;
    juce::ScopedJuceInitialiser_GUI gui;
};
