#pragma once

#include "foundation/timers/Timer.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace vexolin::audioengine
{
class AudioProcess;

// Deletes processes taken out of a live graph half a second later on the message thread, so that
// the audio thread never meets a freed process. Processes are deleted last handed over first.
// Message thread only; no lock but the one around the instance's creation.
class TimedGarbageCollector : public juce::DeletedAtShutdown, private timing::Timer
{
public:
    static constexpr int delayMilliseconds = 500;

    explicit TimedGarbageCollector(timing::TimerQueue& queue);
    // Processes still waiting are not deleted: at shutdown nothing may touch them any more.
    ~TimedGarbageCollector() override;

    // The process-wide instance on the process-wide timer queue, created on first use.
    static TimedGarbageCollector* getInstance();

    // Takes ownership; the first process handed over into an empty list starts the 500 ms timer.
    void add(AudioProcess* p);

private:
    void timerCallback() override;

    std::vector<AudioProcess*> pending;
};
} // namespace vexolin::audioengine
