// The program's widgets drawn into snapshots and judged by pixel probes at named places.
#include "app/widgets/AggTextLabel.h"
#include "app/widgets/StateImageButton.h"
#include "app/widgets/ThreeSliceImage.h"
#include "app/widgets/VantImageTextButton.h"
#include "app/widgets/VantLinkButton.h"
#include "app/widgets/VantProgressBar.h"
#include "app/widgets/VantTextButton.h"
#include "tests/app/SnapshotProbes.h"
#include "tests/app/widgets/WidgetFixture.h"

#include <gtest/gtest.h>

namespace
{
// Renders each widget off screen and compares single pixels with exact colours, or text by its
// brightest red value. The fixture makes the program's look the default and supplies flat images
// in place of the real resources, so a probe has one predictable answer. Widgets need a size
// before they are drawn, and flat images must exist before the widget that loads them. Button
// texts are blanked where glyphs could cover a probe. Several tests change one widget step by
// step, so their later probes depend on the earlier states.
class WidgetSnapshots : public testing::Test, protected WidgetFixture
{
};

// Takes the component's local bounds, so probe coordinates start at its own top left corner and no
// parent or window is needed.
juce::Image snapshotOf(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds());
}

const juce::Colour black(0xff000000), lightEdge(0xff505050), flat(0xff181818);
} // namespace

TEST_F(WidgetSnapshots, TextButtonEdgesFollowTheName)
{
    struct Case
    {
        const char* name;
        bool blackLeft, blackRight;
    };
    // The name chooses the edges, not the text. Case makes no difference for mixes; Mix is black
    // on both sides, device only on the right, and CASES on neither.
    const Case cases[] = {{"mixes", true, false}, {"MIXES", true, false}, {"Mix", true, true},
                          {"device", false, true}, {"CASES", false, false}};
    for (const auto& c : cases)
    {
        VantTextButton button(c.name);
        button.setButtonText("");
        button.setSize(60, 17);
        const auto image = snapshotOf(button);
        // Row 8 is the middle of the 17 rows, clear of the black top and bottom lines. A left edge
        // that is not black must be the light one, while on the right it is enough that it is not
        // black.
        EXPECT_EQ(image.getPixelAt(0, 8), c.blackLeft ? black : lightEdge) << c.name;
        EXPECT_EQ(image.getPixelAt(0, 0), black) << c.name << ": the black top edge";
        EXPECT_EQ(image.getPixelAt(59, 16), black) << c.name << ": the black bottom edge";
        if (c.blackRight)
            EXPECT_EQ(image.getPixelAt(59, 8), black) << c.name;
        else
            EXPECT_NE(image.getPixelAt(59, 8), black) << c.name;
    }
}

TEST_F(WidgetSnapshots, TextButtonPressedOrOnIsFlatAndOnGetsTheBlackLeftLine)
{
    // CASES has no black side of its own, so a black left line further down can only come from the
    // button being on.
    VantTextButton button("CASES");
    button.setButtonText("");
    button.setSize(60, 17);
    const auto idle = snapshotOf(button);
    EXPECT_NE(idle.getPixelAt(30, 2), idle.getPixelAt(30, 14)) << "a gradient from top to bottom";

    button.setState(juce::Button::buttonDown);
    const auto pressed = snapshotOf(button);
    // Rows 2 and 14 differ in the idle gradient, so finding the same colour in both shows that the
    // fill is flat.
    EXPECT_EQ(pressed.getPixelAt(30, 2), flat);
    EXPECT_EQ(pressed.getPixelAt(30, 14), flat);

    button.setState(juce::Button::buttonNormal);
    button.setToggleState(true, juce::dontSendNotification);
    const auto on = snapshotOf(button);
    EXPECT_EQ(on.getPixelAt(30, 8), flat);
    EXPECT_EQ(on.getPixelAt(0, 8), black);

    button.setEnabled(false);
    button.setToggleState(false, juce::dontSendNotification);
    // The down state is set last because JUCE's button works out its state anew when it is enabled
    // or disabled, which would undo an earlier setting.
    button.setState(juce::Button::buttonDown);
    EXPECT_EQ(snapshotOf(button).getPixelAt(30, 2), idle.getPixelAt(30, 2)) << "a disabled button is never pressed";
}

TEST_F(WidgetSnapshots, LeftAndRightButtonsAreRaised)
{
    for (const auto* name : {"LEFTBUTTON", "rightButton"})
    {
        VantTextButton button(name);
        button.setButtonText("");
        button.setSize(40, 20);
        const auto image = snapshotOf(button);
        EXPECT_EQ(image.getPixelAt(20, 0), lightEdge) << name;
        EXPECT_EQ(image.getPixelAt(0, 10), lightEdge) << name;
        EXPECT_EQ(image.getPixelAt(20, 19), black) << name;
        EXPECT_EQ(image.getPixelAt(39, 10), black) << name;
        // In the corner the light left line and the black bottom line meet, and the bottom one
        // must win.
        EXPECT_EQ(image.getPixelAt(0, 19), black) << name << ": the bottom line runs the full width";
    }
}

