// The program's dark drawing of JUCE widgets, judged by pixel probes at named places.
#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/DisabledImageEffect.h"
#include "app/lookandfeel/PopupMenuLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"
#include "app/lookandfeel/Shades.h"
#include "tests/app/SnapshotProbes.h"

#include <gtest/gtest.h>

namespace
{
// The three-channel constructor gives an opaque colour, so the results compare equal to opaque
// pixels.
juce::Colour grey(int level)
{
    return juce::Colour(static_cast<juce::uint8>(level), static_cast<juce::uint8>(level),
                        static_cast<juce::uint8>(level));
}

class LookAndFeelTest : public testing::Test
{
protected:
    VantrelleLookAndFeel look;
};

// Gives the menu bar component a model to refer to. The items themselves are drawn by calling the
// look and feel directly.
struct EmptyMenuModel : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return {"File", "Edit"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};
} // namespace

TEST(Shades, BlackGivesThePaletteGreysAndColoursShadeOverBlack)
{
    const struct
    {
        // Black needs greys of its own, since half-transparent black over black would stay black.
        // Levels 3 and 9 share the grey 126.
        int level, grey;
    } blacks[] = {{2, 170}, {3, 126}, {9, 126}, {10, 86}, {11, 63}};
    for (const auto& c : blacks)
        EXPECT_EQ(shadeColour(juce::Colours::black, c.level), grey(c.grey)) << "level " << c.level;
    // Level 9 darkens and level 3 lightens by the same half alpha: red becomes about (128, 0, 0)
    // over black and (255, 127, 127) over white. Level 12 leaves the colour as it is.
    EXPECT_EQ(shadeColour(juce::Colour(0xffff0000), 9), juce::Colours::black.overlaidWith(juce::Colour(0x80ff0000)));
    EXPECT_EQ(shadeColour(juce::Colour(0xffff0000), 3), juce::Colours::white.overlaidWith(juce::Colour(0x80ff0000)));
    EXPECT_EQ(shadeColour(juce::Colour(0xff00ff00), 12), juce::Colour(0xff00ff00));
}

TEST(Shades, DarkShadesFollowTheirOpacityTable)
{
    // The index is the shade level, so the order here is part of what is tested.
    const float opacities[] = {0.75f, 0.66f, 0.5f, 0.33f, 0.25f, 0.1f};
    const juce::Colour orange(0xffff8000);
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(darkShadeColour(orange, level), juce::Colours::black.overlaidWith(orange.withAlpha(opacities[level])))
            << "level " << level;
    // A worked value from the table: 255 * 0.66 = 168.3, which lands on 168.
    EXPECT_EQ(darkShadeColour(juce::Colours::white, 1), grey(168));
    EXPECT_EQ(getDefaultFontHeight(), 11.0f);
}

TEST_F(LookAndFeelTest, TheColourSchemeKeepsJuceIdsAndTheClassicDefaultsOutsideIt)
{
    // The ids are written as plain numbers, so a change in the value of a JUCE constant shows up
    // here. The enumerators would follow such a change silently.
    const struct
    {
        int id;
        juce::uint32 argb;
    } scheme[] = {{0x1000d00, 0xffffffff}, {0x1000300, 0xff191919}, {0x1001310, 0x7fffffff},
                  {0x1000700, 0xfff0f0f0}, {0x1000600, 0xff000000}, {0x1000900, 0xff3399ff},
                  {0x1000800, 0xffffffff}, {0x1000601, 0xff6d6d6d}, {0x1000206, 0x00ffffff},
                  {0x1001810, 0xffababab}, {0x1000a00, 0xffababab}, {0x1002810, 0xffffffff}};
    for (const auto& c : scheme)
        EXPECT_EQ(look.findColour(c.id).getARGB(), c.argb) << std::hex << c.id;
    juce::LookAndFeel_V2 classic;
    // An id that the scheme leaves alone must answer as plain LookAndFeel_V2 does.
    EXPECT_EQ(look.findColour(juce::Label::textColourId), classic.findColour(juce::Label::textColourId));
}

