/*
 * Plays stretches of input at the given speed and, when one runs out, splices on another taken
 * from where the tempo has brought the timeline. Each piece of a call first prefetches input for
 * the running segment, then updates the ratio, then mixes output and plans at most one new
 * segment. Three positions link these steps: timelinePosition moves with the tempo, sourcePosition
 * follows the audio being played, and prefetchPosition is where the next input read starts. Calls
 * are expected to continue one another; outside pass-through, a jump restarts planning at the
 * given position.
 */
#include "audioengine/stretch/TimeStretch.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr double nominalSegment = 3616.0;
// Fitting whole segments into a period gives at most just under 1.5 * 3616 = 5424 output samples
// before any phase shift, which leaves room in these 7744.
constexpr int segmentCapacity = 2 * 3616 + 512;
constexpr int referenceLength = 1000;
// Longer calls are served in pieces so that a segment stretched to finish a call still fits.
constexpr int longestPiece = 2048;
constexpr float crossfadeStep = 1.0f / 512.0f;

double clampedToZero(double position)
{
    return std::max(0.0, position);
}
} // namespace

TimeStretch::TimeStretch(const std::vector<beat_entry>* beats, bool ownsTheInput)
    : ownsInput(ownsTheInput),
      segmentBuffer(2, segmentCapacity),
      tailBuffer(2, 512),
      beatSource(beats),
      referenceBuffer(2, referenceLength),
      searchWindow(2, OverlapSearch::maxWindow)
{
    // JUCE does not zero newly allocated sample memory.
    for (auto* buffer : {&segmentBuffer, &tailBuffer, &referenceBuffer, &searchWindow})
        buffer->clear();
}

TimeStretch::~TimeStretch()
{
    if (ownsInput)
        delete input;
}

void TimeStretch::setInput(IStretchableAudio* stage)
{
    // The former stage is not deleted here, even with ownsInput set; the destructor deletes only
    // the stage held last.
    input = stage;
}

void TimeStretch::setFixedPeriod(double period)
{
    fixedPeriod = period;
}

void TimeStretch::setFixedPeriodMode(bool enabled)
{
    fixedPeriodMode = enabled;
}

void TimeStretch::rebuildBeatGrid()
{
    spliceGrid.rebuild(beatSource != nullptr ? *beatSource : std::vector<beat_entry>{});
}

void TimeStretch::process(double position, double speed, double tempoRatio, float* left,
                          float* right, int count, bool jump)
{
    // A call of 5000 samples becomes pieces of 2048, 2048 and 904, starting at position, position
    // + 2048 * speed and position + 4096 * speed. Only the first may carry the jump, or each piece
    // would restart the segment.
    for (int done = 0; done < count; done += longestPiece)
    {
        const Outputs out{left + done, right + done};
        processPiece(position + done * speed, speed, tempoRatio, out, std::min(longestPiece, count - done),
                     jump && done == 0);
    }
}

void TimeStretch::processPiece(double position, double speed, double tempoRatio, Outputs out,
                               int count, bool jump)
{
    // When the call needs just one sample more than the segment has, the segment grows by one
    // instead of being spliced for that last sample. Both counters grow together, so the extra
    // sample is also read from the input.
    if (fixedPeriodMode && periodSegmentCount >= segmentsPerPeriod && count == segmentRemaining + 1)
    {
        ++segmentRemaining;
        ++prefetchRemaining;
    }
    const int fetchNow = std::min(count, prefetchRemaining);
    const bool unitTempo = std::abs(tempoRatio) == 1.0;
    if (passThroughRequested && !unitTempo)
        passThroughRequested = false;
    // Restarting at position sets sourcePosition there too, so the first splice fades out of the
    // very audio that pass-through would have played next.
    if (passThrough && !unitTempo)
    {
        passThrough = passThroughRequested = false;
        restartAt(position);
    }
    if (passThrough)
    {
        readInput(position, speed, out, count, jump);
        return;
    }

    if (jump)
    {
        restartAt(position);
        if (fixedPeriodMode)
            periodSegmentCount = 0;
    }
    else if (fetchNow > 0)
    {
        // The samples land where produce is about to read them, so this has to run before it.
        fetch(segmentBuffer, segmentOffset, fetchNow, prefetchPosition, speed, false);
        prefetchRemaining -= fetchNow;
        prefetchPosition += fetchNow * speed;
    }
    // A changed period does not cut the running segment short; the new lengths apply from the next
    // splice.
    if (fixedPeriodMode != lastFixedPeriodMode || fixedPeriod != lastFixedPeriod)
    {
        lastFixedPeriodMode = fixedPeriodMode;
        lastFixedPeriod = fixedPeriod;
        replan = true;
    }
    updateRatio(speed, tempoRatio);
    produce(out, count, speed, jump);
}

