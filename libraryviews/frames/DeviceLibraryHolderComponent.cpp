/*
 * Opens and closes the device library as the device comes and goes, and starts the copies in both
 * directions. Volume notifications lead to checkDevice, which passes the link's answer to
 * setDeviceConnected; only a change of that state runs connect or disconnect. Connecting tests
 * compatibility and the database before a frame is built. Disconnecting stops the synchroniser and
 * file jobs first, then drops the frame, and closes the repository last because the frame holds a
 * reference to it.
 */
#include "libraryviews/frames/DeviceLibraryHolderComponent.h"

#include "app/lookandfeel/Shades.h"
#include "exchange/device/DeviceCommunication.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/sync/TrackLibrarySyncer.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/frames/DeviceHolderServices.h"
#include "libraryviews/frames/DeviceLibraryComponent.h"
#include "libraryviews/tracks/DeviceTrackLibraryComponent.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "musicdb/holders/RepositoryHolder.h"

namespace
{
void showWarning(const char* titleKey, const char* messageKey)
{
    showMessageBox(juce::translate(titleKey), juce::translate(messageKey));
}
} // namespace

DeviceLibraryHolderComponent::DeviceLibraryHolderComponent(std::unique_ptr<DeviceHolderServices> services,
                                                           DiscIdDictionary& volumes)
    : services(std::move(services)), volumes(volumes)
{
    auto& label = link.getLabel();
    label.setFont(juce::Font(getDefaultFontHeight(), juce::Font::underlined));
    label.setJustificationType(juce::Justification(33));
    label.setEditable(false, false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffff00ff));
    label.setText(juce::translate("comercial_text"), juce::dontSendNotification);
    link.getButton().addListener(this);
    // Added hidden; openStateChanged shows it once the window is open without a frame.
    addChildComponent(link);
    // A device that is already mounted is not looked for here; it is found at the first
    // checkDevice.
    volumes::FileSystemVolumeChangeListener::addListener(this);
}

DeviceLibraryHolderComponent::~DeviceLibraryHolderComponent()
{
    // Leaving the listeners comes first, so that no late unmount can trigger another update after
    // the pending one is cancelled.
    volumes::FileSystemVolumeChangeListener::removeListener(this);
    cancelPendingUpdate();
}

void DeviceLibraryHolderComponent::checkDevice()
{
    auto& device = services->getDevice();
    const bool connected = device.isDeviceConnected();
    // deviceConnected still holds the previous state here, so the firmware check goes out only
    // when the device has just arrived. It must therefore stay ahead of setDeviceConnected.
    if (connected && connected != deviceConnected)
        services->checkDeviceFirmware();
    // The link is asked again, so a device lost in the meantime counts as absent.
    setDeviceConnected(device.isDeviceConnected());
}

void DeviceLibraryHolderComponent::setDeviceConnected(bool connected)
{
    if (connected == deviceConnected)
        return;
    // Stored before connect runs, so a checkDevice that arrives during it sees no change and does
    // not connect twice.
    deviceConnected = connected;
    if (connected)
        connect();
    else
        disconnect();
}

void DeviceLibraryHolderComponent::connect()
{
    auto& device = services->getDevice();
    // A caller can pass true without asking the link, as ejectDevice does, so the link is tested
    // here.
    if (!device.isDeviceConnected())
        return;
    if (!device.isDeviceCompatible())
    {
        reportIncompatibleDevice();
        return;
    }
    // After this warning deviceConnected stays true, so further volume changes do not repeat it
    // until the device has gone and come back.
    if (!DatabaseFile::exists(RepositoryHolder::getDeviceMusicDbPath()))
    {
        showWarning("no_repo_on_device_title", "no_repo_on_device_message");
        return;
    }
    showDeviceLibrary(true);
    TrackOperations::getInstance()->startDeviceUnreferencedFilesCleanup();
}

void DeviceLibraryHolderComponent::requestEject()
{
    // The SafePointer turns null if the holder is deleted before the message runs.
    juce::MessageManager::callAsync([holder = juce::Component::SafePointer<DeviceLibraryHolderComponent>(this)] {
        if (holder != nullptr)
            holder->ejectDevice();
    });
}

void DeviceLibraryHolderComponent::ejectDevice()
{
    if (services->getDevice().ejectDevice())
        return;
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("could_not_unmount_vantrelle_title"),
                         juce::translate("could_not_unmount_vantrelle_message"));
    // Matters only if deviceConnected was cleared during the attempt: connect then builds the
    // frame again. Otherwise the state is unchanged and the call returns at once.
    setDeviceConnected(true);
}

