// Blocks in a window of the test's own process under its display: the header band, the edge lines
// and the disabled look judged by screenshot probes, and the block menu opened by xdotool clicks.
#include "app/lookandfeel/Shades.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/RecordingBlockLayout.h"
#include "tests/support/RecordingBoxesAndMenus.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace block_window
{
using Type = IPositionedComponent::Type;
constexpr juce::uint32 blockArgb = 0xff3060c0;

// The menu service of the tests, with the screen point each menu was asked for.
class RecordingMenuPoints : public RecordingBoxesAndMenus
{
public:
    int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y) override
    {
        points.emplace_back(x, y);
        return RecordingBoxesAndMenus::showNativePopupMenu(menu, owner, x, y);
    }
    std::vector<juce::Point<int>> points;
};

// A block with one menu item, which records the items chosen.
class MenuBlock : public PositionedComponent
{
public:
    MenuBlock(BlockLayout& layout, PositionedEvent& event, const juce::String& name)
        : PositionedComponent(name, &layout, &event, juce::Colour(blockArgb), Type::trackItem, true)
    {
    }
    void fillPopupMenu(juce::PopupMenu& menu) override { menu.addItem(7, "Mute"); }
    void handlePopupMenuResult(int id) override { chosen.push_back(id); }
    std::vector<int> chosen;
};

class BlocksGui : public testing::Test
{
protected:
    BlocksGui()
    {
        window.addAndMakeVisible(layout);
        layout.setBounds(window.getLocalBounds());
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            blocks[i] = std::make_unique<MenuBlock>(layout, events[i], "block " + juce::String(i));
            layout.lane.addAndMakeVisible(*blocks[i]);
            blocks[i]->setBounds(10 + 220 * static_cast<int>(i), 10, 200, 100);
        }
        layout.select({blocks[0].get()});
        blocks[2]->setEnabled(false);
    }

    // The pixel ("RRGGBB") within 3 of the colour in every channel.
    static void expectNear(const std::string& pixel, juce::Colour expected)
    {
        const auto actual = juce::Colour::fromString("ff" + pixel);
        EXPECT_NEAR(actual.getRed(), expected.getRed(), 3) << pixel;
        EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 3) << pixel;
        EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 3) << pixel;
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Block probe", {100, 100, 700, 130}};
    RecordingBlockLayout layout;
    std::array<MarkerPositionedEvent, 3> events;
    std::array<std::unique_ptr<MenuBlock>, 3> blocks; // selected, unselected, disabled
};

TEST_F(BlocksGui, TheHeaderBandEdgesAndDisabledLookAreDrawnInTheBlockColour)
{
    const auto id = window.show();
    const probe_window::Screenshot screen(id);
    const juce::Colour colour(blockArgb);
    const int top = 10;

    expectNear(screen.at(110, top + 5), colour);                           // selected: flat fill
    expectNear(screen.at(330, top), colour);                               // unselected: gradient top
    expectNear(screen.at(330, top + 16), darkShadeColour(colour, 1));      // the closing line
    expectNear(screen.at(230 + 199, top + 50), colour.darker(0.2f));       // right edge line
    expectNear(screen.at(230, top + 50), colour);                          // left edge line
    expectNear(screen.at(10, top + 50), colour.brighter(0.7f));            // selected left edge
    // Disabled: the block's shape in grey at a quarter opacity over the black window.
    expectNear(screen.at(550, top + 5), juce::Colours::black.overlaidWith(juce::Colour(0xff808080).withAlpha(0.25f)));
}

TEST_F(BlocksGui, TheArrowOpensTheMenuRightOfItAndARightClickOnTheHeaderOpensItAtThePointer)
{
    RecordingMenuPoints menus;
    menus.answers = {7, 0};
    const auto id = window.show();
    auto& block = *blocks[1];
    const auto arrowScreen = block.localPointToGlobal(juce::Point<int>(200 - 9, 3));
    const auto windowScreen = window.getScreenPosition();

    xtools::click(id, 230 + 200 - 9 + 2, 10 + 3 + 6);
    ASSERT_TRUE(runMessagesUntil([&] { return menus.points.size() == 1; }, 5000));
    EXPECT_EQ(menus.points[0], arrowScreen + juce::Point<int>(9, 0));
    ASSERT_EQ(menus.menus[0].size(), 1u);
    EXPECT_EQ(menus.menus[0][0].text, "Mute");
    EXPECT_EQ(block.chosen, std::vector<int>{7});

    // The body without a child takes no clicks; the header does, and the menu opens on release.
    probe_window::rightClick(id, 330, 10 + 60);
    probe_window::letMessagesRun(500);
    EXPECT_EQ(menus.points.size(), 1u);
    probe_window::rightClick(id, 330, 10 + 8);
    ASSERT_TRUE(runMessagesUntil([&] { return menus.points.size() == 2; }, 5000));
    EXPECT_EQ(menus.points[1], windowScreen + juce::Point<int>(330, 18));
    EXPECT_EQ(block.chosen, std::vector<int>{7}); // dismissed
    EXPECT_NE(std::find(layout.calls.begin(), layout.calls.end(), "holdScroll"), layout.calls.end());
}
} // namespace block_window