// Restarts segment planning one input segment before position.
void TimeStretch::restartAt(double position)
{
    // placeNextSegment adds the segment length back when moving forwards: position 10000 with
    // length 3616 gives 6384 here and 10000 again there.
    nextInputStart = clampedToZero(position - inputSegmentLength);
    segmentRemaining = crossfadeRemaining = 0;
    prefetchPosition = nextInputStart;
    timelinePosition = clampedToZero(position);
    sourcePosition = clampedToZero(position);
}

void TimeStretch::updateRatio(double speed, double tempoRatio)
{
    tempoMagnitude = std::abs(tempoRatio);
    // Input samples the timeline moves per output sample: speed 1 at tempo ratio 0.8 gives 0.8.
    // Products above 2 are held at 2.
    const double newRatio = std::clamp(std::abs(speed * tempoRatio), 0.0, 2.0);
    if (newRatio != ratio)
    {
        // At ratio 0 the timeline stands still and the same spot is repeated. Once it moves again,
        // the rest of that segment is dropped and a new one is planned at once.
        if (ratio == 0.0 && newRatio > 0.0)
        {
            segmentRemaining = crossfadeRemaining = 0;
            nextInputStart = clampedToZero(nextInputStart - inputSegmentLength);
            timelinePosition = nextInputStart;
        }
        ratio = newRatio;
        replan = true;
    }
    // One negative factor is enough, and two do not cancel out.
    const bool backwards = speed < 0.0 || tempoRatio < 0.0;
    signedRatio = backwards ? -ratio : ratio;
}

// At most one splice per call.
void TimeStretch::produce(Outputs out, int count, double speed, bool jump)
{
    if (crossfadeRemaining >= count)
    {
        crossfade(out, 0, count, speed);
        return;
    }
    // Kept in a local because crossfade counts crossfadeRemaining down; segmentEnd below is saved
    // for the same reason.
    int done = crossfadeRemaining;
    crossfade(out, 0, done, speed);
    if (segmentRemaining >= count - done)
    {
        copySegment(out, done, count - done, speed);
        enterPassThroughWhenDue();
        return;
    }
    const int segmentEnd = segmentRemaining;
    copySegment(out, done, segmentEnd, speed);
    done += segmentEnd;
    // With 512 samples to deliver and 200 left in the old segment, 312 remain here. They all fall
    // within the new crossfade, whose other 200 samples wait for the next call.
    planNextSegment(count - done, count, speed, jump);
    const int fade = std::min(count - done, crossfadeRemaining);
    crossfade(out, done, fade, speed);
    done += fade;
    copySegment(out, done, count - done, speed);
    enterPassThroughWhenDue();
}

void TimeStretch::crossfade(Outputs out, int at, int count, double speed)
{
    // A fade may span several calls. After 256 of its 512 samples the tail is read from index 256
    // and the gain goes on from 0.5, as kept in fadeState.
    const int tailStart = static_cast<int>(frameLength) - crossfadeRemaining;
    for (int channel = 0; channel < 2; ++channel)
    {
        const float* old = tailBuffer.getReadPointer(channel, tailStart);
        const float* fresh = segmentBuffer.getReadPointer(channel, segmentOffset);
        for (int i = 0; i < count; ++i)
        {
            const float gain = fadeState + static_cast<float>(i) * fadeStep;
            out[channel][at + i] = old[i] * (1.0f - gain) + fresh[i] * gain;
        }
    }
    fadeState += static_cast<float>(count) * fadeStep;
    crossfadeRemaining -= count;
    advance(count, speed);
}

void TimeStretch::copySegment(Outputs out, int at, int count, double speed)
{
    for (int channel = 0; channel < 2; ++channel)
        std::copy_n(segmentBuffer.getReadPointer(channel, segmentOffset), count, out[channel] + at);
    advance(count, speed);
}

void TimeStretch::advance(int count, double speed)
{
    // At speed 1 and ratio 0.8, 1000 output samples move the source by 1000 but the timeline by
    // only 800; the next splice makes up the difference of 200.
    segmentOffset += count;
    sourcePosition += count * speed;
    timelinePosition += count * signedRatio;
    segmentRemaining -= count;
}

void TimeStretch::enterPassThroughWhenDue()
{
    // Until the fade ends, the output still contains the old segment, so switching earlier would
    // cut it off audibly.
    if (passThroughRequested && crossfadeRemaining == 0)
    {
        passThrough = true;
        passThroughRequested = false;
    }
}

