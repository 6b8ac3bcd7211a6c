#pragma once

#include <juce_core/juce_core.h>

// The levelled logger. Lines read "<LVL> ** <h:mm:ss> ** <text>" and go to juce::Logger::writeToLog.
// A line is written when the threshold is at most its level; the threshold starts at 0 (all lines).

enum class LogLevel
{
    debug = 0,
    trace = 1,
    warning = 2,
    error = 3
};

// Sets the threshold to 0..3; any other value leaves it unchanged.
void setLogLevel(int level);

void logDebug(juce::String text);
void logTrace(juce::String text);
void logWarning(juce::String text);
void logError(juce::String text);

// The line that would be written for a text at a given time of day; exposed for the logger's tests.
juce::String formatLogLine(LogLevel level, const juce::String& text, const juce::Time& time);
