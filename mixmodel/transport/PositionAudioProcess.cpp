/*
 * Turns play mode, seeks, scrubbing, loop and search into a start position and a rate for each
 * stretch of a block. Control calls store positions and flags; process picks them up at the next
 * block, advances the target by the current speed, derives one rate from the distance to cover and
 * cuts the block into pieces at loop edges and snippet ends. targetPosition is where playback
 * should be, renderedPosition where the last block ended; the two are brought together after each
 * block unless a scrub glide is running.
 */
#include "mixmodel/transport/PositionAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

using vexolin::audioengine::AudioProcessBuffer;
using vexolin::audioengine::BlockContext;
using vexolin::audioengine::EventBuffer;

namespace
{
// Extra smoother steps at the start of a scrub, so that the glide starts settled on the target.
constexpr int scrubSettleSteps = 1000;
// A glide ends once the distance to the target changes by less than this per block.
constexpr double glideSettledChange = 0.1;
constexpr double speedFloor = 1e-10;
// The decode block of the streaming buffer: long search jumps land on its boundaries.
constexpr int decodeBlockMask = 8191;
constexpr int alignedSearchJump = 16384;
} // namespace

PositionAudioProcess::PositionAudioProcess(std::string processName, bool strict)
    : StreamedAudioProcess(std::move(processName)),
      searchJump(static_cast<int>(0.75 * vexolin::audioengine::getEngineSampleRate())),
      searchSnippet(static_cast<int>(0.15 * vexolin::audioengine::getEngineSampleRate())),
      strictLoop(strict)
{
    const double sampleRate = vexolin::audioengine::getEngineSampleRate();
    const int blockSize = vexolin::audioengine::getEngineBlockSize();
    speedSmoother.design(6.0, 0.5, sampleRate, blockSize);
    positionSmoother.design(5.0, 0.5, sampleRate, blockSize);
}

bool PositionAudioProcess::prepare(int blockSize, bool realtime)
{
    return StreamedAudioProcess::prepare(blockSize, realtime);
}

std::uint32_t PositionAudioProcess::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xpos");
}

void PositionAudioProcess::playModeChanged(PlayMode)
{
}

void PositionAudioProcess::setPlayMode(PlayMode mode)
{
    const std::lock_guard guard(lock);
    if (mode == playMode)
        return;
    playMode = mode;
    switch (mode)
    {
    case Play:
        modeSpeed = normalSpeed;
        // Play starts at the target with a discontinuity. During a scrub this clears a pending
        // jump instead, leaving the glide in charge.
        jumpPending = !scrubbing;
        break;
    case PlayReverse:
        modeSpeed = -normalSpeed;
        break;
    case FastForward:
        modeSpeed = fastSpeed;
        break;
    case FastReverse:
        modeSpeed = -fastSpeed;
        break;
    case SearchForward:
    case SearchReverse:
        // Both directions play their snippets forwards; moving backwards comes from the jumps in
        // applySearch.
        modeSpeed = normalSpeed;
        break;
    // Stop leaves modeSpeed alone, because smoothedSpeed takes the wanted speed as zero in that
    // mode.
    default:
        break;
    }
    playModeChanged(mode);
}

PositionAudioProcess::PlayMode PositionAudioProcess::getPlayMode()
{
    const std::lock_guard guard(lock);
    return playMode;
}

double PositionAudioProcess::getPosition()
{
    const std::lock_guard guard(lock);
    return jumpPending ? targetPosition : renderedPosition.load();
}

void PositionAudioProcess::seek(double position, bool markJump, bool force)
{
    const std::lock_guard guard(lock);
    targetPosition = position;
    forcedSeek = force;
    // Without a jump, and with no glide running, the next block sweeps from the old position to
    // the new one within its own length. A forced seek jumps even during a scrub.
    jumpPending = (!scrubbing && markJump) || force;
}

void PositionAudioProcess::setPlayRange(double start, double end)
{
    const std::lock_guard guard(lock);
    rangeStart = start;
    rangeEnd = end;
    loopStart = static_cast<int>(start);
    targetPosition = loopStart;
    renderedPosition = loopStart;
    lastReportedPosition = loopStart;
    loopEnd = static_cast<int>(start + 200);
}

bool PositionAudioProcess::isScrubbing() const
{
    return scrubbing;
}

void PositionAudioProcess::setScrubbing(bool shouldScrub)
{
    scrubbing = shouldScrub;
    if (!shouldScrub)
        jumpPending = true;
}

