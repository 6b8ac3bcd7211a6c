/*
 * Runs the block cycle of a one-knob effect. process copies the input, applies the events and lets
 * the subclass render in place over that copy. Until prepare has built the DSP state, blocks pass
 * through unchanged, though their events still move the knob.
 */
#include "audioengine/effects/KnobEffect.h"

#include "audioengine/buffers/AudioProcessBuffer.h"

namespace vexolin::audioengine
{
KnobEffect::KnobEffect(std::string processName, const char* knobName, const char* label, std::uint32_t id)
    : AudioProcess(std::move(processName)),
      knob(knobName, parameter::LinearConverter<float>(-100.0f, 100.0f),
           parameter::FormattedStringConverterLite<float>("%.0f %%", "%f")),
      eventId(id)
{
    knob.setRealValue(0.0f);
    knob.setLabel(label);
    addParameter(&knob);
}

bool KnobEffect::prepare(int, bool)
{
    if (!stateCreated)
    {
        const std::lock_guard guard(dspLock);
        createState();
        // Must precede reset, which calls resetState only once this is set.
        stateCreated = true;
        reset();
    }
    return true;
}

void KnobEffect::reset()
{
    knob.setRealValue(0.0f);
    const std::lock_guard guard(dspLock);
    previousKnob = 0.0f;
    if (stateCreated)
        resetState();
}

void KnobEffect::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer* events)
{
    out.copyFrom(in);
    {
        const std::lock_guard guard(dspLock);
        applyEvents(events);
    }
    const bool idle = in.silent || bypassed || !stateCreated;
    if (!idle)
    {
        const std::lock_guard guard(dspLock);
        renderKnob(out);
    }
    // Stored after renderKnob, which needs the old value as the start of its glide.
    if (!idle || tracksKnobWhileIdle())
        previousKnob = knob.getRealValue();
}
} // namespace vexolin::audioengine
