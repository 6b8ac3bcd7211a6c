/*
 * Collects processes removed from the graph and deletes them together when a timer fires. add()
 * starts the timer, and timerCallback() empties the list and stops it, ready for the next first
 * entry.
 */
#include "audioengine/graph/TimedGarbageCollector.h"

#include "audioengine/graph/AudioProcess.h"
#include "foundation/logging/Logger.h"
#include "foundation/timers/TimerQueue.h"

#include <mutex>

namespace vexolin::audioengine
{
namespace
{
std::mutex instanceLock;
TimedGarbageCollector* instance = nullptr;
} // namespace

TimedGarbageCollector::TimedGarbageCollector(timing::TimerQueue& queue) : timing::Timer(queue) {}

TimedGarbageCollector::~TimedGarbageCollector()
{
    const std::lock_guard guard(instanceLock);
    // The constructor is public, so a collector other than the shared one may die here and must
    // leave the pointer alone.
    if (instance == this)
        instance = nullptr;
}

TimedGarbageCollector* TimedGarbageCollector::getInstance()
{
    const std::lock_guard guard(instanceLock);
    if (instance == nullptr)
        instance = new TimedGarbageCollector(timing::TimerQueue::instance());
    return instance;
}

void TimedGarbageCollector::add(AudioProcess* p)
{
    pending.push_back(p);
    if (pending.size() == 1)
        startTimer(delayMilliseconds);
}

void TimedGarbageCollector::timerCallback()
{
    try
    {
        while (!pending.empty())
        {
            // The pointer leaves the list before the delete, so a throwing destructor can't leave
            // a half-destroyed process listed, and a process added by a destructor is picked up by
            // this same loop.
            AudioProcess* last = pending.back();
            pending.pop_back();
            delete last;
        }
    }
    catch (...)
    {
        // The processes still listed are given up rather than deleted by a broken loop.
        logWarning("Deferred deletion of a process failed; the rest are dropped");
        pending.clear();
    }
    stopTimer();
}
} // namespace vexolin::audioengine
