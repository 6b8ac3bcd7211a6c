/*
 * Gives the position tools their shared audio side, a plain copy of input to output, and their
 * span in whole samples.
 */
#include "mixmodel/tools/PositionToolProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"

PositionToolProcess::PositionToolProcess(std::string name) : AudioProcess(std::move(name)), PositionedEvent(false) {}

bool PositionToolProcess::prepare(int, bool)
{
    return true;
}

void PositionToolProcess::process(vexolin::audioengine::AudioProcessBuffer& in,
                                  vexolin::audioengine::AudioProcessBuffer& out, vexolin::audioengine::BlockContext*,
                                  vexolin::audioengine::EventBuffer*)
{
    out.copyFrom(in);
}

int PositionToolProcess::spanStart()
{
    return static_cast<int>(getVisibleStart());
}

// A visible span of 100 to 200 gives 199; an empty span gives the sample before its start, which
// callers must allow for.
int PositionToolProcess::spanLastSample()
{
    return static_cast<int>(getVisibleEnd()) - 1;
}