TEST_F(WidgetSnapshots, TextButtonTextTakesTheStateColours)
{
    VantTextButton button("CASES");
    button.setButtonText("CASES");
    button.setStyle(36);
    button.setSize(80, 17);
    // The area stays inside the button's border so that edge lines cannot count as text. The
    // background has to be darker than the text for the brightest pixel to be a glyph's.
    const juce::Rectangle<int> textArea(10, 2, 60, 13);
    EXPECT_EQ(brightestRed(snapshotOf(button), textArea), 0x60) << "idle text 0xff606060";
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(brightestRed(snapshotOf(button), textArea), 0xff) << "on: white";
}

TEST_F(WidgetSnapshots, ProgressBarCoversTheUnfinishedPartWithTheEmptyImage)
{
    // Both images go into the cache before the bar is made, since that is where it finds them.
    useFlatImage("progressBar_full.png", 400, 8, "#00ff00");
    useFlatImage("progressBar_empty.png", 400, 8, "#0000ff");
    double progress = 0.25;
    VantProgressBar bar(progress);
    bar.setSize(200, 8);
    const auto image = snapshotOf(bar);
    // A quarter of 200 pixels is 50, so the full image shows at x 0 to 49 and the empty one from
    // 50 on. Probing 49 and 50 pins the boundary to the pixel.
    for (const int x : {0, 25, 49})
        EXPECT_EQ(image.getPixelAt(x, 4), juce::Colour(0xff00ff00)) << x;
    for (const int x : {50, 120, 199})
        EXPECT_EQ(image.getPixelAt(x, 4), juce::Colour(0xff0000ff)) << x;
}

TEST_F(WidgetSnapshots, DisabledImageButtonThatIsOnShowsThePressedImageAndHalfTransparentText)
{
    // Black for the pressed image leaves the background without any red, so the brightest red in
    // the snapshot measures the text alone: 0xff when opaque and about 0x80 at half opacity.
    useFlatImage("dialog_button_pressed.png", 24, 21, "#000000");
    useFlatImage("dialog_button_idle.png", 24, 21, "#808080");
    VantImageTextButton button("ok");
    button.setButtonText("OK");
    button.setStyle(36);
    button.setSize(60, 21);
    EXPECT_EQ(snapshotOf(button).getPixelAt(2, 2), juce::Colour(0xff808080)) << "idle";

    button.setToggleState(true, juce::dontSendNotification);
    const auto enabled = snapshotOf(button);
    EXPECT_EQ(enabled.getPixelAt(2, 2), black) << "on: pressed";
    EXPECT_EQ(brightestRed(enabled, enabled.getBounds()), 0xff);

    // The button is still on here, so the pressed face and the dimmed text are checked together.
    button.setEnabled(false);
    const auto disabled = snapshotOf(button);
    EXPECT_EQ(disabled.getPixelAt(2, 2), black) << "on and disabled: still pressed";
    EXPECT_NEAR(brightestRed(disabled, disabled.getBounds()), 0x80, 1) << "white text at half opacity";
}

TEST_F(WidgetSnapshots, FittedImageButtonIsItsGdiTextWidthPlusTheMargins)
{
    VantImageTextButton button("save");
    button.setSize(100, 21);
    button.setFitToText(true);
    button.setButtonTextAndFit("Save changes");
    // The expected width is computed with the same look and font as the button's. The default adds
    // 12 pixels to the text, and a margin of 10 adds 20, so the margin counts once per side.
    const auto font = look.getTextButtonFont(button, 21);
    EXPECT_EQ(button.getWidth(), look.getTextWidthGdi("Save changes", font) + 12);
    EXPECT_EQ(button.getHeight(), 21);

    // Changing the margin must refit the button at once, without the text being set again.
    button.setFitToText(true, 10);
    EXPECT_EQ(button.getWidth(), look.getTextWidthGdi("Save changes", font) + 20);
}

