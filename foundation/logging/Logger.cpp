/*
 * Filters log lines by a process-wide threshold and stamps the remaining ones with the current
 * time. The four log functions all pass through write(), which tests the threshold before it
 * formats anything. The formatter takes the time as an argument, so its output depends on its
 * inputs alone.
 */
#include "foundation/logging/Logger.h"

#include <atomic>

namespace
{
std::atomic<int> threshold{0};

const char* prefixOf(LogLevel level)
{
    switch (level)
    {
        case LogLevel::debug: return "DBG ** ";
        case LogLevel::trace: return "TRC ** ";
        case LogLevel::warning: return "WRN ** ";
        case LogLevel::error: return "ERR ** ";
    }
    return "";
}

void write(LogLevel level, const juce::String& text)
{
    // With a threshold of 2, debug (0) and trace (1) lines stop here while warnings (2) and errors
    // (3) pass. Relaxed ordering is enough because the threshold guards no other data.
    if (threshold.load(std::memory_order_relaxed) > static_cast<int>(level))
        return;
    juce::Logger::writeToLog(formatLogLine(level, text, juce::Time::getCurrentTime()));
}
} // namespace

void setLogLevel(int level)
{
    if (level >= 0 && level <= 3)
        threshold.store(level, std::memory_order_relaxed);
}

juce::String formatLogLine(LogLevel level, const juce::String& text, const juce::Time& time)
{
    // Hours stay unpadded, so a warning "x" at five past nine reads "WRN ** 9:05:00 ** x".
    return juce::String(prefixOf(level)) + juce::String(time.getHours()) + ":"
           + juce::String(time.getMinutes()).paddedLeft('0', 2) + ":"
           + juce::String(time.getSeconds()).paddedLeft('0', 2) + " ** " + text;
}

void logDebug(juce::String text) { write(LogLevel::debug, text); }
void logTrace(juce::String text) { write(LogLevel::trace, text); }
void logWarning(juce::String text) { write(LogLevel::warning, text); }
void logError(juce::String text) { write(LogLevel::error, text); }
