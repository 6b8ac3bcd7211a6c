// Painting a track block's 1000-pixel visible wave, 200 pixels high, scrolled by 1, 10 and 100 pixels
// (each paint alternates between two areas that far apart, so only the newly exposed columns are
// read) against a full redraw of the same area. The peaks come from one byte per 128 samples of a
// 10-minute track, averaged as the peak data averages them.
#include "mixeditor/blocks/WaveComponent.h"
#include "tests/mixeditor/support/FixedScaleConverter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int visibleWidth = 1000, height = 200;
constexpr double samplesPerPixel = 441.0;

class BytePeakSource : public PeakSource
{
public:
    BytePeakSource() : bytes(600 * 44100 / 128)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 37) % 256);
    }
    bool isLoaded() const override { return true; }
    bool ensureLoaded() override { return true; }
    double getPeakAt(double position, int length) override
    {
        const auto first = std::min(static_cast<std::size_t>(position / 128), bytes.size() - 1);
        const auto last = std::min(first + static_cast<std::size_t>(length / 128) + 1, bytes.size());
        double sum = 0.0;
        for (auto i = first; i < last; ++i)
            sum += bytes[i];
        return sum / 256.0 / static_cast<double>(last - first);
    }

private:
    std::vector<std::uint8_t> bytes;
};

void paintArea(WaveComponent& wave, juce::Image& image, int left)
{
    juce::Graphics g(image);
    g.setOrigin(-left, 0);
    g.reduceClipRegion(left, 0, visibleWidth, height);
    wave.paint(g);
}

void scrolledWave(benchmark::State& state)
{
    const int scroll = static_cast<int>(state.range(0));
    FixedScaleConverter converter(samplesPerPixel);
    WaveComponent wave(&converter, std::make_unique<BytePeakSource>());
    wave.setBounds(0, 0, 4 * visibleWidth, height);
    wave.setWaveColour(juce::Colours::grey);
    juce::Image image(juce::Image::ARGB, visibleWidth, height, true, juce::SoftwareImageType());
    paintArea(wave, image, 0);
    int left = 0;
    for (auto _ : state)
    {
        left = left == 0 ? scroll : 0;
        paintArea(wave, image, left);
    }
}

void fullRedraw(benchmark::State& state)
{
    FixedScaleConverter converter(samplesPerPixel);
    WaveComponent wave(&converter, std::make_unique<BytePeakSource>());
    wave.setBounds(0, 0, 4 * visibleWidth, height);
    wave.setWaveColour(juce::Colours::grey);
    juce::Image image(juce::Image::ARGB, visibleWidth, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        wave.peaksChanged();
        paintArea(wave, image, 0);
    }
}
} // namespace

BENCHMARK(scrolledWave)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullRedraw)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
