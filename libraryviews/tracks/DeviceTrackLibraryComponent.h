#pragma once

#include "libraryviews/tracks/TrackLibraryComponent.h"

class IDeviceTrackCopy;

// The device library's track view: keeps its sort in the settings (not the show-unavailable choice)
// and copies the computer tracks dropped on it to the device. Message thread.
class DeviceTrackLibraryComponent : public TrackLibraryComponent
{
public:
    // computerView answers for the analyser queue, which the computer view owns.
    DeviceTrackLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes,
                                ITrackLibraryComponent* computerView);
    ~DeviceTrackLibraryComponent() override;

    ITrackAnalyzerQueue* getTrackAnalyzerQueue() override;
    void saveSettings() override;
    void loadSettings() override;
    // The device library holder, which copies tracks to the device.
    void setTrackCopy(IDeviceTrackCopy* copy) { trackCopy = copy; }

protected:
    // Cases, tracks and mixes from the computer.
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const juce::String& description) override;

private:
    ITrackLibraryComponent* computerView;
    IDeviceTrackCopy* trackCopy = nullptr;
};
