#pragma once

#include "audioengine/graph/StreamedAudioProcess.h"
#include "foundation/signals/Signal.h"

#include <string>

namespace vexolin::audioengine
{
// The root of the live graph, the chain "Main" that the output manager drives once per block.
// Every attach and detach below it reaches structureChanged here and fires the signal once, on
// the thread that made the change, while that thread holds the changed container's lock.
class AudioEngine : public StreamedAudioProcess
{
public:
    AudioEngine();

    void structureChanged() override;

    // The process at a '/'-separated path of child names (case-sensitive, first match at each
    // level), from `start` or from the engine itself; null when the path leads nowhere.
    AudioProcess* findProcess(const std::string& path, AudioProcessContainer* start = nullptr);

    lite::signals::Signal<void()> structureChangedSignal;
};
} // namespace vexolin::audioengine