// remaining: samples the current call still needs; callLength: the whole call's.
void TimeStretch::planNextSegment(int remaining, int callLength, double speed, bool jump)
{
    // This needs sourcePosition while it still belongs to the old segment; searchBestSplice
    // overwrites it. After a jump there is nothing to continue, hence no fade and no search.
    if (!jump)
        fetchContinuation(speed);
    // signbit also recognises -0.0, so a backward direction is kept at ratio 0.
    const double lead = placeNextSegment(std::signbit(signedRatio));
    nextInputStart = clampedToZero(nextInputStart);
    crossfadeRemaining = jump ? 0 : static_cast<int>(frameLength);
    prefetchPosition = nextInputStart;
    segmentOffset = 0;
    fadeState = 0.0f;

    std::size_t beat = 0;
    bool newBeat = false;
    bool nearBeat = false;
    if (!spliceGrid.empty() && !fixedPeriodMode)
    {
        beat = spliceGrid.findBeat(prefetchPosition);
        newBeat = beat != currentBeatIndex;
        // True if the grid interval ends within one segment, or within two when slowing down.
        nearBeat = beat < spliceGrid.findBeat(prefetchPosition + inputSegmentLength) ||
                   (ratio < 1.0 && beat < spliceGrid.findBeat(prefetchPosition + 2.0 * inputSegmentLength));
    }
    // takeSegmentLength changes the carry, and planLengths may have to repeat it with new lengths
    // from the same starting value.
    const double carryBefore = lengthCarry;
    takeSegmentLength();
    if (passThroughRequested)
        newBeat = false;
    else if (replan || newBeat)
        planLengths(beat, newBeat, carryBefore, lead);
    replan = false;

    if (jump)
        lastOffset = 0;
    else
        searchBestSplice(nearBeat, speed);
    finishSegment(remaining, callLength, speed);
}

// The old segment's continuation: faded out under the new segment, and the search's reference.
void TimeStretch::fetchContinuation(double speed)
{
    // In steady playback this carries straight on from the last segment read, hence no jump flag;
    // it must come before the other reads, which move the input elsewhere.
    fetch(tailBuffer, 0, static_cast<int>(frameLength), sourcePosition, speed, false);
    fetch(referenceBuffer, 0, referenceLength, sourcePosition + speed * (256 - referenceLength / 2), speed, true);
}

// Moves nextInputStart to where the tempo says the input should be; returns the lead length.
double TimeStretch::placeNextSegment(bool backwards)
{
    nextInputStart += backwards ? -inputSegmentLength : inputSegmentLength;
    if (tempoMagnitude == 1.0)
        passThroughRequested = true;
    nextInputStart -= lastOffset;
    // Once above 0, the timeline replaces the stepped position, so the search offsets of
    // successive splices do not add up.
    if (timelinePosition > 0.0)
        nextInputStart = timelinePosition;
    double lead = frameLength;
    if (ratio > 0.6 && ratio < 1.0)
        lead += std::trunc(outputSegmentLength - inputSegmentLength);
    // At ratio 0.8 with lengths 3616 and 2892.8, lead is 512 + 723 = 1235 and the start moves back
    // by 308.75 input samples. Above ratio 1 it moves forward instead.
    if (ratio > 0.0 && !spliceGrid.empty() && !fixedPeriodMode && !passThroughRequested)
        nextInputStart += lead * (1.0 - 1.0 / ratio);
    return lead;
}

void TimeStretch::takeSegmentLength()
{
    // The fraction is carried over so that rounding does not drift: a length of 3000.4 gives 3000,
    // 3000 and then 3001 samples, leaving a carry of 0.2.
    segmentRemaining = static_cast<int>(lengthCarry + outputSegmentLength);
    lengthCarry += outputSegmentLength - segmentRemaining;
}

void TimeStretch::planLengths(std::size_t beat, bool newBeat, double carryBefore, double lead)
{
    if (ratio > 0.0 && fixedPeriodMode)
    {
        // A period of 22050 at ratio 0.8 gives 22050 / 2892.8 = 7.6, so 8 segments of 2756.25
        // input and 3445.3125 output samples.
        segmentsPerPeriod = static_cast<std::uint32_t>(
            std::max(1.0, std::round(fixedPeriod / (ratio * nominalSegment))));
        setLengths(fixedPeriod / segmentsPerPeriod, carryBefore);
    }
    else if (ratio > 0.0 && !spliceGrid.empty())
    {
        currentBeatIndex = beat;
        // Near the end of the grid the lengths already in force stay.
        if (beat + 2 < spliceGrid.size())
        {
            nextBeatPosition = spliceGrid[beat + 1].position;
            const double period = static_cast<double>(spliceGrid[beat + 1].position) - spliceGrid[beat].position;
            setLengths(period / std::max(1.0, std::round(period / (ratio * nominalSegment))), carryBefore);
            if (newBeat && !replan)
                alignPhase(lead);
        }
    }
    else
    {
        // Also serves ratio 0, where setLengths would divide by zero; the input length becomes 0,
        // so each segment starts at the same spot.
        outputSegmentLength = nominalSegment;
        inputSegmentLength = ratio * nominalSegment;
        lengthCarry = carryBefore;
        takeSegmentLength();
    }
}

