/*
 * Polls the rendered position on a timer and signals it when changed, while play mode changes are
 * passed on immediately.
 */
#include "audioengine/playback/ExtPositionAudioProcess.h"

ExtPositionAudioProcess::ExtPositionAudioProcess(std::string name, timing::TimerQueue& queue)
    : timing::Timer(queue), PositionAudioProcess(std::move(name), true)
{
    startTimer(reportIntervalMilliseconds);
}

ExtPositionAudioProcess::~ExtPositionAudioProcess()
{
    stopTimer();
}

void ExtPositionAudioProcess::timerCallback()
{
    // Read once, so the value compared, stored and emitted is the same even if rendering advances
    // meanwhile.
    const double position = renderedPosition.load();
    if (position == lastReportedPosition.load())
        return;
    lastReportedPosition.store(position);
    positionSignal.emit(position);
}

void ExtPositionAudioProcess::playModeChanged(PlayMode mode)
{
    playModeSignal.emit(mode);
}
