#pragma once

#include "app/widgets/VantLinkButton.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"
#include "libraryviews/frames/BaseLibraryHolderComponent.h"
#include "libraryviews/tracks/DeviceTrackCopy.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

class DeviceHolderServices;
class DiscIdDictionary;

// Mini window 3 (the device window). Follows the device through the volume-change notifications:
// a compatible device with a library shows the device frame and opens the window; a device without
// a library or one this program cannot work with is reported once, and the frame goes when the
// device goes. While no frame shows, an open window offers the purchase link. It also starts the
// copies between the two libraries. Message thread.
class DeviceLibraryHolderComponent : public BaseLibraryHolderComponent,
                                     public IDeviceLibraryHolderComponent,
                                     public IDeviceTrackCopy,
                                     public volumes::FileSystemVolumeChangeListener,
                                     public juce::Button::Listener,
                                     public juce::AsyncUpdater
{
public:
    static constexpr int linkWidth = 138, linkHeight = 18;

    // volumes serves the device track view. Joins the volume-change listeners.
    DeviceLibraryHolderComponent(std::unique_ptr<DeviceHolderServices> services, DiscIdDictionary& volumes);
    ~DeviceLibraryHolderComponent() override;

    // Tests the device again: the firmware check first when it just arrived, then setDeviceConnected.
    void checkDevice() override;
    void setDeviceConnected(bool connected) override;
    void showDeviceLibrary(bool show);
    void setListeningForVolumeChanges(bool listening) override;
    ILibraryComponent* getLibraryComponent() override;
    bool isDeviceConnected() const { return deviceConnected; }
    // Ejects the device from the message loop once the caller (the device frame's eject button, which
    // the eject deletes) has returned; see ejectDevice.
    void requestEject();
    // Gives the device back to the system; when that fails, says so and shows the device library again.
    void ejectDevice();

    // 1 unanalysed tracks (queued for analysis, nothing copied), 2 a copy runs already, 4 the copy
    // started, 8 everything is on the device, 16 unsupported files, 32 missing files (only when
    // nothing else was copied), 64 more than the device's free room.
    int copyTracksToDevice(const std::vector<juce::int64>& trackIds) override;
    int getUnsupportedFileCount() override { return unsupportedFileCount; }
    int getMissingFileCount() override { return missingFileCount; }
    bool copyMixesToDevice(const std::vector<juce::int64>& mixIds, const std::vector<juce::int64>& trackIds);
    bool copyCasesToDevice(const std::vector<juce::int64>& caseIds, const std::vector<juce::int64>& trackIds);
    bool copyMixesToComputer(const std::vector<juce::int64>& mixIds);
    bool copyCasesToComputer(const std::vector<juce::int64>& caseIds);

    // "ShowDeviceMiniWindow" (default false) while the device frame exists, else false.
    bool isInitiallyOpen() override;
    // The link shows exactly while the window is open without a device frame.
    void openStateChanged(bool open) override;
    void updateTexts() override;

    void volumeMounted(const juce::StringArray& roots) override;
    void volumeUnmounted(const juce::StringArray& roots) override;
    void handleAsyncUpdate() override;
    void buttonClicked(juce::Button* button) override;

    VantLinkButton& getLink() { return link; }
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void connect();
    void disconnect();
    // The device cannot work with this program: tells the user which side is out of date.
    void reportIncompatibleDevice();
    bool isDeviceOutOfDate();
    // Asks the synchroniser to stop and waits until it has.
    static void stopSyncing();

    std::unique_ptr<DeviceHolderServices> services;
    DiscIdDictionary& volumes;
    VantLinkButton link;
    bool deviceConnected = false;
    int unsupportedFileCount = 0;
    int missingFileCount = 0;
};
