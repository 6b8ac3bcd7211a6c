#pragma once

#include <juce_events/juce_events.h>

// A one-shot timer: startTimer(ms) starts it and it stops itself at its first tick, so
// isTimerRunning() holds until the interval has passed.
class StopWatch : public juce::Timer
{
public:
    void timerCallback() override { stopTimer(); }
};
