#pragma once

#include "libraryviews/frames/LibraryComponent.h"

#include <functional>

class DiscIdDictionary;

// The device library's frame; its status bar counts tracks and mixes and gives the library's size
// and the free room on the device volume in gigabytes. Message thread.
class DeviceLibraryComponent : public LibraryComponent
{
public:
    // computerView answers the device track tab for the analyser queue; freeBytes tells the room left
    // on the device volume.
    DeviceLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes, ITrackLibraryComponent* computerView,
                           std::function<juce::int64()> freeBytes);

    void setActive(bool active) override;

private:
    MusicRepository& repository;
    std::function<juce::int64()> freeBytes;
};