TEST_F(WidgetSnapshots, ThreeSliceImageKeepsItsCapsAndStretchesTheColumnAfterTheLeftCap)
{
    // Columns: 0..4 red, 5 green, 6 blue, 7..11 yellow.
    juce::Image source(juce::Image::ARGB, 12, 6, true);
    {
        // The block ends the drawing context before the image is handed on to be sliced.
        juce::Graphics g(source);
        const std::pair<juce::Colour, juce::Rectangle<int>> parts[] = {
            {juce::Colours::red, {0, 0, 5, 6}}, {juce::Colour(0xff00ff00), {5, 0, 1, 6}},
            {juce::Colours::blue, {6, 0, 1, 6}}, {juce::Colours::yellow, {7, 0, 5, 6}}};
        for (const auto& [colour, area] : parts)
        {
            g.setColour(colour);
            g.fillRect(area);
        }
    }
    const ThreeSliceImage sliced(source);
    ASSERT_TRUE(sliced.isSliced());
    // The caps keep their 5 pixels at either end, 0 to 4 and 35 to 39, which leaves 30 for the
    // middle. Green at 5, 20 and 34 shows that only column 5 is stretched over it; blue column 6
    // must not appear.
    const auto image = probes::drawn(40, 6, juce::Colours::white, [&](juce::Graphics& g) { sliced.draw(g, 0, 0, 40, 6); });
    for (const int x : {0, 4})
        EXPECT_EQ(image.getPixelAt(x, 3), juce::Colours::red) << x;
    for (const int x : {5, 20, 34})
        EXPECT_EQ(image.getPixelAt(x, 3), juce::Colour(0xff00ff00)) << x;
    for (const int x : {35, 39})
        EXPECT_EQ(image.getPixelAt(x, 3), juce::Colours::yellow) << x;

    // Ten columns are used up by the two caps of 5, leaving none to stretch. Such an image is
    // drawn unscaled, so its last column lands on x 9 and the background shows from 10.
    const ThreeSliceImage narrow(source.getClippedImage({0, 0, 10, 6}));
    EXPECT_FALSE(narrow.isSliced());
    const auto whole = probes::drawn(40, 6, juce::Colours::white, [&](juce::Graphics& g) { narrow.draw(g, 0, 0, 40, 6); });
    EXPECT_EQ(whole.getPixelAt(9, 3), juce::Colours::yellow) << "drawn whole at its own size";
    EXPECT_EQ(whole.getPixelAt(10, 3), juce::Colours::white);
}

TEST_F(WidgetSnapshots, LinkButtonIsUnderlinedInMagenta)
{
    VantLinkButton link;
    link.getLabel().setText("www", juce::dontSendNotification);
    link.setSize(80, 15);
    // The button ends one row above the bottom of the 15 pixel high link, leaving row 14 for the
    // underline. The probe in row 13 makes sure that the line is one pixel thick.
    EXPECT_EQ(link.getButton().getBounds(), juce::Rectangle<int>(0, 0, 80, 14));
    EXPECT_EQ(link.getLabel().getBounds(), juce::Rectangle<int>(1, 0, 80, 14));
    const auto image = snapshotOf(link);
    for (const int x : {0, 40, 79})
        EXPECT_EQ(image.getPixelAt(x, 14), juce::Colour(0xffff00ff)) << x;
    EXPECT_NE(image.getPixelAt(40, 13), juce::Colour(0xffff00ff));
}

TEST_F(WidgetSnapshots, LabelTextIsHalfAlphaWhenDisabledAndAnEditedLabelDrawsNothing)
{
    AggTextLabel label("name", "Artist");
    // White on black turns the brightest red into a reading of the text's alpha.
    label.setColour(juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setSize(80, 17);
    EXPECT_EQ(label.getFont().getHeight(), 11.0f);
    EXPECT_EQ(brightestRed(snapshotOf(label), label.getLocalBounds()), 0xff);
    label.setEnabled(false);
    EXPECT_NEAR(brightestRed(snapshotOf(label), label.getLocalBounds()), 0x80, 1);

    label.setEnabled(true);
    label.setEditable(true);
    label.showEditor();
    ASSERT_TRUE(label.isBeingEdited());
    // Calls paint() directly because a snapshot would also draw the editor, a child of the label.
    // An empty ink area means that the label left the red background untouched.
    const auto image = probes::drawn(80, 17, juce::Colours::red, [&](juce::Graphics& g) { label.paint(g); });
    EXPECT_TRUE(probes::inkBounds(image, juce::Colours::red).isEmpty());
}

TEST_F(WidgetSnapshots, StateImageButtonShowsItsDownImageWhileOn)
{
    const auto flatImage = [](juce::Colour colour) {
        juce::Image image(juce::Image::ARGB, 10, 10, true);
        image.clear(image.getBounds(), colour);
        return image;
    };
    StateImageButton button("state");
    // Only the normal and down images are given, in different colours, so a single pixel tells
    // which was drawn.
    button.setImages(false, false, true, flatImage(juce::Colours::red), 1.0f, {}, {}, 1.0f, {},
                     flatImage(juce::Colours::blue), 1.0f, {});
    button.setSize(10, 10);
    EXPECT_EQ(snapshotOf(button).getPixelAt(5, 5), juce::Colours::red);
    // The mouse state stays normal here, so blue can come only from the toggle state. Turning it
    // off again must bring the normal image back.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(snapshotOf(button).getPixelAt(5, 5), juce::Colours::blue);
    button.setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(snapshotOf(button).getPixelAt(5, 5), juce::Colours::red);
}