void DeviceLibraryHolderComponent::reportIncompatibleDevice()
{
    // The frame refers to the repository, so it goes first. The version test that follows reads
    // the database by its path and does not need the repository open.
    showDeviceLibrary(false);
    RepositoryHolder::closeDeviceRepository();
    if (isDeviceOutOfDate())
    {
        showWarning("not_compatible_device_title", "not_compatible_device_message");
        return;
    }
    try
    {
        if (!services->isNewerProgramKnown())
            return;
    }
    catch (const std::exception&)
    {
        return; // the web service did not answer: nothing to offer
    }
    if (showNativeOkCancelBox(MessageBoxIcon::warning, juce::translate("not_compatible_update_software_title"),
                              juce::translate("not_compatible_update_software_message")))
        openWebAddress(services->getUpdateSoftwarePageUrl());
}

bool DeviceLibraryHolderComponent::isDeviceOutOfDate()
{
    auto& device = services->getDevice();
    // One sign is enough. The flags are compared as numbers, so "9" is below "10", and text
    // without leading digits counts as 0. A database newer than this program's schema does not
    // count as out of date, which leaves the question of a newer program to the caller.
    return device.getEditorCompatibleFlag().getIntValue() < device.getRequiredCompatibleFlag().getIntValue()
           || device.getFirmwareVersion() == "0"
           || DatabaseFile::getVersion(RepositoryHolder::getDeviceMusicDbPath()) < MusicSchema::currentVersion;
}

void DeviceLibraryHolderComponent::disconnect()
{
    if (services->isDownloadingFirmware())
        services->cancelFirmwareDownload();
    stopSyncing();
    // Fetched without creating, so that a disconnect does not bring the object into being just to
    // stop it.
    if (auto* operations = TrackOperations::getInstanceWithoutCreating())
        operations->stopDeviceFileJobs();
    setLibrary(nullptr);
    openRequest.emit(false);
    RepositoryHolder::closeDeviceRepository();
}

void DeviceLibraryHolderComponent::stopSyncing()
{
    auto* syncer = TrackLibrarySyncer::getInstanceWithoutCreating();
    // The synchroniser's last step clears its running state before it refreshes the views on this
    // thread, so the wait ends although this thread does not run its messages.
    while (syncer != nullptr && syncer->isSyncing())
    {
        // The request is repeated every 10 ms until the synchroniser reports that it has stopped.
        // This thread is held meanwhile, so a sync step that waited for the message thread before
        // clearing the running state would never finish.
        syncer->cancel();
        juce::Thread::sleep(10);
    }
}

void DeviceLibraryHolderComponent::showDeviceLibrary(bool show)
{
    if (!show)
    {
        setLibrary(nullptr);
        openRequest.emit(false);
        return;
    }
    link.setVisible(false);
    // A frame that already stands is kept, so a repeated call neither rebuilds it nor opens the
    // window again.
    if (getLibrary() != nullptr)
        return;
    // The callbacks hold a plain this, which relies on the frame staying with this holder; it must
    // not pass to an owner that lives longer.
    auto frame = std::make_unique<DeviceLibraryComponent>(*RepositoryHolder::getDeviceRepository(), volumes,
                                                          VantrelleHolder::getComputerTrackLibraryComponent(),
                                                          [this] { return services->getDeviceFreeBytes(); },
                                                          DeviceInfoWindow::Device{
                                                              [this] { requestEject(); },
                                                              [this] { return services->getDevice().getFirmwareVersion(); }});
    // DeviceLibraryComponent creates its track tab with this type, which makes the cast valid. The
    // tab gets its copy service before the frame is shown.
    static_cast<DeviceTrackLibraryComponent*>(frame->getTrackTab())->setTrackCopy(this);
    setLibrary(std::move(frame));
    // Sent once the frame is in place, so that openStateChanged finds it and keeps the link
    // hidden.
    openRequest.emit(true);
}

void DeviceLibraryHolderComponent::setListeningForVolumeChanges(bool listening)
{
    if (listening)
        volumes::FileSystemVolumeChangeListener::addListener(this);
    else
        volumes::FileSystemVolumeChangeListener::removeListener(this);
}

ILibraryComponent* DeviceLibraryHolderComponent::getLibraryComponent()
{
    return getLibrary();
}

