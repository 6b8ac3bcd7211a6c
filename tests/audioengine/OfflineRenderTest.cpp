#include "StreamGraph.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using vexolin::audioengine::testing::StreamGraph;

namespace
{
// Renders `seconds` of the graph into a 16-bit stereo WAV file at 44.1 kHz.
void renderToWav(StreamGraph& graph, const juce::File& file, double seconds)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
    ASSERT_NE(writer, nullptr);
    const int blocks = static_cast<int>(seconds * 44100.0) / StreamGraph::blockSize;
    for (int b = 0; b < blocks; ++b)
    {
        const auto& block = graph.renderBlock();
        ASSERT_FALSE(block.silent);
        ASSERT_TRUE(writer->writeFromFloatArrays(block.channels, 2, block.validLength));
    }
}

// What sox's "stat" effect reports on the file after the given effects.
std::string soxStat(const juce::File& file, const std::vector<std::string>& effects = {})
{
    std::vector<std::string> arguments{file.getFullPathName().toStdString(), "-n"};
    arguments.insert(arguments.end(), effects.begin(), effects.end());
    arguments.push_back("stat");
    return runToolForReport("sox", arguments);
}
} // namespace

TEST(OfflineRender, SoxHearsTheSineAtMinusTwelveDecibelsThroughMixerVolumeAndCrossfade)
{
    StreamGraph graph(2, 1000.0);
    const juce::File wavFile = juce::File(std::getenv("HOME")).getChildFile("render.wav");
    renderToWav(graph, wavFile, 2.0);

    const std::string report = soxStat(wavFile);
    EXPECT_NEAR(soxStatValue(report, "Maximum amplitude"), 0.251, 0.002) << report;
    EXPECT_NEAR(soxStatValue(report, "Minimum amplitude"), -0.251, 0.002) << report;

    // sox estimates the frequency of a stereo file a factor sqrt(2) low: judge one channel.
    const std::string left = soxStat(wavFile, {"remix", "1"});
    EXPECT_NEAR(soxStatValue(left, "Rough   frequency"), 1000.0, 10.0) << left;
}
