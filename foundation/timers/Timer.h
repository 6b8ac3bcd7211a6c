#pragma once

#include "foundation/timers/TimerClock.h"

namespace timing
{
class TimerQueue;

// A periodic callback fired on the message thread by a TimerQueue (the process-wide one unless told
// otherwise). startTimer and stopTimer may be called from any thread, the callback included.
class Timer
{
public:
    explicit Timer(TimerQueue& queue);
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer();

    virtual void timerCallback() = 0;

    // Starts or restarts the timer: it fires every `milliseconds` (0 or less counts as 1) from now.
    void startTimer(int milliseconds);
    void stopTimer();

private:
    friend class TimerQueue;

    TimerQueue& queue;
    // Guarded by the queue's lock.
    Milliseconds dueTime = 0;
    int period = 0; // 0 while the timer is not running
};
} // namespace timing