// Puts each track in at most one list, the first failed test deciding, and then returns the first
// outcome that applies. Take five analysed tracks, two with missing files and three already on the
// device: nothing is left to copy and the result is 32. If one of the three is not on the device,
// it is copied and the result is 4, given enough room and an idle synchroniser. The missing count
// is 2 both times.
int DeviceLibraryHolderComponent::copyTracksToDevice(const std::vector<juce::int64>& trackIds)
{
    auto& computer = *RepositoryHolder::getComputerRepository();
    auto& device = *RepositoryHolder::getDeviceRepository();
    std::vector<juce::int64> notAnalysed, missingFile, unsupportedType, toCopy;
    for (const auto id : trackIds)
    {
        if (!isTrackAnalysed(computer, id))
            notAnalysed.push_back(id);
        else if (!trackFileExists(computer, id))
            missingFile.push_back(id);
        else
        {
            // Every file type is accepted: the device plays what the program imports.
            const auto deviceTrack = findTrackIdByGlobalId(device, getOrCreateGlobalTrackId(computer, id));
            // An id of 0 or below means the device has no such track. A device track whose file is
            // gone is copied again.
            if (deviceTrack <= 0 || !trackFileExists(device, deviceTrack))
                toCopy.push_back(id);
        }
    }
    // Stored before the first return, so the counts belong to the latest call whichever code it
    // gives.
    unsupportedFileCount = static_cast<int>(unsupportedType.size());
    missingFileCount = static_cast<int>(missingFile.size());

    // A single unanalysed track holds back the whole batch, including tracks that are ready. The
    // result is 1 even when there is no queue to take them.
    if (!notAnalysed.empty())
    {
        if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
            queue->addTracks(notAnalysed);
        return 1;
    }
    // Only the tracks still to be copied are weighed, and an exact fit passes.
    if (getTotalFileSize(computer, toCopy) > services->getDeviceFreeBytes())
        return 64;
    if (!toCopy.empty())
    {
        if (!TrackLibrarySyncer::getInstance()->syncTracks(toCopy))
            return 2;
        return unsupportedType.empty() ? 4 : 16;
    }
    if (unsupportedType.empty() && missingFile.empty())
        return 8;
    return (unsupportedType.empty() ? 0 : 16) + (missingFile.empty() ? 0 : 32);
}

bool DeviceLibraryHolderComponent::copyMixesToDevice(const std::vector<juce::int64>& mixIds,
                                                     const std::vector<juce::int64>& trackIds)
{
    // The first argument gives the direction: true towards the device, false towards the computer.
    // The two copies to the computer pass an empty track list.
    return TrackLibrarySyncer::getInstance()->syncMixes(true, mixIds, trackIds);
}

bool DeviceLibraryHolderComponent::copyCasesToDevice(const std::vector<juce::int64>& caseIds,
                                                     const std::vector<juce::int64>& trackIds)
{
    return TrackLibrarySyncer::getInstance()->syncCases(true, caseIds, trackIds);
}

bool DeviceLibraryHolderComponent::copyMixesToComputer(const std::vector<juce::int64>& mixIds)
{
    return TrackLibrarySyncer::getInstance()->syncMixes(false, mixIds, {});
}

bool DeviceLibraryHolderComponent::copyCasesToComputer(const std::vector<juce::int64>& caseIds)
{
    return TrackLibrarySyncer::getInstance()->syncCases(false, caseIds, {});
}

bool DeviceLibraryHolderComponent::isInitiallyOpen()
{
    return getLibrary() != nullptr && settings::getUserSettings().getBoolValue(settings::keys::showDeviceMiniWindow, false);
}

void DeviceLibraryHolderComponent::openStateChanged(bool open)
{
    // showDeviceLibrary also hides the link itself, because a frame can arrive while the window is
    // already open and its open state does not change.
    link.setVisible(open && getLibrary() == nullptr);
}

void DeviceLibraryHolderComponent::updateTexts()
{
    BaseLibraryHolderComponent::updateTexts();
    link.getLabel().setText(juce::translate("comercial_text"), juce::dontSendNotification);
}

void DeviceLibraryHolderComponent::volumeMounted(const juce::StringArray&)
{
    checkDevice();
    refreshMainMenuBar();
}

void DeviceLibraryHolderComponent::volumeUnmounted(const juce::StringArray&)
{
    // Put off to the message loop, unlike the mount: the check can lead to disconnect, which waits
    // for the synchroniser and deletes the frame, and so runs after the notification has returned.
    // Several unmounts in quick succession share one check.
    triggerAsyncUpdate();
    refreshMainMenuBar();
}

void DeviceLibraryHolderComponent::handleAsyncUpdate()
{
    checkDevice();
}

void DeviceLibraryHolderComponent::buttonClicked(juce::Button* button)
{
    if (button == &link.getButton())
        openWebAddress(services->getBuyVantrelleUrl());
}

void DeviceLibraryHolderComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff0d0d0d));
}

void DeviceLibraryHolderComponent::resized()
{
    BaseLibraryHolderComponent::resized();
    // Centred, then moved 5 pixels down: in a window of 400 by 300 the link's top left corner is
    // at 131, 146.
    link.setBounds((getWidth() - linkWidth) / 2, (getHeight() - linkHeight) / 2 + 5, linkWidth, linkHeight);
}
