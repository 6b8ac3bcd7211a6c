/*
 * Keeps the newest lines in a queue under a lock, so that both threads can add to it, and empties
 * it into the log on demand.
 */
#include "webservice/publish/PublishStackLog.h"

void PublishStackLog::appendToStackLog(const juce::String& line)
{
    const std::lock_guard guard(mutex);
    lines.push_back(line);
    while (lines.size() > capacity)
        lines.pop_front();
}

void PublishStackLog::flushStackLog()
{
    std::deque<juce::String> held;
    {
        const std::lock_guard guard(mutex);
        // Swapping takes the lines out in one short step, so appending threads do not wait for the
        // log writes below.
        held.swap(lines);
    }
    for (const auto& line : held)
        juce::Logger::writeToLog(line);
}
