#pragma once

#include "webservice/upload/IPublishStackLog.h"

#include <deque>
#include <mutex>

// The last lines of one publication, held in memory and written to the log only when it fails.
// Filled from the publishing thread and the message thread alike.
class PublishStackLog : public IPublishStackLog
{
public:
    static constexpr size_t capacity = 100;

    // Adds the line, then forgets the oldest ones beyond the capacity.
    void appendToStackLog(const juce::String& line) override;
    // Writes the lines held, oldest first and without a level prefix, to the log and forgets them.
    void flushStackLog() override;

private:
    std::mutex mutex;
    std::deque<juce::String> lines;
};
