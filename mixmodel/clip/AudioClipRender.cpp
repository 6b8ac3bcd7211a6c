// The clip's block render: which part of the block it covers, the source chunks its position map
// gives for the speed map and key split, restart crossfades, pre-loads, the speed-dependent gain,
// its effect children and its volume automation.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/resampling/StereoResampler.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/stretch/TimeStretch.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/positions/RelleAudioSource.h"

#include <algorithm>
#include <cmath>

namespace
{
using vexolin::audioengine::AudioProcessBuffer;

// The size of one batch, not a limit on a block: renderChunks asks the position map again until
// the block is filled.
constexpr int chunkCapacity = 16;
// The preload slots of a jump target ahead and behind.
int preloadSlotFor(double rate)
{
    return rate > 0.0 ? 2 : 3;
}

void makeSilent(AudioProcessBuffer& out, int length)
{
    // The samples themselves stay as they are; just the flag and the length are set.
    out.silent = true;
    out.validLength = length;
}

// The square of the speed below normal speed, a dip above it that never goes below 0.125.
double speedCurve(double s)
{
    // For example, 0.5 gives 0.25 and 1.5 gives 0.25 as well, while 1.7 would give 0.09 and is
    // raised to 0.125.
    const double h = s > 1.0 ? 2.0 - s : s;
    return std::max(s > 1.0 ? 0.125 : 0.0, std::max(0.0, h) * std::max(0.0, h));
}

// An extra fade for speeds above 16, reaching 0 at 256 (the step is the float nearest 1/240).
double highSpeedFade(double s)
{
    // Speeds up to 16 are clamped to 1, so the fade leaves them alone; a speed of 136 gives about
    // 0.5.
    return std::clamp(1.0 - (s - 16.0) * static_cast<double>(0.004166667f), 0.0, 1.0);
}

void zeroRange(AudioProcessBuffer& buffer, int start, int count)
{
    for (int channel = 0; channel < 2; ++channel)
        std::fill_n(buffer.channels[channel] + start, count, 0.0f);
}
} // namespace

// Divides a speed between resampling, which moves the pitch, and time stretch, which does not; the
// product of the two results stays equal to the rate. With rate 1.5 and 12 semitones, resampling
// gets 2.0 and stretch 0.75. With 0 semitones the whole rate goes to stretch.
void AudioClip::splitRate(double rate, float semitones, float* resampleRate, float* stretchFactor)
{
    double resample = 1.0;
    double stretch = rate;
    if (semitones != 0.0f)
    {
        const double c = std::exp2(semitones / 12.0);
        stretch = rate / c;
        resample = c;
    }
    // Two cents as a ratio, about 0.00116. A part this close to 1 is folded into the other so that
    // one of the two stages has nothing to do. Rate 2 with 11.99 semitones leaves a stretch of
    // about 1.0006, which becomes resampling by 2 and a stretch of exactly 1.
    const double tolerance = std::exp2(1.0 / 600.0) - 1.0;
    if (std::abs(stretch - 1.0) > std::abs(resample - 1.0) && std::abs(resample - 1.0) < tolerance)
    {
        stretch *= resample;
        resample = 1.0;
    }
    else if (std::abs(stretch - 1.0) < tolerance)
    {
        resample *= stretch;
        stretch = 1.0;
    }
    *resampleRate = static_cast<float>(resample);
    *stretchFactor = static_cast<float>(stretch);
}

float AudioClip::speedGain(double speed)
{
    // The direction of play does not matter: -1 gives the same gain as 1.
    const double s = std::abs(speed);
    return static_cast<float>(speedCurve(s) * highSpeedFade(s));
}

void AudioClip::process(AudioProcessBuffer& in, AudioProcessBuffer& out, vexolin::audioengine::BlockContext* blockContext,
                        vexolin::audioengine::EventBuffer* events)
{
    if (isSuspended())
    {
        out.copyFrom(in);
        setAudible(false); // a clip suspended while heard is no longer playing
        return;
    }
    renderBlock(in, out, blockContext, events);
    // Reached after the early returns of renderBlock too, so a silent block also takes over the
    // input's state.
    out.copyStateFrom(in, 0.0);
}

