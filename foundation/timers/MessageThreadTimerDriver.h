#pragma once

#include <juce_events/juce_events.h>

namespace timing
{
class TimerQueue;

// Runs the process-wide timer queue on the JUCE message thread, whose loop cannot call it before each
// wait: a JUCE timer fires the due timers and re-arms itself for the delay the queue returns, and is
// brought forward whenever a newly started timer becomes the first one due. Starts the permanent
// 26 ms timer. Create one on the message thread once the message manager exists.
class MessageThreadTimerDriver : private juce::Timer, private juce::AsyncUpdater
{
public:
    MessageThreadTimerDriver();
    ~MessageThreadTimerDriver() override;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    TimerQueue& queue;
};
} // namespace timing
