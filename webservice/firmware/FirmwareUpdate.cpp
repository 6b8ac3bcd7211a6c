// Communication's firmware update service: asks for the newest firmware of the connected device,
// offers it, downloads the package and hands it to the device's installer.
#include "webservice/client/Communication.h"

#include "exchange/device/DeviceCommunication.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/ConnectionErrorException.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/PrivateTemporaryFolder.h"
#include "foundation/startup/ApplicationVersion.h"
#include "foundation/text/XmlSearch.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "webservice/firmware/DownloadProgressDialog.h"
#include "webservice/requests/WebRequest.h"
#include "webservice/startup/VantStartUpData.h"

namespace
{
DeviceCommunication& device()
{
    return *DeviceCommunication::getInstance();
}

// The file name is appended directly, so the folder path is expected to end with a separator.
int deviceDatabaseVersion()
{
    return DatabaseFile::getVersion(device().getDeviceFolderPath() + "music.db");
}

// The version names the package file here and the firmware file on the device: it may hold only
// letters, digits, '.', '_' and '-', and never "..", so that it cannot lead out of either folder.
bool isSafeFileNamePart(const juce::String& version)
{
    // "1.2.345" passes; an empty text, "a/b" and "1..2" do not.
    return version.isNotEmpty() && !version.contains("..")
           && version.containsOnly("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-");
}
} // namespace

// Sends the program version, the device's firmware version and its serial number, and reads the
// answer from the reply's "version" and "SessionID" elements. Both output arguments are assigned
// only after the version has passed its test, so they keep their old values when this throws.
void Communication::getLatestFirmwareVersion(juce::String& version, juce::String& sessionId)
{
    const juce::String address = VantStartUpData::getInstance().getCheckFirmwareVersionUrl();
    const juce::URL request = web::withFields(address, {{"clientVersion", startup::applicationVersion},
                                                        {"deviceVersion", device().getFirmwareVersion()},
                                                        {"DSN", device().getSerialNumber()}});
    const juce::String described = request.toString(true);
    logDebug("Latest version firmware version on web:" + described);
    const auto reply = web::get(request);
    const auto root = reply ? web::parseReply(*reply) : nullptr;
    // Both a missing reply and one that does not parse as XML arrive here as a null root.
    if (root == nullptr)
        throw ConnectionErrorException(__FILE__, __LINE__).format("Error getting firmware version url=%s",
                                                                  address.toRawUTF8());
    const auto* latest = findXmlElementByTagName(*root, "version");
    if (latest == nullptr || !isSafeFileNamePart(latest->getAllSubText()))
        throw ConnectionErrorException(__FILE__, __LINE__).format("Error getting latest version url=%s",
                                                                  described.toRawUTF8());
    version = latest->getAllSubText();
    const auto* session = findXmlElementByTagName(*root, "SessionID");
    sessionId = session != nullptr ? session->getAllSubText() : juce::String("-1");
}

bool Communication::isFirmwareUpgradeNeeded(const juce::String& version) const
{
    // Either reason is enough. A device with the newest firmware still needs the upgrade when its
    // music.db is older than the schema this program uses: with a schema of 12, a database at 11
    // would ask for it.
    return isNewerFirmware(version) || deviceDatabaseVersion() < MusicSchema::currentVersion;
}

void Communication::checkDeviceFirmware()
{
    // A second call while the first is still waiting for the service or the user returns at once,
    // so a device that arrives meanwhile gets no check from that call.
    if (checkingDeviceFirmware)
        return;
    // Puts the flag back to false on each way out, the early return and exceptions included;
    // otherwise no later check would run.
    const juce::ScopedValueSetter<bool> checking(checkingDeviceFirmware, true);
    try
    {
        juce::String version, sessionId;
        getLatestFirmwareVersion(version, sessionId);
        logDebug("LATEST VERSION FROM WEB:" + version);
        logDebug("SAVED VERSION:" + device().getSavedFirmwareVersion());
        logDebug("DEVICE VERSION:" + device().getFirmwareVersion());
        logDebug("DEVICE REPO VERSION:" + juce::String(deviceDatabaseVersion()));
        if (!isFirmwareUpgradeNeeded(version))
            return;
        // A reported firmware version of "0" selects the texts for a restored device instead of
        // those for an outdated one. The condition for offering the upgrade is the same for both.
        const bool restored = device().getFirmwareVersion() == "0";
        const bool accepted = showNativeOkCancelBox(
            MessageBoxIcon::none,
            juce::translate(restored ? "device_driver_restored_upgrade_title" : "firmware_to_old_upgrade_title"),
            juce::translate(restored ? "device_driver_restored_upgrade_message" : "firmware_to_old_upgrade_message"),
            juce::translate("upgrade"), juce::translate("later"));
        // "Later" records nothing here, so the next check of a device that still needs the upgrade
        // asks again.
        if (accepted)
            downloadAndInstallFirmware(version, sessionId);
    }
    catch (...)
    {
        // A device arriving while the service cannot be reached is no reason to bother the user.
    }
}

