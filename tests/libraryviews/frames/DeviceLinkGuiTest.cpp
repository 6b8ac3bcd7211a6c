// The purchase link of the device window without a device, under the test's display: its magenta
// text in its rectangle on the holder's fill, and a click on it that starts the browser.
#include "libraryviews/frames/DeviceLibraryHolderComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/libraryviews/support/DeviceHolderParts.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace
{
// The hex text is rrggbb, and the "ff" in front makes it an opaque ARGB colour. The limits are
// loose because smoothed letter edges mix with the fill: magenta ff00ff blended half and half with
// 0d0d0d is about (134, 6, 134) and passes, while the fill itself, with 13 in each channel, does
// not.
bool isMagentaLike(const std::string& hex)
{
    const auto colour = juce::Colour::fromString("ff" + hex);
    return colour.getRed() > 120 && colour.getBlue() > 120 && colour.getGreen() < 90;
}

class DeviceLinkGui : public testing::Test
{
protected:
    DeviceLinkGui()
    {
        window.addAndMakeVisible(holder);
        holder.setBounds(window.getLocalBounds());
        // The link is visible in an open window without a device, so the holder is told that it is
        // open before the window is shown.
        holder.openStateChanged(true);
        windowId = window.show();
    }
    // The holder is declared after the window and destroyed before it. It is taken out of the
    // window while both still exist.
    ~DeviceLinkGui() override { window.removeChildComponent(&holder); }

    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // Members are built in this order: the process before JUCE's initialiser, and the mount table,
    // link, volumes and web record before the holder that is made from them.
    WindowTestProcess process;
    probe_window::DefaultLook look;
    juce::ScopedJuceInitialiser_GUI gui;
    EditableMountTable mounts;
    RecordingVolumeControl control;
    DeviceCommunication link{{mounts, control, [](int) {}}};
    DiscIdDictionary volumes{mounts};
    FakeDeviceHolderServices::Record web;
    FakeWebBrowser browser{home.getChildFile("DeviceLinkGui")};
    probe_window::ProbeWindow window{"Device link probe", {40, 40, 600, 300}};
    DeviceLibraryHolderComponent holder{std::make_unique<FakeDeviceHolderServices>(link, web), volumes};
    std::string windowId;
};

TEST_F(DeviceLinkGui, TheLinkShowsMagentaTextOnTheDarkFillAndItsClickOpensThePurchasePage)
{
    const auto area = holder.getLink().getBounds();
    EXPECT_EQ(area, juce::Rectangle<int>((600 - 138) / 2, (300 - 18) / 2 + 5, 138, 18));
    probe_window::letMessagesRun(500);
    const std::filesystem::path shot = home.getChildFile("device-link.png").getFullPathName().toStdString();
    xtools::screenshot(shot);
    const auto geometry = xtools::windowGeometry(windowId);
    EXPECT_EQ(xtools::pixelColour(shot, geometry.x + 10, geometry.y + 10), probe_window::hexOf(0xff0d0d0d));
    // The holder fills the window from its origin, so adding the window's screen position turns
    // the link's bounds into screenshot coordinates. The bottom row is cut off because the
    // underline alone could otherwise supply the magenta.
    const auto colours = probe_window::coloursOf(
        shot, area.translated(geometry.x, geometry.y).withTrimmedBottom(1)); // above the underline row
    EXPECT_TRUE(colours.count(probe_window::hexOf(0xff0d0d0d)) == 1) << "the fill shows between the letters";
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), isMagentaLike)) << "magenta text in the link";

    const auto centre = area.getCentre();
    // The centre is passed in window coordinates together with the window id, without the screen
    // offset that the screenshot needed.
    probe_window::clickWith(windowId, centre.x, centre.y, 1, {});
    probe_window::letMessagesRun(500);
    EXPECT_EQ(browser.openedArguments(), juce::StringArray({web.buyUrl}));
}
} // namespace
