#pragma once

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

// An application object for tests that need one: it carries a version and a name (the program's
// short name unless given) and keeps what reaches its unhandled-exception report.
class StubApplication : public juce::JUCEApplicationBase
{
public:
    explicit StubApplication(juce::String version = "0", juce::String name = "Vantrelle")
        : version(std::move(version)), name(std::move(name))
    {
    }

    std::vector<std::string> reports;

    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return version; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override {}
    void suspended() override {}
    void resumed() override {}
    void unhandledException(const std::exception* e, const juce::String&, int) override
    {
        reports.push_back(e != nullptr ? e->what() : "(not a std::exception)");
    }

private:
    juce::String version;
    juce::String name;
};
