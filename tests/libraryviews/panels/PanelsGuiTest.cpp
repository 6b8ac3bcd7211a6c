// The mix panel in a window of the test's own process: its colours and the mix name judged by
// screenshot probes, and the delete command routed by the keyboard focus.
#include "tests/libraryviews/support/PanelFixture.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace panels_window
{
constexpr int panelWidth = 800;

class PanelsGui : public PanelFixture<WindowTestProcess>
{
protected:
    PanelsGui()
    {
        window.addAndMakeVisible(*mixPanel);
        mixPanel->setBounds(0, 0, panelWidth, 260);
    }

    probe_window::ProbeWindow window{"Mix panel probe", {100, 100, panelWidth, 260}};
};

TEST_F(PanelsGui, UnderTheSleeveTheBandAndTheBottomLineShowTheirColoursAndTheNameIsWhite)
{
    const auto id = window.show();
    // The name label's part under the sleeve column: right of it the sequencer's time bar writes the
    // play time in white too.
    const juce::Rectangle<int> labelArea(15, 177, 171 - 15, 25);
    {
        const probe_window::Screenshot screen(id);
        EXPECT_EQ(screen.at(5, 190), probe_window::hexOf(0xff262626));
        EXPECT_EQ(screen.at(5, 209), probe_window::hexOf(0xff404040));
    }
    const auto whiteIn = [&] {
        const probe_window::Screenshot screen(id);
        const auto file = std::filesystem::path(std::getenv("HOME")) / "screen.png";
        const auto geometry = xtools::windowGeometry(id);
        return probe_window::coloursOf(file, labelArea.translated(geometry.x, geometry.y)).contains("FFFFFF");
    };
    EXPECT_FALSE(whiteIn()) << "no name yet";
    mixPanel->setMixName("Night Drive");
    EXPECT_TRUE(whiteIn());
}

TEST_F(PanelsGui, DeleteReachesTheMixOnlyWhileTheMixSequencerHasTheFocus)
{
    selectFirstOfTwoTracks();
    window.show();

    window.grabKeyboardFocus();
    probe_window::letMessagesRun();
    EXPECT_FALSE(mixPanel->canDeleteSelected());
    mixPanel->deleteSelected();
    EXPECT_EQ(mixLayout().getNumClips(), 2) << "focus outside the mix sequencer";

    mixLayout().grabKeyboardFocus();
    probe_window::letMessagesRun();
    ASSERT_TRUE(mixLayout().hasKeyboardFocus(false));
    EXPECT_TRUE(mixPanel->canDeleteSelected());
    mixPanel->deleteSelected();
    EXPECT_EQ(mixLayout().getNumClips(), 1);
}
} // namespace panels_window
