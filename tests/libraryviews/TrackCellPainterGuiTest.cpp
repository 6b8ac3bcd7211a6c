/*
 * Paints single track cells into a small off-screen image and judges them by their brightest
 * pixel, which stands in for the text colour. A record with the wanted flags is built first, one
 * column of it is painted, and the pixel is compared channel by channel with a tolerance of 10.
 * The shared filter is empty unless a test fills it before painting.
 */
#include "app/VantrelleLookAndFeel.h"
#include "libraryviews/tracks/TrackCellPainter.h"

#include <gtest/gtest.h>

namespace
{
constexpr int cellWidth = 143;
constexpr int cellHeight = 17;

// Cells painted as a table paints them, over the dark row background, with the program's look.
class TrackCellPainterGui : public testing::Test
{
protected:
    TrackCellPainterGui() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    // Runs before the members are destroyed, so the default pointer no longer refers to look when
    // look goes.
    ~TrackCellPainterGui() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    // The brightest pixel of one painted cell.
    juce::Colour brightestPixel(const std::shared_ptr<tl::TrackMd>& track, int columnId, bool playing)
    {
        juce::Image image(juce::Image::RGB, cellWidth, cellHeight, true);
        {
            // The Graphics has a block of its own, so painting has ended before the pixels are
            // read.
            juce::Graphics g(image);
            g.fillAll(juce::Colour(0xff181818));
            g.setFont(11.0f);
            g.setColour(juce::Colour(0xffababab));
            paintTrackCell(g, track, 0, filter, false, playing, false, columnId, cellWidth, cellHeight, 0);
        }
        // Starts at the row background: a cell that paints nothing brighter returns 24 per
        // channel, which none of the expected colours accepts.
        juce::Colour brightest(0xff181818);
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
            {
                const auto pixel = image.getPixelAt(x, y);
                if (pixel.getRed() + pixel.getGreen() + pixel.getBlue() >
                    brightest.getRed() + brightest.getGreen() + brightest.getBlue())
                    brightest = pixel;
            }
        return brightest;
    }

    static std::shared_ptr<tl::TrackMd> track(int flags)
    {
        auto record = std::make_shared<tl::TrackMd>();
        record->title = "MMMM WWWW HHHH";
        record->genre = "HHHH MMMM";
        record->track_flags = flags;
        return record;
    }

    static void expectNear(juce::Colour actual, int red, int green, int blue)
    {
        EXPECT_NEAR(actual.getRed(), red, 10) << actual.toDisplayString(false);
        EXPECT_NEAR(actual.getGreen(), green, 10) << actual.toDisplayString(false);
        EXPECT_NEAR(actual.getBlue(), blue, 10) << actual.toDisplayString(false);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    VantrelleLookAndFeel look;
    TrackFilter filter;
};

TEST_F(TrackCellPainterGui, PlayingRowIsWhiteButItsFilterValuesMagenta)
{
    filter.genres.add("HHHH MMMM");
    const auto playing = track(2);
    expectNear(brightestPixel(playing, 2, true), 255, 255, 255);
    expectNear(brightestPixel(playing, 3, true), 255, 0, 255);
}

TEST_F(TrackCellPainterGui, UnanalysedRowIsGrey)
{
    expectNear(brightestPixel(track(0), 2, false), 128, 128, 128);
    // 171 is 0xab, the text colour set before painting, so flags 2 leave that colour alone.
    expectNear(brightestPixel(track(2), 2, false), 171, 171, 171);
}
} // namespace
