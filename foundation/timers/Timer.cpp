/*
 * Forwards starting and stopping to the queue, which holds a plain pointer to the timer until the
 * destructor's stop removes it.
 */
#include "foundation/timers/Timer.h"

#include "foundation/timers/TimerQueue.h"

namespace timing
{
Timer::Timer(TimerQueue& owningQueue) : queue(owningQueue) {}

Timer::Timer() : Timer(TimerQueue::instance()) {}

Timer::~Timer()
{
    stopTimer();
}

void Timer::startTimer(int milliseconds)
{
    queue.start(*this, milliseconds);
}

void Timer::stopTimer()
{
    queue.stop(*this);
}
} // namespace timing
