/*
 * Runs audio through a circular stereo memory to make echoes, a single repeat or a captured loop.
 * prepare creates the state and ties parameter changes to gains and delay length. process then
 * applies the block's events, borrows a memory once the effect is wet and active, and hands the
 * block to runRoll or runEchoOrDelay. Both share memory, gains and delayLength but keep separate
 * positions: writePosition and fillLevel for echo and delay, rollWrite and rollRead for the roll.
 * After reset the next wet block starts without history.
 */
#include "audioengine/effects/DelayAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/BeatFractions.h"
#include "audioengine/effects/DelayMemoryPool.h"
#include "audioengine/effects/EffectEvents.h"
#include "audioengine/events/ParamChangeEvents.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/IAudioProcess.h"
#include "audioengine/graph/TypeCode.h"
#include "foundation/startup/NumericConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexolin::audioengine
{
namespace
{
// The recurrence constants in crossfadeToNewDelay are tied to 64 as well, so both have to change
// together.
constexpr int fadeLength = 64;
constexpr float echoFeedback = 0.7f;

// One window for delays prepared for the live engine, one for the offline renderer.
AudioProcessBuffer& sharedFadeWindow(bool realtime)
{
    static AudioProcessBuffer live;
    static AudioProcessBuffer offline;
    return realtime ? live : offline;
}

// Read in place of a silent input.
AudioProcessBuffer& sharedZeroBlock()
{
    static AudioProcessBuffer zero;
    return zero;
}

int wrapIndex(int index, int length)
{
    // One correction suffices for an index from -length to just below 2 * length. In a memory of
    // 441000 samples, write position 100 and a delay of 22050 give -21950, which becomes 419050.
    return index < 0 ? index + length : (index >= length ? index - length : index);
}

// Clears `count` samples of both channels from `start` on, wrapping at the memory's end. The
// callers clear only what the read position will reach before the writes have: samples written
// since the memory was taken are history that must sound.
void clearMemory(AudioProcessBuffer& memory, int start, int count)
{
    const int length = memory.validLength;
    start = wrapIndex(start, length);
    // The range is split at the memory's end: 256 samples from 440900 in a memory of 441000 clear
    // 100 there and 156 from index 0.
    const int first = std::min(count, length - start);
    for (int c = 0; c < 2; ++c)
    {
        std::fill_n(memory.channels[c] + start, first, 0.0f);
        std::fill_n(memory.channels[c], count - first, 0.0f);
    }
}
} // namespace

DelayAudioProcess::DelayAudioProcess(std::string processName)
    : AudioProcess(std::move(processName)),
      wetDry("Wet/Dry", parameter::LinearConverter<float>(0.0f, 100.0f), {"%.0f %%", "%f"}),
      iterations("Iterations", parameter::IntegerConverter<int>(0, 10), {"%d nr", "%d"}),
      time("Time", parameter::LinearConverter<int>(1, 3000), {"%d ms", "%d"}),
      beatTime("Time ", parameter::EnumConverter<double>(beatFractionValues()),
               parameter::EnumStringConverter<double>(beatFractionTexts()))
{
    addParameter(&wetDry);
    addParameter(&time);
    addParameter(&beatTime);
    wetDry.setRealValue(0.0f);
    iterations.setRealValue(5);
    time.setRealValue(1500);
    beatTime.setRealValue(0.0);
}

DelayAudioProcess::~DelayAudioProcess()
{
    // The memory belongs to the pool and state holds a plain pointer, so destroying state alone
    // would not return it.
    giveBackMemory();
}

parameter::ParameterBase* DelayAudioProcess::getTimeParameter()
{
    return syncAgainstBeat ? static_cast<parameter::ParameterBase*>(&beatTime) : &time;
}

parameter::ParameterBase* DelayAudioProcess::getOtherTimeParameter()
{
    return syncAgainstBeat ? static_cast<parameter::ParameterBase*>(&time) : &beatTime;
}

std::uint32_t DelayAudioProcess::getTypeCode() const
{
    switch (mode)
    {
    case echoMode:
        return typeCode("xech");
    case rollMode:
        return typeCode("xrol");
    case delayMode:
        return typeCode("xdly");
    default:
        return 0;
    }
}

int DelayAudioProcess::getDelayLength() const
{
    return state ? state->delayLength : 0;
}

float DelayAudioProcess::getWetGain() const
{
    return state ? state->wetGain : 0.0f;
}

bool DelayAudioProcess::prepare(int blockSize, bool realtime)
{
    if (!state)
    {
        state = std::make_unique<DelayState>();
        connectListeners();
    }
    state->fadeWindow = &sharedFadeWindow(realtime);
    if (state->fadeWindow->capacity == 0)
        buildFadeWindow();
    AudioProcessBuffer& zero = sharedZeroBlock();
    if (zero.capacity == 0)
    {
        zero.setSize(1, blockSize);
        zero.clear();
        zero.validLength = blockSize;
        zero.silent = true;
    }
    reset();
    return true;
}

// The gains follow a "Wet/Dry" set before the first preparation too.
void DelayAudioProcess::connectListeners()
{
    listeners[0] = wetDry.addListener([this](parameter::ParameterBase*) { wetDryChanged(); });
    listeners[1] = time.addListener([this](parameter::ParameterBase*) { timeChanged(); });
    listeners[2] = iterations.addListener([this](parameter::ParameterBase*) { timeChanged(); });
    listeners[3] = beatTime.addListener([this](parameter::ParameterBase*) { timeChanged(); });
    wetDryChanged();
}

void DelayAudioProcess::buildFadeWindow()
{
    // The window falls from 1 at index 0 through 0.5 at 32 to about 0.0006 at 63. runRoll reads it
    // forwards to fade out and backwards to fade in.
    AudioProcessBuffer& window = *state->fadeWindow;
    window.setSize(1, fadeLength);
    for (int i = 0; i < fadeLength; ++i)
        window.channels[0][i] = static_cast<float>((std::cos(std::numbers::pi * i / fadeLength) + 1.0) / 2.0);
    window.validLength = fadeLength;
}

void DelayAudioProcess::reset()
{
    tempo = 0.0f;
    if (!state)
        return;
    // applyEvents calls reset while process holds this lock, which works because the mutex is
    // recursive.
    const std::lock_guard guard(state->lock);
    state->rollWrite = 0;
    state->rollRead = 0;
    giveBackMemory();
}

void DelayAudioProcess::giveBackMemory()
{
    if (!state || state->memory == nullptr)
        return;
    DelayMemoryPool::getInstance().release(state->memory);
    state->memory = nullptr;
}

bool DelayAudioProcess::takeMemory()
{
    state->memory = DelayMemoryPool::getInstance().acquire();
    if (state->memory == nullptr)
        return false;
    // Whatever the memory holds is not this delay's history. Instead of wiping ten seconds at
    // once, a fillLevel of 0 makes runEchoOrDelay clear what each block is about to read. A
    // previousDelayLength of 0 suppresses the crossfade, as there is nothing to fade from.
    writePosition = 0;
    fillLevel = 0;
    previousDelayLength = 0;
    return true;
}

float DelayAudioProcess::clipTempo()
{
    if (context == nullptr)
        return 0.0f;
    double position = 0.0;
    double speed = 0.0;
    int previousBeat = -1;
    int nextBeat = -1;
    int beatIndex = 0;
    float reportedTempo = 0.0f;
    context->getPlayStatus(&position, &previousBeat, &nextBeat, &beatIndex, &reportedTempo, &speed);
    // Dropping the sign gives backward playback a tempo too: 120 BPM at speed -1.5 yields 180. A
    // speed of 0 yields 0, which updateDelayLength treats as 120.
    return static_cast<float>(std::abs(speed) * reportedTempo);
}

// A tempo of 0 counts as 120 BPM; the length stays a block short of the memory (also for tempi
// so small, or invalid, that the length would not fit an int).
void DelayAudioProcess::updateDelayLength(float tempoBpm)
{
    if (!state)
        return;
    const double rate = getEngineSampleRate();
    // beatTime holds an exponent of two: -1 is half a beat, so 44100 Hz and 120 BPM give 44100 *
    // 0.5 * 60 / 120 = 11025 samples. Unsynchronised, 1500 ms give 66150.
    double samples = 0.0;
    if (syncAgainstBeat)
        samples = rate * std::exp2(beatTime.getRealValue()) * 60.0 / (tempoBpm == 0.0f ? 120.0 : tempoBpm);
    else
        samples = rate * 0.001 * time.getRealValue();
    const double longest = DelayMemoryPool::memoryLength() - getEngineBlockSize();
    const double rounded = std::floor(samples + 0.5);
    // An infinite or NaN result fails the comparison and becomes the longest length, since
    // converting such a value to int is undefined.
    state->delayLength = static_cast<int>(rounded <= longest ? std::max(rounded, 0.0) : longest);
}

void DelayAudioProcess::wetDryChanged()
{
    if (!state)
        return;
    // While the wet gain is 0 the effect has been off, so the clip's tempo is read again before
    // the delay sounds. The exact comparison works because sin(0) is exactly 0.
    if (state->wetGain == 0.0f)
    {
        tempo = clipTempo();
        updateDelayLength(tempo);
    }
    // Equal-power mix: at 50 % both gains are about 0.707, and their squares add up to 1
    // throughout.
    const double angle = wetDry.getNormalisedValue() * std::numbers::pi / 2.0;
    state->wetGain = static_cast<float>(std::sin(angle));
    state->dryGain = static_cast<float>(std::cos(angle));
}

void DelayAudioProcess::timeChanged()
{
    updateDelayLength(tempo);
}

// Switching "Wet/Dry" on clears the history and takes the tempo afresh; switching it off gives
// the memory back.
void DelayAudioProcess::applyEvents(EventBuffer* events)
{
    const std::uint32_t ids[] = {typeCode("echo"), typeCode("roll"), typeCode("dlay")};
    // Modes start at 1, so mode - 1 indexes ids; another value would read outside the array.
    if (mode < echoMode || mode > delayMode)
        return;
    applyEffectEvents<DelayParamChangeEvent>(events, ids[mode - 1], [this](const DelayParamChangeEvent& event) {
        const double value = std::clamp(event.m_value, 0.0, 1.0);
        switch (event.m_parameterType)
        {
        case 0:
            // The old value is tested before the new one is stored, as the step from or to 0 is
            // what counts. reset precedes clipTempo because it sets tempo to 0.
            if (wetDry.getNormalisedValue() == 0.0 && value != 0.0)
            {
                reset();
                tempo = clipTempo();
                updateDelayLength(tempo);
            }
            else if (wetDry.getNormalisedValue() != 0.0 && value == 0.0)
                reset();
            wetDry.setNormalisedValue(value, false);
            return;
        case 1:
            time.setNormalisedValue(value, false);
            break;
        case 2:
            beatTime.setNormalisedValue(value, false);
            break;
        case 3:
            iterations.setNormalisedValue(value, false);
            break;
        default:
            return;
        }
        updateDelayLength(tempo);
    });
}

void DelayAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer* events)
{
    if (state)
    {
        // Events are applied ahead of the bypass and empty-block checks, so parameter changes are
        // taken over in such blocks too.
        const std::lock_guard guard(state->lock);
        applyEvents(events);
    }
    if (bypassed || in.validLength == 0 || !state)
    {
        out.copyFrom(in);
        return;
    }
    out.validLength = in.validLength;
    const std::lock_guard guard(state->lock);
    // takeMemory stands last, so a dry or inactive delay does not borrow a memory. When none is
    // free, the next block tries again.
    if (wetDry.getNormalisedValue() == 0.0 || !active || (state->memory == nullptr && !takeMemory()))
    {
        out.copyFrom(in);
        return;
    }
    out.silent = mode == rollMode ? runRoll(in, out) : runEchoOrDelay(in, out);
}

