#pragma once

#include <juce_core/juce_core.h>

// The diagnostic lines of one publication, as the steps that add to them see it: kept in memory and
// written to the log only when the publication fails, so the log shows its last steps.
class IPublishStackLog
{
public:
    virtual ~IPublishStackLog() = default;

    virtual void appendToStackLog(const juce::String& line) = 0;
    // Writes the lines held, oldest first, to the log and forgets them.
    virtual void flushStackLog() = 0;
};
