#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

// A stand-in for xdg-open, first on PATH for its lifetime, that records the arguments it was started
// with, one a line. The record is written beside and renamed, so a poll never reads it half written.
class FakeWebBrowser
{
public:
    explicit FakeWebBrowser(const juce::File& folder) : record(folder.getChildFile("xdg-open.args"))
    {
        const juce::File bin = folder.getChildFile("fake-bin");
        bin.createDirectory();
        const juce::File opener = bin.getChildFile("xdg-open");
        const juce::String path = record.getFullPathName();
        opener.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path + ".part' && mv '" + path + ".part' '"
                                   + path + "'\n",
                               false, false, "\n");
        opener.setExecutePermission(true);
        pathVariable.emplace("PATH", bin.getFullPathName().toStdString() + ":" + std::getenv("PATH"));
    }

    // The arguments of the last start; empty when there was none within five seconds.
    juce::StringArray openedArguments() const
    {
        for (int waited = 0; waited < 5000 && !record.existsAsFile(); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return juce::StringArray::fromLines(record.loadFileAsString().trimEnd());
    }

private:
    juce::File record;
    std::optional<ScopedEnvironmentVariable> pathVariable;
};
