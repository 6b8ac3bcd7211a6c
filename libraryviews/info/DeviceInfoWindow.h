#pragma once

#include "app/widgets/ButtonListenerHandler.h"
#include "app/widgets/VantTextButton.h"
#include "libraryviews/info/LibrarySizeInfoWindow.h"

#include <functional>

// The device library frame's info window: the table of tracks, cases and mixes over the library's
// size, the device's firmware version and the eject button. The eject itself belongs to whoever owns
// the frame: ejecting takes the frame, and this window with it, away. Message thread.
class DeviceInfoWindow : public LibrarySizeInfoWindow, private ButtonListenerHandler<DeviceInfoWindow>
{
public:
    static constexpr int separatorAboveBottom = 74;

    struct Device
    {
        // Starts the eject once the click has returned (the window is gone when it runs).
        std::function<void()> requestEject;
        std::function<juce::String()> firmwareVersion;
    };

    // owner (the device frame) outlives the window.
    DeviceInfoWindow(LibraryComponent& owner, Device device);
    ~DeviceInfoWindow() override;

    VantTextButton& getEjectButton() { return eject; }

    void languageChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend class ButtonListenerHandler<DeviceInfoWindow>;
    void ejectButtonClicked(juce::Button*);

    Device device;
    VantTextButton eject{"RIGHTBUTTON"};
    AggTextLabel firmwareCaption{"FW_text"}, firmwareValue{"FW_number"};
};
