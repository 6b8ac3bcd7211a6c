/*
 * Feeds one input to each child in turn and adds up their results in the output, using a single
 * scratch block that the children share one after another. The methods here that walk the child
 * list themselves hold the lock while they do so.
 */
#include "audioengine/processes/AudioProcessMixer.h"

#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"

#include <algorithm>
#include <utility>

namespace vexolin::audioengine
{
AudioProcessMixer::AudioProcessMixer(std::string processName) : AudioProcess(std::move(processName)) {}

bool AudioProcessMixer::prepare(int blockSize, bool realtime)
{
    const std::lock_guard guard(lock);
    scratch.setSize(2, getEngineBlockSize());
    return prepareChildren(blockSize, realtime);
}

bool AudioProcessMixer::needsInput()
{
    const std::lock_guard guard(lock);
    // With no children this is false.
    return std::any_of(children.begin(), children.end(),
                       [](AudioProcess* child) { return child->needsInput(); });
}

void AudioProcessMixer::process(AudioProcessBuffer& in, AudioProcessBuffer& out,
                                BlockContext* blockContext, EventBuffer* events)
{
    const std::lock_guard guard(lock);
    for (AudioProcess* child : children)
    {
        // Marked silent before each child, so a child that writes nothing adds nothing; otherwise
        // the previous child's audio could be added twice.
        scratch.silent = true;
        child->process(in, scratch, blockContext, events);
        out.addFrom(scratch);
    }
    out.copyStateFrom(in, 0.0);
}

void AudioProcessMixer::reset()
{
    resetChildren();
}

std::uint32_t AudioProcessMixer::getTypeCode() const
{
    return typeCode("xmix");
}

void AudioProcessMixer::processAttachmentChanged(AudioProcess* p, bool detached)
{
    reparentAndAnnounce(this, p, detached);
}
} // namespace vexolin::audioengine
