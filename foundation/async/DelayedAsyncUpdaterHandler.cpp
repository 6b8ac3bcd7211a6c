#include "foundation/async/DelayedAsyncUpdaterHandler.h"

#include <cmath>

DelayedAsyncUpdaterHandler::DelayedAsyncUpdaterHandler(boost::function<void()> callback)
    : connection(elapsed.connect(std::move(callback)))
{
}

DelayedAsyncUpdaterHandler::~DelayedAsyncUpdaterHandler()
{
    stopTimer();
}

void DelayedAsyncUpdaterHandler::trigger(int milliseconds)
{
    due = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    startTimer(milliseconds);
}

void DelayedAsyncUpdaterHandler::cancel()
{
    stopTimer();
}

void DelayedAsyncUpdaterHandler::timerCallback()
{
    // JUCE's timers count from their thread's last wake-up, so a timer started or restarted between
    // two wake-ups can fire up to 100 ms early: wait out the rest.
    const int remaining = static_cast<int>(std::ceil(due - juce::Time::getMillisecondCounterHiRes()));
    if (remaining > 0)
    {
        startTimer(remaining);
        return;
    }
    // Stopped first, so each trigger runs the callback once even if it triggers again.
    stopTimer();
    elapsed.emit();
}