// Returns whether the block is silent: the input is, and the tail has been rendered.
bool DelayAudioProcess::runEchoOrDelay(AudioProcessBuffer& in, AudioProcessBuffer& out)
{
    DelayState& s = *state;
    const int n = out.validLength;
    const int blockSize = getEngineBlockSize();
    const float* const zero = sharedZeroBlock().channels[0];
    const float* const input[2] = {in.silent ? zero : in.channels[0], in.silent ? zero : in.channels[1]};
    if (!in.silent && context != nullptr)
        updateDelayLength(clipTempo());
    // A delay of 0 would put the read position on the write position, where the oldest sample
    // lies.
    if (s.delayLength == 0)
        updateDelayLength(0.0f);
    const int length = s.delayLength;

    // Counts the silent blocks still to render. A delay of 22050 samples in blocks of 512 needs
    // (22050 + 511) / 512 = 44, the division rounded up; echo first multiplies the length by its
    // repeats until silence. At 0 the early return leaves the samples of out unwritten, and
    // process marks the block silent.
    if (!in.silent)
        tailBlocks = mode == delayMode
                         ? (length + blockSize - 1) / blockSize
                         : static_cast<int>(std::lround(
                               (length * startup::delayFeedbackRepeatsToSilence + blockSize - 1) / blockSize));
    else if (tailBlocks == 0)
        return true;
    else
        --tailBlocks;

    // After a jump the old samples no longer count as history; they are cleared below as the read
    // position meets them.
    if (in.discontinuity)
        writePosition = fillLevel = previousDelayLength = 0;
    AudioProcessBuffer& memory = *s.memory;
    // With a delay of 22050 and 22016 samples written, the read position still crosses 34 samples
    // older than the history, so 34 are cleared. In the blocks before, it is the whole block.
    if (fillLevel <= length)
        clearMemory(memory, writePosition - length, std::min(n, length - fillLevel));

    int done = 0;
    if (previousDelayLength != length && previousDelayLength != 0)
    {
        if (fillLevel < previousDelayLength)
            clearMemory(memory, writePosition - previousDelayLength, std::min(n, previousDelayLength - fillLevel));
        done = std::min(n, fadeLength);
        crossfadeToNewDelay(input, out, done, previousDelayLength);
    }
    previousDelayLength = length;

    const int memoryLength = memory.validLength;
    const float feedback = mode == delayMode ? 0.0f : s.feedback;
    // Stretches that neither the write nor the read position wraps inside.
    while (done < n)
    {
        const int read = wrapIndex(writePosition - length, memoryLength);
        // With a memory of 441000, write position 440800, delay 22050 and 512 samples left, the
        // stretch is min(512, 200, 22250) = 200; the next one writes from 0 and covers the other
        // 312.
        const int stretch = std::min({n - done, memoryLength - writePosition, memoryLength - read});
        for (int c = 0; c < 2; ++c)
        {
            float* mem = memory.channels[c];
            const float* x = mem + read;
            float* w = mem + writePosition;
            const float* source = input[c] + done;
            float* target = out.channels[c] + done;
            for (int i = 0; i < stretch; ++i)
            {
                // The order must stay ascending, sample by sample: a delay of 44 samples (1 ms at
                // 44100 Hz) reads at i = 44 what this loop wrote at i = 0.
                const float delayed = x[i];
                w[i] = delayed * feedback + source[i];
                target[i] = s.dryGain * source[i] + s.wetGain * delayed;
            }
        }
        done += stretch;
        writePosition = wrapIndex(writePosition + stretch, memoryLength);
    }
    fillLevel = std::min(fillLevel + n, memoryLength);
    return false;
}