TEST(PopupMenuLookAndFeel, ItsFourPopupColoursAreShadesOfTheBase)
{
    // A base other than black is used so that its shades really depend on it, as black takes fixed
    // greys.
    const juce::Colour base(0xff2080c0);
    PopupMenuLookAndFeel popup(base);
    EXPECT_EQ(popup.findColour(juce::PopupMenu::backgroundColourId), shadeColour(base, 2));
    EXPECT_EQ(popup.findColour(juce::PopupMenu::textColourId), shadeColour(base, 10));
    EXPECT_EQ(popup.findColour(juce::PopupMenu::highlightedTextColourId), shadeColour(base, 10));
    EXPECT_EQ(popup.findColour(juce::PopupMenu::highlightedBackgroundColourId), shadeColour(base, 12));
    // The combo box background does not follow the base; it is the same dark grey whatever base is
    // given.
    EXPECT_EQ(popup.findColour(juce::ComboBox::backgroundColourId), juce::Colour(0xff191919));
}

TEST_F(LookAndFeelTest, AScrollBarUnder16PixelsThickHasNoInset)
{
    juce::ScrollBar bar(true);
    // Reads the middle of the last row, y 99. The thumb starts at 20 and is 30 long, so it ends
    // far above that row and only the track or trough can be seen there.
    const auto bottomRowCentre = [&](int thickness) {
        bar.setSize(thickness, 100);
        const auto image = probes::drawn(thickness, 100, juce::Colours::white, [&](juce::Graphics& g) {
            look.drawScrollbar(g, bar, 0, 0, thickness, 100, true, 20, 30, false, false);
        });
        return image.getPixelAt(thickness / 2, 99);
    };
    // Without inset the dark track reaches the last row; with it the trough's gradient shows there.
    EXPECT_TRUE(probes::near(bottomRowCentre(15), juce::Colour(0xff0d0d0d), 6));
    // One pixel more is enough to switch the inset on, so 15 and 16 pin the limit from both sides.
    EXPECT_TRUE(probes::near(bottomRowCentre(16), grey(43), 6));
    EXPECT_EQ(look.getDefaultScrollbarWidth(), 14);
    EXPECT_EQ(look.getMinimumScrollbarThumbSize(bar), 26);
}

TEST_F(LookAndFeelTest, ADisabledMenuBarDrawsItsItemsAtHalfAlphaAndNeverOpen)
{
    EmptyMenuModel model;
    juce::MenuBarComponent bar(&model);
    bar.setSize(200, 17);
    // White text makes the expected brightness of the disabled item easy to work out below.
    look.setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    // One flag drives both the pointer-over and the menu-open argument, so a true value asks for
    // the strongest highlight.
    const auto item = [&](bool open) {
        return probes::drawn(60, 17, juce::Colours::black, [&](juce::Graphics& g) {
            look.drawMenuBarItem(g, 60, 17, 0, "File", open, open, true, bar);
        });
    };
    const auto enabledOpen = item(true);
    // Pixel (1, 1) is in the corner, away from the letters, so it shows the fill alone. This
    // enabled case proves that the highlight is drawn when it is allowed.
    EXPECT_EQ(enabledOpen.getPixelAt(1, 1), grey(77));
    bar.setEnabled(false);
    for (const bool open : {false, true})
    {
        const auto image = item(open);
        EXPECT_EQ(image.getPixelAt(1, 1), juce::Colour(0xff0d0d0d));
        // Letters are smoothed at their edges, so the brightest pixel is taken as the one nearest
        // to the full text colour.
        int brightest = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 60; ++x)
                brightest = std::max(brightest, int(image.getPixelAt(x, y).getRed()));
        // White at alpha 0x80 over grey 13 comes to about 134. Text at full strength would reach
        // 255 and fail.
        EXPECT_NEAR(brightest, juce::Colour(0xff0d0d0d).overlaidWith(juce::Colour(0x80ffffff)).getRed(), 2);
    }
    EXPECT_EQ(look.getMenuBarItemWidth(bar, 0, "File"), look.getTextWidthGdi("File", juce::Font(11.0f)) + 17);
}

