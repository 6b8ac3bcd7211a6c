#pragma once

#include "audioengine/graph/TimedGarbageCollector.h"
#include "foundation/timers/TimerQueue.h"

#include <chrono>
#include <thread>

// Lets the process-wide garbage collector delete what edits took out of a mix (it waits half a second
// on the process timer queue, which no test drives by itself); a fixture calls it before it ends, since
// the collector gives up whatever is still waiting at shut-down.
inline void runDeferredDeletions()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(vexolin::audioengine::TimedGarbageCollector::delayMilliseconds + 50));
    timing::TimerQueue::instance().callPendingTimersSynchronously();
}
