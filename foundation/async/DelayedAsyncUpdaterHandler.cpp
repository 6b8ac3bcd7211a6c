#include "foundation/async/DelayedAsyncUpdaterHandler.h"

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
    startTimer(milliseconds);
}

void DelayedAsyncUpdaterHandler::timerCallback()
{
    // Stopped first, so each trigger runs the callback once even if it triggers again.
    stopTimer();
    elapsed.emit();
}
