/*
 * Estimates a tempo by cutting the audio into overlapping windowed frames and feeding each
 * magnitude spectrum to one COnset per frequency region. Each region yields a function of its rise
 * per frame, and after the last frame the autocorrelation of that function gives a salience and a
 * best lag. The most salient region supplies the tempo, which analyse() stores unfolded and
 * getTempo() folds when asked.
 */
#include "analysis/beatkit/CDaLoopa.h"

#include "analysis/beatkit/BlackmanWindow.h"
#include "analysis/beatkit/CAKF.h"
#include "analysis/beatkit/COnset.h"
#include "analysis/beatkit/CzplfFFT_If.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int historyDepth = 4;
constexpr float slowest = 50.0f;
constexpr float fastest = 180.0f;
} // namespace

// With 10240 samples, a frame of 2048 and a hop of 256 there are 32 frames; the last one ends at
// 9984, so analyse() does not read past sampleCount.
CDaLoopa::CDaLoopa(int levelsRequested, int frameSize_, int hop_, int sampleCount, int sampleRate_)
    : levels(usableLevels(levelsRequested, sampleRate_)), frameSize(frameSize_), hop(hop_),
      frameCount(std::max((sampleCount - frameSize_) / hop_, 0)), sampleRate(sampleRate_)
{
}

// Regions above the Nyquist frequency are dropped.
int CDaLoopa::usableLevels(int requested, int sampleRate)
{
    // At 22050 Hz nyquist is 11025, below the 15000 Hz top of the third region, so three levels
    // become two.
    const float nyquist = static_cast<float>(sampleRate) / 2.0f;
    int levels = requested;
    if (levels > 2 && nyquist < 15000.0f)
        levels = nyquist < 2200.0f ? 1 : 2;
    else if (levels > 1 && nyquist < 2200.0f)
        levels = 1;
    return nyquist < 200.0f ? 0 : levels;
}

void CDaLoopa::analyse(const float* samples)
{
    tempo = 0.0f;
    if (levels == 0 || frameCount < 2)
        return;
    const float binWidth = static_cast<float>(sampleRate) / static_cast<float>(frameSize);
    const int binCount = frameSize / 2;
    std::vector<COnset> onsets;
    std::vector<std::vector<float>> functions(static_cast<std::size_t>(levels),
                                              std::vector<float>(static_cast<std::size_t>(frameCount - 1)));
    for (int level = 0; level < levels; ++level)
        onsets.emplace_back(level, binWidth, binCount, historyDepth, frameCount);

    const std::vector<float> window = makeBlackmanWindow(frameSize, BlackmanForm::periodic);
    const std::unique_ptr<CzplfFFT_If> fft = CzplfFFT_If::create(frameSize);
    std::vector<float> frame(static_cast<std::size_t>(frameSize));
    std::vector<float> magnitudes(static_cast<std::size_t>(binCount));
    for (int i = 0; i < frameCount; ++i)
    {
        const float* start = samples + static_cast<std::ptrdiff_t>(i) * hop;
        std::transform(start, start + frameSize, window.begin(), frame.begin(), std::multiplies<>());
        fft->magnitudes(frame.data(), magnitudes.data());
        for (int level = 0; level < levels; ++level)
        {
            const float value = onsets[static_cast<std::size_t>(level)].frameValue(magnitudes.data(), i);
            // Frame 0 must still go through frameValue to fill the history, but its value is
            // dropped, which leaves frameCount - 1 values per level.
            if (i >= 1)
                functions[static_cast<std::size_t>(level)][static_cast<std::size_t>(i - 1)] = value;
        }
    }

    CAKF autocorrelator(frameCount);
    int winner = 0;
    float best = 0.0f;
    for (int level = 0; level < levels; ++level)
    {
        const float salience = onsets[static_cast<std::size_t>(level)].salience(functions[static_cast<std::size_t>(level)], autocorrelator);
        // With >= a tie goes to the higher level. If every salience is 0 the last level wins with
        // period 0, so tempo stays 0.
        if (salience >= best)
        {
            best = salience;
            winner = level;
        }
    }
    COnset& won = onsets[static_cast<std::size_t>(winner)];
    won.scale(hop);
    if (won.period() > 0)
        tempo = tempoOfPeriod(winner, sampleRate, won.period());
}

float CDaLoopa::tempoOfPeriod(int level, int sampleRate, int periodSamples)
{
    return static_cast<float>((1 << level) * static_cast<double>(sampleRate) * 120.0 / periodSamples);
}

float CDaLoopa::getTempo() const
{
    return foldTempo(tempo);
}

float CDaLoopa::foldTempo(float value)
{
    // Infinity would never leave the halving loop and 0 would never leave the doubling loop, so
    // both are turned away here.
    if (!std::isfinite(value) || !(value > 0.0f))
        return 0.0f;
    while (value > fastest)
        value /= 2.0f;
    while (value < slowest)
        value *= 2.0f;
    return value;
}
