#pragma once

#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/info/DeviceInfoWindow.h"

#include <functional>

class DiscIdDictionary;

// The device library's frame; its status bar counts tracks and mixes and gives the library's size
// and the free room on the device volume in gigabytes. Message thread.
class DeviceLibraryComponent : public LibraryComponent
{
public:
    // computerView answers the device track tab for the analyser queue; freeBytes tells the room left
    // on the device volume; device serves the info window's eject button and firmware line.
    DeviceLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes, ITrackLibraryComponent* computerView,
                           std::function<juce::int64()> freeBytes, DeviceInfoWindow::Device device = {});

    void setActive(bool active) override;

private:
    MusicRepository& repository;
    std::function<juce::int64()> freeBytes;
};