bool PositionAudioProcess::isLoopEnabled() const
{
    return loopEnabled;
}

void PositionAudioProcess::setLoopEnabled(bool shouldLoop)
{
    loopEnabled = shouldLoop;
}

void PositionAudioProcess::setLoopStart(int start, double minimumLength)
{
    const std::lock_guard guard(lock);
    loopStart = static_cast<int>(std::max(static_cast<double>(start), -minimumLength));
    if (loopStart > rangeEnd)
        loopStart = static_cast<int>(rangeEnd);
    // The other edge gives way: start 1000 with a minimum of 400 pushes an end of 1200 to 1400.
    if (loopEnd < loopStart + minimumLength)
        loopEnd = static_cast<int>(loopStart + minimumLength);
}

void PositionAudioProcess::setLoopEnd(int end, double minimumLength)
{
    const std::lock_guard guard(lock);
    loopEnd = std::max(end, 0);
    if (loopEnd > rangeEnd)
        loopEnd = static_cast<int>(rangeEnd);
    if (loopStart > loopEnd - minimumLength)
        loopStart = static_cast<int>(loopEnd - minimumLength);
}

int PositionAudioProcess::getLoopStart()
{
    const std::lock_guard guard(lock);
    return loopStart;
}

int PositionAudioProcess::getLoopEnd()
{
    const std::lock_guard guard(lock);
    return loopEnd;
}

bool PositionAudioProcess::isVinylMode() const
{
    return vinylMode;
}

void PositionAudioProcess::setVinylMode(bool shouldSmoothSpeed)
{
    vinylMode = shouldSmoothSpeed;
}

bool PositionAudioProcess::isSearching() const
{
    return playMode == SearchForward || playMode == SearchReverse;
}

void PositionAudioProcess::process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                                   EventBuffer* events)
{
    const std::lock_guard guard(lock);
    const int n = in.validLength;
    const bool scrub = scrubbing;

    // gliding outlasts the scrub until followScrubGlide ends it, so grabbing again during a glide
    // does not settle the smoother anew.
    if (scrub && !gliding)
    {
        gliding = true;
        for (int i = 0; i < scrubSettleSteps; ++i)
            positionSmoother.step(targetPosition);
    }
    const double smoothed = positionSmoother.step(targetPosition);
    followScrubGlide(smoothed);
    // Moving the start before the rate is computed keeps the jump distance out of the rate. The
    // flag itself is consumed by the first piece below.
    if (jumpPending)
        renderedPosition = targetPosition;

    const double speed = smoothedSpeed();
    targetPosition = std::clamp(targetPosition + speed * n, rangeStart, rangeEnd);
    double end = gliding ? smoothed : targetPosition;
    // Playback ends blocks on whole samples: from 1000 at speed 1, 512 samples end at 1512 and the
    // rate is exactly 1.
    if (playMode != Stop)
        end = std::floor(end + 0.5);
    const double rate = n > 0 ? (end - renderedPosition) / n : 0.0;
    const double childSpeed = (playMode != Stop || scrub) ? rate : speed;

    out.validLength = n;
    double head = renderedPosition;
    int done = 0;
    // Each piece is at least one sample long, which is what ends this loop; applyLoop and
    // applySearch must keep that.
    while (n - done >= 1)
    {
        const int remaining = n - done;
        Piece piece{remaining, jumpPending.exchange(false)};
        // Both starting and stopping count as a discontinuity.
        if (rate != 0.0 && stationary)
            piece.jump = true, stationary = false;
        else if (rate == 0.0 && !stationary)
            piece.jump = true, stationary = true;
        applyLoop(head, rate, remaining, piece);
        if (isSearching())
            applySearch(head, piece);
        renderPiece(out, done, piece, head, childSpeed, blockContext, events);
        done += piece.length;
        head += rate * piece.length;
    }
    renderedPosition = head;
    // Copying the head back carries loop wraps and search jumps into the target. During a glide
    // the target stays, since the smoother is still approaching it.
    if (!gliding)
        targetPosition = head;
}

void PositionAudioProcess::followScrubGlide(double smoothed)
{
    const double distance = std::abs(targetPosition - smoothed);
    // The change is tested, not the distance itself, because the smoother trails a steadily moving
    // target by a constant lag that never closes.
    if (!scrubbing && gliding && std::abs(distance - glideDistance) < glideSettledChange)
        gliding = false;
    glideDistance = distance;
}