void TimeStretch::setLengths(double inputLength, double carryBefore)
{
    inputSegmentLength = inputLength;
    outputSegmentLength = inputLength / ratio;
    lengthCarry = carryBefore;
    takeSegmentLength();
}

// Shifts the first segment of a new grid interval so that its splices fall at the same places
// in every interval.
void TimeStretch::alignPhase(double lead)
{
    // Aims to start the interval's last segment lead samples before the next beat. From 10000 with
    // length 3000 and a beat at 20000, the last start is 19000; with lead 512 the shift is 488,
    // moving it to 19488.
    double shift = -lead - (prefetchPosition +
                            std::floor((nextBeatPosition - prefetchPosition) / inputSegmentLength) * inputSegmentLength -
                            nextBeatPosition);
    if (segmentRemaining + shift / ratio < frameLength)
        shift = (segmentRemaining - static_cast<double>(frameLength)) * ratio;
    shift = std::clamp(shift, -512.0, 512.0);
    nextInputStart = clampedToZero(nextInputStart + shift);
    prefetchPosition = nextInputStart;
    const double lengthChange = shift / ratio;
    segmentRemaining += static_cast<int>(lengthChange);
    // Truncation is towards zero, so a negative shift can leave a negative carry.
    lengthCarry += lengthChange - std::trunc(lengthChange);
}

void TimeStretch::searchBestSplice(bool nearBeat, double speed)
{
    const int window = nearBeat ? 1256 : OverlapSearch::maxWindow;
    // Window and reference are both centred on sample 256, the middle of the crossfade. A window
    // of 1256 leaves 128 samples on either side of the 1000-sample reference.
    fetch(searchWindow, 0, window, nextInputStart + speed * (256 - window / 2), speed, true);
    lastOffset = search.search(referenceBuffer.getArrayOfReadPointers(), referenceLength,
                               searchWindow.getArrayOfReadPointers(), window);
    nextInputStart = clampedToZero(nextInputStart + speed * lastOffset);
    sourcePosition = nextInputStart;
}

void TimeStretch::finishSegment(int remaining, int callLength, double speed)
{
    // A phase shift at a very low ratio could outgrow the segment buffer; one sample is kept
    // free for the fixed-period extension.
    segmentRemaining = std::min(segmentRemaining, segmentCapacity - 1);
    // The segment must cover the rest of the call, since produce splices only once. In
    // fixed-period mode a single sample left over is dropped as well.
    if (segmentRemaining < remaining || (fixedPeriodMode && segmentRemaining == remaining + 1))
        segmentRemaining = remaining;
    crossfadeRemaining = std::min(crossfadeRemaining, segmentRemaining);
    const bool hardSplice = fixedPeriodMode && periodSegmentCount >= segmentsPerPeriod && callLength == 64;
    // A step of 0 holds the gain at 0: the old continuation plays alone through the fade, then the
    // new segment takes over at once.
    fadeStep = hardSplice ? 0.0f : crossfadeStep;
    // Counted after the test above, so the first segmentsPerPeriod segments following a jump still
    // crossfade.
    periodSegmentCount = fixedPeriodMode ? periodSegmentCount + 1 : 0;

    prefetchRemaining = segmentRemaining;
    // Discards the search offset: the segment must lie exactly on the timeline for pass-through to
    // take over without a skip.
    if (passThroughRequested)
        nextInputStart = sourcePosition = timelinePosition;
    prefetchPosition = nextInputStart;
    // Only what this call needs is read now; processPiece fetches the rest call by call.
    const int first = std::min(remaining, prefetchRemaining);
    fetch(segmentBuffer, 0, first, prefetchPosition, speed, true);
    prefetchRemaining -= first;
    prefetchPosition += first * speed;
}

void TimeStretch::fetch(juce::AudioBuffer<float>& buffer, int offset, int count, double position,
                        double speed, bool jump)
{
    if (count <= 0)
        return;
    const Outputs out{buffer.getWritePointer(0, offset), buffer.getWritePointer(1, offset)};
    readInput(clampedToZero(position), speed, out, count, jump);
}

// Pass-through, segments, tails and search windows all read through here, so the input stage sees
// positions that leap back and forth, with jump marking the breaks.
void TimeStretch::readInput(double position, double speed, Outputs out, int count, bool jump)
{
    if (input != nullptr)
        input->process(position, speed, 1.0, out[0], out[1], count, jump);
    else
        for (int channel = 0; channel < 2; ++channel)
            std::fill_n(out[channel], count, 0.0f);
}
} // namespace vexolin::audioengine
