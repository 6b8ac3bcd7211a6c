/*
 * Builds the device library's frame from its three tabs and info window, and writes the library's
 * figures to the status bar on activation. The free room and the info window's device functions
 * come in as callables, so the frame needs no device link of its own.
 */
#include "libraryviews/frames/DeviceLibraryComponent.h"

#include "app/status/StatusBarComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/cases/DeviceCaseLibraryComponent.h"
#include "libraryviews/frames/StatusTexts.h"
#include "libraryviews/mixes/DeviceMixLibraryComponent.h"
#include "libraryviews/tracks/DeviceTrackLibraryComponent.h"

DeviceLibraryComponent::DeviceLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes,
                                               ITrackLibraryComponent* computerView,
                                               std::function<juce::int64()> freeBytes,
                                               DeviceInfoWindow::Device device)
    : repository(repository), freeBytes(std::move(freeBytes))
{
    // The computer library may have no frame; the mix tab is then given a null computer view.
    ILibraryComponent* computer = VantrelleHolder::getComputerLibraryComponent();
    setTabs(std::make_unique<DeviceTrackLibraryComponent>(repository, volumes, computerView),
            std::make_unique<DeviceMixLibraryComponent>(repository,
                                                        computer != nullptr ? computer->getMixLibraryComponent() : nullptr),
            std::make_unique<DeviceCaseLibraryComponent>(repository));
    setInfoWindow(std::make_unique<DeviceInfoWindow>(*this, std::move(device)));
}

void DeviceLibraryComponent::setActive(bool active)
{
    LibraryComponent::setActive(active);
    if (!active)
        return;
    juce::int64 tracks = 0, mixes = 0, megabytes = 0;
    {
        // The lock covers only the repository reads, so the query of the device volume further
        // down does not hold it.
        const MusicRepository::ReadLock lock(repository);
        tracks = repository.getTrackCount();
        mixes = repository.getMixCount();
        megabytes = repository.getTotalSizeMegabytes();
    }
    // The factor is 1/1024: 2048 megabytes show as 2 gigabytes.
    const float libraryGigabytes = static_cast<float>(megabytes) * 0.0009765625f;
    // The factor is about 1/1024 cubed, so 5368709120 bytes come out as about 5, in the same unit
    // as the library size.
    const float freeGigabytes = static_cast<float>(freeBytes()) * 9.313226e-10f;
    getStatusBar().setTexts(statusText(tracks, "tracks_info_text"), statusText(mixes, "mixes_info_text"),
                            statusText(libraryGigabytes, "size_info_text"),
                            statusText(freeGigabytes, "free_info_text"));
}
