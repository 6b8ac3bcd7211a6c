// A player layout in the test's own window showing a sox-made track of constant level with a stored
// cue: the screenshot shows the cue's red line and wave bars as high as the peak data says; Delete
// clears the selected cue and leaves the selected track; an xdotool drag of the marker stores the new
// cue, which sqlite3 reads back.
#include "analysis/store/PeakFileWriter.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/PlayerCueFixture.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cue_wave_window
{
constexpr int samplesPerPeak = 128;
constexpr std::uint8_t halfScalePeak = 127; // the square wave's magnitude 0.5, as the peak analysis keeps it
constexpr double cueSeconds = 3.0;

int channel(const std::string& hex, int index)
{
    return std::stoi(hex.substr(static_cast<std::size_t>(index) * 2, 2), nullptr, 16);
}

class CueWaveGui : public PlayerCueFixture
{
protected:
    ~CueWaveGui() override { player.reset(); } // while the window and JUCE still live
    // The track with its peak file and a cue at 3 s, in the window, on screen.
    std::string showTrackWithCue()
    {
        showTrack();
        const std::vector<std::uint8_t> peaks(static_cast<std::size_t>(trackSeconds * 44100 / samplesPerPeak),
                                              halfScalePeak);
        EXPECT_TRUE(writePeakFile(clip->getLibraryId(), clip->getFilePath(), peaks));
        window.addAndMakeVisible(*player);
        player->setBounds(window.getLocalBounds());
        player->setVisibleRange(0, trackSeconds * 44100.0);
        layoutOf(*player).refreshTrackBlocks(); // the wave loads its peaks
        cue().storeCue(cueSeconds * 44100.0);
        track().updateCue();
        return window.show();
    }

    juce::Point<int> inWindow(juce::Component& component, juce::Point<int> point)
    {
        return window.getLocalPoint(&component, point);
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Cue and wave probe", {50, 50, laneWidth + SequencerComponent::volumeStripWidth, 300}};
};

TEST_F(CueWaveGui, TheCuesRedLineAndWaveBarsAsHighAsTheirPeakAreOnScreen)
{
    const auto id = showTrackWithCue();
    ASSERT_TRUE(cue().isVisible());
    const probe_window::Screenshot screen(id);

    const auto cueLine = inWindow(cue(), {4, 60});
    EXPECT_EQ(cueLine.x, inWindow(track(), {300, 0}).x) << "3 s of a 10-second view 1000 pixels wide";
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx)
    {
        const std::string pixel = screen.at(cueLine.x + dx, cueLine.y);
        red = red || (channel(pixel, 0) - channel(pixel, 1) >= 100 && channel(pixel, 0) - channel(pixel, 2) >= 100);
    }
    EXPECT_TRUE(red) << "near " << cueLine.x << ": " << screen.at(cueLine.x, cueLine.y);

    WaveComponent& wave = track().getWaveComponent();
    const int expectedTop = static_cast<int>((1.0 - halfScalePeak / 256.0) * wave.getHeight());
    for (const int column : {150, 600, 900})
    {
        // The first bar row lies within one pixel of the expected top: two rows above it show the
        // block's background, the row below it the bar.
        const auto pixel = [&](int y) {
            const auto at = inWindow(wave, {column, y});
            return screen.at(at.x, at.y);
        };
        const std::string background = pixel(2);
        EXPECT_EQ(pixel(expectedTop - 2), background) << "column " << column;
        EXPECT_NE(pixel(expectedTop + 1), background) << "column " << column;
    }
}

TEST_F(CueWaveGui, DeleteClearsTheSelectedCueAndLeavesTheSelectedTrack)
{
    showTrackWithCue();
    auto& selection = layoutOf(*player).getBlockSelection();
    selection.addToSelection(&cue());
    selection.addToSelection(&track());
    EXPECT_TRUE(layoutOf(*player).keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));

    EXPECT_EQ(storedCueText(), "1.84467440737096e+19");
    EXPECT_FALSE(selection.isSelected(&cue()));
    EXPECT_TRUE(selection.isSelected(&track()));
    EXPECT_EQ(layoutOf(*player).findComponentForEvent(*clip), &track());
}

TEST_F(CueWaveGui, DraggingTheMarkerWithTheMouseStoresTheNewCue)
{
    const auto id = showTrackWithCue();
    const auto from = inWindow(cue(), {4, 60});
    probe_window::dragInSteps(id, from, from + juce::Point<int>(100, 0));

    const double samplesPerPixel = trackSeconds * 44100.0 / laneWidth;
    const auto stored = std::stod(storedCueText());
    EXPECT_NEAR(stored, cueSeconds * 44100.0 + 100 * samplesPerPixel, 2 * samplesPerPixel);
}
} // namespace cue_wave_window
