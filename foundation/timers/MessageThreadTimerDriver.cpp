#include "foundation/timers/MessageThreadTimerDriver.h"

#include "foundation/timers/HpTimerInternal.h"
#include "foundation/timers/TimerQueue.h"

#include <algorithm>

namespace timing
{
MessageThreadTimerDriver::MessageThreadTimerDriver() : queue(TimerQueue::instance())
{
    IHpTimerInternal::HpTimerInternal::instance();
    queue.setFirstDueChangedCallback([this] { triggerAsyncUpdate(); });
    timerCallback();
}

MessageThreadTimerDriver::~MessageThreadTimerDriver()
{
    queue.setFirstDueChangedCallback(nullptr);
    cancelPendingUpdate();
}

void MessageThreadTimerDriver::timerCallback()
{
    // JUCE timers take at least 1 ms; a timer already due waits for that one millisecond.
    juce::Timer::startTimer(std::max(1, queue.callPendingTimersSynchronously()));
}

void MessageThreadTimerDriver::handleAsyncUpdate()
{
    timerCallback();
}
} // namespace timing