TEST_F(LookAndFeelTest, PopupItemSizesAndShortcutTexts)
{
    int width = 0, height = 0;
    look.getIdealPopupMenuItemSize("Open mix...", false, 30, width, height);
    EXPECT_EQ(width, look.getTextWidthGdi("Open mix...", look.getPopupMenuFont()) + 51);
    // The item is 17 high although 30 was passed in as the standard height.
    EXPECT_EQ(height, 17);
    // A separator takes half the standard height, so 24 gives 12. With a standard height of 0 it
    // falls back to 10, as the next call shows.
    look.getIdealPopupMenuItemSize({}, true, 24, width, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 12);
    look.getIdealPopupMenuItemSize({}, true, 0, width, height);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(look.getPopupMenuFont().getHeight(), 12.0f);
    EXPECT_EQ(look.getPopupMenuFont().getTypefaceName(), "DefaultMenuFont");

    // The last pair shows that the match is case sensitive: a lower-case modifier leaves the whole
    // text as it was, including the spaces around the plus.
    const std::pair<const char*, const char*> shortcuts[] = {{"CTRL + M", "Ctrl+M"},
                                                             {"CURSOR RIGHT", "Right Arrow"},
                                                             {"CTRL + SHIFT + CURSOR LEFT", "Ctrl+Shift+Left Arrow"},
                                                             {"ALT + F4", "Alt+F4"},
                                                             {"ctrl + M", "ctrl + M"}};
    for (const auto& [from, to] : shortcuts)
        EXPECT_EQ(systemShortcutText(from), to);
}

TEST_F(LookAndFeelTest, APopupItemWithAnImageAndATickShowsTheImageOnly)
{
    ASSERT_TRUE(getResourceImage("check.png").isValid());
    juce::DrawableRectangle blue;
    blue.setRectangle(juce::Parallelogram<float>({0.0f, 0.0f, 10.0f, 10.0f}));
    blue.setFill(juce::Colours::blue);
    const auto red = juce::Colours::red;
    // The item is active and ticked, and both of its texts are empty, so any ink in the left
    // column comes from the tick or the image.
    const auto item = [&](const juce::Drawable* image) {
        return probes::drawn(120, 17, juce::Colours::white, [&](juce::Graphics& g) {
            look.drawPopupMenuItem(g, {0, 0, 120, 17}, false, true, false, true, false, {}, {}, image, &red);
        });
    };
    const juce::Rectangle<int> imageColumn(0, 0, 16, 17);
    // Without an image the tick must leave ink here. Otherwise the check for its absence below
    // would prove nothing.
    EXPECT_FALSE(probes::inkBounds(item(nullptr), juce::Colours::white, imageColumn).isEmpty());
    const auto withImage = item(&blue);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The smoothed edges of the blue square mix with white and keep more blue than red. A
            // red tick would give pixels with more red than blue.
            const auto pixel = withImage.getPixelAt(x, y);
            ASSERT_TRUE(pixel == juce::Colours::white || pixel.getBlue() > pixel.getRed()) << x << "," << y;
        }
    // The loop above would also accept an empty column, so this pixel proves that the image was
    // drawn.
    EXPECT_EQ(withImage.getPixelAt(7, 8), juce::Colours::blue);
}

