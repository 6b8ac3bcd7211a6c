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

// The same for loggers written from several threads at once.
class SharedCapturingLogger : public juce::Logger
{
public:
    juce::StringArray snapshot() const
    {
        const juce::ScopedLock guard(lock);
        return lines;
    }

protected:
    void logMessage(const juce::String& message) override
    {
        const juce::ScopedLock guard(lock);
        lines.add(message);
    }

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};
