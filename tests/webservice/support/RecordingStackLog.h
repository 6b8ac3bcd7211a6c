/*
 * Keeps the appended lines and counts the flushes, under one mutex, so that a test can query it
 * while another thread is still writing.
 */
#pragma once

#include "webservice/upload/IPublishStackLog.h"

#include <mutex>

// The publication's stack log as the uploader fills it.
class RecordingStackLog : public IPublishStackLog
{
public:
    void appendToStackLog(const juce::String& line) override
    {
        const std::lock_guard guard(lock);
        lines.add(line);
    }
    void flushStackLog() override
    {
        const std::lock_guard guard(lock);
        ++flushes;
    }
    // Matches a whole stored line, case included, not a part of one.
    bool holds(const juce::String& line) const
    {
        const std::lock_guard guard(lock);
        return lines.contains(line);
    }
    int flushCount() const
    {
        const std::lock_guard guard(lock);
        return flushes;
    }

private:
    mutable std::mutex lock;
    juce::StringArray lines;
    int flushes = 0;
};
