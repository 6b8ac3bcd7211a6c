/*
 * Adds reverb to a stereo block with a core borrowed from ReverbPool. process applies the block's
 * events to the two parameters, makes sure it holds a core, hands over the settings and lets the
 * core write dry and wet sound into the output. tailDone carries the core's verdict from one block
 * to the next, so a silent block is skipped only after the tail has died away. The lock covers the
 * core pointer and the parameters in both process and reset.
 */
#include "audioengine/effects/FxAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/EffectEvents.h"
#include "audioengine/effects/ReverbPool.h"
#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/TypeCode.h"

#include <algorithm>

namespace vexolin::audioengine
{
namespace
{
parameter::FormattedStringConverterLite<float> percentText()
{
    return {"%.0f %%", "%f"};
}
} // namespace

FxAudioProcess::FxAudioProcess(std::string processName)
    : AudioProcess(std::move(processName)),
      wetDry("Wet/Dry", parameter::LinearConverter<float>(0.0f, 100.0f), percentText()),
      time("Time", parameter::LinearConverter<float>(0.0f, 100.0f), percentText())
{
    addParameter(&wetDry);
    addParameter(&time);
    wetDry.setRealValue(0.0f);
    time.setRealValue(0.0f);
}

FxAudioProcess::~FxAudioProcess()
{
    giveBackModel();
}

// The effect starts dry: whoever sets its knobs does so after preparing it (a mix's automation sets
// them at every block, after the renderer's prepare too).
bool FxAudioProcess::prepare(int, bool)
{
    reset();
    return true;
}

void FxAudioProcess::reset()
{
    // Taken by process as well, so the core cannot be given back while a block is running through
    // it.
    const std::lock_guard guard(lock);
    wetDry.setRealValue(0.0f);
    time.setRealValue(0.0f);
    giveBackModel();
}

void FxAudioProcess::giveBackModel()
{
    if (model == nullptr)
        return;
    // Muted while still held: once released, another effect may acquire the core at once and would
    // start with this one's tail.
    model->mute();
    ReverbPool::getInstance().release(model);
    model = nullptr;
}

std::uint32_t FxAudioProcess::getTypeCode() const
{
    return typeCode("xfx_");
}

void FxAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer* events)
{
    // Copied first, so that the early returns for bypass, an empty pool and a dry knob leave the
    // input in the output.
    out.copyFrom(in);
    const std::lock_guard guard(lock);
    // Runs ahead of the bypass check, so the parameters follow their events while bypassed too.
    // Types other than 0 and 1 are ignored.
    applyEffectEvents<ReverbParamChangeEvent>(events, typeCode("reve"), [this](const ReverbParamChangeEvent& event) {
        PercentParameter* target = event.m_parameterType == 0 ? &wetDry : event.m_parameterType == 1 ? &time : nullptr;
        if (target != nullptr)
            target->setNormalisedValue(std::clamp(event.m_value, 0.0, 1.0), false);
    });
    if (bypassed || !active)
        return;
    // A failed acquire leaves model null, so the next active block tries again.
    if (model == nullptr && (model = ReverbPool::getInstance().acquire()) == nullptr)
        return;
    alignModelSettings();
    if (in.silent && tailDone)
    {
        out.silent = true;
        out.validLength = in.validLength;
        return;
    }
    if (wetDry.getNormalisedValue() == 0.0)
    {
        tailDone = true;
        return;
    }
    const int n = in.validLength;
    // A silent block still has to run while the tail rings, with the input cleared first.
    if (in.silent)
        in.clear();
    tailDone = model->process(in.channels[0], in.channels[1], out.channels[0], out.channels[1], n);
    out.validLength = n;
    out.silent = false;
}

// Only settings that changed are passed on: each costs the core an update of its combs.
void FxAudioProcess::alignModelSettings()
{
    // Wet and dry are complementary: a normalised Wet/Dry of 0.25 gives wet 0.25 and dry 0.75.
    const auto wet = static_cast<float>(wetDry.getNormalisedValue());
    const auto room = static_cast<float>(time.getNormalisedValue());
    if (model->getWet() != wet)
        model->setWet(wet);
    if (model->getDry() != 1.0f - wet)
        model->setDry(1.0f - wet);
    if (model->getRoomSize() != room)
        model->setRoomSize(room);
}
} // namespace vexolin::audioengine
