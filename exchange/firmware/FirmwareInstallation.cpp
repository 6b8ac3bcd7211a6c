// DeviceCommunication's firmware installation: the package goes onto the device, the device is ejected
// so that it flashes itself, and the program waits for it to come back with the new version.
#include "exchange/device/DeviceCommunication.h"
#include "exchange/firmware/FirmwareTrailer.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/dialogs/ProgressDialogHolderNative.h"
#include "foundation/dialogs/ZipFileProgressHolder.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "musicdb/holders/RepositoryHolder.h"

namespace
{
// One step lasts a second, so the device has about two minutes to be removed by hand and about
// eight to come back.
constexpr int removalWaitSteps = 120, rebootWaitSteps = 480, stepMilliseconds = 1000;

// upgradeState stores these values as a plain int and getUpgradeState hands them out, so the
// numbers must stay as they are.
enum UpgradeState
{
    jobThrew = 0,
    running = 1,
    copyFailed = 2,
    deviceStayed = 3,
    databaseUpgradeFailed = 4
};

void showTranslatedMessageBox(const char* titleKey, const char* messageKey)
{
    showMessageBox(juce::translate(titleKey), juce::translate(messageKey));
}

// Only the log line tells the failures apart; the user sees the same box for each of them.
void showUpgradeFailed(const char* logLine)
{
    logDebug(logLine);
    showTranslatedMessageBox("could_not_upgrade_device_title", "could_not_upgrade_device_message");
}

// The device library's holder stops following volumes while the device reboots, and gets them back
// with the real connection state afterwards, whatever the outcome.
class DeviceLibraryHandOver
{
public:
    explicit DeviceLibraryHandOver(const DeviceCommunication& device) : device(device)
    {
        if (auto* holder = VantrelleHolder::getDeviceLibraryHolderComponent())
        {
            holder->setListeningForVolumeChanges(false);
            holder->setDeviceConnected(false);
        }
    }
    ~DeviceLibraryHandOver()
    {
        // The holder is looked up again instead of being kept from the constructor, and either
        // lookup may find none.
        if (auto* holder = VantrelleHolder::getDeviceLibraryHolderComponent())
        {
            holder->setListeningForVolumeChanges(true);
            holder->setDeviceConnected(device.isDeviceConnected());
        }
    }

private:
    const DeviceCommunication& device;
};

// This object hears of volumes coming and going for as long as it lives.
struct VolumeListening
{
    explicit VolumeListening(volumes::FileSystemVolumeChangeListener& listener) : listener(listener)
    {
        volumes::FileSystemVolumeChangeListener::addListener(&listener);
    }
    ~VolumeListening() { volumes::FileSystemVolumeChangeListener::removeListener(&listener); }
    volumes::FileSystemVolumeChangeListener& listener;
};
} // namespace

bool DeviceCommunication::installFirmware(const juce::File& package, const juce::String& version)
{
    // Set before the device is looked for, because isFirmwareInstalled later compares the device's
    // reported version with it.
    targetFirmwareVersion = version;
    const juce::String folder = findDeviceFolder();
    if (folder.isNotEmpty() && juce::File(folder).isDirectory())
        return installFirmwareFile(package, folder);
    showTranslatedMessageBox("device_is_not_connected_title", "device_is_not_connected_message");
    return false;
}

bool DeviceCommunication::installFirmwareFile(const juce::File& package, const juce::String& deviceFolder)
{
    // A package "update.zip" gives the target "update.vfw". The zip must hold its firmware under
    // that same base name, or copyFirmware will not find the target after unpacking.
    const juce::File target =
        juce::File(deviceFolder).getChildFile(package.getFileNameWithoutExtension() + firmware::fileExtension);
    if (!package.existsAsFile())
    {
        showTranslatedMessageBox("fiwmware_file_corrupt_title", "fiwmware_file_corrupt_message");
        return false;
    }
    // Flags left from an earlier installation would end the wait loops at once, so they are
    // cleared before listening starts.
    deviceLeft = false;
    deviceReturned = false;
    firmwarePackage = package;
    firmwareTarget = target;
    // Declared before the copy, so the device library is told to disconnect before the volume is
    // written to. Its destructor runs after concludeFirmwareUpgrade has returned, so the library
    // is reconnected only once the outcome box has been shown.
    const DeviceLibraryHandOver handOver(*this);
    {
        // Listening has to be in place before the eject inside the reboot wait, or the device
        // could leave unnoticed. It ends with this block, before the outcome is judged.
        const VolumeListening listening(*this);
        upgradeState = running;
        runFirmwareCopyDialog();
        // The copy dialog is modal, so the job's verdict is already in upgradeState here. Any
        // other value skips both the database upgrade and the eject.
        if (upgradeState == running)
        {
            // Without a music.db there is no database to upgrade. Otherwise the upgrade has to
            // succeed first, because the reboot wait begins by ejecting the volume that holds it.
            if (!juce::File(deviceFolder).getChildFile("music.db").existsAsFile())
                runRebootWaitDialog();
            else if (RepositoryHolder::upgradeDeviceRepository())
                runRebootWaitDialog();
            else
                upgradeState = databaseUpgradeFailed;
        }
    }
    // A firmware file left behind after any failure would be flashed at the device's next start.
    if (upgradeState != running)
        firmwareTarget.deleteFile();
    return concludeFirmwareUpgrade();
}

