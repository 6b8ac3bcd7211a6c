// 1000 labels of 30 characters drawn into a 300 x 17 component per iteration (fonts and glyphs
// warm): the system-style text path, the AGG text path, and JUCE's own Graphics::drawText of the
// same strings. The counter per_call is the time of one label.
#include "app/VantrelleLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int labelCount = 1000, width = 300, height = 17;
constexpr int left = 1, verticallyCentred = 0x20;

juce::String label(int i)
{
    return juce::String("Track ") + juce::String(i).paddedLeft('0', 4) + " - Artist name here";
}

void measure(benchmark::State& state, const std::function<void(juce::Graphics&, const juce::String&)>& draw)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::StringArray labels;
    for (int i = 0; i < labelCount; ++i)
        labels.add(label(i));
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(11.0f);
        for (const auto& text : labels)
            draw(g, text);
    }
    // Shown in seconds with a unit prefix: "18.9u" is 18.9 us per label.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * labelCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

VantrelleLookAndFeel& look()
{
    static VantrelleLookAndFeel instance;
    return instance;
}

void drawTextGdi(benchmark::State& state)
{
    measure(state, [](juce::Graphics& g, const juce::String& text) {
        look().drawTextGdi(g, text, 0.0f, 0.0f, width, height, left | verticallyCentred, true);
    });
}

void drawTextAgg(benchmark::State& state)
{
    measure(state, [](juce::Graphics& g, const juce::String& text) {
        look().drawText(g, text, 0.0f, 0.0f, width, height, left | verticallyCentred, true);
    });
}

void juceDrawText(benchmark::State& state)
{
    measure(state, [](juce::Graphics& g, const juce::String& text) {
        g.drawText(text, 4, 0, width - 4, height, juce::Justification::centredLeft, false);
    });
}
} // namespace

BENCHMARK(drawTextGdi)->Unit(benchmark::kMillisecond);
BENCHMARK(drawTextAgg)->Unit(benchmark::kMillisecond);
BENCHMARK(juceDrawText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