// The delay time changed: the first `count` samples read a raised-cosine blend from the old delay
// to the new one, g(k) = 0.5 cos(k pi / 64) computed by its recurrence.
void DelayAudioProcess::crossfadeToNewDelay(const float* const input[2], AudioProcessBuffer& out, int count,
                                            int oldLength)
{
    DelayState& s = *state;
    AudioProcessBuffer& memory = *s.memory;
    const int memoryLength = memory.validLength;
    const float feedback = mode == delayMode ? 0.0f : s.feedback;
    double g = 0.5;
    double gBefore = startup::delayHalfCosPiOver64; // g(-1) = g(1)
    for (int k = 0; k < count; ++k)
    {
        const double current = g;
        // Uses cos((k + 1)a) = 2 cos(a) cos(ka) - cos((k - 1)a), saving a cosine call per sample.
        // The old delay's weight is 1 at k = 0, 0.5 at 32 and about 0.0006 at 63.
        g = startup::delayTwoCosPiOver64 * current - gBefore;
        gBefore = current;
        const int oldRead = wrapIndex(writePosition - oldLength, memoryLength);
        const int newRead = wrapIndex(writePosition - s.delayLength, memoryLength);
        for (int c = 0; c < 2; ++c)
        {
            float* mem = memory.channels[c];
            const auto x = static_cast<float>(mem[oldRead] * (0.5 + current) + mem[newRead] * (0.5 - current));
            // The blend is fed back too, so later repeats carry the smooth transition rather than
            // a jump.
            mem[writePosition] = x * feedback + input[c][k];
            out.channels[c][k] = s.dryGain * input[c][k] + s.wetGain * x;
        }
        writePosition = wrapIndex(writePosition + 1, memoryLength);
    }
}