double PositionAudioProcess::smoothedSpeed()
{
    const double wanted = (playMode == Stop || scrubbing) ? 0.0 : modeSpeed;
    // Stepped even when vinyl mode is off, so that switching it on continues from the current
    // speed.
    double smoothed = speedSmoother.step(wanted);
    // The filter only approaches zero; an exact zero lets process see a rate of 0 and mark the
    // transport stationary.
    if (std::abs(smoothed) < speedFloor)
        smoothed = 0.0;
    return vinylMode ? smoothed : wanted;
}

void PositionAudioProcess::applyLoop(double& head, double rate, int remaining, Piece& piece)
{
    const bool loopingMode = playMode == Play || playMode == PlayReverse;
    const double length = loopEnd - loopStart;
    if (!loopingMode || !loopEnabled || length <= 0.0 || (strictLoop && head > loopEnd + 1))
        return;
    if (playMode == Play)
    {
        // With a loop of 100 to 200, a head at 450 goes back three lengths to 150. The strict
        // variant restarts at loopStart.
        if (head >= loopEnd)
        {
            // Whole loop lengths back: lands in loopStart ... loopEnd.
            head = strictLoop ? loopStart : head - (std::floor((head - loopEnd) / length) + 1.0) * length;
            piece.jump = true;
        }
        // The head is below loopEnd here, so this holds only for a positive rate and the division
        // never meets zero. From 150 to an end of 200 at rate 1 the piece is 51 samples; the head
        // reaches 201, which the strict check above still accepts.
        if (head + rate * remaining >= loopEnd)
            piece.length = std::max(1, static_cast<int>(std::floor((loopEnd - head + 0.5) / rate + 0.5)));
    }
    else
    {
        if (head <= loopStart)
        {
            head += (std::floor((loopStart - head) / length) + 1.0) * length;
            piece.jump = true;
        }
        // The mirror case, true only for a negative rate: from 150 down to 100 at rate -1 is again
        // 51 samples.
        if (head + rate * remaining < loopStart)
            piece.length = std::max(1, static_cast<int>(std::floor((loopStart - head - 0.5) / rate + 0.5)));
    }
    // The rounding above can give one sample more than the block has left.
    piece.length = std::min(piece.length, remaining);
}

void PositionAudioProcess::applySearch(double& head, Piece& piece)
{
    if (searchCountdown == 0)
    {
        piece.jump = true;
        // The reverse jump also undoes the snippet just played, so at rate 1 snippet starts lie
        // equally far apart both ways: at 44100 Hz, 33075 + 6615 = 39690 samples before alignment.
        head += playMode == SearchForward ? searchJump : -(searchJump + 2.0 * searchSnippet);
        // Rounds down to a multiple of 8192: 39690 becomes 32768.
        if (searchJump >= alignedSearchJump)
            head = static_cast<double>(static_cast<std::int64_t>(head) & ~std::int64_t{decodeBlockMask});
        searchCountdown = std::max(1, searchSnippet);
    }
    piece.length = std::min(piece.length, searchCountdown);
    // What is left carries over to the next block, so a snippet can span several blocks.
    searchCountdown -= piece.length;
}

void PositionAudioProcess::renderPiece(AudioProcessBuffer& out, int offset, const Piece& piece, double head,
                                       double speed, BlockContext* blockContext, EventBuffer* events)
{
    float* channels[AudioProcessBuffer::maxChannels] = {};
    const int channelCount = std::min(out.numChannels, AudioProcessBuffer::maxChannels - 1);
    for (int c = 0; c < channelCount; ++c)
        channels[c] = out.channels[c] + offset;
    // The block points into out at the piece's offset, so the children write their samples in
    // place.
    AudioProcessBuffer block(channels, channelCount, piece.length);
    block.position = head;
    block.rate = speed;
    block.rateFactor = 1.0;
    block.glide = gliding;
    block.search = isSearching();
    if (out.silent && stationary)
        block.reset();
    block.silent = stationary;
    block.discontinuity = piece.jump;
    block.hasFixedPeriod = loopEnabled;
    block.fixedPeriod = loopEnd - loopStart;
    block.forced = forcedSeek;
    // Only the first piece after a forced seek carries the mark.
    forcedSeek = false;

    StreamedAudioProcess::process(block, block, blockContext, events);
    // Silence is only ever lifted here: one audible piece makes the whole output audible.
    if (!block.silent)
        out.silent = false;
}
