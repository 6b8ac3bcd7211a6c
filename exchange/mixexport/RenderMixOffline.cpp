/*
 * Pulls a mix through an offline reader block by block, converts each block from float to integer
 * and hands it to the writer. The calling thread does all the work, and the callback both supplies
 * the track analysis beforehand and decides after each block whether to go on. The mix must have
 * its analysis before the reader takes it over, and the length is read from the reader only after
 * that.
 */
#include "exchange/mixexport/RenderMixOffline.h"

#include "audioengine/playback/MixAudioFormatReader.h"
#include "exchange/helpers/MixTracks.h"
#include "foundation/osal/DenormalFlush.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int blockSamples = 16384;
constexpr juce::int64 estimateIntervalMs = 1000;

// Float samples clipped to ±1 as left-justified 32-bit integers.
void toIntegers(const std::vector<float>& source, std::vector<int>& target, int count)
{
    // The scaling is done in double because a float cannot hold 2147483647 and would round it up
    // to 2^31, beyond the int range. So 1.0 gives 2147483647, -1.0 gives -2147483647 and 0.5 gives
    // 1073741824.
    for (int index = 0; index < count; ++index)
        target[static_cast<size_t>(index)] =
            static_cast<int>(std::lround(std::clamp(static_cast<double>(source[static_cast<size_t>(index)]), -1.0, 1.0) *
                                         2147483647.0));
}

// The remaining time at the pace so far, in whole milliseconds, never negative.
juce::int64 estimateRemaining(juce::int64 done, juce::int64 length, juce::int64 elapsedMs)
{
    // Both divisors are above zero, since the caller asks only after at least one block and one
    // full interval. With 441000 of 1764000 samples done in 2000 ms the pace is 220.5 per ms,
    // which leaves 1323000 / 220.5 = 6000 ms.
    const double samplesPerMs = static_cast<double>(done) / static_cast<double>(elapsedMs);
    return std::max<juce::int64>(0, std::llround(static_cast<double>(length - done) / samplesPerMs));
}

// Clips take their beat grids and level from their tracks' analysis results.
void giveClipsTheirAnalysis(MixDocument& mix, IRenderingCallback& callback)
{
    for (auto* clip : collectAudioClips(mix))
        clip->setTrackAnalysedData(callback.getTrackAnalysis(clip->getLocalContext().getLibraryId()));
}
} // namespace

bool renderMixOffline(MixDocument* mixToRender, juce::AudioFormatWriter& writer, double volume,
                      IRenderingCallback& callback, const std::function<juce::int64()>& clock)
{
    // Ownership is taken first, so the mix is freed even if one of the preparing steps throws. The
    // release below passes it on to the reader.
    std::unique_ptr<MixDocument> mix(mixToRender);
    enableDenormalFlush();
    mix->prepareProcesses(64, false);
    giveClipsTheirAnalysis(*mix, callback);

    vexolin::audioengine::MixAudioFormatReader reader;
    reader.setVolume(volume);
    reader.setMixDocument(mix.release());
    const juce::int64 length = reader.lengthInSamples;
    callback.renderStarted(length);

    // Allocated once and never resized, so the raw pointers taken below stay valid for the whole
    // loop.
    std::vector<float> left(blockSamples), right(blockSamples);
    std::vector<int> leftOut(blockSamples), rightOut(blockSamples);
    float* channels[] = {left.data(), right.data()};
    const int* samples[] = {leftOut.data(), rightOut.data()};

    const juce::int64 startedAt = clock();
    juce::int64 lastEstimateAt = startedAt, remaining = -1, done = 0;
    // The times are -1 because nothing is known yet. An answer of false stops the render before
    // its first block, and for an empty mix this answer is the result.
    bool goOn = callback.renderingProgress(0.0, -1, -1);
    while (goOn && done < length)
    {
        // The last block may be short: 40000 samples go out as 16384, 16384 and 7232.
        const int count = static_cast<int>(std::min<juce::int64>(blockSamples, length - done));
        // Clearing keeps samples of the previous block from reaching the file wherever the reader
        // leaves the buffer untouched.
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        reader.readSamples(channels, done, count);
        toIntegers(left, leftOut, count);
        toIntegers(right, rightOut, count);
        writer.write(samples, count);
        done += count;

        const juce::int64 now = clock();
        // Between estimates the callback gets the previous value again, and -1 until the first
        // second has passed.
        if (now - lastEstimateAt >= estimateIntervalMs)
        {
            lastEstimateAt = now;
            remaining = estimateRemaining(done, length, now - startedAt);
        }
        goOn = callback.renderingProgress(static_cast<double>(done) / static_cast<double>(length),
                                          static_cast<int>(now - startedAt), remaining);
    }
    // Called after a stop as well; done then tells how many samples were rendered.
    callback.renderFinished(clock() - startedAt, done);
    return goOn;
}
