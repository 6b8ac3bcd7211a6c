// The waveform lane over a counting peak source: what each column reads, what the cached area
// saves when the same or a scrolled area is painted again, and where a bar's top lies.
#include "mixeditor/blocks/WaveComponent.h"
#include "tests/mixeditor/support/FixedScaleConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wave_component
{
// Answers one peak for every column and records what was asked.
class CountingPeakSource : public PeakSource
{
public:
    struct Read
    {
        double position;
        int length;
    };

    bool isLoaded() const override { return loaded; }
    // Succeeds at once by raising the flag, so the first test can take the same lane from unloaded
    // to loaded.
    bool ensureLoaded() override
    {
        loaded = true;
        return true;
    }
    double getPeakAt(double position, int length) override
    {
        // Kept in call order, so the tests can tell the first column read from the last.
        reads.push_back({position, length});
        return peak;
    }

    bool loaded = true;
    double peak = 0.5;
    std::vector<Read> reads;
};

class WaveLane : public testing::Test
{
protected:
    static constexpr int height = 100;

    WaveLane()
    {
        auto counting = std::make_unique<CountingPeakSource>();
        // Taken before the move: the component owns the source from then on, and this pointer
        // stays usable only as long as the component lives.
        source = counting.get();
        wave = std::make_unique<WaveComponent>(&converter, std::move(counting));
        wave->setBounds(0, 0, 1000, height);
        wave->setWaveColour(juce::Colours::red);
    }

    // Paints the columns [left, right) into a fresh image and returns it; the reads start anew.
    juce::Image paintColumns(int left, int right)
    {
        // Cleared before painting so that the counts cover a single paint call.
        source->reads.clear();
        // The image starts fully transparent, so an alpha of 0 later means that nothing was drawn
        // there.
        juce::Image image(juce::Image::ARGB, wave->getWidth(), height, true);
        juce::Graphics g(image);
        g.reduceClipRegion(left, 0, right - left, height);
        wave->paint(g);
        return image;
    }

    // Declared before the component, which holds its address, so that it is destroyed after it.
    FixedScaleConverter converter{441.0};
    CountingPeakSource* source = nullptr;
    std::unique_ptr<WaveComponent> wave;
};

TEST_F(WaveLane, WithoutLoadedPeakDataNothingIsDrawnOrRead)
{
    source->loaded = false;
    const juce::Image image = paintColumns(0, 200);
    EXPECT_TRUE(source->reads.empty());
    EXPECT_EQ(image.getPixelAt(10, height - 1).getAlpha(), 0);

    wave->ensurePeaksLoaded();
    paintColumns(0, 200);
    EXPECT_EQ(source->reads.size(), 200u);
}

TEST_F(WaveLane, EachColumnReadsItsSamplesPerPixelPlusOneWithin128And32768)
{
    const struct
    {
        double samplesPerPixel;
        // The scale plus one, rounded up and then limited: 1000.5 gives 1001.5 and so 1002, 126
        // gives 127 and is raised to 128, and a million is cut to 32768.
        int expectedLength;
    } cases[] = {{1.0, 128}, {126.0, 128}, {441.0, 442}, {1000.5, 1002}, {32767.0, 32768}, {1e6, 32768}};
    for (const auto& c : cases)
    {
        converter.samplesPerPixel = c.samplesPerPixel;
        wave->peaksChanged();
        paintColumns(3, 5);
        ASSERT_EQ(source->reads.size(), 2u) << c.samplesPerPixel;
        EXPECT_EQ(source->reads[0].length, c.expectedLength) << c.samplesPerPixel;
        // The columns painted are 3 and 4, so the second read belongs to column 4; at 441 samples
        // per pixel it starts at 1764.
        EXPECT_DOUBLE_EQ(source->reads[1].position, 4 * c.samplesPerPixel);
    }
}

TEST_F(WaveLane, TheCachedAreaSavesTheColumnsAlreadyDrawn)
{
    const juce::Image first = paintColumns(100, 300);
    EXPECT_EQ(source->reads.size(), 200u);

    const juce::Image again = paintColumns(100, 300);
    EXPECT_TRUE(source->reads.empty()) << "the same area twice";
    EXPECT_EQ(again.getPixelAt(150, height - 1), first.getPixelAt(150, height - 1));

    // Shares the columns 110 to 299 with the cached area, which leaves 300 to 309 to read.
    paintColumns(110, 310);
    ASSERT_EQ(source->reads.size(), 10u) << "scrolled left by 10 pixels";
    EXPECT_DOUBLE_EQ(source->reads.front().position, 300 * 441.0);

    // The cache has moved on to 110 to 309, so the columns 100 to 109 must be read again although
    // the first paint drew them.
    paintColumns(100, 300);
    ASSERT_EQ(source->reads.size(), 10u) << "scrolled back by 10 pixels";
    EXPECT_DOUBLE_EQ(source->reads.front().position, 100 * 441.0);

    // Relies on the paint before it, which left 100 to 299 cached.
    paintColumns(150, 250);
    EXPECT_TRUE(source->reads.empty()) << "an area inside the cached one";

    // One pixel of width is enough: the same 100 columns that just came from the cache are all
    // read again.
    wave->setSize(999, height);
    paintColumns(150, 250);
    EXPECT_EQ(source->reads.size(), 100u) << "a resize forces a full redraw";
}

TEST_F(WaveLane, ABarReachesFromOneMinusItsPeakTimesTheHeightToTheBottomInTheWaveColour)
{
    for (const double peak : {0.25, 0.5, 0.9})
    {
        source->peak = peak;
        // The columns stay the same for each peak, so without this the second and third peak would
        // be answered from the cached bars of the first.
        wave->peaksChanged();
        const juce::Image image = paintColumns(0, 20);
        // Gives the rows 75, 50 and 9; the last is not 10 because 1.0 - 0.9 falls just below 0.1
        // in a double and the cast truncates.
        const int top = static_cast<int>((1.0 - peak) * height);
        EXPECT_EQ(image.getPixelAt(10, top - 1).getAlpha(), 0) << peak;
        const juce::Colour barTop = image.getPixelAt(10, top);
        // The opacity falls in a line from 0.9 at the top of the lane to 0.6 at its bottom,
        // whatever the bar's height: at row 50 it is 229.5 - 38.25, about 191.
        EXPECT_NEAR(barTop.getAlpha(), 0.9 * 255 - (0.3 * 255 * top) / height, 3) << peak;
        EXPECT_NEAR(barTop.getRed(), 255, 2) << peak;
        EXPECT_EQ(barTop.getGreen(), 0) << peak;
        EXPECT_GT(image.getPixelAt(10, height - 1).getAlpha(), 0) << peak;
        EXPECT_EQ(image.getPixelAt(30, height - 1).getAlpha(), 0) << "outside the painted area";
    }
}
} // namespace wave_component