// Returns the input's silence: the loop plays over a silent input but is not announced.
bool DelayAudioProcess::runRoll(AudioProcessBuffer& in, AudioProcessBuffer& out)
{
    DelayState& s = *state;
    if (in.discontinuity && context != nullptr)
    {
        tempo = clipTempo();
        updateDelayLength(tempo);
    }
    if (s.delayLength == 0)
        updateDelayLength(tempo);
    const int n = out.validLength;
    const int loop = s.delayLength;
    AudioProcessBuffer& memory = *s.memory;
    const int memoryLength = memory.validLength;
    const float* const zero = sharedZeroBlock().channels[0];
    const float* const input[2] = {in.silent ? zero : in.channels[0], in.silent ? zero : in.channels[1]};

    const int recorded = s.rollWrite;
    // Recording runs on past the loop's end until the memory is full, because the seam needs the
    // samples that follow the loop. It must precede playback: when the loop first starts, the seam
    // reads samples of this very block.
    const int recording = std::min(memoryLength - recorded, n);
    for (int c = 0; c < 2 && recording > 0; ++c)
        std::copy_n(input[c], recording, memory.channels[c] + recorded);
    s.rollWrite += std::max(recording, 0);

    // Samples that arrive before the loop is complete pass unchanged. With a loop of 22050 and
    // 22016 recorded, 34 of 512 pass and 478 play the loop.
    const int passed = std::clamp(loop - recorded, 0, n);
    const float* window = s.fadeWindow->channels[0];
    int read = s.rollRead < loop ? s.rollRead : 0;
    for (int c = 0; c < 2; ++c)
    {
        float* target = out.channels[c];
        std::copy_n(input[c], passed, target);
        for (int i = passed; i < n; ++i)
            target[i] = s.dryGain * input[c][i];
    }
    for (int i = passed; i < n; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            const float* mem = memory.channels[c];
            // At the seam the sound after the loop's end fades out while its start fades in. At
            // read = 0 mem[loop] has weight 1, so playback continues smoothly from mem[loop - 1].
            // The second test keeps loop + read inside the memory.
            const float looped = read < fadeLength && loop + read < memoryLength
                                     ? mem[read] * window[fadeLength - 1 - read] + mem[loop + read] * window[read]
                                     : mem[read];
            out.channels[c][i] += s.wetGain * looped;
        }
        if (++read >= loop)
            read = 0;
    }
    s.rollRead = read;
    return in.silent;
}
} // namespace vexolin::audioengine
