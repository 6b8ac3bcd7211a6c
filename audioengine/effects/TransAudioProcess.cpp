/*
 * Gates a stereo block in time with the beat, moving its gain towards 1 or 1 - depth. For each
 * block, process copies the input, applies the parameter events and hands the copy to gate, which
 * gets the period and phase in samples from updateTiming before it walks the block in segments.
 * Where the clip reports beats on both sides, phaseFromBeats supplies the alignment. Phase and
 * gain live in a GateState that the first prepare creates; until then audio passes unchanged, and
 * afterwards process and reset hold its lock.
 */
#include "audioengine/effects/TransAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/BeatFractions.h"
#include "audioengine/effects/EffectEvents.h"
#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/IAudioProcess.h"
#include "audioengine/graph/TypeCode.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr int rampLength = 64;
constexpr float gainTolerance = 0.00001f;
// The cycle is put this many output samples ahead of the clip position.
constexpr double phaseLead = 768.0;

// Truncates toward zero, limited to [-2^31, 2^31 - 1]; a NaN counts as the top.
int truncateToInt(double value)
{
    // The test is negated so that a NaN, which fails every comparison, takes this branch; casting
    // an out-of-range double to int would be undefined.
    if (!(value < static_cast<double>(TransAudioProcess::openPeriod)))
        return static_cast<int>(TransAudioProcess::openPeriod);
    return static_cast<int>(std::max(value, -2147483648.0));
}

// Truncated, limited to [1, 2^31 - 1]; a NaN counts as the top.
std::uint32_t truncateToPeriod(double value)
{
    return static_cast<std::uint32_t>(std::max(truncateToInt(value), 1));
}

int positiveModulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}
} // namespace

TransAudioProcess::TransAudioProcess(std::string processName)
    : AudioProcess(std::move(processName)),
      wetDry("Wet/Dry", parameter::LinearConverter<float>(0.0f, 100.0f), {"%.0f %%", "%f"}),
      beatTime("Time ", parameter::EnumConverter<double>(beatFractionValues()),
               parameter::TransEnumStringConverter<double>(beatFractionTexts()))
{
    addParameter(&wetDry);
    addParameter(&beatTime);
    wetDry.setRealValue(0.0f);
    // The real value is an exponent of two: 0 means one beat per cycle, 1 would mean two.
    beatTime.setRealValue(0.0);
}

// Doubles the fraction until it is whole; the small offset absorbs the rounding of 2^x.
int TransAudioProcess::cycleLength(double beats)
{
    constexpr int maxDoublings = 64;
    for (int i = 0; i < maxDoublings && std::isfinite(beats) && beats > 0.0; ++i, beats *= 2.0)
    {
        // A value counts as whole from 0.000009 below an integer to 0.000001 above it. For 0.75
        // beats the loop tries 0.75, 1.5 and 3, so the result is 3 beats, which hold four cycles.
        const double nudged = beats + 0.000009;
        if (nudged - std::floor(nudged) <= 0.00001)
            return std::max(static_cast<int>(std::min(std::floor(nudged), 2147483647.0)), 1);
    }
    return 1;
}

std::uint32_t TransAudioProcess::getTypeCode() const
{
    return typeCode("xtrs");
}

std::uint32_t TransAudioProcess::getPeriod() const
{
    return state ? state->period : openPeriod;
}

bool TransAudioProcess::prepare(int, bool)
{
    if (!state)
    {
        state = std::make_unique<GateState>();
        listeners[0] = wetDry.addListener(
            [this](parameter::ParameterBase*) { previousDepth = static_cast<float>(wetDry.getNormalisedValue()); });
        listeners[1] = beatTime.addListener(
            [this](parameter::ParameterBase*) { cycleBeats = cycleLength(std::exp2(beatTime.getRealValue())); });
    }
    reset();
    return true;
}

void TransAudioProcess::reset()
{
    if (!state)
        return;
    const std::lock_guard guard(state->lock);
    state->phase = 0;
}

// Switching the depth on aligns the cycles on the next beat.
void TransAudioProcess::applyEvents(EventBuffer* events)
{
    applyEffectEvents<TransParamChangeEvent>(events, typeCode("trns"), [this](const TransParamChangeEvent& event) {
        const double value = std::clamp(event.m_value, 0.0, 1.0);
        if (event.m_parameterType == 0)
        {
            const double before = wetDry.getNormalisedValue();
            wetDry.setNormalisedValue(value, false);
            if (value != 0.0 && before == 0.0)
                cycleAnchor = alignOnNextBeat;
            previousDepth = static_cast<float>(value);
        }
        else if (event.m_parameterType == 1)
        {
            beatTime.setNormalisedValue(value, false);
            cycleBeats = cycleLength(std::exp2(beatTime.getRealValue()));
        }
    });
}

void TransAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer* events)
{
    out.copyFrom(in);
    if (!state)
        return;
    {
        const std::lock_guard guard(state->lock);
        applyEvents(events);
    }
    out.copyFrom(in);
    if (in.validLength == 0 || bypassed)
        return;
    out.validLength = in.validLength;
    const std::lock_guard guard(state->lock);
    gate(out);
}