// Unlike checkDeviceFirmware, this lets the exceptions out to the caller and also tells the user
// when nothing is to be done. It neither tests nor sets checkingDeviceFirmware.
void Communication::checkForNewFirmware()
{
    juce::String version, sessionId;
    getLatestFirmwareVersion(version, sessionId);
    if (!isFirmwareUpgradeNeeded(version))
    {
        showNativeMessageBox(MessageBoxIcon::none, juce::translate("no_firmware_upgrade_available_title"),
                             juce::translate("no_firmware_upgrade_available_message"));
        return;
    }
    if (showNativeOkCancelBox(MessageBoxIcon::none, juce::translate("update_firmware_title"),
                              juce::translate("update_firmware_message")))
        downloadAndInstallFirmware(version, sessionId);
}

// The service is first asked for the package's address, using the version and the session id from
// getLatestFirmwareVersion. The package is then downloaded, the download reported, the file given
// to the device and a successful installation reported as well.
bool Communication::downloadAndInstallFirmware(const juce::String& version, const juce::String& sessionId)
{
    // The package stays in a folder only this user may enter until the device has it.
    const juce::File folder = osal::createPrivateTemporaryFolder(firmwarePackagePrefix);
    bool started = false;
    try
    {
        // Tested before the version becomes part of a path. getLatestFirmwareVersion has tested it
        // already, but this method is public and takes any text. An invalid folder means that none
        // could be created.
        if (folder == juce::File() || !isSafeFileNamePart(version))
            throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "No place for the firmware package");
        // Version "1.2.345" gives "dfw_1.2.345.zip".
        const juce::File package = folder.getChildFile(firmwarePackagePrefix + version + firmwarePackageExtension);
        const auto reply = web::get(web::withFields(VantStartUpData::getInstance().getFirmwareDownloadUrl(),
                                                    {{"FirmwareVersion", version},
                                                     {"SessionID", sessionId},
                                                     {"DSN", device().getSerialNumber()}}));
        const auto root = reply ? web::parseReply(*reply) : nullptr;
        if (root == nullptr)
            throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "Fail in reading xml from server");
        const juce::String address = root->getStringAttribute("url");
        // An empty address and a cancelled download both skip the installation without a message
        // and leave the result false; only exceptions lead to the warning below.
        if (address.isNotEmpty() && downloadFirmware(juce::URL(address), package))
        {
            reportFirmwareEvent("FIRMWARE_DOWNLOAD_COMPLETE", version, sessionId);
            if (device().installFirmware(package, version))
                reportFirmwareEvent("FIRMWARE_UPGRADE_COMPLETE", version, sessionId);
            started = true;
        }
    }
    catch (const std::exception& failure)
    {
        // The user sees the same warning for each failure; what went wrong is only in the log.
        logError(failure.what());
        showNativeMessageBox(MessageBoxIcon::warning, juce::translate("failed_download_firmware_title"),
                             juce::translate("failed_download_firmware_message"));
    }
    // Reached after success, cancellation and a caught failure alike, so a partly written package
    // goes too.
    folder.deleteRecursively();
    return started;
}

// True when the whole package arrived; false when the download was cancelled.
bool Communication::downloadFirmware(const juce::URL& address, const juce::File& package)
{
    auto output = package.createOutputStream();
    if (output == nullptr)
        throw ConnectionErrorException(__FILE__, __LINE__).format("%s", "Could not create the firmware package");
    // Takes over the output stream and closes it when this method returns, so the package is
    // complete on disk before the caller hands it to the installer.
    DownloadProgressDialog download(address, std::move(output));
    // Publishes the local object to cancelFirmwareDownload while run is active. Being declared
    // after download, it is destroyed first and sets the pointer back before the object dies, also
    // when run throws.
    const juce::ScopedValueSetter<DownloadProgressDialog*> running(runningDownload, &download);
    download.run();
    return !download.wasCancelled();
}

void Communication::cancelFirmwareDownload()
{
    // runningDownload is a plain pointer, so this belongs on the message thread, where it can be
    // called while the modal dialog is up. Only the flag behind cancel may be set from other
    // threads.
    if (runningDownload != nullptr)
        runningDownload->cancel();
}

// The reply is not looked at: what the service answers to a report does not change the
// installation.
void Communication::reportFirmwareEvent(const char* eventName, const juce::String& version, const juce::String& sessionId)
{
    web::get(web::withFields(VantStartUpData::getInstance().getFirmwareDownloadedUrl(),
                             {{"eventName", eventName},
                              {"FirmwareVersion", version},
                              {"SessionID", sessionId},
                              {"DSN", device().getSerialNumber()}}));
}
