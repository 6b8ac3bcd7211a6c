#pragma once

#include <juce_core/juce_core.h>

// Keeps every line handed to juce::Logger instead of writing it anywhere.
class CapturingLogger : public juce::Logger
{
public:
    juce::StringArray lines;

protected:
    void logMessage(const juce::String& message) override { lines.add(message); }
};
