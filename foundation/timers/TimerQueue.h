#pragma once

#include "foundation/timers/TimerClock.h"

#include <functional>
#include <map>
#include <mutex>

namespace timing
{
class Timer;

// Running timers ordered by due time under one lock. The message thread calls
// callPendingTimersSynchronously before each wait and sleeps for the delay it returns, so callbacks
// run there one at a time, in due-time order (timers due at the same time in the order started).
class TimerQueue
{
public:
    static constexpr int idleDelayMilliseconds = 5000;

    explicit TimerQueue(TimerClock clock = monotonicMilliseconds);
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // The queue of the whole process, built on first use.
    static TimerQueue& instance();

    // Fires every due timer, each at most once, and returns the milliseconds until the next one is due
    // (0 when one already is, idleDelayMilliseconds when none is running). A callback's exception goes
    // to the application's unhandled-exception report and the other timers still fire.
    int callPendingTimersSynchronously();

    // Called, from the thread starting the timer, whenever a timer becomes the first one due: the
    // message loop uses it to shorten its wait.
    void setFirstDueChangedCallback(std::function<void()> callback);

private:
    friend class Timer;

    void start(Timer& timer, int milliseconds);
    void stop(Timer& timer);
    void removeEntry(Timer& timer);
    void reschedule(Timer& timer, Milliseconds now);
    int delayUntilFirstDue(Milliseconds now) const;
    static void fire(Timer& timer);

    TimerClock clock;
    std::mutex lock;
    std::multimap<Milliseconds, Timer*> queue;
    std::function<void()> firstDueChanged;
};
} // namespace timing
