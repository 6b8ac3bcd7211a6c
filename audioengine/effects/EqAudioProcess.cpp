/*
 * Copies a block and colours it with two shelf filters in series followed by a gain. Band changes
 * reach the audio through listeners that raise settingsChanged; the next filtered block then runs
 * blendInNewSettings, which calls retune between its two passes, and filters the rest with the new
 * values. prepare has to come first, since without filters process just copies. Coefficients,
 * filter history and the flag share one lock.
 */
#include "audioengine/effects/EqAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/buffers/VectorOps.h"
#include "audioengine/effects/EffectEvents.h"
#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/processes/Decibels.h"

#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr double bandSkew = 5.0;
constexpr double lowShelfFrequency = 300.0;
constexpr double highShelfFrequency = 3300.0;
constexpr double shelfSlope = 1.0;
constexpr int restAfterFlatBlocks = 20;
constexpr float flatWithinDb = 0.01f;

// One stereo scratch block for every equaliser of the live engine, one for the offline renderer
// (which renders one mix at a time on its own thread).
AudioProcessBuffer& sharedScratch(bool realtime)
{
    static AudioProcessBuffer live;
    static AudioProcessBuffer offline;
    return realtime ? live : offline;
}

parameter::SkewConverter<float> bandRange(float minDb, float maxDb)
{
    return {minDb, maxDb, bandSkew};
}
} // namespace

EqAudioProcess::EqAudioProcess(std::string processName, float minDb, float maxDb)
    : AudioProcess(std::move(processName)),
      lo("Lo", bandRange(minDb, maxDb), parameter::EqStringConverter()),
      mid("Mid", bandRange(minDb, maxDb), parameter::EqStringConverter()),
      hi("Hi", bandRange(minDb, maxDb), parameter::EqStringConverter())
{
    for (BandParameter* band : {&lo, &mid, &hi})
    {
        band->setRealValue(0.0f);
        addParameter(band);
    }
}

bool EqAudioProcess::prepare(int, bool realtime)
{
    scratch = &sharedScratch(realtime);
    if (scratch->numChannels == 0)
        scratch->setSize(2, getEngineBlockSize());
    if (!filters)
    {
        filters = std::make_unique<Filters>();
        int i = 0;
        for (BandParameter* band : {&lo, &mid, &hi})
            listeners[i++] = band->addListener([this](parameter::ParameterBase*) {
                // process holds this lock while its events set bands, so the same thread may
                // arrive here with it taken; the recursive mutex allows that.
                const std::lock_guard guard(lock);
                settingsChanged = true;
            });
    }
    reset();
    return true;
}

void EqAudioProcess::reset()
{
    for (BandParameter* band : {&lo, &mid, &hi})
        band->setRealValue(0.0f);
    const std::lock_guard guard(lock);
    if (filters)
        retune();
}

std::uint32_t EqAudioProcess::getTypeCode() const
{
    return typeCode("xeq3");
}

void EqAudioProcess::applyEvents(EventBuffer* events)
{
    // Event values are real decibels, not normalised ones. Types 0, 1 and 2 select Lo, Mid and Hi;
    // other types change nothing but are still marked used.
    applyEffectEvents<ParamChangeEvent>(events, typeCode("xeq3"), [this](const ParamChangeEvent& event) {
        BandParameter* bands[] = {&lo, &mid, &hi};
        if (event.m_parameterType >= 0 && event.m_parameterType < 3)
            bands[event.m_parameterType]->setRealValue(static_cast<float>(event.m_value));
    });
}

bool EqAudioProcess::isFlat() const
{
    return std::abs(lo.getRealValue()) < flatWithinDb && std::abs(mid.getRealValue()) < flatWithinDb &&
           std::abs(hi.getRealValue()) < flatWithinDb;
}

void EqAudioProcess::retune()
{
    // The final gain moves the whole spectrum, so the shelves carry differences: Lo 6, Mid 2 and
    // Hi 0 dB give shelves of 4 and -2 dB and a gain of about 1.26.
    const float middle = mid.getRealValue();
    filters->lowShelf.setLowShelf(lowShelfFrequency, shelfSlope, lo.getRealValue() - middle);
    filters->highShelf.setHighShelf(highShelfFrequency, shelfSlope, hi.getRealValue() - middle);
    midGain = static_cast<float>(decibelsToGain(middle));
}

void EqAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer* events)
{
    // Copying first gives the early returns below a finished output.
    out.copyFrom(in);
    out.validLength = in.validLength;
    const std::lock_guard guard(lock);
    applyEvents(events);
    if (in.silent || bypassed || !filters)
        return;
    // The count starts at 20, so a new flat equaliser rests at once. After use, 19 flat blocks are
    // still filtered and the twentieth is copied.
    flatBlocks = isFlat() ? std::min(flatBlocks + 1, restAfterFlatBlocks) : 0;
    if (flatBlocks == restAfterFlatBlocks)
        return;
    const int n = in.validLength;
    int start = 0;
    if (settingsChanged)
    {
        start = n / 2;
        blendInNewSettings(in, out, start);
        settingsChanged = false;
    }
    filter(out, out, start, n - start, midGain);
    out.position = in.position;
}

void EqAudioProcess::filter(const AudioProcessBuffer& from, AudioProcessBuffer& to, int start, int n, float gain)
{
    float* l = to.channels[0] + start;
    float* r = to.channels[1] + start;
    filters->low.processBlock(from.channels[0] + start, from.channels[1] + start, l, r, n);
    filters->high.processBlock(l, r, l, r, n);
    vectorScale(gain, l, l, n);
    vectorScale(gain, r, r, n);
    to.silent = false;
}

// The first `half` samples through the old and the new settings from the same filter state,
// blended linearly from old to new; the new settings' state carries on.
void EqAudioProcess::blendInNewSettings(AudioProcessBuffer& in, AudioProcessBuffer& out, int half)
{
    // The copies hold the filter history and point to the shared coefficients. retune changes
    // those in place, so restoring the copies rewinds the history without bringing the old
    // settings back.
    const StereoBiquad savedLow = filters->low;
    const StereoBiquad savedHigh = filters->high;
    filter(in, *scratch, 0, half, midGain);
    retune();
    filters->low = savedLow;
    filters->high = savedHigh;
    filter(in, out, 0, half, midGain);
    // With half = 256 the new signal's share is 0 at i = 0, 0.5 at 128 and 255/256 at the end,
    // where the second half takes over.
    for (int c = 0; c < 2; ++c)
    {
        const float* old = scratch->channels[c];
        float* blended = out.channels[c];
        for (int i = 0; i < half; ++i)
            blended[i] = old[i] + (static_cast<float>(i) / static_cast<float>(half)) * (blended[i] - old[i]);
    }
}
} // namespace vexolin::audioengine
