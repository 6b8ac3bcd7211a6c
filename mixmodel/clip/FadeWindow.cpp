/*
 * Fills two complementary gain tables once, on first use, and multiplies them into both channels
 * of a caller's buffer in place; entries at the same index sum to 1, so two copies of one signal
 * cross over at a constant level.
 */
#include "mixmodel/clip/FadeWindow.h"

#include "audioengine/buffers/AudioProcessBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const FadeWindow& FadeWindow::getInstance()
{
    static const FadeWindow window;
    return window;
}

FadeWindow::FadeWindow()
{
    for (int i = 0; i < N; ++i)
    {
        // The + 1 lets the last entry, i = 63, reach cos(pi) and so 0; i = 31 gives 0.5 and i = 0
        // about 0.9994.
        const auto out = static_cast<float>((1.0 + std::cos(std::numbers::pi * (i + 1) / N)) / 2.0);
        fadeOutTable[static_cast<std::size_t>(i)] = out;
        fadeInTable[static_cast<std::size_t>(i)] = 1.0f - out;
    }
}

void FadeWindow::fadeOut(vexolin::audioengine::AudioProcessBuffer& buffer) const
{
    const int faded = std::min(N, buffer.validLength);
    for (int channel = 0; channel < 2; ++channel)
    {
        float* samples = buffer.channels[channel];
        for (int i = 0; i < faded; ++i)
            samples[i] *= fadeOutTable[static_cast<std::size_t>(i)];
        std::fill(samples + faded, samples + buffer.validLength, 0.0f);
    }
}

// Needs index + count <= N; advancing index from call to call spreads one fade over several
// chunks.
void FadeWindow::fadeIn(vexolin::audioengine::AudioProcessBuffer& buffer, int start, int index, int count) const
{
    for (int channel = 0; channel < 2; ++channel)
    {
        float* samples = buffer.channels[channel] + start;
        for (int i = 0; i < count; ++i)
            samples[i] *= fadeInTable[static_cast<std::size_t>(index + i)];
    }
}
