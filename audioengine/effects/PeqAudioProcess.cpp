/*
 * Boosts one band whose centre and gain both derive from a single knob value. In renderKnob the
 * KnobPath decides whether the section runs, rests or fades. While it runs, runSmoothed filters
 * chunk by chunk and calls tune in between, so the coefficients glide with the knob.
 */
#include "audioengine/effects/PeqAudioProcess.h"

#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"

#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr double bandQuality = 0.7;
// The geometric middle of 20 Hz and 20 kHz.
constexpr double centreFrequency = 632.4555;
} // namespace

PeqAudioProcess::PeqAudioProcess(std::string processName)
    : KnobEffect(std::move(processName), "CutOff", "Peaking EQ", typeCode("peqr"))
{
}

std::uint32_t PeqAudioProcess::getTypeCode() const
{
    return typeCode("xpeq");
}

// The tanh term flattens the sweep around 0: a knob of 10 moves the centre only to about 650 Hz,
// while at 100 it saturates and the exponent reaches 20 kHz.
double PeqAudioProcess::bandFrequency(float knob)
{
    const double v = knob;
    return centreFrequency * std::exp(0.034539 * v * std::tanh(0.0008 * v * v));
}

// Squaring makes both directions boost alike: 0 gives 0 dB, 10 or -10 about 4.6 dB, 25 or -25
// about 14.5 dB.
double PeqAudioProcess::bandGainDb(float knob)
{
    const double v = knob;
    return 15.0 * std::tanh(0.0032 * v * v);
}

void PeqAudioProcess::createState()
{
    state = std::make_unique<State>();
    state->work.setSize(2, getEngineBlockSize());
}

void PeqAudioProcess::resetState()
{
    state->section.clearHistory();
    tune(0.0f);
}

void PeqAudioProcess::tune(float knobValue)
{
    state->coefficients.setPeaking(bandFrequency(knobValue), bandQuality, bandGainDb(knobValue));
}

void PeqAudioProcess::applyEvents(EventBuffer* events)
{
    applyKnobEvents<PeqParamChangeEvent>(events);
}

void PeqAudioProcess::renderKnob(AudioProcessBuffer& out)
{
    const float current = knob.getRealValue();
    state->path.process(out, state->work, current == 0.0f, [&](float* left, float* right, int n) {
        runSmoothed(
            previousKnob, current, n,
            [&](int offset, int length) {
                state->section.processBlock(left + offset, right + offset, left + offset, right + offset, length);
            },
            [&](float value) { tune(value); });
    });
}
} // namespace vexolin::audioengine