TEST_F(LookAndFeelTest, ASortedColumnWithIdOneShowsTheTriangleButNoText)
{
    juce::TableHeaderComponent header;
    header.setLookAndFeel(&look);
    header.addColumn("Name", 1, 100);
    header.addColumn("Artist", 2, 100);
    header.setSortColumnId(1, true);
    header.setSize(200, 17);
    const auto image = header.createComponentSnapshot(header.getLocalBounds(), false);
    // Cleared before the checks, because a failing ASSERT leaves the test at once.
    header.setLookAndFeel(nullptr);

    // The bottom row is the same line under both columns, whether sorted or not.
    EXPECT_EQ(image.getPixelAt(50, 16), grey(52));
    EXPECT_EQ(image.getPixelAt(150, 16), grey(52));
    // Column 1 holds only its sorted background and the white triangle near its right edge.
    const juce::Rectangle<int> triangleArea(80, 0, 19, 16);
    // The loop leaves out the edge rows and columns, where borders may be drawn, and skips the
    // triangle's area. Any other pixel that is not grey 25 would be text or stray drawing.
    for (int y = 1; y < 16; ++y)
        for (int x = 2; x < 98; ++x)
            if (!triangleArea.contains(x, y))
                ASSERT_EQ(image.getPixelAt(x, y), grey(25)) << x << "," << y;
    // The position works out as 96 - 10.625 + 4.25 = 89.625, cut to x 89, which lies inside the
    // area left out above.
    const auto triangleTip = image.getPixelAt(static_cast<int>(96 - 1.25f * 8.5f + 4.25f), 8);
    EXPECT_GT(triangleTip.getRed(), 100);
    // Column 2 shows its name in grey text.
    EXPECT_FALSE(probes::inkBounds(image, grey(0), {104, 3, 60, 12}).isEmpty());
    // Thin smoothed letters rarely reach their full colour, so the brightest pixel is held against
    // a lower bound instead of an exact grey.
    int brightest = 0;
    for (int x = 104; x < 160; ++x)
        for (int y = 2; y < 15; ++y)
            brightest = std::max(brightest, int(image.getPixelAt(x, y).getRed()));
    EXPECT_GT(brightest, 120);
}

TEST_F(LookAndFeelTest, AButtonBackgroundIsTwoGradientsFromItsShadesAndFlatWhenOn)
{
    const juce::Colour colour(0xff808080);
    juce::TextButton button("Play");
    button.setSize(60, 24);
    // Reads the button's toggle state anew on each call, so the same lambda draws the off and the
    // on look.
    const auto background = [&] {
        return probes::drawn(60, 24, juce::Colours::white,
                             [&](juce::Graphics& g) { look.drawButtonBackground(g, button, colour, true, true); });
    };
    const auto off = background();
    // The corner belongs to the outer gradient, which starts at shade 9 and ends in the plain
    // colour at the bottom row. One row further in, the inner gradient starts at shade 10.
    EXPECT_TRUE(probes::near(off.getPixelAt(0, 0), shadeColour(colour, 9), 10));
    EXPECT_TRUE(probes::near(off.getPixelAt(30, 23), colour, 10));
    EXPECT_TRUE(probes::near(off.getPixelAt(30, 1), shadeColour(colour, 10), 10));
    // Shows that the two shades lie further apart than the tolerance, so one flat colour could not
    // satisfy both gradient checks.
    EXPECT_FALSE(probes::near(shadeColour(colour, 9), shadeColour(colour, 10), 10));

    button.setToggleState(true, juce::dontSendNotification);
    const auto on = background();
    // Corners, the top inner row and the middle must all match exactly, with no tolerance, because
    // a flat fill has no gradient to allow for. The first element is spelled out as a pair so that
    // the type of the list can be deduced.
    for (const auto& [x, y] : {std::pair{0, 0}, {30, 1}, {30, 12}, {59, 23}})
        EXPECT_EQ(on.getPixelAt(x, y), colour) << x << "," << y;
}

