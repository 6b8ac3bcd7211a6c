#pragma once

#include "foundation/signals/Signal.h"
#include "foundation/timers/Timer.h"
#include "foundation/timers/TimerQueue.h"
#include "mixmodel/transport/PositionAudioProcess.h"

#include <string>

// A play stream of the output graph that reports to the views: its play position every 25 ms
// when it has moved, and each change of its play mode.
class ExtPositionAudioProcess : public timing::Timer, public PositionAudioProcess
{
public:
    static constexpr int reportIntervalMilliseconds = 25;

    // A strict-loop transport whose report timer runs on `queue`.
    explicit ExtPositionAudioProcess(std::string name, timing::TimerQueue& queue = timing::TimerQueue::instance());
    ~ExtPositionAudioProcess() override;

    // Message thread.
    void timerCallback() override;

    lite::signals::Signal<void(double)> positionSignal;
    // Emitted under the process lock, on the thread that changed the mode.
    lite::signals::Signal<void(PositionAudioProcess::PlayMode)> playModeSignal;

protected:
    void playModeChanged(PlayMode mode) override;
};
