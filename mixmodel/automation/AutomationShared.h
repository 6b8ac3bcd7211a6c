#pragma once

#include <mutex>

namespace vexolin::audioengine
{
class AudioProcessBuffer;
}

// The one lock over the points of every automation curve: edits take it on the message thread,
// every automated process's render on the audio thread.
std::mutex& automationLock();

// The two program-wide stereo scratch buffers of automated processes, one per prepare flag. The
// processes that share one run one after the other on one thread.
vexolin::audioengine::AudioProcessBuffer& automationScratchBuffer(bool realtime);
