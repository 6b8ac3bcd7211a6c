/*
 * Turns blocks of channel samples into onset marks. process() mixes them to mono into input, and
 * every full frame there is windowed, transformed and compared with the two spectra before it; the
 * rise then goes to the peak test in band, whose answers come with a delay. finish() pushes
 * silence through to bring out the delayed onsets, then merges close marks, so it must come after
 * the last block.
 */
#include "analysis/beatkit/COnsetTrackingIntern.h"

#include "analysis/beatkit/BlackmanWindow.h"
#include "analysis/beatkit/KitResult.h"
#include "analysis/beatkit/OnsetMerge.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr int minimumSampleRate = 11025;
constexpr int largestBlock = 32768;
constexpr int onsetCapacity = 8192;
constexpr float minimumRecentLevel = 0.01f;
} // namespace

int COnsetTracking::create(std::unique_ptr<COnsetTracking>& out, int sampleRate, int channels, int statisticsMs)
{
    out.reset();
    if (sampleRate < minimumSampleRate)
        return kitresult::sampleRateTooLow;
    if (channels <= 0)
        return kitresult::noChannels;
    try
    {
        auto detector = std::make_unique<COnsetTrackingIntern>(sampleRate, channels, statisticsMs);
        // out is filled only once the marks are reserved, so on a failure the caller holds null
        // and the detector is freed here.
        const int reserved = detector->getOnsetMarks().reserve(onsetCapacity);
        if (reserved == kitresult::ok)
            out = std::move(detector);
        return reserved;
    }
    catch (const std::bad_alloc&)
    {
        return kitresult::creationFailed;
    }
}

// sizes is declared before the other members because they are initialised from it. The spectra
// start as zeros, so the first frame shows no rise.
COnsetTrackingIntern::COnsetTrackingIntern(int sampleRate, int channels, int statisticsMs)
    : sizes(OnsetSizes::forSampleRate(sampleRate, statisticsMs)), channelCount(channels),
      fft(CzplfFFT_If::create(sizes.frameSize)), window(makeBlackmanWindow(sizes.frameSize, BlackmanForm::symmetric)),
      input(static_cast<std::size_t>(sizes.frameSize + largestBlock)), frame(static_cast<std::size_t>(sizes.frameSize)),
      current(static_cast<std::size_t>(sizes.bins)), previous(current), beforePrevious(current),
      levels(sizes.levelWindow, sizes.delay), band(sizes)
{
    kickBand.setFrames(sizes.frameSize, sizes.hop);
}

int COnsetTrackingIntern::process(float** channels, int n)
{
    // Blocks are cut to largestBlock because input has room for that many samples beyond one
    // frame, and analyseBufferedFrames leaves less than a frame in it.
    for (int offset = 0; offset < n; offset += largestBlock)
    {
        appendMono(channels, offset, std::min(largestBlock, n - offset));
        analyseBufferedFrames();
    }
    return kitresult::ok;
}

void COnsetTrackingIntern::appendMono(float** channels, int offset, int n)
{
    const float count = static_cast<float>(channelCount);
    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < channelCount; ++c)
            sum += channels[c][offset + i] / count;
        input[static_cast<std::size_t>(inputFill + i)] = sum;
    }
    inputFill += n;
}

void COnsetTrackingIntern::analyseBufferedFrames()
{
    while (inputFill >= sizes.frameSize)
    {
        analyseFrame();
        std::move(input.begin() + sizes.hop, input.begin() + inputFill, input.begin());
        inputFill -= sizes.hop;
        samplesSinceRenewal += sizes.hop;
    }
}

void COnsetTrackingIntern::analyseFrame()
{
    ++frameCounter;
    std::copy_n(input.begin(), sizes.frameSize, frame.begin());

    float largest = 0.0f;
    int largestAt = 0;
    // Only the first hop samples are searched, so that frames a hop apart do not look at the same
    // sample twice. It is done before the mean is removed and the window applied, which would
    // change the level.
    for (int j = 0; j < sizes.hop; ++j)
        if (std::abs(frame[static_cast<std::size_t>(j)]) > largest)
        {
            largest = std::abs(frame[static_cast<std::size_t>(j)]);
            largestAt = j;
        }
    double total = 0.0;
    for (const float sample : frame)
        total += sample;
    const float mean = static_cast<float>(total / sizes.frameSize);
    for (std::size_t j = 0; j < frame.size(); ++j)
        frame[j] = (frame[j] - mean) * window[j];
    levels.push(largest, (frameCounter - 1) * sizes.hop + largestAt);

    fft->magnitudes(frame.data(), current.data());
    if (samplesSinceRenewal > sizes.statisticsInterval)
    {
        band.renewStatistics();
        samplesSinceRenewal = 0;
    }

    const float onsetSum = band.step(spectralRise(0, sizes.bins - 1), levels, level);
    kickBand.append(spectralRise(0, sizes.kickBandTop));
    if (frameCounter > sizes.delay && onsetSum != 0.0f && level.recent > minimumRecentLevel)
    {
        marks.append(level.position, onsetSum);
        level.atLastOnset = level.recent;
    }

    // After both swaps beforePrevious holds the last frame's spectrum, previous holds this one's,
    // and current holds the oldest buffer, which the next transform overwrites.
    std::swap(beforePrevious, previous);
    std::swap(previous, current);
}

// The rise of the bins lo to hi: bins that stand above the largest of their neighbourhood within
// the band two frames back, in both of the last two frames.
float COnsetTrackingIntern::spectralRise(int lo, int hi) const
{
    float rise = 0.0f;
    for (int i = lo; i <= hi; ++i)
    {
        const int from = std::max(i - 1, lo);
        const int to = std::min(i + 1, hi);
        // If the largest neighbour two frames back is 1, values of 2 before and 3 now add 2, while
        // 0.5 before and 3 now add nothing: one loud frame is not enough.
        const float reference = *std::max_element(beforePrevious.begin() + from, beforePrevious.begin() + to + 1);
        const float now = current[static_cast<std::size_t>(i)];
        const float before = previous[static_cast<std::size_t>(i)];
        if (now > reference && before > reference)
            rise += std::max(now, before) - reference;
    }
    return rise;
}

int COnsetTrackingIntern::finish()
{
    const int flushEnd = frameCounter + sizes.delay;
    while (frameCounter < flushEnd)
    {
        // Each round adds at least two frames, so the loop ends. Up to frameSize - 1 samples may
        // still be waiting, so the zeros fit as long as frameSize + hop stays within largestBlock.
        std::fill_n(input.begin() + inputFill, sizes.frameSize + sizes.hop, 0.0f);
        inputFill += sizes.frameSize + sizes.hop;
        analyseBufferedFrames();
    }
    mergeOnsetClusters(marks, sizes.mergeDistance);
    return kitresult::ok;
}
