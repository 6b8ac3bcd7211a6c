// Painting 1000 antialiased lines into a 1000 x 200 component: through the AGG context (its layer
// image and the composite into the Graphics included) and through JUCE's own renderer.
#include "app/drawing/AggGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int width = 1000, height = 200, lineCount = 1000;

// Line i runs from the top edge to the bottom edge, slanted, across the whole component.
juce::Line<float> lineNumber(int i)
{
    const float x = static_cast<float>(i % width);
    return {x, 0.0f, static_cast<float>((i * 7) % width), static_cast<float>(height)};
}

void aggLinesWithLayer(benchmark::State& state)
{
    aggfonts::FontEngine engine(32);
    aggfonts::FontCache cache(engine, 32);
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        AggGraphicsContext agg(g, engine, cache);
        for (int i = 0; i < lineCount; ++i)
        {
            const auto line = lineNumber(i);
            agg.line(line.getStartX(), line.getStartY(), line.getEndX(), line.getEndY());
        }
    }
}

void juceRendererLines(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::black);
        for (int i = 0; i < lineCount; ++i)
            g.drawLine(lineNumber(i), 1.0f);
    }
}
} // namespace

BENCHMARK(aggLinesWithLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(juceRendererLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