void TransAudioProcess::gate(AudioProcessBuffer& out)
{
    GateState& s = *state;
    const auto depth = static_cast<float>(wetDry.getNormalisedValue());
    // Both conditions are needed: when the depth drops to 0 mid-cycle, the gain must first ramp
    // back up to 1, or the level would jump. Once both hold, the phase stands still too.
    if (std::abs(s.currentGain - 1.0f) < gainTolerance && depth < gainTolerance)
        return;
    const float low = 1.0f - depth;
    updateTiming(out.silent);

    const int n = out.validLength;
    const auto half = static_cast<int>(s.period / 2);
    for (int done = 0; done < n;)
    {
        const bool high = s.phase < half;
        const float target = high ? 1.0f : low;
        const std::int64_t segmentEnd = high ? half : static_cast<std::int64_t>(s.period);
        // A segment ends at the next half boundary or at the block's end. With period 1000, phase
        // 450 and 256 samples, the first is 50 samples long and the next starts the low half at
        // phase 500.
        int length = static_cast<int>(std::min<std::int64_t>(segmentEnd - s.phase, n - done));
        if (std::abs(target - s.currentGain) > gainTolerance)
        {
            length = std::min(length, rampLength);
            // The step spreads the gap over 64 samples even if the segment is shorter. Going from
            // 0 to 1 with 32 samples left, the gain reaches 0.5, and the next pass starts a new
            // 64-sample ramp from there.
            const float step = (target - s.currentGain) / rampLength;
            float gain = s.currentGain;
            for (int c = 0; c < 2; ++c)
            {
                gain = s.currentGain;
                for (int i = 0; i < length; ++i)
                {
                    gain += step;
                    out.channels[c][done + i] *= gain;
                }
            }
            s.currentGain = gain;
        }
        else
            for (int c = 0; c < 2; ++c)
                std::for_each(out.channels[c] + done, out.channels[c] + done + length,
                              [target](float& sample) { sample *= target; });
        done += length;
        s.phase += length;
        if (static_cast<std::uint32_t>(s.phase) >= s.period)
            s.phase = 0;
        s.targetGain = target;
    }
}

// Silent blocks, a gate outside a clip and a stopped clip keep the cycle open.
void TransAudioProcess::updateTiming(bool silentBlock)
{
    GateState& s = *state;
    double position = -1.0;
    int previousBeat = -1;
    int nextBeat = -1;
    int beatIndex = 0;
    double tempo = 0.0;
    double speed = 0.0;
    // The speed stays 0 here and without a context, so the tempo division below gives infinity,
    // which truncateToPeriod turns into openPeriod.
    if (silentBlock)
        tempo = startBpm;
    else if (context != nullptr)
    {
        float reportedTempo = 0.0f;
        context->getPlayStatus(&position, &previousBeat, &nextBeat, &beatIndex, &reportedTempo, &speed);
        speed = std::abs(speed);
        tempo = reportedTempo * speed;
        startBpm = static_cast<float>(tempo);
    }
    const double beats = std::exp2(beatTime.getRealValue());
    if (tempo == 0.0)
        tempo = 120.0;
    s.period = truncateToPeriod(getEngineSampleRate() * beats * 60.0 / (tempo * speed));
    if (previousBeat != -1 && nextBeat != -1)
    {
        // With beats at 44100 and 66150, half a beat per cycle and speed 1, the period is 11025
        // samples. At speed 0 it becomes openPeriod.
        s.period = truncateToPeriod(beats * (nextBeat - previousBeat) / speed);
        s.phase = truncateToInt(phaseFromBeats(position, previousBeat, nextBeat, beatIndex, beats, speed));
    }
    s.phase = static_cast<int>(static_cast<std::uint32_t>(s.phase) % s.period);
}

// Groups of cycleBeats beats start at the anchor beat: the next beat when the depth was just
// switched on, else the effect's first beat.
double TransAudioProcess::phaseFromBeats(double position, int previousBeat, int nextBeat, int beatIndex,
                                         double beats, double speed)
{
    const double beatLength = nextBeat - previousBeat;
    double cycleStart = 0.0;
    if (cycleAnchor == alignOnNextBeat)
    {
        // The start chosen here lies one whole group before the next beat, the same one the
        // formula for k gives for this anchor. Storing the anchor also clears the alignOnNextBeat
        // mark.
        cycleBeats = cycleLength(beats);
        cycleAnchor = positiveModulo(beatIndex, cycleBeats);
        cycleStart = nextBeat - cycleBeats * beatLength;
    }
    else
    {
        int firstBeat = -1;
        // When this finds no first beat, the group length and anchor from earlier stay in use.
        if (context->beatIndexAt(0.0, &firstBeat))
        {
            cycleBeats = cycleLength(beats);
            cycleAnchor = positiveModulo(std::max(firstBeat, 0), cycleBeats);
        }
        // cycleBeats starts at 0, which would be a division by zero in the modulo below.
        cycleBeats = std::max(cycleBeats, 1);
        // k counts the beats from the group's start to previousBeat, which the formula takes as
        // beat beatIndex - 1. With four beats per group, anchor 1 and beatIndex 7, (7 + 4 - 1 - 1)
        // % 4 is 1, so the group began one beat before previousBeat.
        const int k = positiveModulo(beatIndex + cycleBeats - positiveModulo(cycleAnchor, cycleBeats) - 1, cycleBeats);
        cycleStart = previousBeat - k * beatLength;
    }
    return (position - cycleStart) / speed + phaseLead;
}
} // namespace vexolin::audioengine
