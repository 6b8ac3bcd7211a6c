/*
 * Runs its children as a serial chain and passes context, preparation and reset on to them.
 * Rendering, the input query and the summed value hold the container's lock, so the child list
 * can't change under them by way of that lock.
 */
#include "audioengine/graph/StreamedAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/TypeCode.h"

#include <utility>

namespace vexolin::audioengine
{
StreamedAudioProcess::StreamedAudioProcess(std::string processName)
    : AudioProcess(std::move(processName))
{
}

void StreamedAudioProcess::setContext(IAudioProcess* source)
{
    for (AudioProcess* child : children)
        child->setContext(source);
}

bool StreamedAudioProcess::prepare(int blockSize, bool realtime)
{
    return prepareChildren(blockSize, realtime);
}

bool StreamedAudioProcess::needsInput()
{
    const std::lock_guard guard(lock);
    return children.empty() || children.front()->needsInput();
}

void StreamedAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out,
                                   BlockContext* blockContext, EventBuffer* events)
{
    const std::lock_guard guard(lock);
    // The early return also protects front() and begin() + 1 below, which need at least one child.
    if (children.empty())
    {
        out.copyFrom(in);
        return;
    }
    // Only the first child sees the input. With children A, B and C the calls are A(in, out),
    // B(out, out), C(out, out), so later children must cope with one block as both source and
    // target.
    children.front()->process(in, out, blockContext, events);
    for (auto child = children.begin() + 1; child != children.end(); ++child)
        (*child)->process(out, out, blockContext, events);
}

void StreamedAudioProcess::reset()
{
    resetChildren();
}

std::uint32_t StreamedAudioProcess::getTypeCode() const
{
    return typeCode("xstm");
}

int StreamedAudioProcess::getSummedValue()
{
    const std::lock_guard guard(lock);
    int sum = 0;
    for (AudioProcess* child : children)
        sum += child->getSummedValue();
    return sum;
}

void StreamedAudioProcess::processAttachmentChanged(AudioProcess* p, bool detached)
{
    reparentAndAnnounce(this, p, detached);
}
} // namespace vexolin::audioengine
