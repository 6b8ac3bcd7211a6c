#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"

#include <boost/function.hpp>

#include <juce_events/juce_events.h>

// A member that runs one fixed callback on the message thread once, a given time after the last
// trigger. Destroying it cancels a pending call.
class DelayedAsyncUpdaterHandler : private juce::Timer
{
public:
    explicit DelayedAsyncUpdaterHandler(boost::function<void()> callback);
    ~DelayedAsyncUpdaterHandler() override;

    // Starts, or restarts, the wait of milliseconds (message thread).
    void trigger(int milliseconds);
    // Drops a pending call (message thread).
    void cancel();

private:
    void timerCallback() override;

    double due = 0.0; // JUCE's high-resolution millisecond counter
    lite::signals::Signal<void()> elapsed;
    lite::signals::ScopedConnection connection; // declared after the signal: disconnects first
};
