/*
 * Applies a decibel volume and a mute to a stereo signal. The parameter listeners turn both into
 * one linear targetGain, and process ramps from the gain of the last block to that target within a
 * single block. currentGain starts at 0, so the first sounding block fades in if no block with
 * samples came before it.
 */
#include "audioengine/processes/VolumeAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/buffers/VectorOps.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/Decibels.h"

#include <utility>

namespace vexolin::audioengine
{
namespace
{
constexpr double volumeSkew = 5.0;
} // namespace

VolumeAudioProcess::VolumeAudioProcess(std::string processName, float minDb, float maxDb)
    : AudioProcess(std::move(processName)),
      volume("Volume", parameter::SkewConverter<float>(minDb, maxDb, volumeSkew), parameter::VolumeStringConverter()),
      mute("Mute", parameter::BoolConverter(), parameter::BoolStringConverter("On", "Off"))
{
    // No listener is connected yet, so these defaults do not reach targetGain, whose initial 1
    // already means 0 dB, not muted.
    volume.setRealValue(0.0f);
    mute.setRealValue(false);
    addParameter(&volume);
}

bool VolumeAudioProcess::prepare(int, bool)
{
    if (!preparedOnce)
    {
        // The listeners are connected before reset so that its changes can reach updateTargetGain,
        // and only once, however often prepare runs.
        volumeListener = volume.addListener([this](parameter::ParameterBase*) { updateTargetGain(); });
        muteListener = mute.addListener([this](parameter::ParameterBase*) { updateTargetGain(); });
        preparedOnce = true;
    }
    reset();
    return true;
}

void VolumeAudioProcess::reset()
{
    // currentGain is left alone, so the next block ramps from the gain last reached.
    volume.setRealValue(0.0f);
    mute.setRealValue(false);
}

void VolumeAudioProcess::updateTargetGain()
{
    // Mute wins over any volume, and releasing it brings the volume's gain back.
    targetGain = mute.getRealValue() ? 0.0f : static_cast<float>(decibelsToGain(volume.getRealValue()));
}

void VolumeAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer*)
{
    const int n = in.validLength;
    out.validLength = n;
    if (n == 0)
    {
        out.copyFrom(in);
    }
    else
    {
        // The gain advances while bypassed, so switching bypass off resumes without a jump.
        const float startGain = currentGain;
        // A target of 0.5 and a pending input gain of 0.8 give 0.4.
        currentGain = targetGain * in.gain;
        out.gain = 1.0f;
        // For silent input too the gain has already moved on, so sound that returns does not ramp
        // from an old value.
        if (bypassed || in.silent)
            out.copyFrom(in);
        else
            applyGain(in, out, startGain, currentGain);
    }
    out.copyStateFrom(in, 0.0);
}

void VolumeAudioProcess::applyGain(const AudioProcessBuffer& in, AudioProcessBuffer& out, float startGain,
                                   float endGain)
{
    const int n = in.validLength;
    if (startGain == 1.0f && endGain == 1.0f)
    {
        out.copyFrom(in);
        // The input's pending gain was folded into endGain: it must not be applied again.
        out.gain = 1.0f;
        return;
    }
    out.silent = false;
    if (startGain != endGain)
    {
        // The ramp has no slope limit and covers the whole change in one block: 0.2 to 0.7 over
        // 500 samples steps by 0.001. The caller has handled n == 0, so the division is valid.
        stereoRamp(in.channels[0], in.channels[1], out.channels[0], out.channels[1], n, startGain,
                   (endGain - startGain) / static_cast<float>(n));
        return;
    }
    vectorScale(startGain, in.channels[0], out.channels[0], n);
    vectorScale(startGain, in.channels[1], out.channels[1], n);
}

std::uint32_t VolumeAudioProcess::getTypeCode() const
{
    return typeCode("xvol");
}
} // namespace vexolin::audioengine