void AudioClip::renderBlock(AudioProcessBuffer& in, AudioProcessBuffer& out, vexolin::audioengine::BlockContext* blockContext,
                            vexolin::audioengine::EventBuffer* events)
{
    const int n = in.validLength;
    // Set first, so that the early returns below leave a silent block of full length.
    makeSilent(out, n);
    if (!caterpillarBuffer || !overlapsBlock(in))
    {
        setAudible(false);
        becomeInactive();
        return;
    }
    const std::lock_guard guard(renderLock);
    timeStretch->setFixedPeriodMode(in.hasFixedPeriod);
    timeStretch->setFixedPeriod(in.fixedPeriod);
    // The timeline distance from the block's start to the clip's visible start, 0 once the clip
    // has begun.
    const double lead = std::max(0.0, getVisibleStart() - in.position);
    takeStagedMaps();
    int k = n;
    if (lead > 0.0)
    {
        const double r = in.rate * in.rateFactor;
        // The clip fills the last k samples of the block. With n = 512, a lead of 100 and a rate
        // of 1, k is 412 and the first 100 samples are skipped. At rate 0 or backwards the block
        // never reaches the start, and the test also avoids dividing by 0.
        k = r <= 0.0 ? 0 : static_cast<int>(std::clamp(n - lead / r, 0.0, static_cast<double>(n)));
    }
    if (k <= 0)
        return;
    const int skip = n - k;
    const float gain = blockGain(in);

    AudioProcessBuffer& buffer = render.renderBuffer;
    buffer.validLength = n;
    buffer.silent = in.silent;
    // The render buffer is kept between blocks, so the part before the clip's start must be
    // cleared of older audio.
    zeroRange(buffer, 0, skip);

    // Starts at 1 because timelineToSource multiplies the map's speed into it and leaves it alone
    // when the map is empty.
    double mapSpeed = 1.0;
    double p = timelineToSource(in.position - Start + lead, renderSpeedMap, &mapSpeed, renderSpeedCursor);
    double speedPart = mapSpeed * in.rate;
    double stretchPart = in.rateFactor;
    float cents = 0.0f;
    // Must follow timelineToSource, since keyAt compares the key with the speed entry that the
    // shared cursor now stands on. On false the speed stays wholly in the resampling rate, so the
    // pitch follows it.
    if (keyAt(p, &cents))
    {
        float resampleRate = 1.0f;
        float stretchFactor = 1.0f;
        splitRate(speedPart, cents / 100.0f, &resampleRate, &stretchFactor);
        speedPart = resampleRate;
        stretchPart = stretchFactor;
    }
    caterpillarBuffer->setPlaybackRate(sampleRateRatio * in.rate * in.rateFactor);
    caterpillarBuffer->setCurrentBlockOnly(in.search);
    const double firstSourcePosition = renderChunks(in, p, speedPart, stretchPart, k, skip);

    // Ramping from the last block's gain avoids a step between blocks. After an inactive spell
    // that gain is 0, so the clip fades in over its first block.
    buffer.applyGainRamp(0, n, render.previousGain, gain);
    render.previousGain = gain;
    buffer.position = p;
    buffer.rate = in.rate;
    buffer.rateFactor = in.rateFactor;
    publishPlayStatus(mapSpeed, firstSourcePosition);
    // The children work in place on the render buffer, and the volume automation then writes to
    // out, so volume applies after the effects.
    StreamedAudioProcess::process(buffer, buffer, blockContext, events);
    buffer.copyStateFrom(in, -Start);
    volumeAutomation->process(buffer, out, blockContext, events);
    // Set after the chunks are rendered, because renderChunk reads the old value to find out that
    // the clip is just starting.
    render.wasActive = true;
    setAudible(true);
}

// Acts once, when a sounding clip falls silent, and prepares the next start: gain from 0, a forced
// jump for the source, and no tail to cross, since the previous chunk counts as ignored.
void AudioClip::becomeInactive()
{
    if (!render.wasActive)
        return;
    render.previousGain = 0.0f;
    render.wasActive = false;
    render.resyncRequested = true;
    render.previousChunk.ignored = true;
    resetChildren();
}

// Fills the last k samples of the render buffer, from index skip on, and returns the source
// position of the first chunk, or -1 when the position map yields none.
double AudioClip::renderChunks(const AudioProcessBuffer& in, double& p, double speed, double factor, int k, int skip)
{
    auto remaining = static_cast<unsigned>(k);
    int done = 0;
    double firstSourcePosition = -1.0;
    bool firstCall = true;
    play_chunk chunks[chunkCapacity];
    while (remaining > 0)
    {
        play_chunk nextJump;
        nextJump.ignored = true;
        bool crossed = false;
        const unsigned before = remaining;
        const int count = positionMap->getPlayChunks(chunks, chunkCapacity, &p, speed, factor, &remaining, &crossed, &nextJump);
        // The position map made no progress, so asking again could loop for ever; the block is
        // given up.
        if (remaining == before)
        {
            render.renderBuffer.clear();
            break;
        }
        if (firstCall)
            firstSourcePosition = chunks[0].sourcePosition;
        if (in.rate * in.rateFactor > 0.0 && crossed)
            preload(in, chunks[count - 1], nextJump);
        for (int i = 0; i < count; ++i)
        {
            // Chunks lie end to end after the skipped part: with skip 100 and counts 300 and 112
            // they start at 100 and 400.
            renderChunk(in, chunks[i], firstCall && i == 0, skip + done);
            done += static_cast<int>(chunks[i].count);
        }
        firstCall = false;
    }
    return firstSourcePosition;
}

void AudioClip::preload(const AudioProcessBuffer& in, const play_chunk& last, const play_chunk& nextJump)
{
    if (!last.jump)
        caterpillarBuffer->storeRingInPreloadSlot(preloadSlotFor(last.rate));
    else if (!nextJump.ignored && !in.glide)
        caterpillarBuffer->preloadCue(preloadSlotFor(nextJump.rate),
                                      static_cast<int>(nextJump.sourcePosition * sampleRateRatio));
}

