/*
 * Adds a sine to the input by rotating the pair (s, c) through a fixed angle per sample. After
 * each block advanceSweep moves the sweep on and sets a new angle, so the frequency is constant
 * within a block and glides in steps between blocks. The pair carries over, which keeps the phase
 * continuous.
 */
#include "audioengine/processes/SineInjectorAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/Decibels.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vexolin::audioengine
{
SineInjectorAudioProcess::SineInjectorAudioProcess(std::string processName)
    : AudioProcess(std::move(processName)),
      period(static_cast<std::int64_t>(getEngineSampleRate()))
{
    setSweep(440.0, 880.0, 4.0);
    setLevelDb(-12.0);
}

void SineInjectorAudioProcess::setSweep(double startHz, double endHz, double seconds)
{
    s = 0.0;
    c = 1.0;
    counter = 0;
    startFrequency = startHz;
    endFrequency = endHz;
    // The period is counted in samples at the current engine rate: 4 s at 44100 Hz is 176400.
    period = static_cast<std::int64_t>(getEngineSampleRate() * seconds);
    setStepAngle(startHz);
}

void SineInjectorAudioProcess::setLevelDb(double decibels)
{
    gain = decibelsToGain(decibels);
}

bool SineInjectorAudioProcess::prepare(int, bool)
{
    return true;
}

void SineInjectorAudioProcess::setStepAngle(double frequency)
{
    // Only the rotation changes; s and c keep their values, so a new frequency causes no jump in
    // the wave.
    const double angle = 2.0 * std::numbers::pi * frequency / getEngineSampleRate();
    stepSin = std::sin(angle);
    stepCos = std::cos(angle);
}

void SineInjectorAudioProcess::advanceSweep(int samples)
{
    // A sweep of no length stays at its start frequency.
    if (period <= 0)
        return;
    // The remainder carries over the wrap: with a period of 1000, 900 + 256 gives 156.
    counter = (counter + samples) % period;
    const double fraction = static_cast<double>(counter) / static_cast<double>(period);
    const double logStart = std::log(startFrequency);
    // Interpolating logarithms gives equal pitch steps in equal times: halfway from 440 to 880 Hz
    // is about 622 Hz. Both frequencies must be above 0.
    setStepAngle(std::exp(logStart + (std::log(endFrequency) - logStart) * fraction));
}

void SineInjectorAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out,
                                       BlockContext*, EventBuffer*)
{
    if (bypassed)
    {
        out.copyFrom(in);
        return;
    }
    const int n = in.validLength;
    const bool inputSilent = in.silent;
    float* left = out.channels[0];
    float* right = out.channels[1];
    for (int i = 0; i < n; ++i)
    {
        const auto tone = static_cast<float>(gain * s);
        // The samples of a silent input are not read; the tone then stands alone.
        left[i] = (inputSilent ? 0.0f : in.channels[0][i]) + tone;
        right[i] = (inputSilent ? 0.0f : in.channels[1][i]) + tone;
        // Held in a local because the next line still needs the old c.
        const double nextC = c * stepCos - s * stepSin;
        s = c * stepSin + s * stepCos;
        c = nextC;
    }
    out.validLength = n;
    out.silent = false;
    advanceSweep(n);
    out.copyStateFrom(in, 0.0);
}

std::uint32_t SineInjectorAudioProcess::getTypeCode() const
{
    return typeCode("xsin");
}
} // namespace vexolin::audioengine
