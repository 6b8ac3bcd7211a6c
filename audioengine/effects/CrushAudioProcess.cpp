/*
 * Renders a knob effect whose sign picks the sound: negative values hold samples in steps,
 * positive ones add a stepped band to the high-passed signal. renderKnob passes the block through
 * the filter path first, then applies the negative-side hold to the result. Both sides share the
 * hold counter and the held pair, which persist between blocks so that steps run across block
 * boundaries. createState must come before resetState, tune and renderKnob, which use the state
 * unchecked.
 */
#include "audioengine/effects/CrushAudioProcess.h"

#include "audioengine/buffers/VectorOps.h"
#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"

#include <algorithm>

namespace vexolin::audioengine
{
namespace
{
constexpr double highPassQuality = 1.5;
constexpr double lowPassQuality = 2.0;
} // namespace

CrushAudioProcess::CrushAudioProcess(std::string processName)
    : KnobEffect(std::move(processName), "Crush", "Crush", typeCode("crsh"))
{
}

std::uint32_t CrushAudioProcess::getTypeCode() const
{
    return typeCode("xcrs");
}

CrushAudioProcess::PositiveSide CrushAudioProcess::positiveSide(float knob)
{
    // At 100 this gives frequencies 1040 and 220, a step of 22.05 samples and a mix of 2; at 0 it
    // gives 20, 10, 0 and 0.
    const double k = knob;
    return {k * 10.2 + 20.0, k * 2.1 + 10.0, k * 0.5 * 0.441, k * 0.02};
}

double CrushAudioProcess::negativeStepLength(float knob)
{
    // At -50 the step is 11.025 samples; stepping begins just below -4.53, where the length passes
    // 1.
    return -0.2205 * knob;
}

void CrushAudioProcess::createState()
{
    state = std::make_unique<State>();
    state->work.setSize(2, getEngineBlockSize());
    // addSteppedBand copies whole chunks into this buffer, so a chunk must not exceed the engine
    // block size.
    state->band.setSize(2, getEngineBlockSize());
}

void CrushAudioProcess::resetState()
{
    state->highPass.clearHistory();
    state->lowPass.clearHistory();
    tune(0.0f);
}

void CrushAudioProcess::tune(float knobValue)
{
    const PositiveSide side = positiveSide(knobValue);
    state->highPassCoefficients.setHighPass(side.highPassFrequency, highPassQuality);
    state->lowPassCoefficients.setLowPass(side.lowPassFrequency, lowPassQuality);
}

void CrushAudioProcess::applyEvents(EventBuffer* events)
{
    applyKnobEvents<CrushParamChangeEvent>(events);
}

void CrushAudioProcess::knobSetByEvent()
{
    // The last held pair is kept until the counter climbs from -1 to the step length: with 22.05,
    // the first 24 samples repeat it.
    holdCounter = -1.0f;
}

void CrushAudioProcess::renderKnob(AudioProcessBuffer& out)
{
    const float current = knob.getRealValue();
    // Both ends of the knob movement are clamped at 0, because the positive-side formulas make no
    // sense below it: -100 would give a high-pass frequency of -1000.
    state->path.process(out, state->work, current <= 0.0f, [&](float* left, float* right, int n) {
        runSmoothed(
            std::max(previousKnob, 0.0f), std::max(current, 0.0f), n,
            [&](int offset, int length) { addSteppedBand(left, right, offset, length, std::max(current, 0.0f)); },
            [&](float value) { tune(value); });
    });
    if (current <= 0.0f)
        holdInSteps(out, current);
}

// High-passes the chunk in place, then adds a held copy of (mix x signal + low band) that takes a
// new value every stepLength samples.
void CrushAudioProcess::addSteppedBand(float* left, float* right, int offset, int length, float knobValue)
{
    float* l = left + offset;
    float* r = right + offset;
    float* bandL = state->band.channels[0];
    float* bandR = state->band.channels[1];
    state->highPass.processBlock(l, r, l, r, length);
    // Copied after the high-pass, so the low band is taken from the filtered signal.
    vectorCopy(l, bandL, length);
    vectorCopy(r, bandR, length);
    state->lowPass.processBlock(bandL, bandR, bandL, bandR, length);

    const PositiveSide side = positiveSide(knobValue);
    const auto step = static_cast<float>(side.stepLength);
    const auto mix = static_cast<float>(side.mix);
    // Up to a knob value of about 4.53 the chunk is high-passed and nothing is added.
    if (step <= 1.0f)
    {
        holdCounter = 0.0f;
        return;
    }
    for (int i = 0; i < length; ++i)
    {
        if (step <= holdCounter)
        {
            // Subtracting instead of zeroing keeps the fraction: with a step of 22.05 the counter
            // triggers at 23 and keeps 0.95, so the spacing averages 22.05 samples.
            holdCounter -= step;
            heldLeft = mix * l[i] + bandL[i];
            heldRight = mix * r[i] + bandR[i];
        }
        l[i] += heldLeft;
        r[i] += heldRight;
        holdCounter += 1.0f;
    }
}

// Sample-rate reduction: each output sample repeats the input sample last taken.
void CrushAudioProcess::holdInSteps(AudioProcessBuffer& out, float knobValue)
{
    const auto step = static_cast<float>(negativeStepLength(knobValue));
    if (step <= 1.0f)
        return;
    float* l = out.channels[0];
    float* r = out.channels[1];
    for (int i = 0; i < out.validLength; ++i)
    {
        if (step <= holdCounter)
        {
            holdCounter -= step;
            // Read before the same index is overwritten below, which lets the hold work in place.
            heldLeft = l[i];
            heldRight = r[i];
        }
        l[i] = heldLeft;
        r[i] = heldRight;
        holdCounter += 1.0f;
    }
}
} // namespace vexolin::audioengine