void AudioClip::renderChunk(const AudioProcessBuffer& in, play_chunk chunk, bool firstOfBlock, int at)
{
    // The chunk is a copy, so scaling it to the stream's sample rate leaves the caller's array in
    // source samples.
    chunk.sourcePosition *= sampleRateRatio;
    chunk.rate *= sampleRateRatio;
    // Whatever the position map says, the source cannot run on from old state after a
    // discontinuity or an inactive spell.
    if (firstOfBlock && (in.discontinuity || !render.wasActive))
        chunk.jump = true;
    // An ignored chunk does not use up a resync request; it waits for the first chunk that is
    // really read.
    if (!chunk.ignored && renderSource != nullptr)
    {
        chunk.jump = chunk.jump || in.forced || render.resyncRequested;
        render.resyncRequested = false;
    }
    // The tail has to be read before the source moves to the new position, because it carries on
    // from the previous chunk.
    if (chunk.jump && renderSource != nullptr)
        renderTail();

    AudioProcessBuffer& buffer = render.renderBuffer;
    const auto count = static_cast<int>(chunk.count);
    float* left = buffer.channels[0] + at;
    float* right = buffer.channels[1] + at;
    if (chunk.ignored)
    {
        // At speed 0 the converter writes silence and forgets its filter state.
        if (resampler != nullptr)
            resampler->firstConverter->process(chunk.resumePosition, 0.0, 1.0, left, right, count, false);
        zeroRange(buffer, at, count);
    }
    else if (renderSource == nullptr)
        zeroRange(buffer, at, count);
    else
        renderSource->process(chunk.sourcePosition, chunk.rate, chunk.factor, left, right, count, chunk.jump);
    // Needs the chunk's samples already written, as it fades them in where they lie.
    crossfade(at, count);
    render.previousChunk = chunk;
    // Moves the stored chunk to where its next sample would be read, which is where renderTail
    // starts: from 1000, 100 samples at rate 2 and factor 1 give 1200.
    render.previousChunk.sourcePosition += count * chunk.factor * chunk.rate;
}

// The audio that would have followed the previous chunk, faded out, to cross the restart.
void AudioClip::renderTail()
{
    AudioProcessBuffer& tail = render.tailBuffer;
    const play_chunk& previous = render.previousChunk;
    if (previous.ignored || previous.sourcePosition < 0.0)
        tail.silent = true;
    else
    {
        renderSource->process(previous.sourcePosition, previous.rate, previous.factor, tail.channels[0],
                              tail.channels[1], tail.validLength, false);
        FadeWindow::getInstance().fadeOut(tail);
        tail.silent = false;
    }
    // Arms crossfade, which stays idle while the position is at the window's length.
    render.fadePosition = 0;
}

void AudioClip::crossfade(int at, int count)
{
    if (render.fadePosition >= FadeWindow::N || count <= 0)
        return;
    AudioProcessBuffer& buffer = render.renderBuffer;
    // A chunk shorter than the rest of the window takes its share, and the fade goes on in the
    // next chunk, even across blocks.
    const int m = std::min(FadeWindow::N - render.fadePosition, count);
    FadeWindow::getInstance().fadeIn(buffer, at, render.fadePosition, m);
    buffer.silent = false;
    buffer.copyRangeFrom(render.tailBuffer, at, render.fadePosition, m);
    render.fadePosition += m;
}

void AudioClip::publishPlayStatus(double mapSpeed, double firstSourcePosition)
{
    speed = mapSpeed;
    sourcePosition = firstSourcePosition;
    // The position is in source samples, before the sample rate scaling, and is cut to a whole
    // sample for the beat look-up.
    const BeatInfo info = beatInfo(static_cast<double>(static_cast<std::int64_t>(firstSourcePosition)), false, beatIndex);
    tempo = info.tempo;
    previousBeat = info.previousBeat;
    nextBeat = info.nextBeat;
}

float AudioClip::blockGain(const AudioProcessBuffer& in)
{
    const double s = std::abs(in.rate);
    const float target = in.glide ? 0.02f : 1.0f;
    // Each block covers a tenth of the remaining distance, so a glide starting at 1 gives 0.902
    // and then about 0.814; the time it takes depends on the block length.
    render.glideGain += (target - render.glideGain) * 0.1f;
    float gain = static_cast<float>(std::min(static_cast<double>(render.glideGain), speedCurve(s)) * highSpeedFade(s));
    if (in.glide)
        render.wasGliding = true;
    else if (render.wasGliding && std::abs(in.rate * in.rateFactor - 1.0) < 0.001)
    {
        // Once a glide has ended and the speed is back at normal, one jump is forced. The gain is
        // worked out before the chunks, so it can happen in this same block.
        render.resyncRequested = true;
        render.wasGliding = false;
    }
    if (clipSwitches::useNormalization)
        gain *= normalizeFactor;
    return gain;
}
