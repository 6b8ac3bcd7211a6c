/*
 * Scales a stereo signal by a gain taken from a fade curve. Changes of level or type go through
 * updateGain, which stores the curve value in currentGain. Each block, process multiplies that by
 * the input's pending gain and moves previousGain, the gain last applied, towards the result. The
 * lock covers both gains and the type.
 */
#include "audioengine/processes/CrossfadeAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/buffers/VectorOps.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/CrossfadeCurves.h"

#include <utility>

namespace vexolin::audioengine
{
CrossfadeAudioProcess::CrossfadeAudioProcess(std::string processName, bool isFadeOut)
    : AudioProcess(std::move(processName)),
      level("Level", parameter::LinearConverter<float>(0.0f, 100.0f),
            parameter::FormattedStringConverterLite<float>("%.0f %%", "%f")),
      fadeOut(isFadeOut)
{
    addParameter(&level);
    // The connection is the last member declared, so it is destroyed before the level and the lock
    // that its callback uses.
    levelListener = level.addListener([this](parameter::ParameterBase*) { updateGain(); });
}

bool CrossfadeAudioProcess::prepare(int, bool)
{
    return true;
}

void CrossfadeAudioProcess::reset()
{
    const std::lock_guard guard(lock);
    previousGain = currentGain;
}

void CrossfadeAudioProcess::setCrossfadeType(int type)
{
    const std::lock_guard guard(lock);
    if (type == crossfadeType)
        return;
    crossfadeType = type;
    // updateGain takes the lock again on this thread, which works because the mutex is recursive.
    updateGain();
}

int CrossfadeAudioProcess::getCrossfadeType() const
{
    const std::lock_guard guard(lock);
    return crossfadeType;
}

void CrossfadeAudioProcess::updateGain()
{
    // An unset level lies outside its range; the gain stays 0 until the level is first set.
    if (level.getNormalisedValue() < 0.0)
        return;
    const std::lock_guard guard(lock);
    currentGain = crossfadeCurveGain(crossfadeType, level.getRealValue(), fadeOut, currentGain);
}

void CrossfadeAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer*)
{
    const int n = in.validLength;
    out.validLength = n;
    if (n == 0)
    {
        out.copyFrom(in);
        return;
    }
    const std::lock_guard guard(lock);
    // The input's pending gain is folded into the target, so the output's own gain is set to 1 to
    // keep it from being applied twice.
    const float target = in.gain * currentGain;
    out.gain = 1.0f;
    if (in.silent)
    {
        // Nothing sounds, so the gain may jump: the next sounding block starts at the target.
        out.silent = true;
        previousGain = target;
        return;
    }
    out.silent = false;
    if (bypassed)
        out.copyFrom(in);
    else
        applyGain(in, out, target);
}

void CrossfadeAudioProcess::applyGain(const AudioProcessBuffer& in, AudioProcessBuffer& out, float target)
{
    const int n = in.validLength;
    const float gain = previousGain;
    if (target != gain)
    {
        // The gain reached is where the next block starts. From 0 to 1 over 512 samples the step
        // is limited to 1/11025, so this block ends near 0.046 and the full change takes about 22
        // blocks.
        previousGain = stereoRamp(in.channels[0], in.channels[1], out.channels[0], out.channels[1], n, gain,
                                  slopeLimitedStep(gain, target, n));
        return;
    }
    for (int c = 0; c < 2; ++c)
    {
        // Both gains are equal here, and an exact 1 needs only a copy.
        if (gain == 1.0f)
            vectorCopy(in.channels[c], out.channels[c], n);
        else
            vectorScale(gain, in.channels[c], out.channels[c], n);
    }
}

std::uint32_t CrossfadeAudioProcess::getTypeCode() const
{
    return typeCode("xfad");
}
} // namespace vexolin::audioengine
