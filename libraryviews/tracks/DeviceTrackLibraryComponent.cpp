/*
 * Lists the device's tracks and takes drops from the computer library. A drop of tracks is copied
 * through the installed track copy and its result reported, whereas cases and mixes are left to
 * the base class. The analyser queue is borrowed from the computer view.
 */
#include "libraryviews/tracks/DeviceTrackLibraryComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/DeviceTrackCopy.h"

DeviceTrackLibraryComponent::DeviceTrackLibraryComponent(MusicRepository& repository, DiscIdDictionary& volumes,
                                                         ITrackLibraryComponent* computerView)
    : TrackLibraryComponent(repository, volumes), computerView(computerView)
{
    // The sort has to be known before the table builds its header and before the list is filled.
    loadSettings();
    createTable("Device");
    lastDirectory = settings::getUserSettings().getValue(settings::keys::lastDirectory);
    getTrackTable()->restoreHeaderState();
    refreshList();
}

DeviceTrackLibraryComponent::~DeviceTrackLibraryComponent()
{
    saveSettings();
}

ITrackAnalyzerQueue* DeviceTrackLibraryComponent::getTrackAnalyzerQueue()
{
    return computerView ? computerView->getTrackAnalyzerQueue() : nullptr;
}

void DeviceTrackLibraryComponent::saveSettings()
{
    auto& settings = settings::getUserSettings();
    // These keys differ from the computer view's, so each view remembers its own sort.
    settings.setValue(settings::keys::deviceTrackSortField, query.sortColumn);
    settings.setValue(settings::keys::deviceSortDecending, query.sortDescending);
}

void DeviceTrackLibraryComponent::loadSettings()
{
    pruneFilterValues();
    auto& settings = settings::getUserSettings();
    query.sortColumn = settings.getIntValue(settings::keys::deviceTrackSortField, 0);
    query.sortDescending = settings.getBoolValue(settings::keys::deviceSortDecending, false);
}

bool DeviceTrackLibraryComponent::acceptsDescription(const juce::String& description)
{
    // The opposite of the computer view's test: only drags that start in the computer library are
    // taken.
    if (!isComputerDragSource(description))
        return false;
    return !parseCaseDragDescription(description).empty() || !parseTrackDragDescription(description).empty() ||
           !parseMixDragDescription(description).empty();
}

void DeviceTrackLibraryComponent::dropDescription(const juce::String& description)
{
    auto trackIds = parseTrackDragDescription(description);
    if (trackIds.empty())
    {
        TrackLibraryComponent::dropDescription(description);
        return;
    }
    // The dropped ids belong to the computer library, so its repository is used here and not the
    // device's.
    if (auto* computer = MusicRepository::getCurrent())
        locateMissingTracks(*computer, trackIds, false, false);
    if (trackCopy == nullptr)
        return;
    // Kept in a local so that the copy has finished before the counts are asked for; they describe
    // the last copy, and the order in which arguments are evaluated is not fixed.
    const int result = trackCopy->copyTracksToDevice(trackIds);
    reportDeviceCopyResult(result, trackCopy->getUnsupportedFileCount(), trackCopy->getMissingFileCount());
}
