/*
 * Turns one knob into two opposite filters: values below 0 close the low pass, values above 0 the
 * high pass. Each side is two biquads in series sharing one set of coefficients. renderKnob gives
 * both sides their part of the way from previousKnob to the current value, and runSide retunes the
 * coefficients along it while filtering in place. createState has to precede resetState and
 * renderKnob, which use its state.
 */
#include "audioengine/effects/FilterAudioProcess.h"

#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "foundation/startup/NumericConstants.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr double filterQuality = 0.7;
constexpr double openLowPass = 20000.0;
constexpr double openHighPass = 20.0;
} // namespace

FilterAudioProcess::FilterAudioProcess(std::string processName)
    : KnobEffect(std::move(processName), "CutOff", "Hi-Lo Cut", typeCode("xfil"))
{
}

std::uint32_t FilterAudioProcess::getTypeCode() const
{
    return typeCode("xfil");
}

double FilterAudioProcess::lowPassFrequency(float knob)
{
    if (knob >= 0.0f)
        return openLowPass;
    // Interpolates the logarithm of the frequency, so equal knob steps change it by equal ratios.
    // -50 here and 50 in highPassFrequency give the same frequency.
    return std::exp(startup::filterLogLowestFrequency + startup::filterLogFrequencyRange * (knob + 100.0) / 100.0);
}

double FilterAudioProcess::highPassFrequency(float knob)
{
    if (knob <= 0.0f)
        return openHighPass;
    return std::exp(startup::filterLogLowestFrequency + startup::filterLogFrequencyRange * knob / 100.0);
}

void FilterAudioProcess::createState()
{
    state = std::make_unique<State>();
    state->work.setSize(2, getEngineBlockSize());
}

void FilterAudioProcess::resetState()
{
    for (Side* side : {&state->lowPass, &state->highPass})
    {
        side->first.clearHistory();
        side->second.clearHistory();
    }
    state->lowPass.coefficients.setLowPass(openLowPass, filterQuality);
    state->highPass.coefficients.setHighPass(openHighPass, filterQuality);
}

void FilterAudioProcess::applyEvents(EventBuffer* events)
{
    applyKnobEvents<FilterParamChangeEvent>(events);
}

void FilterAudioProcess::renderKnob(AudioProcessBuffer& out)
{
    const float current = knob.getRealValue();
    // Each side sees its own half of the knob: going from 30 to -20, the low pass moves from 0 to
    // -20 and the high pass from 30 to 0.
    runSide(state->lowPass, out, current >= 0.0f, std::min(previousKnob, 0.0f), std::min(current, 0.0f),
            &lowPassFrequency, &BiquadCoefficients::setLowPass);
    runSide(state->highPass, out, current <= 0.0f, std::max(previousKnob, 0.0f), std::max(current, 0.0f),
            &highPassFrequency, &BiquadCoefficients::setHighPass);
}

void FilterAudioProcess::runSide(Side& side, AudioProcessBuffer& out, bool neutral, float start, float target,
                                 double (*frequencyOf)(float), void (BiquadCoefficients::*tune)(double, double))
{
    // start and target are knob values, turned into a frequency at each retuning, so the sweep
    // follows the knob's logarithmic scale.
    side.path.process(out, state->work, neutral, [&](float* left, float* right, int n) {
        runSmoothed(
            start, target, n,
            [&](int offset, int length) {
                side.first.processBlock(left + offset, right + offset, left + offset, right + offset, length);
                side.second.processBlock(left + offset, right + offset, left + offset, right + offset, length);
            },
            [&](float value) { (side.coefficients.*tune)(frequencyOf(value), filterQuality); });
    });
}
} // namespace vexolin::audioengine
