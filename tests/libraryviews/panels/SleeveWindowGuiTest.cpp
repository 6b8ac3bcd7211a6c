// The sleeve window in the mix panel on screen: a dropped four-colour picture judged by screenshot
// probes at its corners and centre, darkened by half while the window has the keyboard focus, and
// removed by the Delete key.
#include "tests/libraryviews/support/PanelFixture.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace sleeve_window_on_screen
{
struct Probe
{
    juce::Point<int> at;
    juce::uint32 colour;
};

// Red, green, blue and yellow quadrants; probes near the corners and either side of the centre.
const std::vector<Probe> quadrantProbes{{{4, 4}, 0xffff0000},     {{165, 4}, 0xff00ff00},  {{4, 165}, 0xff0000ff},
                                        {{165, 165}, 0xffffff00}, {{80, 80}, 0xffff0000}, {{90, 90}, 0xffffff00}};

// Whether two screen colours ("RRGGBB") differ by at most 2 in every channel (blending rounds).
bool nearly(const std::string& seen, juce::uint32 expected)
{
    const auto colour = juce::Colour::fromString("ff" + juce::String(seen));
    const juce::Colour wanted(expected);
    return std::abs(colour.getRed() - wanted.getRed()) <= 2 && std::abs(colour.getGreen() - wanted.getGreen()) <= 2
           && std::abs(colour.getBlue() - wanted.getBlue()) <= 2;
}

class SleeveWindowGui : public PanelFixture<WindowTestProcess>
{
protected:
    SleeveWindowGui()
    {
        window.addAndMakeVisible(*mixPanel);
        mixPanel->setBounds(0, 0, 800, 260);
    }

    juce::File quadrantPicture()
    {
        const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("quadrants.png");
        runTool("convert", {"(", "-size", "85x85", "xc:#ff0000", "xc:#00ff00", "+append", ")", "(", "-size", "85x85",
                            "xc:#0000ff", "xc:#ffff00", "+append", ")", "-append", file.getFullPathName().toStdString()});
        return file;
    }

    void expectQuadrants(const std::string& id, float shade)
    {
        const probe_window::Screenshot screen(id);
        for (const auto& probe : quadrantProbes)
        {
            const auto expected = juce::Colour(probe.colour).interpolatedWith(juce::Colours::black, shade);
            EXPECT_TRUE(nearly(screen.at(probe.at.x, probe.at.y), expected.getARGB()))
                << probe.at.toString() << " shows " << screen.at(probe.at.x, probe.at.y);
        }
    }

    probe_window::ProbeWindow window{"Sleeve window probe", {100, 100, 800, 260}};
};

TEST_F(SleeveWindowGui, ADroppedPictureFillsTheWindowDarkensWithTheFocusAndDeleteRemovesIt)
{
    const auto id = window.show();
    auto& sleeve = mixPanel->getSleeveWindow();
    mixPanel->dropFileOnContent(quadrantPicture());
    ASSERT_EQ(sleeve.getState(), SequencerInfoWindow::unstoredPicture);
    window.grabKeyboardFocus();
    probe_window::letMessagesRun();
    expectQuadrants(id, 0.0f);

    xtools::key(id, "Delete");
    probe_window::letMessagesRun();
    EXPECT_EQ(sleeve.getState(), SequencerInfoWindow::unstoredPicture) << "the focus is elsewhere";

    sleeve.grabKeyboardFocus();
    probe_window::letMessagesRun();
    ASSERT_TRUE(sleeve.hasKeyboardFocus(true));
    expectQuadrants(id, 0.5f);

    xtools::key(id, "Delete");
    probe_window::letMessagesRun();
    EXPECT_EQ(sleeve.getState(), SequencerInfoWindow::noPicture);
    const probe_window::Screenshot screen(id);
    EXPECT_EQ(screen.at(4, 4), probe_window::hexOf(0xff171717));
    EXPECT_EQ(screen.at(170, 4), probe_window::hexOf(0xff000000)) << "the edge line";
}
} // namespace sleeve_window_on_screen