TEST(DisabledImageEffect, OpaquePixelsShowAsQuarterGreyOverWhatLiesBeneath)
{
    struct Block : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::red); }
    };
    struct Parent : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
    } parent;
    // Declared after the parent, so the block is destroyed first and takes itself out of the
    // parent.
    Block block;
    parent.setSize(40, 40);
    block.setBounds(10, 10, 20, 20);
    parent.addAndMakeVisible(block);
    // JUCE keeps only a pointer to the effect and does not own it, so the shared object has to
    // outlive the block.
    block.setComponentEffect(&disabledImageEffect);
    // The parent is drawn, not the block alone, so that the effect's transparent result is laid
    // over the white beneath.
    const auto image = parent.createComponentSnapshot(parent.getLocalBounds(), false);
    // Grey 128 at a quarter over white gives about 255 - 127 * 0.25 = 223 in each channel. The
    // block's red leaves no trace.
    EXPECT_TRUE(probes::near(image.getPixelAt(20, 20),
                             juce::Colours::white.overlaidWith(juce::Colour(0xff808080).withAlpha(0.25f)), 1));
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colours::white);
}

TEST_F(LookAndFeelTest, ComboBoxArrowButtonShowsTheDownArrowInGrey)
{
    juce::ComboBox box;
    box.setLookAndFeel(&look);
    box.setSize(100, 20);
    const auto image = probes::drawn(100, 20, juce::Colours::white, [&](juce::Graphics& g) {
        // The button is given as x 83, width 17 and the full height of 20, so it ends at the right
        // edge of the box at 100.
        look.drawComboBox(g, 100, 20, false, 83, 0, 17, 20, box);
    });
    // The leftmost column keeps the white it was prepared with, so the dark fill does not start at
    // x 0.
    EXPECT_EQ(image.getPixelAt(0, 10), juce::Colours::white);
    EXPECT_EQ(image.getPixelAt(40, 10), juce::Colour(0xff191919));
    const auto arrow = probes::inkBounds(image, grey(127), {84, 1, 15, 18});
    // The button less one pixel on each side is (84, 1, 15, 18). Integer division puts the probe
    // at 84 + 7 = 91 and 1 + 9 - 1 = 9.
    EXPECT_EQ(image.getPixelAt(84 + 15 / 2, 1 + 18 / 2 - 1), grey(127));
    EXPECT_FALSE(arrow.isEmpty());
    box.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeelTest, ASlidersZeroPropertyIsMarkedAcrossItsGrooveAtThatPositionAlongTheTrack)
{
    const juce::Colour mark(0xff808080), background(0xff101010);
    const struct
    {
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> track;
        juce::Point<int> quarter; // a quarter of the way from the minimum, in the groove
        juce::Point<int> besides;
    } cases[]{
        {juce::Slider::LinearHorizontal, {10, 0, 180, 20}, {10 + 45, 10}, {10 + 46, 10}},
        {juce::Slider::LinearVertical, {0, 10, 20, 180}, {9, 10 + 135}, {9, 10 + 134}},
    };
    for (const auto& c : cases)
    {
        juce::Slider slider(c.style, juce::Slider::NoTextBox);
        const auto draw = [&] {
            // The slider positions are all passed as 0, so the place of the mark can come only
            // from the property.
            return probes::drawn(200, 200, background, [&](juce::Graphics& g) {
                look.drawLinearSliderBackground(g, c.track.getX(), c.track.getY(), c.track.getWidth(),
                                                c.track.getHeight(), 0.0f, 0.0f, 0.0f, c.style, slider);
            });
        };
        // Makes sure that the groove is not already in the mark's colour, which would let the
        // check after it pass for nothing.
        EXPECT_NE(draw().getPixelAt(c.quarter.x, c.quarter.y), mark) << "no mark without the property";
        // The value is a share of the track and not a slider value. JUCE's default range runs from
        // 0 to 10, where a value of 0.25 would lie only 4.5 pixels along.
        slider.getProperties().set("Zero", 0.25);
        const auto image = draw();
        EXPECT_EQ(image.getPixelAt(c.quarter.x, c.quarter.y), mark) << c.style;
        // The next pixel towards the maximum has to be free of the mark, which catches a mark that
        // is too wide or placed one pixel off.
        EXPECT_NE(image.getPixelAt(c.besides.x, c.besides.y), mark) << "one pixel wide";
    }
}
