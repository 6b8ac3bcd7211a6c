/*
 * Extends the library size window with a firmware line and an eject button whose action is a
 * callback from the owner. Caption and value texts are set while painting, so after a language
 * change a repaint renews them, whereas the button and the table columns are updated directly.
 */
#include "libraryviews/info/DeviceInfoWindow.h"

DeviceInfoWindow::DeviceInfoWindow(LibraryComponent& owner, Device device)
    : LibrarySizeInfoWindow(owner, true), device(std::move(device))
{
    eject.setButtonText(juce::translate("eject"));
    eject.setStyle(36);
    addAndMakeVisible(eject);
    addClickHandler(&eject, &DeviceInfoWindow::ejectButtonClicked);
    addLine(sizeCaption, sizeValue);
    addLine(firmwareCaption, firmwareValue);
}

DeviceInfoWindow::~DeviceInfoWindow()
{
    removeButton(&eject);
}

void DeviceInfoWindow::languageChanged()
{
    repaint();
    table.rebuildColumns();
    eject.setButtonText(juce::translate("eject"));
}

void DeviceInfoWindow::paint(juce::Graphics& g)
{
    paintFrame(g, separatorAboveBottom);
    showLibrarySize();
    firmwareCaption.setText(juce::translate("info_window_firmware_version"), juce::sendNotification);
    // Asked anew at each paint; without a callback the value is empty.
    firmwareValue.setText(device.firmwareVersion ? device.firmwareVersion() : juce::String(), juce::sendNotification);
}

void DeviceInfoWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    eject.setBounds(10, h - 30, w / 2 - 10, 20);
    // With h = 300 the table fills y 1 to 225, just above the separator at 226.
    table.setBounds(0, 1, w - 1, h - 75);
    sizeCaption.setBounds(14, h - 69, 107, 15);
    sizeValue.setBounds(113, h - 69, 38, 15);
    firmwareCaption.setBounds(14, h - 52, 107, 15);
    firmwareValue.setBounds(113, h - 52, 38, 15);
}

void DeviceInfoWindow::ejectButtonClicked(juce::Button*)
{
    // Without a callback the click has no effect.
    if (device.requestEject)
        device.requestEject();
}