// Turns the final state into a box and a result. The four failure values return directly, while
// running falls through to the check of the device itself.
bool DeviceCommunication::concludeFirmwareUpgrade()
{
    switch (upgradeState)
    {
    case databaseUpgradeFailed:
        showUpgradeFailed("Firmwareupgrade: Failed To Upgrade Device Library");
        return false;
    case copyFailed:
        showUpgradeFailed("Firmwareupgrade: Failed To Copy File");
        return false;
    case deviceStayed:
        showUpgradeFailed("Firmwareupgrade: Failed To Unmount Device Library in time");
        return false;
    case jobThrew:
        showUpgradeFailed("Firmwareupgrade: Exception thrown in upgrade procedure");
        return false;
    default:
        break;
    }
    // This also covers a device that never came back: the reboot wait simply runs out, without
    // setting a failure state.
    if (!isDeviceConnected() || !isFirmwareInstalled())
    {
        showTranslatedMessageBox("could_not_upgrade_device_title", "could_not_upgrade_device_message");
        return false;
    }
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("firmware_updated_succesfully_title"),
                         juce::translate("firmware_updated_succesfully_message"));
    // Reached only after the device has reported the new version, so a failed attempt leaves the
    // earlier saved version in place.
    savedFirmwareVersion = targetFirmwareVersion;
    return true;
}

bool DeviceCommunication::isFirmwareInstalled() const
{
    // An exact text comparison: "1.0" and "1.00" count as different versions.
    return getFirmwareVersion() == targetFirmwareVersion;
}

void DeviceCommunication::runFirmwareCopyDialog()
{
    // The step's bool is dropped here; the result reaches installFirmwareFile through
    // upgradeState.
    runFirmwareJob([this](ProgressInterface& progress) { copyFirmwareStep(progress); });
}

void DeviceCommunication::runRebootWaitDialog()
{
    runFirmwareJob([this](ProgressInterface& progress) { waitForDeviceReboot(progress); });
}

// Runs one step behind a modal progress dialog and returns when the dialog has closed. The step is
// captured by reference, so it must not be run after this method returns.
void DeviceCommunication::runFirmwareJob(std::function<void(ProgressInterface&)> step)
{
    ProgressJobSignals job;
    job.run.connect([&step](ProgressInterface* progress) { step(*progress); });
    // The user cannot cancel this dialog, which leaves the signal to report a step that ended with
    // an exception.
    job.cancelled.connect([this](ProgressInterface*) { upgradeState = jobThrew; });
    ProgressDialogHolderNative dialog(job, juce::translate("installing_firmware_title"));
    dialog.setCancelAllowed(false);
    dialog.runModal();
}

bool DeviceCommunication::copyFirmwareStep(ProgressInterface& progress)
{
    progress.setText(juce::translate("copying_firmware_file_message"));
    const bool copied = copyFirmware(progress);
    if (!copied)
        upgradeState = copyFailed;
    return copied;
}

// Clears the licences folder, puts the firmware file on the device by copying or unpacking, then
// verifies it. A false result becomes copyFailed in copyFirmwareStep.
bool DeviceCommunication::copyFirmware(ProgressInterface& progress)
{
    const juce::File deviceFolder = firmwareTarget.getParentDirectory();
    const juce::File licences = deviceFolder.getChildFile(firmware::licencesFolderName);
    if (licences.isDirectory())
    {
        logDebug("Firmwareupgrade: deleting firmware directory:" + licences.getFullPathName());
        licences.deleteRecursively();
    }
    // A package that is not a zip has no entries, so it is taken for the bare firmware file and
    // copied under the target's name.
    if (juce::ZipFile(firmwarePackage).getNumEntries() == 0)
    {
        if (!firmwarePackage.copyFileTo(firmwareTarget))
            return false;
    }
    else
    {
        // JUCE refuses entries whose path leads out of the device folder ("../x"); such a package fails.
        ZipFileProgressHolder unpacker;
        unpacker.progress.connect([&progress](double share) { progress.setProgress(share); });
        // Unpacking without an error is not enough: the expected .vfw must also exist afterwards.
        if (unpacker.uncompressTo(firmwarePackage, deviceFolder, true).failed() || !firmwareTarget.existsAsFile())
            return false;
    }
    // The check reads the file on the device, not the package, so damage done while copying is
    // caught as well.
    return firmware::checkFileMd5Trailer(firmwareTarget);
}

void DeviceCommunication::waitForDeviceReboot(ProgressInterface& progress)
{
    progress.setText(juce::translate("installing_firmware_message"));
    // If the eject succeeds, the first wait is skipped and deviceLeft is not consulted. If it
    // fails, the user is asked to remove the device.
    if (!ejectDevice())
    {
        progress.setText(juce::translate("could_not_unmount_vantrelle_message"));
        for (int step = 0; step < removalWaitSteps && !deviceLeft; ++step)
        {
            progress.setProgress(static_cast<double>(step) / removalWaitSteps);
            platform.sleep(stepMilliseconds);
        }
        // The flag is tested again, not the step count, so a departure during the last pause still
        // counts.
        if (!deviceLeft)
        {
            upgradeState = deviceStayed;
            return;
        }
    }
    progress.setText(juce::translate("device_ejected_message"));
    for (int step = 0; step < rebootWaitSteps && !deviceReturned; ++step)
    {
        // The texts follow the elapsed time, not any answer from the device: rebooting from step
        // 8, installing again from step 16. Step 15 leaves the text unchanged.
        if (step >= 8 && step <= 14)
            progress.setText(juce::translate("rebooting_device_message"));
        else if (step >= 16)
            progress.setText(juce::translate("installing_firmware_message"));
        // Progress is the share of the longest wait, so step 120 shows 0.25 and an early return
        // ends the loop well short of 1.
        progress.setProgress(static_cast<double>(step) / rebootWaitSteps);
        platform.sleep(stepMilliseconds);
    }
}
