#include "foundation/timers/TimerQueue.h"

#include "foundation/timers/Timer.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <exception>

namespace timing
{
TimerQueue::TimerQueue(TimerClock timerClock) : clock(std::move(timerClock)) {}

TimerQueue& TimerQueue::instance()
{
    static TimerQueue processQueue;
    return processQueue;
}

void TimerQueue::setFirstDueChangedCallback(std::function<void()> callback)
{
    const std::lock_guard guard(lock);
    firstDueChanged = std::move(callback);
}

void TimerQueue::start(Timer& timer, int milliseconds)
{
    const std::lock_guard guard(lock);
    const int period = std::max(1, milliseconds);
    removeEntry(timer);
    timer.period = period;
    timer.dueTime = clock() + static_cast<Milliseconds>(period);
    const auto entry = queue.emplace(timer.dueTime, &timer);
    // Waking the loop is cheap and coalesced, so it is done under the lock to keep the order simple.
    if (entry == queue.begin() && firstDueChanged)
        firstDueChanged();
}

void TimerQueue::stop(Timer& timer)
{
    const std::lock_guard guard(lock);
    removeEntry(timer);
    timer.period = 0;
}

// Removes a running timer's entry; the timer's due time leads straight to it.
void TimerQueue::removeEntry(Timer& timer)
{
    if (timer.period == 0)
        return;
    auto [first, last] = queue.equal_range(timer.dueTime);
    const auto entry = std::find_if(first, last, [&](const auto& e) { return e.second == &timer; });
    if (entry != last)
        queue.erase(entry);
}

int TimerQueue::callPendingTimersSynchronously()
{
    std::unique_lock guard(lock);
    const Milliseconds now = clock();
    if (queue.empty())
        return idleDelayMilliseconds;

    while (!queue.empty() && queue.begin()->first <= now)
    {
        Timer& timer = *queue.begin()->second;
        reschedule(timer, now);
        guard.unlock();
        fire(timer); // the timer may be gone once this returns
        guard.lock();
    }
    return delayUntilFirstDue(clock());
}

// Moves the first entry to the next due time on its own grid after now, so that missed periods are
// skipped rather than fired in a burst.
void TimerQueue::reschedule(Timer& timer, Milliseconds now)
{
    const auto period = static_cast<Milliseconds>(timer.period);
    timer.dueTime += period * ((now - timer.dueTime) / period + 1);
    auto node = queue.extract(queue.begin());
    node.key() = timer.dueTime;
    queue.insert(std::move(node));
}

int TimerQueue::delayUntilFirstDue(Milliseconds now) const
{
    if (queue.empty())
        return idleDelayMilliseconds;
    const Milliseconds due = queue.begin()->first;
    return due <= now ? 0 : static_cast<int>(due - now);
}

void TimerQueue::fire(Timer& timer)
{
    try
    {
        timer.timerCallback();
    }
    catch (const std::exception& e)
    {
        juce::JUCEApplicationBase::sendUnhandledException(&e, __FILE__, __LINE__);
    }
    catch (...)
    {
        juce::JUCEApplicationBase::sendUnhandledException(nullptr, __FILE__, __LINE__);
    }
}
} // namespace timing
